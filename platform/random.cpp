// The game's random numbers: one program-wide generator, seeded by SeedRnd.
//
// The generator is SplitMix64: the 64-bit state advances by the odd constant 0x9E3779B97F4A7C15
// per draw and each output is that state passed through a fixed 64-bit mixing function. It uses
// only integer arithmetic, so a seed gives the same sequence on every machine and compiler, and
// neighbouring seeds (the clock readings the game seeds with) give unrelated sequences.
// Before any SeedRnd the seed is the fixed value kInitialSeed.
#include "platform/random.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

namespace {

constexpr int kInitialSeed = 0x1234;

struct Generator {
  int seed = kInitialSeed;
  uint64_t state = static_cast<uint32_t>(kInitialSeed);

  uint64_t Next() {
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // Uniform in [0, span) for 1 <= span <= 2^32, without modulo bias: outputs below
  // 2^64 mod span are drawn again.
  uint64_t Below(uint64_t span) {
    uint64_t threshold = (0 - span) % span;
    for (;;) {
      uint64_t x = Next();
      if (x >= threshold) return x % span;
    }
  }
};

Generator& Gen() {
  static Generator generator;
  return generator;
}

std::optional<int>& RunSeed() {
  static std::optional<int> seed;
  return seed;
}

}  // namespace

void SeedRnd(int seed) {
  Generator& g = Gen();
  g.seed = seed;
  g.state = static_cast<uint32_t>(seed);
}

int RndSeed() { return Gen().seed; }

void FixRunSeed(std::optional<int> seed) { RunSeed() = seed; }

void StartRun() {
  if (RunSeed()) SeedRnd(*RunSeed());
}

int Rand(int a, int b) {
  int64_t lo = std::min(a, b), hi = std::max(a, b);
  uint64_t span = static_cast<uint64_t>(hi - lo) + 1;  // 1 .. 2^32, no overflow in 64 bits
  return static_cast<int>(lo + static_cast<int64_t>(Gen().Below(span)));
}

double RndDouble() {
  return static_cast<double>(Gen().Next() >> 11) * 0x1.0p-53;  // 53 random mantissa bits
}

double Rnd(double a, double b) {
  double lo = std::min(a, b), hi = std::max(a, b);
  double r = RndDouble();
  if (!(hi > lo)) return lo;  // an empty range (or NaN bounds): nothing to draw from
  double width = hi - lo;
  // Bounds far apart overflow the width; blend them instead.
  double v = std::isfinite(width) ? lo + width * r : lo * (1 - r) + hi * r;
  // Rounding can land on the upper bound, which the range excludes.
  return v < hi ? v : std::nextafter(hi, lo);
}

float RndF(double a, double b) { return static_cast<float>(Rnd(a, b)); }

}  // namespace platform
