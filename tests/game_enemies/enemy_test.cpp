// Enemy creation, the fade-in, steering by kind, wrapping, and the walks that reach enemies
// appended on the way.
#include <cmath>

#include "enemies_fixture.h"
#include "platform/input.h"
#include "platform/numeric.h"

namespace enemies_test {
namespace {

using EnemyCreate = GameWorldTest;

TEST_F(EnemyCreate, EachKindGetsItsLookHitPointsScoreSpinAndPush) {
  struct Case {
    int kind;
    int argument;
    int colour;
    float scale;
    int hp, dam, points;
    bool spins;
    float speed;  // of the push of 3 along heading 90
  };
  const Case cases[] = {
      {0, 40, 0xCC22CC, 5, 1, 1, 10, true, 3},   {1, 40, 0x55FFFF, 4, 2, 3, 30, false, 3},
      {2, 40, 0x6622AA, 5, 5, 5, 30, false, 3},  {3, 40, 0xFFFFFF, 2, 1, 4, 2, false, 0},
      {4, 40, 0x6622AA, 5, 1, 2, 10, true, 3},   {5, 40, 0x6622AA, 3, 1, 2, 20, false, 3},
      {6, 40, 0xFF5555, 4, 20, 1, 100, true, 1}, {7, 1, 0x9999AA, 35, 1000, 5, 10, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TEnemyPtr e = TEnemy::Create(c.kind, c.argument, 90, 3);
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->link.Linked());
    EXPECT_TRUE(e->elink.Linked());
    EXPECT_EQ(e->kind, c.kind);
    EXPECT_EQ(e->color.argb & 0xFFFFFF, c.colour);
    EXPECT_EQ(e->poly->color & 0xFFFFFF, c.colour);
    EXPECT_EQ(e->scale, c.scale);
    EXPECT_EQ(e->poly->scale, c.scale);
    EXPECT_EQ(e->hp, c.hp);
    EXPECT_EQ(e->dam, c.dam);
    EXPECT_EQ(e->points, c.points);
    EXPECT_EQ(e->rotVel != 0, c.spins);
    EXPECT_GE(e->rotVel, -2);
    EXPECT_LT(e->rotVel, 2);
    EXPECT_NEAR(e->velocity.GetLength(), c.speed, 1e-4);
    if (c.speed > 0) {
      EXPECT_NEAR(e->velocity.y, c.speed, 1e-4);  // along heading 90
    }
    EXPECT_NE(e->poly, TEnemy::mPoly[c.kind == 7 ? 8 : c.kind]);  // its own copy
  }

  auto all = Enemies();
  // Fades only for the craft; the bomb's fuse; the hole pulls with mass 3; the room stands.
  for (int k : {0, 1, 2, 4, 5}) EXPECT_EQ(all[k]->color.blendframe, 40) << k;
  EXPECT_EQ(all[3]->color.blendframe, -1);
  EXPECT_GE(all[3]->life, 600);
  EXPECT_LE(all[3]->life, 650);
  EXPECT_EQ(all[6]->adist, 40);
  EXPECT_EQ(all[6]->mass, 3);
  EXPECT_TRUE(TObject::attractList().Contains(all[6]));
  EXPECT_EQ(all[7]->stationary, 1);
  EXPECT_EQ(all[7]->position.x, 512);
  EXPECT_EQ(all[7]->position.y, 384);
  EXPECT_EQ(all[7]->poly->count, TEnemy::mPoly[8]->count);
}

TEST_F(EnemyCreate, UnknownKindsAndRoomsMakeNothing) {
  for (auto [kind, argument] : {std::pair{-1, 0}, {8, 0}, {7, 2}, {7, -1}}) {
    EXPECT_FALSE(TEnemy::Create(kind, argument, 0, 1)) << kind << " " << argument;
  }
  EXPECT_TRUE(TEnemy::list().IsEmpty());
  EXPECT_TRUE(TEntity::elist().IsEmpty());
}

using EnemyFade = GameWorldTest;

// Fade 70: still for 71 updates, spinning and dangerous from the 70th, moving from the 72nd;
// a fighter's push builds up meanwhile along its creation heading.
TEST_F(EnemyFade, HoldsStillAndHarmlessUntilActive) {
  TPlayerPtr ship = Ship(300, 300);
  TEnemyPtr bum = TEnemy::Create(TEnemy::kBum, 70, 0, 1);
  bum->SetPosition(300, 300);  // right on the ship
  bum->rotVel = 1;
  TEnemyPtr fighter = TEnemy::Create(TEnemy::kFighter, 70, 0, 0);
  fighter->SetPosition(800, 100);
  const int shield = ship->hp;

  for (int update = 1; update <= 72; ++update) {
    SCOPED_TRACE(update);
    fighter->Update();
    if (update < 70) {
      bum->Update();
      EXPECT_FALSE(bum->Active());
      EXPECT_EQ(bum->heading, 0);
      EXPECT_EQ(ship->hp, shield);  // no contact while fading
      EXPECT_TRUE(bum->link.Linked());
    }
    if (update <= 71) {
      EXPECT_EQ(fighter->position.x, 800);
      EXPECT_EQ(fighter->position.y, 100);
    }
  }
  EXPECT_GT(fighter->velocity.GetLength(), 5);  // 0.08 a step while it faded in
  EXPECT_NE(fighter->position.x, 800);          // moved in update 72

  bum->Update();  // update 70: active, spins, touches the ship
  EXPECT_TRUE(bum->Active());
  EXPECT_EQ(bum->heading, 1);
  EXPECT_LT(ship->hp, shield);
  EXPECT_FALSE(bum->link.Linked());  // one hit point: gone
}

TEST_F(EnemyFade, WithoutFadeMovesSpinsAndCollidesAtOnce) {
  TEnemyPtr bum = TEnemy::Create(TEnemy::kBum, -1, 0, 2);
  bum->SetPosition(100, 100);
  bum->rotVel = 1.5f;
  bum->Update();
  EXPECT_EQ(bum->position.x, 102);
  EXPECT_EQ(bum->heading, 1.5f);
  EXPECT_TRUE(bum->Active());
}

using EnemySteering = GameWorldTest;

TEST_F(EnemySteering, FighterTurnsToTheShipAndKeepsBelowSix) {
  Ship(500, 100);
  TEnemyPtr f = Still(TEnemy::kFighter, 100, 100);
  f->Update();
  EXPECT_NEAR(f->heading, 0, 1e-3);  // the ship lies to the right
  EXPECT_NEAR(f->velocity.x, 0.08f, 1e-6);
  for (int i = 0; i < 200; ++i) f->Update();
  EXPECT_LE(f->velocity.GetLength(), 6.0001f);
}

TEST_F(EnemySteering, SplitterPushesAlongWholeDegreesWithoutTurning) {
  Ship(100, 100);
  TEnemyPtr s = Still(TEnemy::kSplitter, 0, 0);
  s->rotVel = 0;
  s->SetPosition(100 - 100 * std::cos(45.9 * M_PI / 180), 100 - 100 * std::sin(45.9 * M_PI / 180));
  s->Update();
  EXPECT_EQ(s->heading, 0);
  const TVector expected = TVector::CreateFromAngle(45, 0.03f);
  EXPECT_NEAR(s->velocity.x, expected.x, 1e-6);
  EXPECT_NEAR(s->velocity.y, expected.y, 1e-6);
  for (int i = 0; i < 300; ++i) s->Update();
  EXPECT_LE(s->velocity.GetLength(), 3.0001f);
}

TEST_F(EnemySteering, MinifighterWithoutShipHeadsForThePointerAndKeepsBelowFour) {
  platform::MoveMouse(900, 384);
  TEnemyPtr m = Still(TEnemy::kMiniFighter, 100, 384);
  for (int i = 0; i < 100; ++i) {
    m->Update();
    EXPECT_LE(m->velocity.GetLength(), 4.0001f);
  }
  EXPECT_GT(m->position.x, 300);  // it made its way towards the pointer
}

TEST_F(EnemySteering, HoleDriftsAtAThirdAndSpiralsOut) {
  TEnemyPtr hole = TEnemy::Create(TEnemy::kHole, 70, 0, 1);
  hole->SetPosition(500, 400);
  EXPECT_NEAR(hole->velocity.x, 1.0f / 3, 1e-6);
  for (int i = 0; i < 100; ++i) hole->Update();
  EXPECT_GT(TParticle::count, 5);  // about one spiral particle in five steps
  EXPECT_LT(TParticle::count, 40);
  EXPECT_NEAR(hole->position.x, 500 + 100.0f / 3, 1e-2);
}

TEST_F(EnemySteering, RoomWallsNeverMoveOrSpin) {
  TEnemyPtr room = TEnemy::Create(TEnemy::kRoom, 0, 0, 5);
  TEnemyPtr hole = Still(TEnemy::kHole, 560, 384, 300);  // pulls, but the room stands
  for (int i = 0; i < 50; ++i) room->Update();
  EXPECT_EQ(room->position.x, 512);
  EXPECT_EQ(room->position.y, 384);
  EXPECT_EQ(room->heading, 0);
}

// The centre must pass the edge by more than the shape's radius before the enemy wraps.
TEST_F(EnemySteering, WrapsOnlyOnceTheCentreIsARadiusBeyondTheEdge) {
  TEnemyPtr probe = Still(TEnemy::kBum, 100, 100);
  probe->poly->CalcRadius();
  const float r = probe->poly->radius;
  ASSERT_GT(r, 2);
  probe->Remove();

  TEnemyPtr inside = Still(TEnemy::kBum, 1024 + r - 1, 300);
  inside->poly->CalcRadius();
  inside->Update();
  EXPECT_EQ(inside->position.x, 1024 + r - 1);

  TEnemyPtr beyond = Still(TEnemy::kBum, 1024 + r + 1.5f, 300);
  beyond->poly->CalcRadius();
  beyond->Update();
  EXPECT_EQ(beyond->position.x, platform::Int(-r));
  EXPECT_EQ(beyond->ox, beyond->position.x);  // captured: the jump is not tweened
}

using EnemyBombs = GameWorldTest;

TEST_F(EnemyBombs, BomberDropsOnlyOnTheTwentiethStepsInsideTheScreen) {
  TEnemyPtr bomber = Still(TEnemy::kBomber, 500, 400);
  TEnemyPtr edge = Still(TEnemy::kBomber, 2, 400);  // not strictly inside
  int dropped = 0;
  for (int64_t step = 1; step <= 4000; ++step) {
    STATS->spawnCounter = step;
    const size_t before = Enemies(TEnemy::kBomb).size();
    TEnemy::UpdateAll();
    bomber->SetPosition(500, 400);
    edge->SetPosition(2, 400);
    const auto bombs = Enemies(TEnemy::kBomb);
    if (bombs.size() == before) continue;
    ASSERT_EQ(bombs.size(), before + 1) << step;
    ASSERT_EQ(step % 20, 0) << step;
    ++dropped;
    const TEnemyPtr& bomb = bombs.back();
    EXPECT_EQ(bomb->position.x, 500);  // the bomber's bomb, at rest
    EXPECT_EQ(bomb->velocity.GetLength(), 0);
    // Appended during the walk and updated in it: the fuse has already burnt one step.
    EXPECT_NEAR(bomb->rotVel, 0.02f, 1e-6);
    TEnemy::Reset();  // keep the field clear of blasts
    bomber = Still(TEnemy::kBomber, 500, 400);
    edge = Still(TEnemy::kBomber, 2, 400);
  }
  // One in four of 200 chances: around 50.
  EXPECT_GT(dropped, 25);
  EXPECT_LT(dropped, 80);
}

TEST_F(EnemyBombs, FuseBurnsSpinsUpAndGoesOffInItsLastUpdate) {
  TEnemyPtr bomb = Still(TEnemy::kBomb, 500, 400);
  const int fuse = bomb->life;
  for (int i = 1; i <= fuse; ++i) {
    TEnemy::UpdateAll();
    ASSERT_TRUE(bomb->link.Linked()) << i;
  }
  EXPECT_NEAR(bomb->rotVel, 0.02f * fuse, 1e-3);
  TEnemy::UpdateAll();
  EXPECT_FALSE(bomb->link.Linked());
  EXPECT_EQ(TParticle::count, 25 + 40);  // burst and fireball, no sparks
  EXPECT_TRUE(Texts().empty());          // no score
  EXPECT_EQ(STATS->GetScore(), 0);
  EXPECT_EQ(heard, std::vector<std::string>{"bigboom"});
}

}  // namespace
}  // namespace enemies_test
