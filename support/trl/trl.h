// Fixed-rate logic clock: runs the game's logic at a fixed number of steps per second however
// fast frames are drawn, and returns the tween (the fraction of a step the clock stands past
// the last whole step) for drawing between the captured and the current state.
//
// Units: milliseconds of the platform clock (platform::MilliSecs), as a double counted from the
// clock's creation; rates in steps per second. Each reading adds its signed 32-bit difference
// from the previous one, so the wrapping 32-bit counter never stops the logic, and counting
// from 0 keeps the step arithmetic exact (a clock created and updated in the same millisecond
// finds exactly one step due at any counter value). There is no cap on the steps one Update runs: after a stall every missed
// step runs. Update never sleeps; it only spins while the reading equals `frameTime`.
//
// The two meters (GetFPS, GetGameLogicFrames) are module-wide and shared by every clock.
// Single-threaded. A clock is a plain value owned by the loop that made it.
#pragma once

#include <cstdint>
#include <functional>

class TRL {
 public:
  double gameFPS = 60;       // logic steps per second
  double framePeriod = 0;    // ms per step, 1000 / gameFPS
  double frameTime = 0;      // time (ms since creation) up to which logic has run
  int gamelogicframes = 0;   // last reading of the logic-step meter

  // One step is due at once: frameTime stands one period behind the clock.
  TRL();

  // Runs every due step (capture just before the last one, logic for each) and returns the
  // tween in [0, 1), computed from the elapsed time before any step runs.
  double Update(const std::function<void()>& capture, const std::function<void()>& logic);
  // Changes the rate; steps already due stay due, measured in the new period.
  void SetUpdateRate(double rate);
  int GetUPS() const { return gamelogicframes; }
  int GetFPS();              // one tick of the frame meter; call once per drawn frame
  int GetGameLogicFrames();  // one tick of the logic meter; Update calls it after each step
  void ResetCounters();      // drops any backlog: the next Update runs one step
  static void ResetMeters();  // both meters back to not started, reading 0 (program reset)
  static double GetTween(double oldValue, double newValue, double t) {
    return oldValue + (newValue - oldValue) * t;
  }

 private:
  double Now();

  bool clockRead_ = false;
  uint32_t lastRaw_ = 0;
  double now_ = 0;  // ms since the first reading
};
