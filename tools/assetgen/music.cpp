// "Echos", the menu music: 16 bars of ambient synthwave at 84 beats a minute (45.7 s, 44100 Hz
// stereo Ogg Vorbis) over A minor, F, C, G. The piece loops seamlessly: every note and every
// echo that runs past the end is folded back onto the start, so the end flows into the start.
#include <cmath>

#include "tools/assetgen/gen.h"
#include "tools/assetgen/synth.h"

namespace assetgen {
namespace {

using namespace synth;
constexpr int kRate = 44100;
constexpr size_t kBeat = 31500;  // samples per beat: 84 beats a minute
constexpr size_t kBars = 16;
constexpr size_t kLength = kBeat * 4 * kBars;

struct Stereo {
  std::vector<float> l = std::vector<float>(kLength, 0.f), r = std::vector<float>(kLength, 0.f);
  void Add(size_t at, double v, double pan) {  // pan -1 left .. 1 right; wraps round the loop
    const size_t i = at % kLength;
    l[i] += float(v * std::sqrt(0.5 * (1 - pan)));
    r[i] += float(v * std::sqrt(0.5 * (1 + pan)));
  }
  // Adds `len` samples from `start` of a voice called with the time in seconds and the
  // fraction of the note played so far.
  void Note(size_t start, size_t len, double pan, auto voice) {
    for (size_t i = 0; i < len; ++i)
      Add(start + i, voice(double(i) / kRate, double(i) / double(len)), pan);
  }
};

// Chords as MIDI notes, one per two bars: A minor, F, C, G.
const int kChords[4][4] = {{57, 60, 64, 69}, {53, 57, 60, 65}, {48, 55, 60, 64}, {55, 59, 62, 67}};

// Pad: three detuned saws per chord tone through a slowly opening low-pass, slow swell.
void Pad(Stereo& out) {
  for (size_t bar = 0; bar < kBars; bar += 2) {
    const int* chord = kChords[(bar / 2) % 4];
    const size_t start = bar * 4 * kBeat, len = 8 * kBeat + kBeat * 2;  // overlaps the next
    for (int k = 0; k < 4; ++k) {
      for (int d = 0; d < 3; ++d) {
        const double f = NoteHz(chord[k]) * (1 + (d - 1) * 0.004);
        Osc osc{0.13 * (k * 3 + d)};
        LowPass lp1, lp2;
        out.Note(start, len, (d - 1) * 0.6, [&](double t, double u) {
          const double cut = 500 + 1300 * std::sin(M_PI * u);
          const double v =
              lp2.Step(lp1.Step(Saw(osc.Step(f, kRate), f / kRate), cut, kRate), cut, kRate);
          return 0.045 * v * std::min(1.0, t / 1.5) * std::min(1.0, (1 - u) * 6);
        });
      }
    }
  }
}

// Bass: the chord's root an octave down on every eighth, softly pumped.
void Bass(Stereo& out) {
  const size_t eighth = kBeat / 2;
  for (size_t step = 0; step < kBars * 8; ++step) {
    const int root = kChords[(step / 16) % 4][0] - 12;
    const double f = NoteHz(root);
    Osc osc;
    LowPass lp;
    out.Note(step * eighth, eighth, 0, [&](double t, double u) {
      const double phase = osc.Step(f, kRate);
      const double env =
          std::min(1.0, t * 300) * std::exp(-t * 4) * std::min(1.0, (1 - u) * double(eighth) / 300);
      return 0.22 * env *
             (std::sin(kTau * phase) + 0.3 * lp.Step(Saw(phase, f / kRate), 700, kRate));
    });
  }
}

// Arpeggio: chord tones an octave up on sixteenths, plucked, from bar 4 on (and wrapping).
std::vector<std::pair<size_t, int>> ArpNotes() {
  std::vector<std::pair<size_t, int>> notes;
  const int order[8] = {0, 1, 2, 3, 2, 1, 3, 2};
  const size_t sixteenth = kBeat / 4;
  for (size_t step = 16 * 4; step < kBars * 16; ++step) {
    const int* chord = kChords[(step / 32) % 4];
    if (step % 16 == 14) continue;  // a breath at the end of each bar
    notes.push_back({step * sixteenth, chord[order[step % 8]] + 12});
  }
  return notes;
}

void Arp(Stereo& dry) {
  const size_t len = kBeat;
  for (const auto& [at, note] : ArpNotes()) {
    const double f = NoteHz(note);
    Osc osc;
    LowPass lp;
    dry.Note(at, len, 0, [&](double t, double) {
      const double v = lp.Step(Square(osc.Step(f, kRate), f / kRate, 0.25),
                               900 + 3000 * std::exp(-t * 20), kRate);
      return 0.07 * v * std::min(1.0, t * 500) * std::exp(-t * 9);
    });
  }
}

// Ping-pong echo of three sixteenths, run twice round the loop so that the echoes of the end
// land on the start.
void PingPong(Stereo& mix, const Stereo& dry) {
  const size_t delay = kBeat * 3 / 4;
  std::vector<float> bl(kLength, 0.f), br(kLength, 0.f);
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < kLength; ++i) {
      const size_t j = (i + kLength - delay) % kLength;
      bl[i] = float(0.7 * (dry.l[j] + dry.r[j]) * 0.5 + 0.5 * br[j]);
      br[i] = float(0.5 * bl[j]);
    }
  }
  for (size_t i = 0; i < kLength; ++i) {
    mix.l[i] += dry.l[i] + 0.8f * bl[i];
    mix.r[i] += dry.r[i] + 0.8f * br[i];
  }
}

// Soft kick on every beat from bar 2, and a hushed noise hat on the off-beats from bar 8.
void Drums(Stereo& out) {
  Rng rng(71);
  for (size_t beat = 8; beat < kBars * 4; ++beat) {
    Osc kick;
    out.Note(beat * kBeat, size_t(0.3 * kRate), 0, [&](double t, double) {
      return 0.3 * std::sin(kTau * kick.Step(45 + 90 * std::exp(-t * 30), kRate)) *
             std::exp(-t * 12);
    });
    if (beat >= 32) {
      double prev = 0;
      out.Note(beat * kBeat + kBeat / 2, size_t(0.06 * kRate), 0.3, [&](double t, double) {
        const double n = rng.Noise(), v = 0.05 * (n - prev) * std::exp(-t * 60);
        prev = n;
        return v;
      });
    }
  }
}

}  // namespace

void MakeMenuMusic(const std::string& root) {
  Stereo mix, arp;
  Pad(mix);
  Bass(mix);
  Drums(mix);
  Arp(arp);
  PingPong(mix, arp);
  RemoveLoopDc(mix.l, 5, kRate);
  RemoveLoopDc(mix.r, 5, kRate);
  float peak = 0;
  for (size_t i = 0; i < kLength; ++i)
    peak = std::max({peak, std::fabs(mix.l[i]), std::fabs(mix.r[i])});
  for (size_t i = 0; i < kLength; ++i) {
    mix.l[i] *= 0.8f / peak;
    mix.r[i] *= 0.8f / peak;
  }
  WriteOgg(root + "/music/echos.ogg", {mix.l, mix.r}, kRate, 0.3f, 77);
}

}  // namespace assetgen
