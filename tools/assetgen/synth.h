// Small synthesis helpers shared by the sound effects, the menu music and the module's samples.
// Times in seconds, frequencies in hertz, samples as floats in [-1, 1].
#pragma once

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace assetgen::synth {

inline constexpr double kTau = 6.283185307179586;

// One-pole low-pass; cutoff may change per sample.
struct LowPass {
  double y = 0;
  double Step(double x, double cutoff, double rate) {
    const double a = 1.0 - std::exp(-kTau * std::max(cutoff, 1.0) / rate);
    y += a * (x - y);
    return y;
  }
};

// Chamberlin state-variable filter (band and low outputs), stable for cutoff below rate / 6.
struct Svf {
  double low = 0, band = 0;
  double Band(double x, double cutoff, double q, double rate) {
    const double f = 2.0 * std::sin(M_PI * std::min(cutoff, rate / 6.5) / rate);
    low += f * band;
    const double high = x - low - q * band;
    band += f * high;
    return band;
  }
};

// Phase accumulator: Step advances by one sample of `hz` and returns the phase in [0, 1).
struct Osc {
  double phase = 0;
  double Step(double hz, double rate) {
    phase += hz / rate;
    phase -= std::floor(phase);
    return phase;
  }
};

// Band-limited enough for our purposes: a saw softened by a polyBLEP step correction.
inline double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}
inline double Saw(double phase, double dt) { return 2.0 * phase - 1.0 - PolyBlep(phase, dt); }
// A pulse wave centred on zero: a ±1 pulse of duty d averages 2d - 1, which is taken off, so a
// narrow pulse adds no DC offset.
inline double Square(double phase, double dt, double duty = 0.5) {
  double p2 = phase + (1.0 - duty);
  p2 -= std::floor(p2);
  return (phase < duty ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(p2, dt) + (1.0 - 2.0 * duty);
}
inline double Triangle(double phase) { return 4.0 * std::fabs(phase - 0.5) - 1.0; }

inline double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Scales a buffer so that its largest magnitude is `peak`.
inline void Normalise(std::vector<float>& s, double peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  if (m > 0) {
    for (float& v : s) v = float(v * peak / m);
  }
}

// Takes the DC offset out of a loop with a one-pole high-pass at `cutoff` Hz, run round the loop
// twice so that the filter starts from the state the loop's end leaves: the loop stays seamless
// and its mean is zero. The loop must be much longer than 1 / cutoff.
inline void RemoveLoopDc(std::vector<float>& s, double cutoff, double rate) {
  const double r = std::exp(-kTau * cutoff / rate);
  double previous = s.empty() ? 0.0 : s.back(), y = 0;
  std::vector<float> out(s.size());
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < s.size(); ++i) {
      y = s[i] - previous + r * y;
      previous = s[i];
      out[i] = float(y);
    }
  }
  s = std::move(out);
}

// Short fades at both ends so that a one-shot sound starts and stops without a click.
inline void Fade(std::vector<float>& s, int in, int out) {
  for (int i = 0; i < in && i < int(s.size()); ++i) s[size_t(i)] *= float(i) / float(in);
  for (int i = 0; i < out && i < int(s.size()); ++i)
    s[s.size() - 1 - size_t(i)] *= float(i) / float(out);
}

}  // namespace assetgen::synth
