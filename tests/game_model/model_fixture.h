// A clean object model for each test: empty worlds with the game world current, empty pools,
// default particle switches, a recording display of 1024 x 768, a fake clock and a fresh STATS.
#pragma once

#include <gtest/gtest.h>

#include <memory>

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
    for (World* w : {&GameWorld(), &MenuWorld()}) {
      w->Reset();
      w->attract.Clear();
      w->entities.Clear();
    }
    SetCurrentWorld(GameWorld());
    TParticle::recycle.reset();
    TParticle::count = 0;
    TParticle::on = 1;
    TParticle::recycleOn = 1;
    TParticle::frameMultiplyer = 1;
    TEntity::img.reset();
    iPoly::freePoly.reset();
    iPoly::recycle = 1;
    Debug = 0;
    TGameStats::Reset();
    STATS = std::make_shared<TGameStats>();
  }
  void TearDown() override {
    SetRuntimeErrorInterceptor(nullptr);
    platform::SetClock(nullptr);
  }

  std::shared_ptr<platform::FakeClock> clock;
  std::shared_ptr<platform::RecordingBackend> rec;
};
