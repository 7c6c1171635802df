// The loaded game (StartUp once per test program, headless) with a fresh game world for each
// test: an empty world, a new ship at the screen centre in state 2 of a normal game, new
// statistics, no time-outs, the pointer resting at the ship's recentring point, a still clock
// and a fixed random seed. Helpers hold keys and place shapes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/actors/enemy.h"
#include "game/actors/player.h"
#include "game/actors/roid.h"
#include "game/actors/shot.h"
#include "game/app/startup.h"
#include "game/core/globals.h"
#include "game/core/renderstate.h"
#include "game/core/stats.h"
#include "game/core/timeouts.h"
#include "game/model/particle.h"
#include "game/model/world.h"
#include "platform/input.h"
#include "platform/input_script.h"
#include "platform/numeric.h"
#include "platform/random.h"
#include "tests/common/headless.h"

class PlayTest : public qxtest::StartedGame {
 protected:
  void SetUp() override {
    FreshGame();
    clock = headless->clock;
    clock->SetAdvancePerRead(0);
    platform::ResetInputState();
    input = std::make_shared<platform::ScriptedInput>();
    platform::SetInputSource(input);
    TRoid::note = 0;
    TEntity::doSnd = 1;
    platform::SeedRnd(1957);
    PLAYER = MakeEntity<TPlayer>();
    platform::MoveMouse(512, 284);
    headless->recorder->Clear();
  }

  static void Hold(int key) { platform::CurrentInputSink().OnKeyDown(key, false); }
  static void Release(int key) { platform::CurrentInputSink().OnKeyUp(key); }

  template <class T>
  static std::vector<std::shared_ptr<T>> All(EntityList& list) {
    std::vector<std::shared_ptr<T>> out;
    for (TEntityPtr e : list) out.push_back(std::static_pointer_cast<T>(e));
    return out;
  }
  static std::vector<std::shared_ptr<TRoid>> Roids() { return All<TRoid>(TRoid::list()); }
  static std::vector<std::shared_ptr<TPlayerShot>> Shots() {
    return All<TPlayerShot>(TPlayerShot::list());
  }
  static int TextParticles() {
    int n = 0;
    for (TEntityPtr e : TParticle::list()) n += !static_cast<TParticle*>(e.get())->text.empty();
    return n;
  }
  // A plain roid of `kind` standing still at (x, y), its shape placed there unturned.
  static std::shared_ptr<TRoid> StillRoid(float x, float y, int kind) {
    auto r = TRoid::Create(x, y, kind, 0xAA8801);
    r->velocity.Set(0, 0);
    r->rotVel = 0;
    r->heading = 0;
    r->SetPosition(x, y);
    return r;
  }
  // A shot standing still at (x, y), its shape placed there.
  static std::shared_ptr<TPlayerShot> StillShot(float x, float y) {
    auto s = MakeEntity<TPlayerShot>();
    s->life = TPlayerShot::kLife;
    s->SetPosition(x, y);
    return s;
  }

  std::shared_ptr<platform::FakeClock> clock;
  std::shared_ptr<platform::ScriptedInput> input;
};
