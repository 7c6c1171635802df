// What hits do to enemies: sparks, hit points, deaths with their effects and sounds, score only
// for kills by shots, and the bomb's blast.
#include <cmath>

#include "enemies_fixture.h"

namespace enemies_test {
namespace {

using EnemyHits = GameWorldTest;

TEST_F(EnemyHits, ShotKillingABumScoresTimesTheMultiplierAndShowsThePoints) {
  STATS->multiplier = 3;
  TEnemyPtr bum = Still(TEnemy::kBum, 400, 300);
  TPlayerShotPtr shot = ShotAt(412, 303);  // across the edge behind the bum's nose
  bum->Update();

  EXPECT_FALSE(bum->link.Linked());
  EXPECT_FALSE(shot->link.Linked());  // used up
  EXPECT_EQ(STATS->GetScore(), 30);
  EXPECT_EQ(heard, std::vector<std::string>{"enhit2"});
  EXPECT_EQ(volumes, (std::vector<std::pair<float, float>>{{0.5f, 1.4f}}));
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, "10");  // unmultiplied
  EXPECT_EQ(texts[0]->color.argb & 0xFFFFFF, 0xFFFFFF);
  EXPECT_EQ(texts[0]->velocity.GetLength(), 0);
  ASSERT_EQ(texts[0]->periodList.size(), 2u);
  EXPECT_EQ(texts[0]->periodList[0].totalFrames, 25);
  EXPECT_EQ(texts[0]->periodList[1].totalFrames, 45);
  EXPECT_EQ(texts[0]->periodList[1].scaleTo, 0.2f);
  EXPECT_EQ(TParticle::count, 10 + 25 + 1);  // sparks, burst, number
}

TEST_F(EnemyHits, FighterSurvivesOneShotAndDiesOfTheSecond) {
  TEnemyPtr fighter = Still(TEnemy::kFighter, 400, 300);
  TEnemy* raw = fighter.get();
  auto shot = MakeEntity<TPlayerShot>();
  shot->heading = 90;
  fighter->cx = 401;
  fighter->cy = 302;

  fighter->Collide(shot.get());
  EXPECT_EQ(fighter->hp, 1);
  EXPECT_TRUE(fighter->link.Linked());
  EXPECT_EQ(heard, std::vector<std::string>{"enhit"});
  EXPECT_EQ(volumes[0], (std::pair{1.0f, 1.3f}));
  const auto sparks = Particles();
  ASSERT_EQ(sparks.size(), 10u);
  for (const TParticlePtr& p : sparks) {
    EXPECT_EQ(p->ox, 401);  // at the collision point
    EXPECT_EQ(p->oy, 302);
    EXPECT_LT(p->velocity.y, 0);  // back against the shot's heading 90, within 60 degrees
    EXPECT_EQ(p->color.argb & 0xFFFFFF, 0x55FFFF);
  }

  raw->Collide(shot.get());
  EXPECT_FALSE(fighter->link.Linked());
  EXPECT_EQ(STATS->GetScore(), 30);
}

TEST_F(EnemyHits, DeathBurstIsTwentyFiveParticlesFromZeroToThreeSixtyDegrees) {
  TEnemyPtr bum = Still(TEnemy::kBum, 400, 300);
  bum->Collide(nullptr);
  const auto burst = Particles();
  ASSERT_EQ(burst.size(), 25u);
  for (size_t i = 0; i < burst.size(); ++i) {
    // At rest, the burst's velocities point along 0, 15, ... 360 degrees.
    const double a = std::atan2(burst[i]->velocity.y, burst[i]->velocity.x) * 180 / M_PI;
    const double expected = i == 24 ? 0 : (i > 12 ? 15.0 * i - 360 : 15.0 * i);
    EXPECT_NEAR(a, expected, 1e-3) << i;
    ASSERT_EQ(burst[i]->periodList.size(), 2u);
    EXPECT_EQ(burst[i]->periodList[1].totalFrames, 30);
  }
  EXPECT_TRUE(Texts().empty());  // no hitter: no score
  EXPECT_EQ(STATS->GetScore(), 0);
}

// A removed enemy that a further shot of the same walk hits gets sparks and the hit sound only.
TEST_F(EnemyHits, ShotsGoOnAfterAKillAndAreUsedUpOnTheRemovedEnemy) {
  TEnemyPtr bum = Still(TEnemy::kBum, 400, 300);
  TPlayerShotPtr first = ShotAt(412, 303);  // both across an edge of the bum
  TPlayerShotPtr second = ShotAt(411, 304);
  bum->Update();
  EXPECT_FALSE(first->link.Linked());
  EXPECT_FALSE(second->link.Linked());
  EXPECT_EQ(STATS->GetScore(), 10);
  EXPECT_EQ(Texts().size(), 1u);
  EXPECT_EQ(TParticle::count, 10 + 25 + 1 + 10);
  EXPECT_EQ(heard, (std::vector<std::string>{"enhit2", "enhit"}));
  EXPECT_EQ(bum->hp, -1);
}

TEST_F(EnemyHits, EachKindDiesWithItsSoundAndEffect) {
  struct Case {
    int kind;
    std::vector<std::string> sounds;
    std::pair<float, float> first;  // volume and frequency of the first sound
  };
  const Case cases[] = {
      {TEnemy::kBum, {"enhit2"}, {0.5f, 1.4f}},
      {TEnemy::kFighter, {"enhit2"}, {1.0f, 1.1f}},
      {TEnemy::kBomber, {"enhit2"}, {1.0f, 0.5f}},
      {TEnemy::kSplitter, {"enhit2", "swarmer"}, {1.0f, 1.2f}},
      {TEnemy::kMiniFighter, {"enhit2"}, {0.5f, 2.0f}},
      {TEnemy::kHole, {"holehit"}, {2.0f, 0.3f}},
      {TEnemy::kRoom, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TEnemy::Reset();
    TParticle::Reset();
    heard.clear();
    volumes.clear();
    TEnemyPtr e = c.kind == TEnemy::kRoom ? TEnemy::Create(TEnemy::kRoom, 0, 0, 0)
                                          : Still(c.kind, 300, 200, c.kind == 6 ? 200 : -1);
    e->hp = 1;
    e->Collide(nullptr);
    EXPECT_FALSE(e->link.Linked());
    EXPECT_EQ(heard, c.sounds);
    if (!volumes.empty()) {
      EXPECT_EQ(volumes[0], c.first);
    }

    const auto minis = Enemies(TEnemy::kMiniFighter);
    EXPECT_EQ(minis.size(), c.kind == TEnemy::kSplitter ? 4u : 0u);
    for (const TEnemyPtr& m : minis) {
      EXPECT_EQ(m->position.x, 300);
      EXPECT_EQ(m->position.y, 200);
      EXPECT_TRUE(m->Active());
      EXPECT_NEAR(m->velocity.x, 1, 1e-6);  // a push of 1 along heading 0
    }
    int blobs = 0;
    for (const TParticlePtr& p : Particles()) blobs += p->pImg == DOTB;
    EXPECT_EQ(blobs, c.kind == TEnemy::kBomber ? 1 : 0);
    if (c.kind == TEnemy::kHole) {
      EXPECT_TRUE(TObject::attractList().IsEmpty());
    }
  }
}

// The minifighters join the enemy list during the walk and take their first step in it.
TEST_F(EnemyHits, MinifightersReleasedByAShotSplitterMoveInTheSameStep) {
  Still(TEnemy::kSplitter, 400, 300)->rotVel = 0;
  ShotAt(412, 303);  // across the splitter's right side
  TEnemy::UpdateAll();
  EXPECT_TRUE(Enemies(TEnemy::kSplitter).empty());
  EXPECT_EQ(STATS->GetScore(), 10);
  const auto minis = Enemies(TEnemy::kMiniFighter);
  ASSERT_EQ(minis.size(), 4u);
  for (const TEnemyPtr& m : minis) {
    EXPECT_NE(m->position.x, m->ox);  // moved after being placed (and captured) at the splitter
  }
}

TEST_F(EnemyHits, HoleHitsSoundSoftly) {
  TEnemyPtr hole = Still(TEnemy::kHole, 300, 200, 100);
  hole->Collide(nullptr);
  EXPECT_EQ(hole->hp, 19);
  EXPECT_EQ(heard, std::vector<std::string>{"holehit"});
  EXPECT_EQ(volumes[0], (std::pair{0.05f, 1.1f}));
}

TEST_F(EnemyHits, MenuWorldIsSilent) {
  TEntity::doSnd = 0;
  Still(TEnemy::kSplitter, 300, 200)->Collide(nullptr);
  Still(TEnemy::kFighter, 300, 200)->Collide(nullptr);
  Still(TEnemy::kBomb, 600, 600)->Collide(nullptr);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(Enemies(TEnemy::kMiniFighter).size(), 4u);
}

using BombBlast = GameWorldTest;

// Centres closer than 70 pixels are hit: bums, splitters and minifighters die, fighters,
// bombers and holes lose one hit point, bombs and shots are never touched, the ship and roids
// take the bomb's damage; nobody scores.
TEST_F(BombBlast, HitsEverythingButBombsWithinSeventyPixels) {
  TEnemyPtr bomb = Still(TEnemy::kBomb, 500, 400);
  TEnemyPtr nearBum = Still(TEnemy::kBum, 569.9f, 400);
  TEnemyPtr farBum = Still(TEnemy::kBum, 570, 400);
  TEnemyPtr diagonal = Still(TEnemy::kBum, 549, 449);  // 49^2 + 49^2 = 4802
  TEnemyPtr fighter = Still(TEnemy::kFighter, 500, 450);
  TEnemyPtr bomber = Still(TEnemy::kBomber, 450, 400);
  TEnemyPtr hole = Still(TEnemy::kHole, 500, 350, 1);
  TEnemyPtr otherBomb = Still(TEnemy::kBomb, 510, 400);
  TPlayerShotPtr shot = ShotAt(900, 700);
  shot->SetPosition(505, 405);
  TPlayerPtr ship = Ship(520, 420);
  TRoidPtr roid = TRoid::Create(480, 380, 0, 0xAA8801);
  const int shield = ship->hp, roidHp = roid->hp;

  bomb->Collide(nullptr);

  EXPECT_FALSE(bomb->link.Linked());
  EXPECT_FALSE(nearBum->link.Linked());
  EXPECT_TRUE(farBum->link.Linked());
  EXPECT_FALSE(diagonal->link.Linked());
  EXPECT_EQ(fighter->hp, 1);
  EXPECT_EQ(bomber->hp, 4);
  EXPECT_EQ(hole->hp, 19);
  EXPECT_TRUE(otherBomb->link.Linked());
  EXPECT_EQ(otherBomb->hp, 1);
  EXPECT_TRUE(shot->link.Linked());
  EXPECT_EQ(ship->hp, shield - 4);
  EXPECT_LT(roid->hp, roidHp);
  EXPECT_EQ(STATS->GetScore(), 0);
  EXPECT_TRUE(Texts().empty());
  // The collision point of a hit candidate is its own position.
  EXPECT_EQ(fighter->cx, 500);
  EXPECT_EQ(fighter->cy, 450);
}

TEST_F(BombBlast, SplitterReleasesMinifightersThatTheSameBlastKills) {
  TEnemyPtr bomb = Still(TEnemy::kBomb, 500, 400);
  TEnemyPtr splitter = Still(TEnemy::kSplitter, 530, 400);
  bomb->Collide(nullptr);
  EXPECT_FALSE(splitter->link.Linked());
  EXPECT_TRUE(Enemies().empty());
  // Bomb: burst and fireball; splitter: sparks and burst; four minifighters: sparks and burst.
  EXPECT_EQ(TParticle::count, 65 + 5 * (10 + 25));
}

// A bomb that touches the ship hurts it twice: the touch and then the blast it sets off.
TEST_F(BombBlast, TouchingTheShipDamagesItTwice) {
  TPlayerPtr ship = Ship(500, 400);
  const int shield = ship->hp;
  TEnemyPtr bomb = Still(TEnemy::kBomb, 504, 402);
  bomb->Update();
  EXPECT_FALSE(bomb->link.Linked());
  EXPECT_EQ(ship->hp, shield - 8);
}

TEST_F(BombBlast, PaletteSwitchPicksTheFireballLook) {
  for (int palette : {0, 1}) {
    SCOPED_TRACE(palette);
    TParticle::Reset();
    TEnemy::redyellowBomb = palette;
    Still(TEnemy::kBomb, 500, 400)->Collide(nullptr);
    int blobs = 0, black = 0, redYellow = 0;
    for (const TParticlePtr& p : Particles()) {
      blobs += p->pImg == DOTB;
      if (p->periodList.size() == 1) {
        ++black;
        EXPECT_EQ(p->periodList[0].colorTo->argb & 0xFFFFFF, 0);
      }
      if (p->periodList.size() == 2 && p->periodList[0].colorFrom) {
        ++redYellow;
        EXPECT_EQ(p->periodList[0].colorFrom->argb & 0xFFFFFF, 0xFFFF66);
        EXPECT_EQ(p->periodList[1].colorTo->argb & 0xFFFFFF, 0xAA4422);
      }
    }
    EXPECT_GT(blobs, 3);
    EXPECT_LT(blobs, 30);
    EXPECT_EQ(black > 0, palette == 1);
    EXPECT_EQ(redYellow > 0, palette == 1);
  }
}

}  // namespace
}  // namespace enemies_test
