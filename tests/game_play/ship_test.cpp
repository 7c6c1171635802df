// The ship and its shots: muzzle, speed and life of a shot, volley spread, the fire delay in
// clock milliseconds, steering, thrust with its engine loop, pickups, penalties, damage, walls
// and death.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/sound.h"
#include "play_fixture.h"

namespace {

constexpr int kSpace = 32, kUp = 38, kLeft = 37, kRight = 39, kT = 84;

using ShipTest = PlayTest;

TEST_F(ShipTest, AShotStartsAtTheMuzzleMovesByShipVelocityPlusEightCappedAtTenAndExpiresOn80th) {
  struct Case {
    float shipVx, angle, expectVx;
  };
  // At rest: 8 per step; moving 5 along the shot: 10 (the cap, not 13); fired backwards: -3.
  for (const Case& c : {Case{0, 0, 8}, Case{5, 0, 10}, Case{5, 180, -3}}) {
    SCOPED_TRACE(c.angle);
    SetUp();
    PLAYER->SetPosition(300, 400);
    PLAYER->velocity.Set(c.shipVx, 0);
    auto shot = TPlayerShot::CreateFrom(*PLAYER, 0.1f, c.angle, 0.8f, 0, 10);
    EXPECT_NEAR(shot->position.x, 300 + 10 * std::cos(c.angle * M_PI / 180), 1e-3);
    EXPECT_NEAR(shot->position.y, 400, 1e-3);
    EXPECT_NEAR(shot->velocity.x, c.expectVx, 1e-4);
    EXPECT_NEAR(shot->velocity.y, 0, 1e-4);
    EXPECT_EQ(STATS->playerShots, 1);

    const float startX = shot->position.x;
    TPlayerShot::UpdateAll();
    EXPECT_NEAR(shot->position.x - startX, c.expectVx, 1e-3);
    for (int step = 2; step < TPlayerShot::kLife; ++step) TPlayerShot::UpdateAll();
    EXPECT_TRUE(shot->link) << "removed before its 80th update";
    EXPECT_EQ(STATS->Get("player shots missed"), 0);
    TPlayerShot::UpdateAll();
    EXPECT_FALSE(shot->link);
    EXPECT_EQ(STATS->Get("player shots missed"), 1);
  }
}

TEST_F(ShipTest, AShotThatHitsIsNotCountedMissed) {
  auto shot = TPlayerShot::CreateFrom(*PLAYER, 0.1f, 0, 0.8f, 0, 10);
  shot->Collide(nullptr);
  EXPECT_FALSE(shot->link);
  for (int i = 0; i < 100; ++i) TPlayerShot::UpdateAll();
  EXPECT_EQ(STATS->Get("player shots missed"), 0);
  EXPECT_EQ(STATS->playerShots, 1);
}

TEST_F(ShipTest, VolleySpreadFollowsDisperse) {
  struct Case {
    float disperse;
    std::vector<float> offsets;  // shot heading minus ship heading, in firing order
  };
  // The first shot is always at heading + d/2, so below 4 a single shot leans by d/2.
  const Case cases[] = {{0, {0}},           {3.9f, {1.95f}}, {4, {2, -2}},
                        {5, {2.5f, -1.5f}}, {8, {4, 0, -4}}, {20, {10, 6, 2, -2, -6, -10}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.disperse);
    SetUp();
    PLAYER->heading = 90;
    PLAYER->disperse = c.disperse;
    Hold(kSpace);
    PLAYER->Update();
    const auto shots = Shots();
    ASSERT_EQ(shots.size(), c.offsets.size());
    for (size_t i = 0; i < shots.size(); ++i) {
      EXPECT_NEAR(shots[i]->heading - 90, c.offsets[i], 1e-4) << "shot " << i;
    }
  }
}

TEST_F(ShipTest, FireRepeatsAfterFdelayClockMillisecondsAndReleaseClearsTheDelay) {
  PLAYER->disperse = 0;  // one shot per volley
  const uint32_t t0 = clock->Now();
  Hold(kSpace);
  PLAYER->Update();
  EXPECT_EQ(STATS->playerShots, 1);
  clock->Set(t0 + 259);
  for (int i = 0; i < 5; ++i) PLAYER->Update();  // more logic steps change nothing
  EXPECT_EQ(STATS->playerShots, 1);
  clock->Set(t0 + 260);
  PLAYER->Update();
  EXPECT_EQ(STATS->playerShots, 2);

  // A release ends the delay: the next press fires at once, and the delay that follows is the
  // ship's fdelay at that volley.
  clock->Set(t0 + 270);
  Release(kSpace);
  PLAYER->Update();
  PLAYER->fdelay = 120;
  Hold(kSpace);
  PLAYER->Update();
  EXPECT_EQ(STATS->playerShots, 3);
  clock->Set(t0 + 270 + 119);
  PLAYER->Update();
  EXPECT_EQ(STATS->playerShots, 3);
  clock->Set(t0 + 270 + 120);
  PLAYER->Update();
  EXPECT_EQ(STATS->playerShots, 4);
}

TEST_F(ShipTest, WithCanShootOffFireDoesNothingAndLeavesTheDelayAlone) {
  PLAYER->canShoot = 0;
  Hold(kSpace);
  PLAYER->Update();
  Release(kSpace);
  PLAYER->Update();
  EXPECT_EQ(STATS->playerShots, 0);
  EXPECT_EQ(TADelay::map.count("pfireM"), 0u);
}

TEST_F(ShipTest, PointerSteersByGainPerPixelAndIsRecentredEveryStep) {
  struct Case {
    int pointerX;
    float turn;
  };
  for (const Case& c : {Case{512, 0}, Case{522, 4}, Case{502, -4}, Case{512 + 50, 20}}) {
    SCOPED_TRACE(c.pointerX);
    SetUp();
    PLAYER->heading = 180;
    platform::CurrentInputSink().OnMouseMove(c.pointerX, 100);
    PLAYER->Update();
    EXPECT_NEAR(PLAYER->heading, 180 + c.turn, 1e-4);
    ASSERT_FALSE(input->Warps().empty());
    EXPECT_EQ(input->Warps().back(), std::make_pair(512, 284));
    EXPECT_EQ(platform::MouseX(), 512);
  }
}

TEST_F(ShipTest, TurnKeysTurnEightDegreesAndCancelTogether) {
  PLAYER->heading = 100;
  Hold(kLeft);
  PLAYER->Update();
  EXPECT_NEAR(PLAYER->heading, 92, 1e-4);
  Hold(kRight);
  PLAYER->Update();
  EXPECT_NEAR(PLAYER->heading, 92, 1e-4);
}

TEST_F(ShipTest, ThrustRunsTheEngineLoopAndMakesExhaustAndTheSpeedStaysCapped) {
  const int engine = TPlayer::qsndEngine->channel;
  PLAYER->heading = 0;
  PLAYER->Update();
  EXPECT_FALSE(platform::sound::IsPlaying(engine));
  EXPECT_EQ(TParticle::count, 0);

  Hold(kUp);
  PLAYER->Update();
  EXPECT_TRUE(platform::sound::IsPlaying(engine));
  EXPECT_NEAR(PLAYER->velocity.x, 0.1f, 1e-6);
  EXPECT_EQ(TParticle::list().Count(), 1u);  // one flame
  // Up and the right button together thrust twice.
  platform::CurrentInputSink().OnMouseDown(2);
  PLAYER->Update();
  EXPECT_NEAR(PLAYER->velocity.x, 0.3f, 1e-5);
  EXPECT_EQ(TParticle::list().Count(), 3u);
  for (int i = 0; i < 200; ++i) PLAYER->Update();
  EXPECT_NEAR(PLAYER->velocity.GetLength(), 10, 1e-4);

  platform::CurrentInputSink().OnMouseUp(2);
  Release(kUp);
  PLAYER->Update();
  EXPECT_FALSE(platform::sound::IsPlaying(engine));
}

TEST_F(ShipTest, ExhaustStartsBehindOrBesideTheShipAndDriftsAwayByLook) {
  struct Case {
    int look;
    float force;
    size_t particles;
    float distance;       // from the ship's centre, pixels
    float relativeSpeed;  // pixels per step against the ship's own velocity
    bool image;
  };
  const Case cases[] = {
      {0, 0.1f, 1, 13, 1.8f, false},
      {1, 0.1f, 1, 19, 1.4f, true},
      {2, -0.06f, 2, 6, 1.08f, false},
      {3, 0.1f, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.look);
    SetUp();
    PLAYER->SetPosition(500, 400);
    PLAYER->heading = 0;
    PLAYER->Thrust(0, c.force, c.look);
    const auto particles = All<TParticle>(TParticle::list());
    ASSERT_EQ(particles.size(), c.particles);
    for (const auto& p : particles) {
      const float dx = p->position.x - 500, dy = p->position.y - 400;
      EXPECT_NEAR(std::hypot(dx, dy), c.distance, 0.05f);
      if (c.look < 2) {
        EXPECT_LT(dx, -12) << "behind the ship";
      }
      TVector relative = p->velocity;
      relative.Sub(PLAYER->velocity);
      EXPECT_NEAR(relative.GetLength(), c.relativeSpeed, 1e-4);
      EXPECT_EQ(p->pImg != nullptr, c.image);
    }
    if (c.look == 2) {  // one jet on either side: first at +90 degrees (down), then at -90
      EXPECT_GT(particles[0]->position.y - 400, 5.9f);
      EXPECT_LT(particles[1]->position.y - 400, -5.9f);
    }
  }
}

TEST_F(ShipTest, AnyNumberOfTHitsBetweenStepsTogglesTheExhaustLookOnce) {
  const int before = TPlayer::thrustLook;
  for (int i = 0; i < 3; ++i) {
    Hold(kT);
    Release(kT);
  }
  PLAYER->Update();
  EXPECT_EQ(TPlayer::thrustLook, 1 - before);
  PLAYER->Update();
  EXPECT_EQ(TPlayer::thrustLook, 1 - before);
  TPlayer::thrustLook = before;
}

TEST_F(ShipTest, TheAlarmLoopsWhileTheShieldIsTenOrLess) {
  const int alarm = TPlayer::qsndShieldLow->channel;
  for (const auto& [hp, playing] : {std::pair{11, false}, {10, true}, {60, false}, {1, true}}) {
    PLAYER->hp = hp;
    PLAYER->Update();
    EXPECT_EQ(platform::sound::IsPlaying(alarm), playing) << "shield " << hp;
  }
}

TEST_F(ShipTest, ThePointerAndShipWrapBeforeMoving) {
  const float r = PLAYER->poly->radius;
  PLAYER->SetPosition(1024 + r + 1, 300);  // beyond the right bound
  PLAYER->velocity.Set(2, 0);
  PLAYER->Update();
  // Wrapped to the left bound, then moved by its velocity.
  EXPECT_NEAR(PLAYER->position.x, platform::Int(-r) + 2, 1e-4);
  EXPECT_FLOAT_EQ(PLAYER->ox, static_cast<float>(platform::Int(-r)));
}

// --- Contacts -------------------------------------------------------------------------------

std::shared_ptr<TRoid> Pickup(int colour) { return TRoid::CreatePickup(700, 500, colour); }

// Contact the way a roid's update reports it: the ship's Collide first, then the roid's.
void Touch(TRoid& roid) {
  PLAYER->Collide(&roid);
  roid.Collide(PLAYER.get());
}

TEST_F(ShipTest, EachPickupGivesItsBonusUpToItsLimitAndScores50) {
  struct Case {
    int colour;
    int hp, fdelay;
    float disperse;
    int expectHp, expectFdelay;
    float expectDisperse;
  };
  const Case cases[] = {
      {3, 58, 260, 4, 60, 260, 4},   {3, 60, 260, 4, 60, 260, 4}, {3, 20, 260, 4, 25, 260, 4},
      {1, 20, 125, 4, 20, 120, 4},   {1, 20, 120, 4, 20, 120, 4}, {1, 20, 260, 4, 20, 245, 4},
      {2, 20, 260, 20, 20, 260, 20}, {2, 20, 260, 4, 20, 260, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "colour " << c.colour << " hp " << c.hp << " fdelay "
                                    << c.fdelay << " disperse " << c.disperse);
    SetUp();
    PLAYER->hp = c.hp;
    PLAYER->fdelay = c.fdelay;
    PLAYER->disperse = c.disperse;
    auto pickup = Pickup(c.colour);
    ASSERT_EQ(TRoid::count, 1);
    Touch(*pickup);
    EXPECT_EQ(PLAYER->hp, c.expectHp);
    EXPECT_EQ(PLAYER->fdelay, c.expectFdelay);
    EXPECT_FLOAT_EQ(PLAYER->disperse, c.expectDisperse);
    EXPECT_EQ(STATS->GetScore(), 50);
    EXPECT_EQ(STATS->Get("pickups collected"), 1);
    EXPECT_FLOAT_EQ(TRoid::note, 0.5f);
    EXPECT_FALSE(pickup->link);
    EXPECT_EQ(TRoid::count, 0);
    EXPECT_EQ(TParticle::count, 0) << "a collected pickup makes no effects";
  }
}

TEST_F(ShipTest, ShootingAPickupCostsItsEnhancementAndScores10) {
  struct Case {
    int colour;
    int fdelay;
    float disperse;
    int expectFdelay;
    float expectDisperse;
  };
  const Case cases[] = {{1, 295, 4, 300, 4},
                        {1, 300, 4, 300, 4},
                        {2, 260, 0.5f, 260, 0},
                        {2, 260, 4, 260, 3},
                        {3, 260, 4, 260, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "colour " << c.colour);
    SetUp();
    PLAYER->fdelay = c.fdelay;
    PLAYER->disperse = c.disperse;
    auto pickup = Pickup(c.colour);
    auto shot = StillShot(0, 0);
    shot->Collide(pickup.get());
    pickup->Collide(shot.get());
    EXPECT_EQ(PLAYER->fdelay, c.expectFdelay);
    EXPECT_FLOAT_EQ(PLAYER->disperse, c.expectDisperse);
    EXPECT_EQ(PLAYER->hp, 20);
    EXPECT_EQ(STATS->GetScore(), 10);
    EXPECT_EQ(STATS->Get("pickups shot"), 1);
    EXPECT_FALSE(pickup->link);
    EXPECT_FALSE(shot->link);
  }
}

TEST_F(ShipTest, ShotPickupHintsShowWhileTheNoteIsBelowTwo) {
  auto shootOne = [] {
    auto pickup = Pickup(3);
    auto shot = StillShot(0, 0);
    pickup->Collide(shot.get());
    return TextParticles();
  };
  EXPECT_EQ(shootOne(), 2);
  EXPECT_EQ(shootOne(), 4);
  EXPECT_EQ(shootOne(), 4);
  EXPECT_FLOAT_EQ(TRoid::note, 2);

  // Collected one first: 0.5 -> 1.5 -> 2.5, hints twice.
  SetUp();
  auto collected = Pickup(3);
  Touch(*collected);
  EXPECT_EQ(shootOne(), 2);
  EXPECT_EQ(shootOne(), 4);
  EXPECT_EQ(shootOne(), 4);
  EXPECT_FLOAT_EQ(TRoid::note, 2.5f);
}

TEST_F(ShipTest, DamageAtOrBelowZeroShieldDestroysTheShip) {
  for (const auto& [hp, destroyed] : {std::pair{7, true}, {8, false}, {3, true}}) {
    SCOPED_TRACE(hp);
    SetUp();
    PLAYER->hp = hp;
    PLAYER->Update();                    // sets the loops for this shield
    auto roid = StillRoid(100, 100, 0);  // damage 7
    Touch(*roid);
    EXPECT_FALSE(roid->link) << "a rammed roid is destroyed at once";
    EXPECT_EQ(Roids().size(), 2u) << "and breaks into two";
    EXPECT_EQ(STATS->GetScore(), 0) << "ramming scores nothing";
    if (destroyed) {
      EXPECT_EQ(PLAYER->hp, 0);
      EXPECT_FALSE(PLAYER->link);
      EXPECT_TRUE(TPlayer::list().IsEmpty());
      EXPECT_FALSE(platform::sound::IsPlaying(TPlayer::qsndShieldLow->channel));
      EXPECT_FALSE(platform::sound::IsPlaying(TPlayer::qsndEngine->channel));
      // 25 hit sparks, 20 pieces of debris, 40 sparks, 10 roid hit effects, 70 roid debris.
      EXPECT_EQ(TParticle::count, 25 + 20 + 40 + 10 + 70);
    } else {
      EXPECT_EQ(PLAYER->hp, 1);
      EXPECT_TRUE(PLAYER->link);
    }
  }
}

TEST_F(ShipTest, CollideOutsideStateTwoChangesNothing) {
  for (int state : {3, 5, 6}) {
    SCOPED_TRACE(state);
    SetUp();
    GAMESTATE = state;
    auto roid = StillRoid(100, 100, 0);
    PLAYER->Collide(roid.get());
    auto pickup = Pickup(3);
    PLAYER->Collide(pickup.get());
    EXPECT_EQ(PLAYER->hp, 20);
    EXPECT_EQ(STATS->GetScore(), 0);
    EXPECT_FLOAT_EQ(TRoid::note, 0);
  }
}

// A horizontal wall through (x, y), as a training room's edge.
std::shared_ptr<TEnemy> Wall(float x, float y) {
  auto wall = MakeEntity<TEnemy>();
  wall->kind = 7;
  wall->dam = 5;
  wall->poly = iPoly::Create();
  wall->poly->AddVertex(-300, 0, 1);
  wall->poly->AddVertex(300, 0, 1);
  wall->SetPosition(x, y);
  return wall;
}

TEST_F(ShipTest, AWallBouncesTheShipOutAndAwayAtNineTenthsOfItsSpeed) {
  PLAYER->SetPosition(500, 400);
  PLAYER->velocity.Set(0, 2);  // moving down into the wall
  auto wall = Wall(500, 400);
  ASSERT_TRUE(wall->poly->Collide(*PLAYER->poly, 1));  // the room's own test keeps the edge
  wall->cx = 500;
  wall->cy = 400;
  PLAYER->Collide(wall.get());
  EXPECT_FALSE(wall->poly->Collide(*PLAYER->poly, 0)) << "the ship is out of the wall";
  EXPECT_NEAR(PLAYER->velocity.x, 0, 1e-5);
  EXPECT_NEAR(PLAYER->velocity.y, -1.8f, 1e-5);
  EXPECT_LT(PLAYER->position.y, 400);
  EXPECT_EQ(PLAYER->hp, 15);
}

TEST_F(ShipTest, AWallTouchingAShipAtRestDoesNotHang) {
  PLAYER->SetPosition(500, 400);
  PLAYER->velocity.Set(0, 0);
  auto wall = Wall(500, 400);
  ASSERT_TRUE(wall->poly->Collide(*PLAYER->poly, 1));
  PLAYER->Collide(wall.get());
  EXPECT_EQ(PLAYER->hp, 15);
  EXPECT_FLOAT_EQ(PLAYER->position.y, 400);
}

// What a stretch of mixer output looks like: its largest magnitude, and its runs of two or more
// consecutive samples of one channel sitting at `limit` or beyond (a clipped wave's flat tops).
struct MixShape {
  int peak = 0;
  int clippedRuns = 0;
  int longestRun = 0;
};

MixShape Shape(const std::vector<int16_t>& stereo, int limit) {
  MixShape shape;
  for (size_t c = 0; c < 2; ++c) {
    int run = 0;
    for (size_t i = c; i < stereo.size(); i += 2) {
      const int v = std::abs(static_cast<int>(stereo[i]));
      shape.peak = std::max(shape.peak, v);
      run = v >= limit ? run + 1 : 0;
      if (run == 2) ++shape.clippedRuns;
      shape.longestRun = std::max(shape.longestRun, run);
    }
  }
  return shape;
}

// The ship's death starts the shield hit (full volume, 2.4 times its rate) and the big explosion
// (volume 1.5, half its rate) together, with the rammed roid's hit and explosion on top. Pulled
// the way the audio device pulls, in blocks of 1024 frames, the mix stays loud but never clips.
TEST_F(ShipTest, TheDeathsPileUpOfSoundsNeverClips) {
  platform::sound::SetAllPaused(true);  // nothing left over from other tests sounds
  PLAYER->hp = 1;
  PLAYER->Update();
  Touch(*StillRoid(100, 100, 0));
  ASSERT_FALSE(PLAYER->link);

  std::vector<int16_t> mix;
  std::vector<int16_t> block(1024 * 2);
  for (int i = 0; i < 44100 / 1024 * 2; ++i) {
    platform::sound::Render(block.data(), 1024);
    mix.insert(mix.end(), block.begin(), block.end());
  }
  const MixShape shape = Shape(mix, platform::sound::kOutputCeiling);
  EXPECT_GT(shape.peak, 16000) << "the pile-up is loud";
  EXPECT_LE(shape.peak, platform::sound::kOutputCeiling);
  EXPECT_EQ(shape.clippedRuns, 0) << "longest " << shape.longestRun;
}

}  // namespace
