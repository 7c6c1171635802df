// Millisecond clock and delay. MilliSecs is a 32-bit wrapping monotonic clock that does not
// count from process start; take differences modulo 2^32. Tests install a FakeClock.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint32_t Millis() = 0;
  virtual void Sleep(int ms) = 0;
};

// A clock that only moves when told: on Sleep by the slept time, and by `advancePerRead`
// milliseconds after every read (so code that waits for time to pass still finishes).
class FakeClock : public Clock {
 public:
  explicit FakeClock(uint32_t start = 1000, uint32_t advancePerRead = 0)
      : now_(start), advancePerRead_(advancePerRead) {}
  uint32_t Millis() override {
    uint32_t t = now_;
    now_ += advancePerRead_;
    return t;
  }
  void Sleep(int ms) override {
    if (ms > 0) now_ += static_cast<uint32_t>(ms);
  }
  void Advance(uint32_t ms) { now_ += ms; }
  void Set(uint32_t ms) { now_ = ms; }
  uint32_t Now() const { return now_; }
  void SetAdvancePerRead(uint32_t ms) { advancePerRead_ = ms; }

 private:
  uint32_t now_;
  uint32_t advancePerRead_;
};

void SetClock(std::shared_ptr<Clock> clock);  // nullptr restores the system clock
Clock& CurrentClock();

int MilliSecs();  // the 32-bit reading as a signed int, as the game stores it
void Delay(int ms);

}  // namespace platform
