// The fourteen sound effects, synthesised at 22050 Hz mono. Each suits the way the game plays
// it: the small boom is played an octave up, the big boom from half to one and a half times
// its rate, the shield hit at 2.4 times, the pickup chime at half, the hole hit both faint and
// an octave and a half down, the engine at 1.5 times. The engine and alarm loops hold whole
// cycles of every component, so the last sample flows into the first.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/gen.h"
#include "tools/assetgen/synth.h"

namespace assetgen {
namespace {

using namespace synth;
constexpr int kRate = 22050;

// Renders `seconds` of a voice, called with the time of each sample in order, then fades the
// ends (in samples) and scales the peak to `peak`.
std::vector<float> Render(double seconds, int fadeIn, int fadeOut, double peak, auto voice) {
  std::vector<float> s(size_t(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = float(voice(double(i) / kRate));
  Fade(s, fadeIn, fadeOut);
  Normalise(s, peak);
  return s;
}

// Rises from 0 to 1 in `attack` seconds, then decays by e every 1 / `decay` seconds.
double Envelope(double t, double attack, double decay) {
  return std::min(1.0, t / attack) * std::exp(-t * decay);
}

std::vector<float> Laser() {
  Rng rng(11);
  LowPass lp;
  Osc a, b;
  return Render(0.24, 8, 200, 0.85, [&](double t) {
    const double f = 300 + 1700 * std::exp(-t * 22);
    const double tone =
        0.5 * Square(a.Step(f, kRate), f / kRate, 0.3) + 0.5 * Triangle(b.Step(f * 1.503, kRate));
    return lp.Step(tone + 0.05 * rng.Noise(), 2500 + f, kRate) * Envelope(t, 0.00125, 14);
  });
}

// Noise explosion: a falling low-pass over noise, a sub thump and some crackle.
std::vector<float> Explosion(double seconds, double startCut, double endCut, double thumpHz,
                             double decay, uint64_t seed) {
  Rng rng(seed);
  LowPass lp1, lp2, lp3;
  Osc thump;
  return Render(seconds, 4, 600, 0.92, [&, seconds](double t) {
    const double cut = endCut + (startCut - endCut) * std::exp(-t / seconds * 5);
    const double noise =
        lp3.Step(lp2.Step(lp1.Step(rng.Noise(), cut, kRate), cut * 1.5, kRate), cut * 2, kRate);
    const double sub = std::sin(kTau * thump.Step(thumpHz * (0.5 + 0.5 * std::exp(-t * 8)), kRate));
    const double crackle = rng.Unit() < 0.004 * std::exp(-t * 3) ? rng.Noise() : 0.0;
    return (noise * 3.0 + sub * 0.7 * std::exp(-t * 6) + crackle * 0.3) *
           Envelope(t, 0.0025, decay);
  });
}

std::vector<float> PlayerBoom() {
  auto blast = Explosion(2.4, 3000, 60, 55, 1.6, 23);
  // A falling whine over the blast: the ship's core going.
  Osc whine;
  size_t i = 0;
  return Render(2.4, 4, 800, 0.92, [&](double t) {
    const double f = 900 * std::exp(-t * 1.6) + 60;
    return blast[i++] + 0.25 * std::sin(kTau * whine.Step(f, kRate)) * Envelope(t, 0.02, 1.8);
  });
}

// Metallic ping: inharmonic partials that die fast, over a short click.
std::vector<float> EnemyHit() {
  Rng rng(31);
  const double partials[] = {620, 1133, 1717, 2390};
  return Render(0.16, 2, 120, 0.85, [&](double t) {
    double v = rng.Noise() * std::exp(-t * 250) * 0.8;
    for (int k = 0; k < 4; ++k)
      v += std::sin(kTau * partials[k] * t) * std::exp(-t * (25 + 12 * k)) / (k + 1);
    return v;
  });
}

std::vector<float> EnemyDie() {
  Rng rng(37);
  LowPass lp;
  Osc zap;
  return Render(0.7, 4, 500, 0.9, [&](double t) {
    const double f = 80 + 1400 * std::exp(-t * 9);
    const double tone = Square(zap.Step(f, kRate), f / kRate) * std::exp(-t * 7);
    const double burst = lp.Step(rng.Noise(), 2500 * std::exp(-t * 3) + 100, kRate);
    return 0.45 * tone + 1.6 * burst * std::exp(-t * 5);
  });
}

// A wobbling low "whoom": two detuned sines with a fast vibrato, ringing out.
std::vector<float> HoleHit() {
  Osc a, b;
  return Render(0.6, 4, 400, 0.9, [&](double t) {
    const double f = 190 * (1 + 0.12 * std::sin(kTau * 14 * t)) * (1 - 0.3 * t);
    const double pa = a.Step(f, kRate), pb = b.Step(f * 1.51, kRate);
    return (std::sin(kTau * pa) + 0.5 * std::sin(kTau * pb + std::sin(kTau * pa))) *
           Envelope(t, 0.005, 5);
  });
}

std::vector<float> ShieldHit() {
  Rng rng(41);
  LowPass lp;
  Osc saw;
  return Render(0.4, 4, 300, 0.9, [&](double t) {
    const double f = 230 * (1 + 0.25 * std::sin(kTau * 45 * t));
    const double buzz =
        lp.Step(Saw(saw.Step(f, kRate), f / kRate) + 0.4 * rng.Noise(), 3000, kRate);
    return buzz * Envelope(t, 0.002, 9);
  });
}

// Rising chime, C E G C: a bell tone per note, 60 ms apart.
std::vector<float> PickupGet() {
  const double notes[] = {84, 88, 91, 96};
  return Render(0.42, 2, 400, 0.85, [&](double t) {
    double v = 0;
    for (int n = 0; n < 4; ++n) {
      const double f = NoteHz(notes[n]), u = t - n * 0.06;
      if (u >= 0)
        v += (std::sin(kTau * f * u) + 0.3 * std::sin(kTau * f * 2.01 * u)) *
             Envelope(u, 0.0005, 10);
    }
    return v;
  });
}

// A glassy crunch: bright noise with falling partials.
std::vector<float> PickupHit() {
  Rng rng(43);
  Svf bp;
  return Render(0.32, 2, 300, 0.85, [&](double t) {
    const double n = bp.Band(rng.Noise(), 3200 - 2000 * t / 0.32, 0.5, kRate);
    const double f = 1500 * std::exp(-t * 3);
    const double tone = std::sin(kTau * f * t) * 0.4 + std::sin(kTau * f * 1.37 * t) * 0.3;
    return (n * 1.5 + tone) * Envelope(t, 0.00067, 11);
  });
}

// The splitter's brood: detuned buzzing saws, pulsing and rising.
std::vector<float> Swarmer() {
  Osc voices[5] = {{0}, {0.2}, {0.4}, {0.6}, {0.8}};
  const double base[5] = {110, 117, 124, 131, 139};
  LowPass lp;
  return Render(0.75, 4, 600, 0.85, [&](double t) {
    double v = 0;
    for (int k = 0; k < 5; ++k) {
      const double f = base[k] * (1 + 0.6 * t);
      v += Saw(voices[k].Step(f, kRate), f / kRate);
    }
    return lp.Step(v, 2500, kRate) * (0.6 + 0.4 * std::sin(kTau * 28 * t)) * Envelope(t, 0.033, 3);
  });
}

std::vector<float> Click() {
  Rng rng(47);
  return Render(0.035, 2, 40, 0.7, [&](double t) {
    return (std::sin(kTau * 2100 * t) + 0.3 * rng.Noise()) * std::exp(-t * 300);
  });
}

// Engine rumble, one second of whole cycles: the fundamental is 22050 / 400 Hz, its harmonics,
// a putter at 11 cycles per loop, and noise filtered round the loop so it wraps too.
std::vector<float> Engine() {
  const size_t n = 400 * 55;
  std::vector<float> s(n, 0.f);
  Rng rng(53);
  std::vector<double> noise(n);
  for (double& v : noise) v = rng.Noise();
  LowPass lp1, lp2, lp3;
  std::vector<double> rumble(n);
  for (int pass = 0; pass < 2; ++pass) {  // the second pass starts from the end's state
    for (size_t i = 0; i < n; ++i)
      rumble[i] = lp3.Step(lp2.Step(lp1.Step(noise[i], 160, kRate), 160, kRate), 160, kRate);
  }
  for (size_t i = 0; i < n; ++i) {
    const double cycle = double(i) / 400.0;  // fundamental cycles so far
    double v = 0;
    for (int h = 1; h <= 10; ++h) v += std::sin(kTau * h * cycle + h * 0.7) / h;
    const double putter = 0.75 + 0.25 * std::sin(kTau * 11.0 * double(i) / double(n));
    s[i] = float((0.5 * v + 12.0 * rumble[i]) * putter);
  }
  RemoveLoopDc(s, 5, kRate);
  Normalise(s, 0.8);
  return s;
}

// Two-tone alarm, 0.6 s: a high beep, a low beep, silence; it starts and ends silent.
std::vector<float> Alarm() {
  auto beep = [](double t, double from, double hz) {
    const double u = t - from, len = 0.2, ramp = 0.006;
    if (u < 0 || u >= len) return 0.0;
    const double env = std::min({1.0, u / ramp, (len - u) / ramp});
    return (std::sin(kTau * hz * u) + 0.3 * std::sin(kTau * hz * 3 * u) +
            0.15 * std::sin(kTau * hz * 5 * u)) *
           env;
  };
  return Render(0.6, 0, 0, 0.8,
                [&](double t) { return beep(t, 0.02, 1046.5) + beep(t, 0.28, 784.0); });
}

}  // namespace

void MakeSounds(const std::string& root) {
  const std::string snd = root + "/snd/", bsnd = root + "/bsnd/";
  WriteWav(snd + "mylaser.wav", Laser(), kRate);
  WriteWav(snd + "boom.wav", Explosion(0.7, 2600, 150, 90, 5.5, 13), kRate);
  WriteWav(snd + "bigboom.wav", Explosion(1.7, 1800, 70, 60, 2.4, 17), kRate);
  WriteOgg(snd + "playerboom.ogg", {PlayerBoom()}, kRate, 0.4f, 25);
  WriteWav(bsnd + "enhit.wav", EnemyHit(), kRate);
  WriteOgg(bsnd + "endie.ogg", {EnemyDie()}, kRate, 0.4f, 27);
  WriteWav(bsnd + "holehit.wav", HoleHit(), kRate);
  WriteWav(snd + "engine.wav", Engine(), kRate);
  WriteWav(snd + "alarm.wav", Alarm(), kRate);
  WriteWav(bsnd + "shieldhit.wav", ShieldHit(), kRate);
  WriteWav(bsnd + "pickupget.wav", PickupGet(), kRate);
  WriteWav(bsnd + "pickuphit.wav", PickupHit(), kRate);
  WriteWav(snd + "swarmer.wav", Swarmer(), kRate);
  WriteWav(snd + "click.wav", Click(), kRate);
}

}  // namespace assetgen
