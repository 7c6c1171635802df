// The millisecond clock behind MilliSecs and Delay, and the seam that lets tests install a
// FakeClock.
//
// The system clock reads CLOCK_MONOTONIC in milliseconds plus an offset taken once from
// CLOCK_REALTIME, truncated to 32 bits: it never steps backwards within a run, wraps every
// ~49.7 days, and does not start at 0, so two runs (and their random seeds) differ. Callers
// must take differences modulo 2^32.
#include "platform/clock.h"

#include <cerrno>
#include <ctime>

namespace platform {

namespace {

uint64_t ReadMs(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

class SystemClock : public Clock {
 public:
  SystemClock() : offset_(ReadMs(CLOCK_REALTIME) - ReadMs(CLOCK_MONOTONIC)) {}
  uint32_t Millis() override { return static_cast<uint32_t>(ReadMs(CLOCK_MONOTONIC) + offset_); }
  void Sleep(int ms) override {
    if (ms <= 0) return;
    timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    // A signal (the terminate request) interrupts the sleep; finish the rest of it.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
  }

 private:
  uint64_t offset_;
};

// One system clock for the whole run, so restoring it never moves its offset.
const std::shared_ptr<Clock>& System() {
  static const std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
  return clock;
}

std::shared_ptr<Clock>& Installed() {
  static std::shared_ptr<Clock> clock = System();
  return clock;
}

}  // namespace

void SetClock(std::shared_ptr<Clock> clock) { Installed() = clock ? std::move(clock) : System(); }

Clock& CurrentClock() { return *Installed(); }

int MilliSecs() { return static_cast<int>(CurrentClock().Millis()); }

void Delay(int ms) { CurrentClock().Sleep(ms); }

}  // namespace platform
