// A full play frame under load: one logic step (ship, shots, enemies, roids, particles) and the
// draw submission of the world and the head-up display, with 60 roids, 200 shots and the
// particles of their explosions at the "High" particle level. The display backend drops every
// primitive, so only our side of the drawing is timed. Target: under 2 ms of CPU per frame.
// BM_NormalGamePixels counts the pixels drawn per frame (coverage.h) in the first seconds of a
// normal game as a player starts it (NormalGameScene of scenes.h: spinning, fire held), the
// play that bench/measure.py scripts. Target: under 200,000 beyond the clear.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/bench_common.h"
#include "bench/coverage.h"
#include "bench/scenes.h"
#include "game/core/globals.h"
#include "game/model/particle.h"
#include "game/play/play.h"
#include "game/actors/player.h"
#include "game/actors/roid.h"
#include "game/actors/shot.h"
#include "game/core/stats.h"
#include "platform/gfx_backend.h"
#include "platform/gfx_record.h"
#include "platform/glow.h"
#include "platform/random.h"

namespace {

constexpr int kRoids = 60;
constexpr int kShots = 200;

using platform::NullBackend;

float Coord(int extent) { return static_cast<float>(platform::Rnd(0, extent)); }

void AddRoids(int n) {
  for (int i = 0; i < n; ++i) {
    TRoid::Create(Coord(1024), Coord(768), platform::Rand(0, 2), 0xAA8801);
  }
}

// The load: a fresh world of 60 roids and 200 shots flying in all directions, after a third of
// the roids were blown up (their explosions' particles stay, the roids are replaced).
void BuildScene() {
  GameWorld().Reset();
  STATS = std::make_shared<TGameStats>();
  PLAYER = MakeEntity<TPlayer>();
  PLAYER->canShoot = 0;
  AddRoids(kRoids / 3);
  std::vector<TEntityPtr> blown;
  for (TEntityPtr e : TRoid::list()) blown.push_back(e);
  for (const TEntityPtr& roid : blown) roid->Collide(PLAYER.get());  // rammed: destroyed
  TRoid::Reset();
  AddRoids(kRoids);
  for (int i = 0; i < kShots; ++i) {
    PLAYER->SetPosition(Coord(1024), Coord(768));
    TPlayerShot::CreateFrom(*PLAYER, 0.1f, Coord(360), 0.8f, 0, 10);
  }
  PLAYER->SetPosition(512, 384);
}

struct PlayScene {
  PlayScene() {
    StartHeadlessGame(std::make_shared<NullBackend>());
    TParticle::frameMultiplyer = 2;  // "High"
    GAMESTATE = kStatePlaying;
    SKILL = 1;
  }
};

// The scene is rebuilt (untimed) every this many frames, so the load stays what it says while
// the shots hit roids and add their own explosions.
constexpr int kFramesPerScene = 40;

void BM_PlayFrame(benchmark::State& state) {
  static PlayScene scene;
  int frame = 0;
  int64_t particles = 0;
  for (auto _ : state) {
    if (frame++ % kFramesPerScene == 0) {
      state.PauseTiming();
      BuildScene();
      state.ResumeTiming();
    }
    PlayCapture();
    PlayLogic();
    PlayDraw(0.5);
    DrawHUD();
    particles += TParticle::count;
  }
  state.counters["mean particles"] = static_cast<double>(particles) / frame;
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMillisecond);

void BM_NormalGamePixels(benchmark::State& state) {
  auto recorder = std::make_shared<platform::RecordingBackend>();
  NormalGameScene scene(recorder);
  Coverage coverage;
  for (auto _ : state) {
    scene.Frame();
    coverage.AddFrame(*recorder);
  }
  coverage.Report(state);
}
BENCHMARK(BM_NormalGamePixels)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
