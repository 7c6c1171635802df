// Particles: period arithmetic, particle levels, looping periods, the free list and drawing.
#include "game/model/particle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model_fixture.h"

namespace {

// Particles live in static lists, so a plain loop can watch one until Update unlinks it.
class ParticleTest : public ModelTest {
 protected:
  // Updates until the particle is removed (at most `limit` times); the alphas seen after each
  // update that left it alive.
  static std::vector<float> Alphas(const TParticlePtr& p, int limit = 1000) {
    // The result's size is the number of updates the particle survived, which the tests use as a
    // period's length.
    std::vector<float> seen;
    for (int i = 0; i < limit && p->link.Linked(); ++i) {
      p->Update();
      if (p->link.Linked()) seen.push_back(p->ALPHA);
    }
    return seen;
  }
};

// With no period left, the first Update unlinks the particle from both lists and decrements the
// live count.
TEST_F(ParticleTest, WithoutPeriodsRemovedAtFirstUpdate) {
  TParticlePtr p = TParticle::Create(10, 10, nullptr, 0, 0);
  EXPECT_EQ(TParticle::count, 1);
  p->Update();
  EXPECT_FALSE(p->link.Linked());
  EXPECT_FALSE(p->elink.Linked());
  EXPECT_EQ(TParticle::count, 0);
  rec->Clear();
  TParticle::DrawAll(0);
  EXPECT_TRUE(rec->Primitives().empty());
}

// Alpha goes from 1 toward 0 over 10 frames in steps of 1/11. The 10 values seen run from 10/11
// down to 1/11, so neither 1 nor 0 is ever shown. The one-frame second period then shows its own
// 0.5, and the particle is removed on the update after that.
TEST_F(ParticleTest, PeriodStepsNeverShowTheFromValue) {
  TParticlePtr p = TParticle::Create(10, 10, nullptr, 0, 0);
  p->NewPeriod(10, 1, 0, 1, 1);
  p->NewPeriod(1, 0.5f, 0.5f, 1, 1);
  std::vector<float> seen = Alphas(p);
  ASSERT_EQ(seen.size(), 11u);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(seen[i], 1 - (i + 1) / 11.0, 1e-5) << i;
  EXPECT_FLOAT_EQ(seen[10], 0.5f);  // the next period starts from its own from-value
}

// Levels 0, 1 and 2 scale a period by half, one and one and a half, rounding up. So 25 frames give
// 13, 25 and 38 updates, and 2.5 gives 3. Zero or negative lengths still last one update.
TEST_F(ParticleTest, PeriodLengthsFollowTheLevelAndRoundUp) {
  struct Case {
    int level;
    float frames;
    size_t updates;
  };
  const Case cases[] = {{0, 25, 13}, {1, 25, 25}, {2, 25, 38}, {1, 2.5f, 3}, {1, 0, 1}, {1, -4, 1}};
  for (const Case& c : cases) {
    // The level is static, and ModelTest's reset restores its default for the next test.
    TParticle::frameMultiplyer = c.level;
    TParticlePtr p = TParticle::Create(10, 10, nullptr, 0, 0);
    p->NewPeriod(c.frames, 1, 0, 1, 1);
    EXPECT_EQ(Alphas(p).size(), c.updates) << "level " << c.level << ", " << c.frames;
  }
  // A change of level acts only on particles created afterwards.
  TParticle::frameMultiplyer = 1;
  // The multiplier is captured at Create, so changing the level afterwards leaves 10 frames as 10.
  TParticlePtr p = TParticle::Create(10, 10, nullptr, 0, 0);
  TParticle::frameMultiplyer = 2;
  p->NewPeriod(10, 1, 0, 1, 1);
  EXPECT_EQ(p->periodList.front().totalFrames, 10);
}

// Over 255 frames, red would rise by 0x11 / 255 per step, which truncates to nothing. Blue would
// rise 0x66 / 255, which also stays. Green falls 0xAA / 255, about 0.67, yet truncation takes a
// whole 1 each step, so after 255 steps it reaches 0xFF - 255 = 0.
TEST_F(ParticleTest, ColourChannelsAreTruncatedEveryStep) {
  TParticlePtr p = TParticle::Create(10, 10, nullptr, 0, 0);
  p->NewPeriod(255, 1, 1, 1, 1, TARGB::Create({0x44FF44}), TARGB::Create({0x5555AA}));
  p->Update();
  EXPECT_EQ(p->color.r, 0x44);  // rising by less than 1 per step: never moves
  EXPECT_EQ(p->color.g, 0xFE);  // falling by a fraction: a whole 1 per step
  EXPECT_EQ(p->color.b, 0x44);
  for (int i = 1; i < 255; ++i) p->Update();
  EXPECT_EQ(p->color.r, 0x44);
  EXPECT_EQ(p->color.g, 0);
  EXPECT_EQ(p->color.b, 0x44);
}

// At level 0, each 4-frame period lasts 2 updates. The one-shot period shows 0.9 twice and is
// dropped. The looping period, marked by the last argument 1, then repeats at 0.2 with its length
// still 2, so no scaling is applied again.
TEST_F(ParticleTest, LoopingPeriodRunsForEverAfterTheOneShots) {
  TParticle::frameMultiplyer = 0;  // looping periods are not scaled again when they return
  TParticlePtr p = TParticle::Create(10, 10, nullptr, 0, 0);
  p->NewPeriod(4, 0.9f, 0.9f, 1, 1);
  p->NewPeriod(4, 0.2f, 0.2f, 1, 1, nullptr, nullptr, 1);
  std::vector<float> seen = Alphas(p, 20);
  ASSERT_EQ(seen.size(), 20u);
  for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(seen[i], 0.9f);
  for (int i = 2; i < 20; ++i) EXPECT_FLOAT_EQ(seen[i], 0.2f);
  EXPECT_EQ(p->periodList.size(), 1u);
  EXPECT_EQ(p->periodList.front().totalFrames, 2);
  // Reset unlinks even a particle whose looping period would otherwise keep it alive for ever.
  TParticle::Reset();
  EXPECT_FALSE(p->link.Linked());
}

// b was removed last, so GetNew hands it back first, with its oscale of 3 still set. Its second
// Remove was ignored, so the third GetNew does not return b again. Each GetNew counts as a live
// particle.
TEST_F(ParticleTest, FreeListIsLastInFirstOutAndKeepsCapturedScale) {
  TParticlePtr a = TParticle::Create(1, 1, nullptr, 0, 0);
  TParticlePtr b = TParticle::Create(2, 2, nullptr, 0, 0);
  b->oscale = 3;
  a->Remove();
  b->Remove();
  EXPECT_EQ(b->oscale, 3);
  b->Remove();  // a second removal must not enter it twice
  EXPECT_EQ(TParticle::count, 0);
  EXPECT_EQ(TParticle::GetNew(), b);
  EXPECT_EQ(TParticle::GetNew(), a);
  EXPECT_NE(TParticle::GetNew(), b);
  EXPECT_EQ(TParticle::count, 3);
  EXPECT_EQ(TParticle::list().Count(), 3u);
}

// With recycleOn at 0, Create still takes the particle already in the pool, but a removed particle
// is no longer added to it.
TEST_F(ParticleTest, RecycleOffLetsRemovedParticlesGoButReusesThePool) {
  TParticlePtr pooled = TParticle::Create(1, 1, nullptr, 0, 0);
  pooled->Remove();
  TParticle::recycleOn = 0;
  TParticlePtr dropped = TParticle::Create(1, 1, nullptr, 0, 0);
  EXPECT_EQ(dropped, pooled);
  TParticlePtr fresh = TParticle::Create(1, 1, nullptr, 0, 0);
  fresh->Remove();
  EXPECT_EQ(TParticle::recycle, nullptr);
}

// Resetting the menu world returns its particle to the shared pool. A Create in the game world
// then reuses it and adds it only to the game list.
TEST_F(ParticleTest, OneFreeListServesBothWorlds) {
  SetCurrentWorld(MenuWorld());
  TParticlePtr p = TParticle::Create(1, 1, nullptr, 0, 0);
  MenuWorld().Reset();
  SetCurrentWorld(GameWorld());
  EXPECT_EQ(TParticle::Create(1, 1, nullptr, 0, 0), p);
  EXPECT_EQ(TParticle::gameList().Count(), 1u);
  EXPECT_EQ(TParticle::menuList().Count(), 0u);
}

// The particles have heading 0 and speed 8, so one update moves them from 1020 to 1028. The
// containing one wraps to 0 and resets its old position, so no streak crosses the screen. The
// other stays at 1028, lives through its 5 frames, and is removed on the sixth update.
TEST_F(ParticleTest, ContainWrapsUnlessTurnedOff) {
  TParticlePtr wraps = TParticle::Create(1020, 100, nullptr, 0, 8);
  TParticlePtr leaves = TParticle::Create(1020, 100, nullptr, 0, 8);
  leaves->doContain = 0;
  for (const TParticlePtr& p : {wraps, leaves}) p->NewPeriod(5, 1, 1, 1, 1);
  TParticle::UpdateAll();
  EXPECT_EQ(wraps->GetX(), 0);
  EXPECT_EQ(wraps->ox, 0);  // captured after the wrap: no streak
  EXPECT_EQ(leaves->GetX(), 1028);
  for (int i = 0; i < 4; ++i) TParticle::UpdateAll();
  EXPECT_TRUE(leaves->link.Linked());
  TParticle::UpdateAll();
  EXPECT_FALSE(leaves->link.Linked());
}

TEST_F(ParticleTest, CreateAndCreateFrom) {
  // A speed of 20 is capped to 10, and heading 90 puts all of it on +y.
  TParticlePtr p = TParticle::Create(100, 100, nullptr, 90, 20);
  EXPECT_NEAR(p->velocity.y, 10, 1e-5);  // capped at 10
  EXPECT_FLOAT_EQ(p->heading, 90);
  EXPECT_FLOAT_EQ(p->pframeMultiplyer, 1);
  auto src = MakeEntity<TEntity>();
  src->velocity.Set(1, 2);
  src->heading = 45;
  src->color.Set({0x00123456});
  // CreateFrom takes the source's velocity and adds speed 2 along heading 0, giving (3, 2). It
  // copies the source's heading and colour and leaves the image null.
  TParticlePtr q = TParticle::CreateFrom(50, 50, *src, 0, 2, 90, 0);  // posDist 0: no offset
  EXPECT_EQ(q->GetX(), 50);
  EXPECT_EQ(q->GetY(), 50);
  EXPECT_FLOAT_EQ(q->velocity.x, 3);
  EXPECT_FLOAT_EQ(q->velocity.y, 2);
  EXPECT_FLOAT_EQ(q->heading, 45);
  EXPECT_EQ(q->color.argb, 0x00123456);
  EXPECT_EQ(q->pImg, nullptr);
  // An offset of 10 at angle 90 places the particle at y = 60, and its old position is taken after
  // the offset.
  TParticlePtr r = TParticle::CreateFrom(50, 50, *src, 0, 0, 90, 10);
  EXPECT_NEAR(r->GetY(), 60, 1e-4);
  EXPECT_EQ(r->ox, r->GetX());
}

// After one update the x velocity equals the parent's 3. The y velocity of 1, from heading 90 and
// speed 1, is unchanged.
TEST_F(ParticleTest, FollowsItsParent) {
  auto parent = MakeEntity<TEntity>();
  parent->velocity.Set(3, 0);
  TParticlePtr p = TParticle::Create(100, 100, nullptr, 90, 1);
  p->parent = parent;
  p->NewPeriod(5, 1, 1, 1, 1);
  p->Update();
  EXPECT_FLOAT_EQ(p->velocity.x, 3);
  EXPECT_NEAR(p->velocity.y, 1, 1e-6);
}

// With `on` at 0 a particle is drawn as a line from its old to its new position plus an end point.
// With `on` at 1 and an entity image set, it is drawn as one image quad.
TEST_F(ParticleTest, DrawModes) {
  TParticlePtr p = TParticle::Create(100, 100, nullptr, 0, 0);
  p->NewPeriod(5, 1, 1, 1, 1);
  p->Update();
  p->velocity.Set(0, 0);
  TParticle::on = 0;
  rec->Clear();
  TParticle::DrawAll(0.5);
  // At rest a streak is a line of length 0 plus its last pixel.
  auto prims = rec->Primitives();
  ASSERT_EQ(prims.size(), 2u);
  EXPECT_EQ(prims[0]->primitive, platform::Primitive::kLines);
  EXPECT_EQ(prims[1]->primitive, platform::Primitive::kPoints);
  platform::TPixmap dot;
  dot.width = dot.height = 4;
  dot.rgba.assign(64, 255);
  TEntity::img = platform::CreateImageFromPixmap(dot);
  TParticle::on = 1;
  rec->Clear();
  TParticle::DrawAll(0.5);
  prims = rec->Primitives();
  ASSERT_EQ(prims.size(), 1u);
  EXPECT_EQ(prims[0]->image, TEntity::img.get());
}

}  // namespace

namespace {

// With Debug at 0, updating records no timings in the newest stats level. With Debug at 1, one
// update pass and one draw pass record each of the four names exactly once. Debug is then set back
// to 0 so later tests are not affected.
TEST_F(ParticleTest, DebugModeTimesTheParticleLoops) {
  TParticlePtr p = TParticle::Create(1, 1, nullptr, 0, 0);
  p->NewPeriod(3, 1, 1, 1, 1);
  TParticle::UpdateAll();
  EXPECT_TRUE(TGameStats::levels.back()->empty());
  Debug = 1;
  TParticle::Create(1, 1, nullptr, 0, 0)->NewPeriod(3, 1, 1, 1, 1);
  TParticle::UpdateAll();
  TParticle::DrawAll(0);
  Debug = 0;
  for (const char* name : {"getp", "pu", "pu1", "pd"}) {
    EXPECT_EQ(TGameStats::levels.back()->count(name), 1u) << name;
  }
}

}  // namespace
