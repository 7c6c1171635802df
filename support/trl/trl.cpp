// Fixed-rate logic clock and its two module-wide meters.
#include "support/trl/trl.h"

#include <cmath>

#include "platform/clock.h"
#include "platform/numeric.h"

namespace {

// Counts ticks over windows of just over a second; the reading lags by up to one window.
struct Meter {
  int count = 0;
  int start = 0;  // ms; 0 = not started
  int reading = 0;

  int Tick() {
    const int now = platform::MilliSecs();
    ++count;
    if (start == 0) start = now;
    // The signed 32-bit difference keeps the window working across the counter's wrap.
    const int32_t since = static_cast<int32_t>(static_cast<uint32_t>(now) -
                                               static_cast<uint32_t>(start));
    if (since > 1001) {
      reading = count;
      count = 0;
      start = now;
    }
    return reading;
  }
};

Meter frameMeter;
Meter logicMeter;

}  // namespace

TRL::TRL() {
  framePeriod = 1000 / gameFPS;
  frameTime = Now() - framePeriod;
}

double TRL::Now() {
  const uint32_t raw = static_cast<uint32_t>(platform::MilliSecs());
  if (!clockRead_) {
    clockRead_ = true;
    now_ = 0;
  } else {
    now_ += static_cast<int32_t>(raw - lastRaw_);
  }
  lastRaw_ = raw;
  return now_;
}

double TRL::Update(const std::function<void()>& capture, const std::function<void()>& logic) {
  double elapsed = Now() - frameTime;
  while (elapsed == 0) elapsed = Now() - frameTime;
  // Steps and tween both come from the one exact remainder, so they always agree.
  const double rest = std::fmod(elapsed, framePeriod);
  int64_t steps = platform::Int((elapsed - rest) / framePeriod + 0.5);
  double tween = rest / framePeriod;
  // A period such as 1000/60 ms is not exact in binary, so a whole number of periods can
  // leave a remainder a hair below one period. Count it as whole, with tween 0, instead of
  // running the last step a frame late.
  if (1 - tween < 1e-9) {
    ++steps;
    tween = 0;
  }
  for (int64_t k = 1; k <= steps; ++k) {
    if (k == steps && capture) capture();
    frameTime += framePeriod;
    if (logic) logic();
    gamelogicframes = GetGameLogicFrames();
  }
  return tween;
}

void TRL::SetUpdateRate(double rate) {
  gameFPS = rate;
  framePeriod = 1000 / rate;
}

int TRL::GetFPS() { return frameMeter.Tick(); }
void TRL::ResetMeters() { frameMeter = logicMeter = Meter{}; }

int TRL::GetGameLogicFrames() { return logicMeter.Tick(); }

void TRL::ResetCounters() {
  framePeriod = 1000 / gameFPS;
  frameTime = Now() - framePeriod;
}
