// A headless run: entities and particles stepped by the logic clock on a fake clock and drawn
// through the recording backend give the same primitive stream on every run.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/model/particle.h"
#include "model_fixture.h"
#include "platform/glow.h"
#include "platform/random.h"
#include "support/trl/trl.h"

namespace {

// A glowing shape that drifts, wraps at the screen edges and sheds sparks.
struct Drifter : TEntity {
  // This is the node returned by AddLast, kept so that Remove can unlink exactly this entity from
  // the enemies list.
  platform::TLink<TEntityPtr> link;
  // The entity joins the world's enemies list after the base Enter; UpdateEach and DrawEach in
  // RunScene walk that list.
  void Enter() override {
    TEntity::Enter();
    link = CurrentWorld().enemies.AddLast(std::static_pointer_cast<TEntity>(shared_from_this()));
  }
  void Remove() override {
    link.Remove();
    TEntity::Remove();
  }
  void Update() override {
    TEntity::Update();
    AddHeading(rotVel);
    if (Contain(-20, -20, 1044, 788)) Capture();
    // This gives one chance in four per step to shed a spark. It draws from the seeded generator,
    // so the number of sparks is the same on each run.
    if (platform::Rand(1, 4) == 1) {
      TParticlePtr p = TParticle::CreateFrom(GetX(), GetY(), *this,
                                             static_cast<float>(platform::Rnd(0, 360)), 2, 0, 0);
      p->NewPeriod(static_cast<float>(platform::Rand(5, 20)), 1, 0, 1, 0.2f,
                   TARGB::Create({0xFFFFFF}), TARGB::Create({0xFF4400}));
    }
  }
};

// The generator is seeded with a fixed value. The function builds twelve drifters with random
// placement plus one attracting drifter at the centre, runs 60 frames and returns every recorded
// draw as bytes.
std::vector<uint8_t> RunScene(platform::FakeClock& clock, platform::RecordingBackend& rec) {
  platform::SeedRnd(1957);
  for (int i = 0; i < 12; ++i) {
    auto d = MakeEntity<Drifter>();
    d->poly = iPoly::Create();
    d->poly->AddVertex(-5, -5, 1);
    d->poly->AddVertex(5, 0, 1);
    d->poly->AddVertex(-5, 5, 1);
    d->poly->AddVertex(-5, -5, 1);
    d->poly->SetScale(3);
    d->color.Set({0x00AA88FF});
    d->color.blendframe = d->color.blendframes = static_cast<float>(platform::Rand(0, 10));
    d->SetPosition(static_cast<float>(platform::Rnd(0, 1024)),
                   static_cast<float>(platform::Rnd(0, 768)));
    d->SetVelocity(static_cast<float>(platform::Rnd(-3, 3)),
                   static_cast<float>(platform::Rnd(-3, 3)));
    d->rotVel = static_cast<float>(platform::Rnd(-5, 5));
  }
  auto hole = MakeEntity<Drifter>();
  hole->SetPosition(512, 384);
  hole->SetAttractDistance(300);
  hole->mass = 4;

  TRL trl;
  trl.SetUpdateRate(60);
  rec.Clear();
  // These uneven frame times include 1, 3 and 7 ms frames and one 1000 ms stall. They make the
  // logic clock take no step, one step or many steps in a frame. The ten values repeat six times
  // over the 60 frames.
  const uint32_t frameTimes[] = {16, 17, 7, 33, 1000, 16, 16, 3, 16, 50};
  for (int frame = 0; frame < 60; ++frame) {
    clock.Advance(frameTimes[frame % 10]);
    // The clock is given a capture callback and a step callback, and it returns the tween that
    // DrawEach and DrawAll use to draw between captured and current positions.
    double tween = trl.Update([] { TEntity::CaptureAll(); },
                              [] {
                                UpdateEach(CurrentWorld().enemies);
                                TParticle::UpdateAll();
                              });
    platform::TPoly::_Begin();
    DrawEach(CurrentWorld().enemies, tween);
    platform::TPoly::_End();
    TParticle::DrawAll(tween);
    platform::Flip(0);
  }
  std::vector<uint8_t> stream;
  // Each record becomes its kind, primitive and blend as one byte each, followed by the raw bytes
  // of every vertex. Comparing the bytes therefore catches any change in a float, not just visible
  // ones.
  for (const platform::GfxRecord& r : rec.records) {
    stream.push_back(static_cast<uint8_t>(r.kind));
    stream.push_back(static_cast<uint8_t>(r.primitive));
    stream.push_back(static_cast<uint8_t>(r.blend));
    for (const platform::GfxVertex& v : r.vertices) {
      const size_t at = stream.size();
      stream.resize(at + sizeof v);
      std::memcpy(&stream[at], &v, sizeof v);
    }
  }
  return stream;
}

class SceneTest : public ModelTest {};

TEST_F(SceneTest, SameStreamOnEveryRun) {
  platform::TPixmap dot;
  dot.width = dot.height = 8;
  // The 8x8 RGBA image has every byte set to 200 and serves as the texture for both polygons and
  // entities.
  dot.rgba.assign(8 * 8 * 4, 200);
  iPoly::tpImg = TEntity::img = platform::CreateImageFromPixmap(dot);

  const std::vector<uint8_t> first = RunScene(*clock, *rec);
  // The strip count is read from the first run before the second run clears the recorder.
  const size_t strips = rec->Count(platform::GfxRecord::kPrimitive);
  EXPECT_GT(TParticle::count, 0);
  // The world, the attract list and the clock are reset before the second run. Its clock starts at
  // 5000, so equal streams show that the absolute start time does not change what is drawn.
  GameWorld().Reset();
  GameWorld().attract.Clear();
  clock->Set(5000);
  const std::vector<uint8_t> second = RunScene(*clock, *rec);
  EXPECT_GT(strips, 500u);
  EXPECT_EQ(first.size(), second.size());
  EXPECT_TRUE(first == second);
  // The image handle is static and would outlive the test.
  iPoly::tpImg.reset();
}

}  // namespace
