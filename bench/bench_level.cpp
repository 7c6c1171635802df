// A normal-game frame at level 10 with a full set of waves on the field (LevelScene of
// scenes.h): one logic step through the level director and every type's update, then the draw
// submission of the world and the head-up display.
//   BM_LevelFrame       the display backend drops every primitive, so only our side of the
//                       drawing is timed. Target: under 2 ms of CPU per frame.
//   BM_LevelPixels      the pixels drawn per frame (coverage.h).
//   BM_LevelFrameShown  the same frames drawn through OpenGL into a window and shown at 60 Hz
//                       (the flip waits for the vertical blank or sleeps to it), timed as the
//                       CPU of the whole process, driver threads included, per frame. Needs a
//                       display (tests/run-xvfb.sh); bench/measure.py runs it beside the game.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/coverage.h"
#include "bench/scenes.h"
#include "game/core/display.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/gfx_record.h"

namespace {

LevelScene& Scene() {
  static LevelScene* scene = new LevelScene(std::make_shared<platform::NullBackend>());
  return *scene;
}

void BM_LevelFrame(benchmark::State& state) {
  LevelScene& scene = Scene();
  StartHeadlessGame(std::make_shared<platform::NullBackend>());
  for (auto _ : state) {
    scene.Step();
    LevelScene::Draw();
  }
  state.counters["enemies"] = static_cast<double>(TEnemy::list().Count());
  state.counters["particles"] = TParticle::count;
  state.counters["roids"] = TRoid::count;
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond);

void BM_LevelPixels(benchmark::State& state) {
  LevelScene& scene = Scene();
  auto recorder = std::make_shared<platform::RecordingBackend>();
  StartHeadlessGame(recorder);
  Coverage coverage;
  for (auto _ : state) {
    recorder->Clear();
    scene.Step();
    LevelScene::Draw();
    coverage.AddFrame(*recorder);
  }
  coverage.Report(state);
}
BENCHMARK(BM_LevelPixels)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_LevelFrameShown(benchmark::State& state) {
  LevelScene& scene = Scene();
  StartHeadlessGame(nullptr);  // the OpenGL backend
  if (!platform::GraphicsOpen()) {
    state.SkipWithError("no OpenGL display (run under tests/run-xvfb.sh)");
    return;
  }
  platform::SetClock(nullptr);  // the flips keep real time
  for (auto _ : state) {
    scene.Step();
    LevelScene::Draw();
    platform::Flip(1);
    platform::Cls();
  }
  platform::EndGraphics();
}
BENCHMARK(BM_LevelFrameShown)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
