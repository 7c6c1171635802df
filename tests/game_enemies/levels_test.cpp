// The normal game's director: the step count, the waves by step and level, level-ups with
// their banner and roids; and ShowText.
#include "game/play/levels.h"

#include <cmath>
#include <map>

#include "enemies_fixture.h"

namespace enemies_test {
namespace {

class Director : public GameWorldTest {
 protected:
  // Runs the step numbered t at level L with no ship (so no level-up) and counts the enemies
  // it sent by kind.
  std::map<int, int> WaveAt(int64_t t, int level) {
    TEnemy::Reset();
    STATS->spawnCounter = t - 1;
    STATS->level = level;
    LevelUpdate();
    std::map<int, int> kinds;
    for (const TEnemyPtr& e : Enemies()) ++kinds[e->kind];
    return kinds;
  }
  static float DistanceFromCentre(const TEntity& e) {
    return std::hypot(e.position.x - 512, e.position.y - 384);
  }
};

TEST_F(Director, FirstStepOfANormalGameShowsLevelOneAndPlacesItsRoid) {
  Ship(512, 384);
  LevelUpdate();
  EXPECT_EQ(STATS->spawnCounter, 1);
  EXPECT_EQ(STATS->level, 1);
  EXPECT_TRUE(Enemies().empty());
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, "level 1");
  EXPECT_EQ(texts[0]->periodList.size(), 3u);
  EXPECT_EQ(texts[0]->position.x, 512);
  EXPECT_EQ(texts[0]->position.y, 324);
  const auto roids = Roids();
  ASSERT_EQ(roids.size(), 1u);
  EXPECT_NEAR(DistanceFromCentre(*roids[0]), 384, 1e-3);
  EXPECT_EQ(roids[0]->kind, 0);
  EXPECT_EQ(roids[0]->color.argb & 0xFFFFFF, 0xAA8801);

  LevelUpdate();  // the roid holds the level open
  EXPECT_EQ(STATS->level, 1);
}

TEST_F(Director, OnlyTheFirstWaveDueComes) {
  using Kinds = std::map<int, int>;
  struct Case {
    int64_t t;
    int level;
    Kinds kinds;
  };
  const Case cases[] = {
      {1, 1, {}},
      {1200, 1, {{TEnemy::kBum, 2}}},
      {2000, 1, {{TEnemy::kFighter, 1}}},
      {2400, 3, {{TEnemy::kBum, 6}}},
      {3000, 1, {{TEnemy::kBomber, 1}}},
      {6000, 1, {{TEnemy::kBomber, 1}}},  // fighters and bums are due too
      {6000, 12, {{TEnemy::kBomber, 5}}},
      {7000, 1, {}},  // Int(0.5) splitters
      {7000, 5, {{TEnemy::kSplitter, 2}}},
      {14100, 3, {{TEnemy::kSplitter, 1}}},
      {7600, 1, {}},  // holes first at level 4
      {7600, 3, {}},
      {7600, 4, {{TEnemy::kHole, 1}}},
      {7600, 7, {{TEnemy::kHole, 2}}},
      {7600, 30, {{TEnemy::kHole, 2}}},
      {3 * 7600, 4, {{TEnemy::kHole, 1}}},  // bums are due too
      {4000, 10, {{TEnemy::kFighter, 10}}},
      {1201, 5, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WaveAt(c.t, c.level), c.kinds) << "t " << c.t << " level " << c.level;
  }
}

TEST_F(Director, WaveSpeedsGrowWithTheLevel) {
  struct Case {
    int64_t t;
    int level;
    int kind;
    float speed;
  };
  const Case cases[] = {
      {1200, 1, 0, 1},  {1200, 4, 0, 1},  {1200, 5, 0, 2}, {1200, 9, 0, 2},
      {1200, 10, 0, 3}, {1200, 14, 0, 3}, {3000, 1, 2, 1}, {3000, 9, 2, 1},
      {3000, 10, 2, 2}, {2000, 10, 1, 1}, {7000, 4, 4, 1}, {7600, 4, 6, 1.0f / 3},
  };
  for (const Case& c : cases) {
    WaveAt(c.t, c.level);
    for (const TEnemyPtr& e : Enemies(c.kind)) {
      EXPECT_NEAR(e->velocity.GetLength(), c.speed, 1e-5) << "t " << c.t << " level " << c.level;
    }
  }
}

// Shared points: one spot for the whole wave, fades of 70, 140, ...; own points: a spot each,
// fades of 70 (bombers) or a reach of 70 and mass 3 (holes).
TEST_F(Director, WavePointsAndFadesByKind) {
  WaveAt(1200, 3);
  auto bums = Enemies();
  ASSERT_EQ(bums.size(), 6u);
  for (size_t i = 0; i < bums.size(); ++i) {
    EXPECT_EQ(bums[i]->position.x, bums[0]->position.x);
    EXPECT_EQ(bums[i]->position.y, bums[0]->position.y);
    EXPECT_EQ(bums[i]->color.blendframes, 70.0f * (i + 1));
    EXPECT_NEAR(DistanceFromCentre(*bums[i]), 0.4f * 768, 1e-3);
  }

  WaveAt(6000, 3);
  auto bombers = Enemies();
  ASSERT_EQ(bombers.size(), 3u);
  EXPECT_NE(bombers[0]->position.x, bombers[1]->position.x);
  for (const TEnemyPtr& b : bombers) {
    EXPECT_EQ(b->color.blendframes, 70);
    EXPECT_NEAR(DistanceFromCentre(*b), 0.6f * 768, 1e-3);
  }

  WaveAt(7600, 8);
  auto holes = Enemies();
  ASSERT_EQ(holes.size(), 2u);
  for (const TEnemyPtr& h : holes) {
    EXPECT_EQ(h->adist, 70);
    EXPECT_EQ(h->mass, 3);
    EXPECT_EQ(h->color.blendframe, -1);
    EXPECT_NEAR(DistanceFromCentre(*h), 0.7f * 768, 1e-3);
  }
}

TEST_F(Director, LevelsRiseOnlyWhileTheShipLives) {
  TPlayerPtr ship = Ship(512, 384);
  STATS->level = 2;
  STATS->spawnCounter = 1199;  // this step also sends bums
  LevelUpdate();
  EXPECT_EQ(STATS->level, 3);
  EXPECT_EQ(Enemies(TEnemy::kBum).size(), 4u);  // the wave of level 2, sent first
  const auto roids = Roids();
  ASSERT_EQ(roids.size(), 3u);
  for (const TRoidPtr& r : roids) EXPECT_NEAR(DistanceFromCentre(*r), 384, 1e-3);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0]->text, "level 3");

  TRoid::Reset();
  ship->hp = 0;
  LevelUpdate();
  EXPECT_EQ(STATS->level, 3);
  PLAYER.reset();
  LevelUpdate();
  EXPECT_EQ(STATS->level, 3);
}

