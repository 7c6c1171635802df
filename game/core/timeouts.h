// Named time-outs: deadlines on the millisecond clock filed under a text name, so any code can
// start one (TADelay::Make) and test it by name (ADelay) without holding an object.
//
// Units: milliseconds. `startms` and `endms` are 64-bit readings of the millisecond clock; the
// 32-bit clock is extended to 64 bits by adding up its wrapping steps, so a time-out that runs
// across the clock's wrap still ends on time. Entries are never removed; a name holds the last
// time-out started under it. Single-threaded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/list.h"

class TADelay {
 public:
  int64_t startms = 0;  // clock reading when the time-out was started
  int64_t endms = 0;    // reading at which it ends: startms + duration

  static platform::TStringMap<std::shared_ptr<TADelay>>& map;

  // Starts (or restarts, replacing the old one) the time-out `name` of `duration` ms.
  static std::shared_ptr<TADelay> Make(const std::string& name, int duration);
  // Adds `extra` ms to the end of the time-out `name` if one exists; returns 0.
  static int AddTime(const std::string& name, int extra);
};

// 1 while the time-out `name` exists and the clock is strictly below its end; else 0.
int ADelay(const std::string& name);
