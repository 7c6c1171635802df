// The game's resources for a benchmark, loaded the way the game loads them: the real start-up,
// headless, with a fake clock (the banner's fades and hold take no time; it moves 1 ms per read
// until the caller changes that), no input and the silent audio device. Start-up runs once per
// process; a later call only puts the display on the given backend (textures are uploaded
// again as they are drawn) and hands back the same clock.
#pragma once

#include <memory>

#include "game/app/startup.h"
#include "game/core/display.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/input.h"

inline std::shared_ptr<platform::FakeClock> StartHeadlessGame(
    std::shared_ptr<platform::RenderBackend> backend) {
  static std::shared_ptr<platform::FakeClock> clock;
  if (clock) {
    platform::SetClock(clock);
    platform::SetRenderBackend(std::move(backend));
    SetGfxDriver(0, 0);
    return clock;
  }
  clock = std::make_shared<platform::FakeClock>(1000, 1);
  platform::SetClock(clock);
  platform::SetInputSource(nullptr);
  platform::SetAudioDeviceFactory([] { return platform::MakeSilentAudioDevice(); });
  platform::SetRenderBackend(std::move(backend));
  StartUp();
  return clock;
}
