// One menu frame in steady state (MenuScene of scenes.h, the pointer circling so that every
// frame leaves a trail): a logic step of the background world, the drawing of the title, the
// world and the buttons, and the flip. The recording backend keeps each frame's primitives (and
// drops them after it), so the figure is our side of the drawing plus that bookkeeping, an
// upper bound. Target: under 1 ms of CPU per frame.
// BM_MenuPixels counts the pixels drawn per frame (coverage.h) once the pointer has come to rest
// in the bottom right corner and its trail has faded, as a player who reads the menu leaves it.
// Target: under 400,000 beyond the clear.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/coverage.h"
#include "bench/scenes.h"
#include "platform/gfx_record.h"

namespace {

MenuScene& Scene() {
  // Built once, kept for the run.
  static MenuScene* scene =
      new MenuScene(std::make_shared<platform::RecordingBackend>(), MenuScene::kCircling);
  return *scene;
}

void BM_MenuFrame(benchmark::State& state) {
  MenuScene& scene = Scene();
  scene.pointer = MenuScene::kCircling;
  for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

void BM_MenuPixels(benchmark::State& state) {
  MenuScene& scene = Scene();
  scene.pointer = MenuScene::kResting;
  platform::CurrentInputSink().OnMouseMove(1000, 740);
  for (int i = 0; i < 600; ++i) scene.Frame();  // the trail's sparks live under 5 s
  Coverage coverage;
  for (auto _ : state) {
    scene.Frame();
    coverage.AddFrame(*scene.recorder);
  }
  coverage.Report(state);
}
BENCHMARK(BM_MenuPixels)->Unit(benchmark::kMicrosecond)->Iterations(3600);

}  // namespace

BENCHMARK_MAIN();
