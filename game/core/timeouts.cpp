// Named time-outs over the platform's millisecond clock (see timeouts.h).
#include "game/core/timeouts.h"

#include "game/core/programstate.h"
#include "platform/clock.h"

platform::TStringMap<std::shared_ptr<TADelay>>& TADelay::map = gSession.delays;

namespace {

// The millisecond clock widened to 64 bits. The first reading is the 32-bit reading widened as
// a signed value; later readings add the signed 32-bit step since the previous one, so the
// count goes on past the clock's wrap instead of jumping back by 2^32 (which would make a
// running time-out last for weeks). While no time-out exists the count is re-based on the
// plain reading, so a replaced clock (tests) starts from its own value.
int64_t Now() {
  bool& started = gSession.delayClockStarted;
  uint32_t& lastRaw = gSession.delayClockRaw;
  int64_t& now = gSession.delayClockNow;
  uint32_t raw = static_cast<uint32_t>(platform::MilliSecs());
  if (!started || TADelay::map.empty()) {
    now = static_cast<int32_t>(raw);
    started = true;
  } else {
    now += static_cast<int32_t>(raw - lastRaw);
  }
  lastRaw = raw;
  return now;
}

}  // namespace

std::shared_ptr<TADelay> TADelay::Make(const std::string& name, int duration) {
  auto delay = std::make_shared<TADelay>();
  delay->startms = Now();
  delay->endms = delay->startms + duration;
  map[name] = delay;
  return delay;
}

int TADelay::AddTime(const std::string& name, int extra) {
  auto it = map.find(name);
  if (it != map.end() && it->second) it->second->endms += extra;
  return 0;
}

int ADelay(const std::string& name) {
  int64_t now = Now();
  auto it = TADelay::map.find(name);
  if (it == TADelay::map.end() || !it->second) return 0;
  return now < it->second->endms ? 1 : 0;
}
