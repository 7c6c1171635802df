// One menu frame in steady state: a logic step of the background world (drifting enemies, the
// sparkles of the highlighted button and the trail of a pointer that keeps moving), the drawing
// of the title, the world and the buttons, and the flip. The recording backend keeps each
// frame's primitives (and drops them after it), so the figure is our side of the drawing plus
// that bookkeeping, an upper bound. Target: under 1 ms of CPU per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>

#include "bench/bench_common.h"
#include "game/app/startup.h"
#include "game/core/globals.h"
#include "game/menu/menu.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/gfx_record.h"
#include "platform/input.h"
#include "platform/input_script.h"

namespace {

// Starts the program headless and enters the menu: a fake clock that the frames move by one
// display period each, no input but the pointer, silent audio.
struct MenuScene {
  std::shared_ptr<platform::FakeClock> clock;
  std::shared_ptr<platform::RecordingBackend> recorder;
  TMenuRun run;
  std::optional<TRL> logic;  // made once the fake clock is in place: it reads the clock
  int frame = 0;

  MenuScene() {
    recorder = std::make_shared<platform::RecordingBackend>();
    clock = StartHeadlessGame(recorder);
    platform::SetInputSource(std::make_shared<platform::ScriptedInput>());
    clock->SetAdvancePerRead(0);
    GAMESTATE = 0;
    EnterMenu(run);
    logic.emplace();
    logic->SetUpdateRate(60.0);
    for (int i = 0; i < 1200; ++i) Frame();  // 20 s of menu: the world is in steady state
  }

  // The pointer circles the screen, so every frame leaves a trail.
  void Frame() {
    ++frame;
    const double a = frame * 0.05;
    platform::CurrentInputSink().OnMouseMove(512 + static_cast<int>(300 * std::cos(a)),
                                             384 + static_cast<int>(250 * std::sin(a)));
    clock->Advance(16);
    MenuFrame(run, *logic);
    recorder->Clear();
  }
};

void BM_MenuFrame(benchmark::State& state) {
  static MenuScene* scene = new MenuScene;  // built once, kept for the run
  for (auto _ : state) scene->Frame();
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
