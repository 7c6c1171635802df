// One heavy frame through the OpenGL backend: 5,000 glow lines and 2,000 particle images with
// additive blending, then the flip. Target: under 2 ms of CPU per frame and under 10 draw calls.
// Needs a display: run under tests/run-xvfb.sh. With a software renderer (llvmpipe) most of the
// CPU figure is the driver's own vertex and triangle-setup work on the calling thread; the
// second benchmark runs the same frame into a backend that only keeps the vertices, which is
// the cost of our own code.
#include <benchmark/benchmark.h>

#include "platform/gfx.h"
#include "platform/gfx_backend.h"
#include "platform/glow.h"

namespace {

// A flat white square: the cost of a frame does not depend on what the texture shows.
platform::ImagePtr Square(int size) {
  platform::TPixmap p;
  p.width = p.height = size;
  p.rgba.assign(static_cast<size_t>(size) * size * 4, 255);
  return platform::CreateImageFromPixmap(p);
}

// Keeps each frame's vertices in one reused buffer, as a batching backend would, and draws
// nothing.
class DiscardBackend : public platform::RenderBackend {
 public:
  bool Open(const platform::DisplayMode&) override { return true; }
  void Close() override {}
  void Submit(platform::Primitive, const platform::GfxVertex* v, size_t n, platform::TImage*,
              const platform::DrawState&) override {
    kept_.insert(kept_.end(), v, v + n);
  }
  void Clear(const platform::DrawState&) override {}
  bool Present(int) override {
    benchmark::DoNotOptimize(kept_.data());
    kept_.clear();
    return true;
  }
  bool ReadPixels(int, int, int, int, platform::TPixmap&) override { return false; }

 private:
  std::vector<platform::GfxVertex> kept_;
};

void HeavyFrames(benchmark::State& state) {
  using namespace platform;
  TPoly::Initialise();
  AutoMidHandle(true);
  ImagePtr glow = Square(64);
  ImagePtr particle = Square(16);
  SetBlend(LIGHTBLEND);
  int frame = 0;
  for (auto _ : state) {
    Cls();
    TPoly::_Begin();
    for (int i = 0; i < 5000; ++i) {
      float x = static_cast<float>((i * 37 + frame) % 1024), y = static_cast<float>((i * 53) % 768);
      TPoly::Line(glow, 0, x, y, 0x80FFAA00, x + 12, y + 7, 0x80FFAA00, 6, 1, 0);
    }
    TPoly::_End();
    for (int i = 0; i < 2000; ++i) {
      SetAlpha(0.5f + (i % 10) * 0.05f);
      SetColor(255, 128 + i % 128, 64);
      SetRotation(static_cast<float>(i % 360));
      DrawImage(particle, static_cast<float>((i * 29) % 1024), static_cast<float>((i * 31) % 768));
    }
    Flip(0);
    ++frame;
  }
  SetTransform(0, 1, 1);
}

void BM_HeavyFrame(benchmark::State& state) {
  using namespace platform;
  SetRenderBackend(nullptr);
  if (!Graphics(1024, 768, 0, 60, 0)) {
    state.SkipWithError("no OpenGL display (run under tests/run-xvfb.sh)");
    return;
  }
  HeavyFrames(state);
  state.counters["draw_calls"] = CurrentRenderBackend()->DrawCallsLastFrame();
  EndGraphics();
}
BENCHMARK(BM_HeavyFrame)->Unit(benchmark::kMillisecond);

void BM_HeavyFrameOwnCode(benchmark::State& state) {
  using namespace platform;
  SetRenderBackend(std::make_shared<DiscardBackend>());
  Graphics(1024, 768, 0, 60, 0);
  HeavyFrames(state);
  EndGraphics();
  SetRenderBackend(nullptr);
}
BENCHMARK(BM_HeavyFrameOwnCode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
