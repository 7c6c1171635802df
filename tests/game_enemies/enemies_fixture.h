// The loaded game (the real start-up once per test suite, headless: 1024 x 768 recording
// display, fake clock, scripted input, silent audio, a scratch working folder) with a clean game
// world for each test: empty worlds, a fresh STATS, no ship, no time-outs, state 2 of a normal
// game, a fixed seed, and recording stand-ins for every sound an enemy plays.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/actors/enemy.h"
#include "game/actors/player.h"
#include "game/actors/roid.h"
#include "game/actors/shot.h"
#include "game/app/startup.h"
#include "game/core/globals.h"
#include "game/core/stats.h"
#include "game/core/timeouts.h"
#include "game/model/particle.h"
#include "game/model/world.h"
#include "platform/random.h"
#include "tests/common/headless.h"

namespace enemies_test {

// Remembers every start instead of playing.
struct HeardSound : TSND {
  std::string name;
  std::vector<std::pair<float, float>>* log;  // (volume, frequency) of each start
  std::vector<std::string>* names;
  int PlaySFX(float volume, float frequency, float, int) override {
    log->emplace_back(volume, frequency);
    names->push_back(name);
    return 0;
  }
};

class GameWorldTest : public qxtest::StartedGame {
 protected:
  void SetUp() override {
    FreshGame();
    TEnemy::redyellowBomb = 0;
    PLAYER.reset();
    saved = TEntity::sndDie;
    savedSwarmer = TEnemy::snd[5];
    const char* names[] = {"boom", "bigboom", "playerboom", "enhit", "enhit2", "holehit"};
    for (int i = 0; i < 6; ++i) TEntity::sndDie[i] = Heard(names[i]);
    TEnemy::snd[5] = Heard("swarmer");
    TEntity::doSnd = 1;
    platform::SeedRnd(4242);
  }
  void TearDown() override {
    GameWorld().Reset();
    MenuWorld().Reset();
    PLAYER.reset();
    TEntity::sndDie = saved;
    TEnemy::snd[5] = savedSwarmer;
    TEntity::doSnd = 0;
  }

  std::shared_ptr<TSND> Heard(const std::string& name) {
    auto s = std::make_shared<HeardSound>();
    s->name = name;
    s->log = &volumes;
    s->names = &heard;
    return s;
  }

  // Places a new enemy and leaves it still (no push), so only the code under test moves it.
  TEnemyPtr Still(int kind, float x, float y, int argument = -1) {
    TEnemyPtr e = TEnemy::Create(kind, argument, 0, 0);
    e->SetPosition(x, y);
    return e;
  }

  TPlayerPtr Ship(float x, float y) {
    PLAYER = MakeEntity<TPlayer>();
    PLAYER->SetPosition(x, y);
    return PLAYER;
  }

  // A shot lying on (x, y), at rest.
  TPlayerShotPtr ShotAt(float x, float y) {
    auto shot = MakeEntity<TPlayerShot>();
    shot->life = TPlayerShot::kLife;
    shot->SetPosition(x, y);
    return shot;
  }

  static std::vector<TEnemyPtr> Enemies(int kind = -1) {
    std::vector<TEnemyPtr> out;
    for (TEntityPtr e : TEnemy::list()) {
      auto enemy = std::static_pointer_cast<TEnemy>(e);
      if (kind < 0 || enemy->kind == kind) out.push_back(enemy);
    }
    return out;
  }

  static std::vector<TParticlePtr> Particles() {
    std::vector<TParticlePtr> out;
    for (TEntityPtr e : TParticle::list()) out.push_back(std::static_pointer_cast<TParticle>(e));
    return out;
  }

  static std::vector<TParticlePtr> Texts() {
    std::vector<TParticlePtr> out;
    for (const TParticlePtr& p : Particles()) {
      if (!p->text.empty()) out.push_back(p);
    }
    return out;
  }

  static std::vector<TRoidPtr> Roids() {
    std::vector<TRoidPtr> out;
    for (TEntityPtr e : TRoid::list()) out.push_back(std::static_pointer_cast<TRoid>(e));
    return out;
  }

  std::array<std::shared_ptr<TSND>, 6> saved;
  std::shared_ptr<TSND> savedSwarmer;
  std::vector<std::pair<float, float>> volumes;
  std::vector<std::string> heard;
};

}  // namespace enemies_test
