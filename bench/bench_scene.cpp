// A heavy scene of the object model: 100 glowing entities, 2,000 particles and the collision
// tests between 50 shapes and 30 shots. Measures one logic step and one draw submission (to a
// backend that drops every primitive, so only our side of the drawing is timed).
// Targets: logic step under 0.5 ms, draw submission under 2 ms CPU.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/model/particle.h"
#include "platform/gfx_backend.h"
#include "platform/gfx_record.h"
#include "platform/glow.h"
#include "platform/random.h"

namespace {

using platform::NullBackend;

// A drifting, turning, wrapping shape, listed as an enemy.
struct Body : TEntity {
  // Holds the body's place in the current world's enemies list and is set when the body enters.
  platform::TLink<TEntityPtr> link;
  void Enter() override {
    TEntity::Enter();
    // Listing the body as an enemy is what lets UpdateEach and DrawEach in Scene reach it.
    link = CurrentWorld().enemies.AddLast(std::static_pointer_cast<TEntity>(shared_from_this()));
  }
  void Update() override {
    TEntity::Update();
    AddHeading(rotVel);
    if (Contain(-30, -30, 1054, 798)) Capture();
  }
};

// Builds an outline of points + 1 vertices on a circle of radius 5, then scaled by size.
iPolyPtr Outline(int points, float size) {
  iPolyPtr shape = iPoly::Create();
  // The last vertex has i % points == 0, so it repeats the first and closes the outline: with
  // points = 8 there are 9 vertices, the first and ninth both at 0 degrees.
  for (int i = 0; i <= points; ++i) {
    TVector v = TVector::CreateFromAngle(360.0f * static_cast<float>(i % points) / points, 5);
    shape->AddVertex(v.x, v.y, 1);
  }
  shape->SetScale(size);
  // Called once every vertex has been added and the scale set.
  shape->CalcRadius();
  return shape;
}

struct Scene {
  std::vector<std::shared_ptr<Body>> bodies;
  std::vector<iPolyPtr> shots;

  Scene() {
    platform::SetRenderBackend(std::make_shared<NullBackend>());
    platform::Graphics(1024, 768);
    platform::TPixmap dot;
    dot.width = dot.height = 16;
    dot.rgba.assign(16 * 16 * 4, 180);
    // One 16 x 16 image serves as both the shapes' glow texture and the entities' image.
    iPoly::tpImg = TEntity::img = platform::CreateImageFromPixmap(dot);
    // A fixed seed, so every run builds the same bodies, particles and shots.
    platform::SeedRnd(7);
    for (int i = 0; i < 100; ++i) {
      auto b = MakeEntity<Body>();
      // Gives outlines of 8 to 15 points across the 100 bodies.
      b->poly = Outline(8 + i % 8, 3);
      b->SetPosition(static_cast<float>(platform::Rnd(0, 1024)),
                     static_cast<float>(platform::Rnd(0, 768)));
      b->SetVelocity(static_cast<float>(platform::Rnd(-2, 2)),
                     static_cast<float>(platform::Rnd(-2, 2)));
      b->rotVel = static_cast<float>(platform::Rnd(-4, 4));
      bodies.push_back(b);
    }
    for (int i = 0; i < 2000; ++i) {
      TParticlePtr p = TParticle::Create(static_cast<float>(platform::Rnd(0, 1024)),
                                         static_cast<float>(platform::Rnd(0, 768)), nullptr,
                                         static_cast<float>(platform::Rnd(0, 360)), 1);
      p->NewPeriod(40, 1, 0.2f, 1, 0.5f, TARGB::Create({0xFFFFFF}), TARGB::Create({0x4488FF}), 1);
    }
    for (int i = 0; i < 30; ++i) {
      iPolyPtr shot = Outline(4, 2);
      shot->SetPosition(static_cast<float>(platform::Rnd(0, 1024)),
                        static_cast<float>(platform::Rnd(0, 768)));
      shots.push_back(shot);
    }
  }

  // Updates every enemy and particle, then tests the first 50 bodies against all 30 shots, 1,500
  // collision tests, and returns the hit count so the work has a visible result.
  int LogicStep() {
    UpdateEach(CurrentWorld().enemies);
    TParticle::UpdateAll();
    int hits = 0;
    for (int i = 0; i < 50; ++i) {
      iPoly& shape = *bodies[i]->poly;
      // The shape is placed at its body's position before it is tested against the shots.
      shape.SetPosition(bodies[i]->GetX(), bodies[i]->GetY());
      for (const iPolyPtr& shot : shots) hits += shape.Collide(*shot, 1);
    }
    return hits;
  }

  void Draw(double tween) {
    // The enemies' glow goes between _Begin and _End; the particles are drawn after that pair
    // closes.
    platform::TPoly::_Begin();
    DrawEach(CurrentWorld().enemies, tween);
    platform::TPoly::_End();
    TParticle::DrawAll(tween);
  }
};

Scene& TheScene() {
  // Built on first use and never destroyed, so both benchmarks share one scene and one set of
  // entities.
  static Scene* scene = new Scene;
  return *scene;
}

void BM_LogicStep(benchmark::State& state) {
  Scene& scene = TheScene();
  int hits = 0;
  for (auto _ : state) {
    TEntity::CaptureAll();
    hits += scene.LogicStep();
  }
  benchmark::DoNotOptimize(hits);
  state.counters["particles"] = TParticle::count;
  state.counters["entities"] = static_cast<double>(TEntity::elist().Count());
}
BENCHMARK(BM_LogicStep)->Unit(benchmark::kMicrosecond);

void BM_DrawSubmission(benchmark::State& state) {
  Scene& scene = TheScene();
  // No logic runs here, so each iteration submits the same scene, halfway between two steps.
  for (auto _ : state) scene.Draw(0.5);
  state.counters["particles"] = TParticle::count;
}
BENCHMARK(BM_DrawSubmission)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
