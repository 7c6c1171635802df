// A normal-game frame at level 10 with a full set of waves on the field (2 holes, 5 bombers
// with their bombs, 5 splitters, 10 fighters, 20 bums, the level's 10 roids) at the "High"
// particle level: one logic step through the level director and every type's update, then the
// draw submission of the world and the head-up display. The display backend drops every
// primitive, so only our side of the drawing is timed. Target: under 2 ms of CPU per frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_common.h"
#include "game/actors/enemy.h"
#include "game/actors/player.h"
#include "game/actors/roid.h"
#include "game/actors/shot.h"
#include "game/core/globals.h"
#include "game/core/stats.h"
#include "game/model/particle.h"
#include "game/play/levels.h"
#include "game/play/play.h"
#include "platform/gfx_backend.h"
#include "platform/gfx_record.h"
#include "platform/glow.h"
#include "platform/random.h"

namespace {

constexpr int kLevel = 10;
constexpr int kFullSet = 2 + 5 + 5 + 10 + 20;
// Steps at which the waves of holes, bombers, splitters, fighters and bums come.
constexpr int64_t kWaveSteps[] = {7600, 3000, 7000, 2000, 1200};

using platform::NullBackend;

int Craft() {
  int n = 0;
  for (TEntityPtr e : TEnemy::list()) n += static_cast<TEnemy*>(e.get())->kind != TEnemy::kBomb;
  return n;
}

// Sends every wave of the level once more when the field has lost a quarter of its craft, and
// keeps the ship alive and the roids in place so the level never ends.
void TopUp() {
  if (!PLAYER->link.Linked()) PLAYER = MakeEntity<TPlayer>();
  PLAYER->hp = 60;
  if (Craft() < kFullSet * 3 / 4) {
    const int64_t t = STATS->spawnCounter;
    for (int64_t due : kWaveSteps) {
      STATS->spawnCounter = due - 1;
      LevelUpdate();
    }
    STATS->spawnCounter = t;
  }
  while (TRoid::count < kLevel) TRoid::Create(100, 100, 0, 0xAA8801);
}

struct LevelScene {
  LevelScene() {
    StartHeadlessGame(std::make_shared<NullBackend>());
    platform::SeedRnd(1);
    TParticle::frameMultiplyer = 2;  // "High"
    GAMESTATE = 2;
    SKILL = 1;
    STATS = std::make_shared<TGameStats>();
    PLAYER = MakeEntity<TPlayer>();
    PLAYER->canShoot = 0;
    STATS->level = kLevel - 1;
    LevelUpdate();  // up to level 10 with its roids
    STATS->spawnCounter = 1;
    TopUp();
    // Past every fade-in, so the field is steering, dropping bombs and blowing up.
    for (int i = 0; i < 20 * 70 + 200; ++i) {
      TopUp();
      PlayLogic();
    }
  }
};

void BM_LevelFrame(benchmark::State& state) {
  static LevelScene scene;
  for (auto _ : state) {
    TopUp();
    PlayCapture();
    PlayLogic();
    const double tween = 0.5;
    TRoid::DrawAll(tween);
    TEnemy::DrawAll(tween);
    TPlayerShot::DrawAll(tween);
    TPlayer::DrawAll(tween);
    TParticle::DrawAll(tween);
    DrawHUD();
  }
  state.counters["enemies"] = static_cast<double>(TEnemy::list().Count());
  state.counters["particles"] = TParticle::count;
  state.counters["roids"] = TRoid::count;
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