TEST_F(Director, OtherGameTypesOnlyCount) {
  Ship(512, 384);
  SKILL = 2;
  STATS->spawnCounter = 1199;
  LevelUpdate();
  EXPECT_EQ(STATS->spawnCounter, 1200);
  EXPECT_EQ(STATS->level, 0);
  EXPECT_TRUE(Enemies().empty());
  EXPECT_TRUE(Roids().empty());
}

using ShowTextTest = GameWorldTest;

TEST_F(ShowTextTest, LinesFollowOneAnother) {
  ShowText({"one", "two", "three"}, 512, 324);
  auto texts = Texts();
  ASSERT_EQ(texts.size(), 3u);
  // Visible from: line 0 at once, line 1 from step 145, line 2 from step 290.
  const float waits[] = {0, 145, 290};
  const float fades[] = {0, 25, 50};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& periods = texts[i]->periodList;
    ASSERT_EQ(periods.size(), i == 0 ? 2u : 4u);
    if (i > 0) {
      EXPECT_EQ(periods[0].totalFrames, waits[i]);
      EXPECT_EQ(periods[0].alphaTo, 0);
      EXPECT_EQ(periods[1].totalFrames, fades[i]);
      EXPECT_EQ(periods[1].alphaTo, 0.8f);
    }
    EXPECT_EQ(periods[periods.size() - 2].totalFrames, 120);
    EXPECT_EQ(periods.back().totalFrames, 45);
    EXPECT_EQ(periods.back().scaleTo, 0.2f);
  }
  TParticle::UpdateAll();
  EXPECT_NEAR(texts[0]->ALPHA, 0.8f, 1e-6);
  EXPECT_EQ(texts[1]->ALPHA, 0);

  TParticle::Reset();
  ShowText({}, 512, 324);
  EXPECT_EQ(TParticle::count, 0);
}

}  // namespace
}  // namespace enemies_test
