// Roids and their outlines: the bank, hit points, splitting, scores, the shot walk of a roid's
// update, the fade of the smallest size and the live-roid count.
#include <cmath>

#include "play_fixture.h"

namespace {

using RoidTest = PlayTest;

TEST_F(RoidTest, EveryOutlineIsClosedAtItsRadiusWithTheSizesPointCount) {
  const float radii[] = {3.0f, 1.5f, 0.75f, 0.375f};
  const int points[] = {18, 15, 9, 4};
  for (int size = 0; size < TRoid::kSizes; ++size) {
    for (int i = 0; i < TRoid::kOutlinesPerSize; ++i) {
      const TRoidBufferPtr& b = TRoid::roids[size][i];
      ASSERT_TRUE(b);
      EXPECT_EQ(b->verts, points[size]);
      EXPECT_FLOAT_EQ(b->radius, radii[size]);
      EXPECT_FLOAT_EQ(b->x[0], radii[size]);
      EXPECT_NEAR(b->y[0], 0, 1e-6);
      EXPECT_FLOAT_EQ(b->x[b->verts], b->x[0]);
      EXPECT_FLOAT_EQ(b->y[b->verts], b->y[0]);
      for (int j = 0; j < b->verts; ++j) {
        const float r = std::hypot(b->x[j], b->y[j]);
        // The small tolerance covers float rounding of points that sit right on the rim.
        EXPECT_LE(r, radii[size] * 1.0001f);
        EXPECT_GE(r, radii[size] * 0.5f);
      }
    }
  }
  // The smallest: points at 0, 90, 180 and 270 degrees.
  const TRoidBufferPtr& b = TRoid::roids[3][0];
  EXPECT_NEAR(b->x[1], 0, 1e-6);
  EXPECT_GT(b->y[1], 0);
  EXPECT_LT(b->x[2], 0);
  EXPECT_NEAR(b->y[2], 0, 1e-6);
  EXPECT_LT(b->y[3], 0);
}

// The generator's state after one outline is compared with its state after 202 plain draws; if
// GenRoid drew any other number of times, the next Rand(1, 1000000) would differ.
TEST_F(RoidTest, TheBankTakes202RandCallsPerOutline) {
  // 101 swaps of two draws each; the points themselves draw nothing.
  platform::SeedRnd(77);
  TRoid::GenRoid(3.0f, 18);
  const int afterOne = platform::Rand(1, 1000000);
  platform::SeedRnd(77);
  for (int i = 0; i < 202; ++i) platform::Rand(1, 22);
  EXPECT_EQ(platform::Rand(1, 1000000), afterOne);
}

TEST_F(RoidTest, ShotHitsSplitAndScoreBySize) {
  struct Case {
    int kind;
    int hits;
    size_t children;
  };
  // Kind 0 takes 7 hits and splits into 2, kind 1 takes 4 and splits into 3, kind 2 takes 2 and
  // splits into 4, and kind 3 takes 1 and leaves no children.
  for (const Case& c : {Case{0, 7, 2}, Case{1, 4, 3}, Case{2, 2, 4}, Case{3, 1, 0}}) {
    SCOPED_TRACE(c.kind);
    SetUp();
    auto roid = StillRoid(400, 300, c.kind);
    EXPECT_EQ(roid->hp, c.hits);
    EXPECT_EQ(roid->dam, c.hits);
    int hits = 0;
    // The cap of 20 ends the loop if the roid never dies.
    while (roid->link && hits < 20) {
      auto shot = StillShot(0, 0);
      roid->cx = 400;
      roid->cy = 300;
      shot->Collide(roid.get());
      roid->Collide(shot.get());
      ++hits;
      if (roid->link) {
        // Each hit the roid survives adds 10 particles, so after hit 3 the count is 30.
        EXPECT_EQ(TParticle::count, 10 * hits) << "hit effects of hit " << hits;
      }
    }
    EXPECT_EQ(hits, c.hits);
    // Only the destroying hit scores, and it scores 10 whatever the size.
    EXPECT_EQ(STATS->GetScore(), 10);
    const auto children = Roids();
    ASSERT_EQ(children.size(), c.children);
    EXPECT_EQ(TRoid::count, static_cast<int>(c.children));
    for (const auto& child : children) {
      EXPECT_EQ(child->kind, c.kind + 1);
      EXPECT_EQ(child->position.x, 400);
      EXPECT_NEAR(child->velocity.GetLength(), 1, 1e-5);
      // Plain children keep the roid colour; pickup children get their own colour, which the next
      // test checks.
      if (child->pickup == 0) {
        EXPECT_EQ(child->color.argb, 0xAA8801);
      }
    }
  }
}

TEST_F(RoidTest, SomeChildrenOfTheSmallSplitAreColouredPickups) {
  // Indexed by pickup, which runs from 1 to 3; entry 0 is never read.
  const int colours[] = {0, 0xAA2222, 0x22AA22, 0x2222FF};
  int pickups = 0, children = 0;
  for (int i = 0; i < 40; ++i) {
    auto roid = StillRoid(400, 300, 2);
    roid->hp = 1;
    auto shot = StillShot(0, 0);
    roid->Collide(shot.get());
    for (const auto& child : Roids()) {
      ++children;
      if (!child->pickup) continue;
      ++pickups;
      ASSERT_GE(child->pickup, 1);
      ASSERT_LE(child->pickup, 3);
      EXPECT_EQ(child->color.argb, colours[child->pickup]);
      EXPECT_EQ(child->poly->color, colours[child->pickup]);
      EXPECT_LE(child->rotVel, -3);
      EXPECT_GT(child->rotVel, -5.0001f);
    }
    TRoid::Reset();
  }
  // 40 splits of size 2, with 4 children each, make 160 children.
  EXPECT_EQ(children, 160);
  EXPECT_GT(pickups, 20);  // about one in four
  EXPECT_LT(pickups, 60);
}

TEST_F(RoidTest, TheUpdateTestsTheShotsAndKeepsUsingThemUpAfterTheRoidIsDestroyed) {
  auto roid = StillRoid(400, 300, 3);  // one hit point
  // Two shots across the outline's first edge, which leaves (406.75, 300) downwards.
  auto first = StillShot(406, 301);
  auto second = StillShot(406, 301);
  ASSERT_TRUE(roid->poly->Collide(*first->poly, 0)) << "fixture: the shot touches the outline";
  // The ship is moved away so it does not touch the roid in this update.
  PLAYER->SetPosition(100, 100);
  roid->Update();
  EXPECT_FALSE(roid->link);
  EXPECT_FALSE(first->link);
  EXPECT_FALSE(second->link) << "a shot touching the destroyed roid is still used up";
  EXPECT_EQ(STATS->GetScore(), 10) << "destroyed and scored once";
  // Each of the two shots adds 10 hit-effect particles.
  EXPECT_EQ(TParticle::count, 20) << "hit effects for each shot";
  EXPECT_EQ(TRoid::count, 0);
}

TEST_F(RoidTest, AShipInContactRamsTheRoidInTheRoidsUpdate) {
  PLAYER->SetPosition(500, 400);
  auto roid = StillRoid(500 + 54, 400, 0);  // its outline runs through the ship
  ASSERT_TRUE(roid->poly->Collide(*PLAYER->poly, 0));
  roid->Update();
  EXPECT_FALSE(roid->link);
  // Ramming costs the ship the roid's damage of 7 out of its 20 shield, scores nothing, and splits
  // the size-0 roid into two.
  EXPECT_EQ(PLAYER->hp, 13);
  EXPECT_EQ(STATS->GetScore(), 0);
  EXPECT_EQ(Roids().size(), 2u);

  // A destroyed ship no longer touches roids.
  SetUp();
  PLAYER->SetPosition(500, 400);
  // A shield of 0 marks a destroyed ship, which the roid's update no longer tests for contact.
  PLAYER->hp = 0;
  auto other = StillRoid(500 + 54, 400, 0);
  other->Update();
  EXPECT_TRUE(other->link);
}

TEST_F(RoidTest, AChildIsTestedForContactWhereItWasMade) {
  // A fresh shape from the pool stands at (200, 200). The children of a split are placed on the
  // split at once, so their first update does not hit a ship standing there.
  PLAYER->SetPosition(200, 200);
  auto roid = StillRoid(700, 500, 1);
  roid->hp = 1;
  auto shot = StillShot(0, 0);
  roid->Collide(shot.get());
  const auto children = Roids();
  ASSERT_EQ(children.size(), 3u);
  for (const auto& child : children) {
    EXPECT_FLOAT_EQ(child->poly->x, 700);
    EXPECT_FLOAT_EQ(child->poly->y, 500);
  }
  // The children's first update runs their contact test; had they still stood at (200, 200), the
  // ship there would have lost shield.
  TRoid::UpdateAll();
  EXPECT_EQ(PLAYER->hp, 20);
  EXPECT_EQ(Roids().size(), 3u);
}

TEST_F(RoidTest, AnUntouchedPickupFadesOutAndCountsLostOnce) {
  auto pickup = TRoid::CreatePickup(300, 300, 2);
  const float alpha = pickup->ALPHA;
  EXPECT_GE(alpha, 7);
  EXPECT_LT(alpha, 9);
  EXPECT_EQ(pickup->velocity.GetLength(), 0) << "a pickup does not drift";
  // The ship is kept far off so nothing collects the pickup while it fades.
  PLAYER->SetPosition(900, 100);
  int steps = 0;
  // The cap of 2000 steps ends the loop if the pickup never fades.
  while (pickup->link && steps < 2000) {
    TRoid::UpdateAll();
    ++steps;
  }
  EXPECT_GE(steps, 690);
  EXPECT_LE(steps, 891);
  EXPECT_LT(pickup->poly->alpha, 0.1f);
  EXPECT_EQ(STATS->Get("pickups lost"), 1);
  EXPECT_EQ(TRoid::count, 0);
}

TEST_F(RoidTest, RemovingTwiceLowersTheCountOnceAndResetClearsTheNote) {
  auto a = StillRoid(100, 100, 0);
  auto b = StillRoid(200, 100, 1);
  EXPECT_EQ(TRoid::count, 2);
  a->Remove();
  // The second Remove must not lower the count again.
  a->Remove();
  EXPECT_EQ(TRoid::count, 1);
  // The note is set by hand to show that Reset clears it along with the count and the total
  // radius.
  TRoid::note = 1.5f;
  TRoid::Reset();
  EXPECT_EQ(TRoid::count, 0);
  EXPECT_FLOAT_EQ(TRoid::note, 0);
  EXPECT_FLOAT_EQ(TRoid::TotalRadius(), 0);
}

TEST_F(RoidTest, ARoidDriftsSpinsAndWraps) {
  auto roid = TRoid::Create(1000, 300, 0, 0xAA8801);
  roid->velocity.Set(30, 0);  // straight over the right edge in a few steps
  const float spin = roid->rotVel;
  const float heading = roid->heading;
  roid->poly->CalcRadius();
  const float r = roid->poly->radius;
  int wrappedAt = -1;
  for (int step = 0; step < 10 && wrappedAt < 0; ++step) {
    roid->Update();
    // Drift at +30 per step only raises x, so a drop below 500 shows the wrap.
    if (roid->position.x < 500) wrappedAt = step;
  }
  ASSERT_GE(wrappedAt, 0);
  // On the wrap, the old position ox is set to the left bound, -r rounded by Int.
  EXPECT_FLOAT_EQ(roid->ox, static_cast<float>(platform::Int(-r))) << "captured on the wrap";
  // The heading advances by rotVel on each of the wrappedAt + 1 updates; adding 720 keeps the
  // value positive before it is taken modulo 360.
  EXPECT_NEAR(std::fmod(heading + spin * (wrappedAt + 1) + 720, 360), roid->heading, 1e-3);
}

}  // namespace
