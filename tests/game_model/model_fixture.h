// A clean object model for each test: a recording display of 1024 x 768, a fake clock, the
// program-wide state reset (empty worlds with the game world current, empty pools, default
// particle switches, no images) and a fresh STATS.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "game/app/programreset.h"
#include "game/core/fatal.h"
#include "game/core/globals.h"
#include "game/core/renderstate.h"
#include "game/core/stats.h"
#include "game/model/particle.h"
#include "game/model/world.h"
#include "platform/clock.h"
#include "platform/gfx_record.h"

class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = std::make_shared<platform::FakeClock>(5000);
    platform::SetClock(clock);
    rec = platform::InstallRecordingBackend();
    SetRuntimeErrorInterceptor([](const std::string& text) { throw FatalError(text); });
    ResetProgramState();
    STATS = std::make_shared<TGameStats>();
  }
  void TearDown() override {
    SetRuntimeErrorInterceptor(nullptr);
    platform::SetClock(nullptr);
  }

  std::shared_ptr<platform::FakeClock> clock;
  std::shared_ptr<platform::RecordingBackend> rec;
};
