// Costs of the shape operations a frame repeats many times: the collision test of a roid
// against a shot (rejected by the bounding circles, and crossing), turning a large shape, and
// the glow submission of one outline into the recording backend.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/gfx.h"
#include "platform/gfx_record.h"
#include "support/poly/poly.h"

namespace {

// A closed outline of n + 1 points around the origin, radius r.
iPolyPtr Ring(int n, float r) {
  iPolyPtr p = iPoly::Create();
  for (int i = 0; i <= n; ++i) {
    const double a = 2 * M_PI * (i % n) / n;
    p->AddVertex(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)), 1);
  }
  return p;
}

void BM_CollideRejectedByCircles(benchmark::State& state) {
  iPolyPtr roid = Ring(16, 40);
  iPolyPtr shot = Ring(4, 4);
  shot->SetPosition(400, 400);
  for (auto _ : state) benchmark::DoNotOptimize(roid->Collide(*shot, 0));
}
BENCHMARK(BM_CollideRejectedByCircles);

void BM_CollideCrossingLastEdges(benchmark::State& state) {
  iPolyPtr roid = Ring(16, 40);
  iPolyPtr shot = Ring(4, 4);
  shot->SetPosition(roid->x + 39, roid->y - 3);  // crosses near the outline's end
  for (auto _ : state) benchmark::DoNotOptimize(roid->Collide(*shot, 1));
}
BENCHMARK(BM_CollideCrossingLastEdges);

void BM_SetRotation58Vertices(benchmark::State& state) {
  iPolyPtr ship = Ring(57, 12);
  float angle = 0;
  for (auto _ : state) {
    angle += 1;
    ship->SetRotation(angle);
  }
}
BENCHMARK(BM_SetRotation58Vertices);

void BM_DrawGlowOutline17(benchmark::State& state) {
  auto rec = platform::InstallRecordingBackend();
  platform::TPixmap dot;
  dot.width = dot.height = 64;
  dot.rgba.assign(64 * 64 * 4, 255);
  iPoly::tpImg = platform::CreateImageFromPixmap(dot);
  iPolyPtr roid = Ring(16, 40);
  for (auto _ : state) {
    roid->Draw();
    rec->Clear();
  }
  iPoly::tpImg = nullptr;
}
BENCHMARK(BM_DrawGlowOutline17);

}  // namespace

BENCHMARK_MAIN();
