// "Pressure", the score-page music: an upbeat chiptune loop written as an XM module (version
// 0x0104, 8 channels, 6 patterns of 64 rows played in an order of 10, 6 instruments with
// synthesised 8-bit samples: square lead, pulse arpeggio, saw bass, kick, snare and hat).
// Speed 6 at 140 beats a minute; the song restarts at order 0, so it loops.
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/assetgen/gen.h"
#include "tools/assetgen/synth.h"

namespace assetgen {
namespace {

using namespace synth;

struct Cell {
  uint8_t note = 0, instrument = 0, volume = 0;  // volume: 0 none, else 0x10 + 0..64
};
constexpr int kChannels = 8, kRows = 64;
using Pattern = std::vector<std::array<Cell, kChannels>>;

struct Instrument {
  std::string name;
  std::vector<int8_t> data;
  bool loop;
  int relativeNote, fineTune, volume;
  std::vector<std::pair<int, int>> envelope;  // (tick, 0..64); empty = none
};

void Put8(std::vector<uint8_t>& b, int v) { b.push_back(uint8_t(v)); }
void Put16(std::vector<uint8_t>& b, int v) {
  Put8(b, v & 255);
  Put8(b, (v >> 8) & 255);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, int(v & 0xFFFF));
  Put16(b, int(v >> 16));
}
void PutText(std::vector<uint8_t>& b, const std::string& s, size_t n) {
  for (size_t i = 0; i < n; ++i) b.push_back(i < s.size() ? uint8_t(s[i]) : 0);
}

std::vector<int8_t> Quantise(const std::vector<double>& v) {
  std::vector<int8_t> out;
  for (double x : v) out.push_back(int8_t(std::lround(std::clamp(x, -1.0, 1.0) * 127)));
  return out;
}

// Single-cycle waves of 32 samples: played at C-4 they sound C-4 (8363 Hz playback).
std::vector<int8_t> Cycle(auto wave) {
  std::vector<double> v;
  for (int i = 0; i < 32; ++i) v.push_back(wave((i + 0.5) / 32.0));
  return Quantise(v);
}

// Drum samples are rendered at 22050 Hz; relative note 17 and fine tune -27 play them at that
// rate from C-4.
std::vector<int8_t> Drum(double seconds, auto voice) {
  std::vector<double> v;
  for (int i = 0; i < int(seconds * 22050); ++i) v.push_back(voice(i / 22050.0));
  return Quantise(v);
}

std::vector<Instrument> Instruments() {
  Rng rng(91);
  std::vector<Instrument> out;
  out.push_back({"square lead",
                 Cycle([](double p) { return p < 0.5 ? 0.6 : -0.6; }),
                 true,
                 0,
                 0,
                 48,
                 {{0, 64}, {4, 50}, {20, 36}, {60, 16}, {120, 0}}});
  out.push_back({"pulse arp",
                 Cycle([](double p) { return p < 0.25 ? 0.5 : -0.5; }),
                 true,
                 0,
                 0,
                 40,
                 {{0, 64}, {3, 28}, {14, 0}}});
  out.push_back({"saw bass",
                 Cycle([](double p) { return 0.8 * (1 - 2 * p); }),
                 true,
                 0,
                 0,
                 56,
                 {{0, 64}, {6, 44}, {30, 20}, {60, 0}}});
  out.push_back({"kick",
                 Drum(0.25,
                      [](double t) {
                        const double phase = 55 * t + (140 - 55) / 30.0 * (1 - std::exp(-t * 30));
                        return std::sin(kTau * phase) * std::exp(-t * 14);
                      }),
                 false,
                 17,
                 -27,
                 64,
                 {}});
  out.push_back({"snare",
                 Drum(0.2,
                      [&](double t) {
                        return (0.7 * rng.Noise() + 0.4 * std::sin(kTau * 190 * t)) *
                               std::exp(-t * 18);
                      }),
                 false,
                 17,
                 -27,
                 44,
                 {}});
  double prev = 0;
  out.push_back({"hat",
                 Drum(0.05,
                      [&](double t) {
                        const double n = rng.Noise(), v = (n - prev) * 0.6;
                        prev = n;
                        return v * std::exp(-t * 70);
                      }),
                 false,
                 17,
                 -27,
                 32,
                 {}});
  return out;
}

// XM notes: 1 = C-0, so C-4 = 49. MIDI 60 (middle C) is played as C-4.
uint8_t Note(int midi) { return uint8_t(midi - 60 + 49); }

// Chords per half pattern (32 rows), as MIDI roots and triads: Am F C G, then Dm F Am E.
const int kVerse[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
const int kBridge[4][3] = {{50, 53, 57}, {53, 57, 60}, {57, 60, 64}, {52, 56, 59}};

// Lead melodies, one note per two rows (-1 rest), over 32 steps = one pattern.
const int kMelodyA[32] = {69, -1, 72, 71, 69, -1, 64, -1, 65, -1, 69, 72, 74, -1, 72, -1,
                          72, -1, 71, 69, 67, -1, 64, -1, 67, -1, 71, 74, 71, -1, 67, -1};
const int kMelodyB[32] = {76, -1, 74, 72, 74, -1, 72, 69, 72, -1, 69, 65, 69, -1, -1, -1,
                          72, -1, 71, 72, 76, -1, 79, -1, 74, -1, 71, 67, 71, -1, 74, -1};
const int kMelodyC[32] = {74, -1, 77, 76, 74, -1, 69, -1, 77, -1, 76, 74, 72, -1, 69, -1,
                          76, -1, 72, 69, 72, -1, 76, -1, 71, -1, 68, 64, 68, -1, 71, -1};

Pattern Build(const int (*chords)[3], const int* melody, bool drums, bool arp, bool lead) {
  Pattern p(kRows);
  for (int row = 0; row < kRows; ++row) {
    const int* chord = chords[row / 16];
    auto& r = p[size_t(row)];
    if (lead && row % 2 == 0 && melody[row / 2] >= 0) r[0] = {Note(melody[row / 2]), 1, 0x10 + 48};
    if (arp) r[1] = {Note(chord[row % 3] + 12), 2, uint8_t(0x10 + (row % 4 == 0 ? 40 : 28))};
    if (row % 2 == 0) {
      const int bassNote = chord[0] - 12 + (row % 8 == 6 ? 12 : 0);
      r[2] = {Note(bassNote), 3, uint8_t(0x10 + (row % 4 == 0 ? 60 : 44))};
    }
    if (drums) {
      if (row % 8 == 0 || row % 16 == 10) r[3] = {Note(60), 4, 0};
      if (row % 8 == 4) r[4] = {Note(60), 5, 0};
      if (row % 2 == 0) r[5] = {Note(60), 6, uint8_t(0x10 + (row % 4 == 2 ? 40 : 24))};
    }
    // A sustained harmony on channel 6: the chord's third, once per chord.
    if (lead && row % 16 == 0) r[6] = {Note(chord[1]), 1, 0x10 + 20};
  }
  return p;
}

std::vector<uint8_t> PackPattern(const Pattern& p) {
  std::vector<uint8_t> data;
  for (const auto& row : p) {
    for (const Cell& c : row) {
      uint8_t flags = 0x80;
      if (c.note) flags |= 1;
      if (c.instrument) flags |= 2;
      if (c.volume) flags |= 4;
      data.push_back(flags);
      if (c.note) data.push_back(c.note);
      if (c.instrument) data.push_back(c.instrument);
      if (c.volume) data.push_back(c.volume);
    }
  }
  std::vector<uint8_t> out;
  Put32(out, 9);
  Put8(out, 0);
  Put16(out, kRows);
  Put16(out, int(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::vector<uint8_t> PackInstrument(const Instrument& in) {
  std::vector<uint8_t> out;
  Put32(out, 263);
  PutText(out, in.name, 22);
  Put8(out, 0);
  Put16(out, 1);   // one sample
  Put32(out, 40);  // sample header size
  for (int i = 0; i < 96; ++i) Put8(out, 0);
  for (int i = 0; i < 12; ++i) {  // volume envelope
    const bool used = i < int(in.envelope.size());
    Put16(out, used ? in.envelope[size_t(i)].first : 0);
    Put16(out, used ? in.envelope[size_t(i)].second : 0);
  }
  for (int i = 0; i < 24; ++i) Put16(out, 0);  // panning envelope
  Put8(out, int(in.envelope.size()));
  Put8(out, 0);
  for (int i = 0; i < 6; ++i) Put8(out, 0);  // sustain and loop points
  Put8(out, in.envelope.empty() ? 0 : 1);    // volume envelope on
  Put8(out, 0);
  for (int i = 0; i < 4; ++i) Put8(out, 0);  // vibrato
  Put16(out, 0);                             // fade-out
  for (int i = 0; i < 22; ++i) Put8(out, 0);
  // Sample header.
  Put32(out, uint32_t(in.data.size()));
  Put32(out, 0);
  Put32(out, in.loop ? uint32_t(in.data.size()) : 0);
  Put8(out, in.volume);
  Put8(out, in.fineTune & 255);
  Put8(out, in.loop ? 1 : 0);  // forward loop, 8-bit
  Put8(out, 128);
  Put8(out, in.relativeNote & 255);
  Put8(out, 0);
  PutText(out, in.name, 22);
  int8_t last = 0;
  for (int8_t v : in.data) {  // delta coded
    Put8(out, uint8_t(int8_t(v - last)));
    last = v;
  }
  return out;
}

}  // namespace

void MakeScoreModule(const std::string& root) {
  const std::vector<Pattern> patterns = {
      Build(kVerse, kMelodyA, true, false, false),  // 0: drums and bass
      Build(kVerse, kMelodyA, true, true, true),    // 1: verse
      Build(kVerse, kMelodyB, true, true, true),    // 2: verse, answer
      Build(kBridge, kMelodyC, true, true, true),   // 3: bridge
      Build(kVerse, kMelodyA, false, true, false),  // 4: breakdown
      Build(kBridge, kMelodyC, true, false, true),  // 5: bridge without arpeggio
  };
  const std::vector<int> order = {0, 1, 2, 3, 1, 2, 4, 5, 3, 2};
  const auto instruments = Instruments();

  std::vector<uint8_t> b;
  PutText(b, "Extended Module: ", 17);
  PutText(b, "Pressure", 20);
  Put8(b, 0x1A);
  PutText(b, "quarrix assetgen", 20);
  Put16(b, 0x0104);
  Put32(b, 276);
  Put16(b, int(order.size()));
  Put16(b, 0);  // restart position
  Put16(b, kChannels);
  Put16(b, int(patterns.size()));
  Put16(b, int(instruments.size()));
  Put16(b, 1);  // linear frequency table
  Put16(b, 6);
  Put16(b, 140);
  for (int i = 0; i < 256; ++i) Put8(b, i < int(order.size()) ? order[size_t(i)] : 0);
  for (const Pattern& p : patterns) {
    const auto packed = PackPattern(p);
    b.insert(b.end(), packed.begin(), packed.end());
  }
  for (const Instrument& in : instruments) {
    const auto packed = PackInstrument(in);
    b.insert(b.end(), packed.begin(), packed.end());
  }
  WriteFile(root + "/music/Fennik - Pressure.xm", b);
}

}  // namespace assetgen
