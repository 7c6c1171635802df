/*
 * Runs the player's ship: it is built at the screen centre, and each logic step it reads the mouse
 * and keys to turn, thrust and fire volleys. Thrust makes exhaust particles in one of three looks.
 * Collide is called by whatever touched the ship. The toucher sets cx and cy first, and a wall's
 * contact test leaves the edge it hit in iPoly::linea for BounceOffWall. Pickups improve the ship,
 * Penalty worsens it, and Destroy leaves a burst of particles and removes the ship.
 */
#include "game/actors/player.h"

#include <algorithm>
#include <map>

#include "game/actors/enemy.h"
#include "game/actors/roid.h"
#include "game/actors/shot.h"
#include "game/core/globals.h"
#include "game/core/programstate.h"
#include "game/core/stats.h"
#include "game/core/timeouts.h"
#include "game/model/particle.h"
#include "platform/glow.h"
#include "platform/input.h"
#include "platform/random.h"

// These static members are references into gResources, so a shape, image or sound loaded there is
// what every ship uses.
platform::ImagePtr& TPlayer::imgThrust = gResources.thrustImage;
iPolyPtr& TPlayer::mPoly = gResources.shipShape;
std::shared_ptr<TSND>& TPlayer::sndShield = gResources.shieldSound;
std::shared_ptr<TSND>& TPlayer::qsndShieldLow = gResources.shieldLowLoop;
std::shared_ptr<TSND>& TPlayer::qsndEngine = gResources.engineLoop;

// Controls and sensitivity alias gSettings, so a change to the settings takes effect on the next
// step.
float& TPlayer::turnSensitivity = gSettings.turnSensitivity;
int& TPlayer::KEY_TURNLEFT = gSettings.keyTurnLeft;
int& TPlayer::KEY_TURNRIGHT = gSettings.keyTurnRight;
int& TPlayer::KEY_FORWARD = gSettings.keyForward;
int& TPlayer::KEY_BACK = gSettings.keyBack;
int& TPlayer::KEY_FIRE = gSettings.keyFire;
int& TPlayer::MOUSE_FORWARD = gSettings.mouseForward;
int& TPlayer::MOUSE_BACK = gSettings.mouseBack;
int& TPlayer::MOUSE_FIRE = gSettings.mouseFire;
int& TPlayer::thrustLook = gSession.thrustLook;

namespace {
constexpr int kKeyToggleLook = 84;  // T
constexpr int kWallKind = 7;        // the enemy kind of a training room's walls
// A step back out of a wall moves a quarter of the velocity. A ship at rest (turning in place
// into a wall) makes no progress, so the back-out ends when a step no longer moves the ship, and
// in any case after this many steps.
constexpr int kMaxBackOutSteps = 4096;

using platform::Rand;
using platform::Rnd;

using platform::RndF;

// The exhaust's colours, one shared object per packed 0xRRGGBB value: particles only read them.
const std::shared_ptr<TARGB>& Colour(int packed) {
  // Each colour is made once and kept for the life of the program; the returned reference stays
  // valid because std::map never moves its elements.
  static std::map<int, std::shared_ptr<TARGB>> made;
  std::shared_ptr<TARGB>& c = made[packed];
  if (!c) c = TARGB::Create({packed});
  return c;
}
constexpr int kSparkColour = 0x9999FF;
}  // namespace

TPlayer::TPlayer() {
  const int hw = platform::GraphicsWidth() / 2, hh = platform::GraphicsHeight() / 2;
  color.Set({0x6666BB});
  // Without a loaded master shape the ship gets an empty shape from iPoly::Create.
  poly = mPoly ? mPoly->Duplicate() : iPoly::Create();
  poly->SetPosition(static_cast<float>(hw), static_cast<float>(hh));
  poly->SetScale(4);
  poly->color = color.argb;
  SetPosition(static_cast<float>(hw), static_cast<float>(hh));
  hp = 20;
  fdelay = 260;
  disperse = 4.0f;
  Capture();
}

void TPlayer::Enter() {
  TEntity::Enter();
  link = list().AddLast(std::static_pointer_cast<TEntity>(shared_from_this()));
}

void TPlayer::Remove() {
  if (link) {
    link.Remove();
    link.Clear();
  }
  TEntity::Remove();
}

void TPlayer::Update() {
  // The low-shield loop plays only at 10 hp or below. The engine loop is paused here and unpaused
  // by Thrust, so it sounds only on steps with thrust held.
  if (qsndShieldLow) qsndShieldLow->SetPaused(hp <= 10 ? 0 : 1);
  if (qsndEngine) qsndEngine->SetPaused(1);

  const int hw = platform::GraphicsWidth() / 2, hh = platform::GraphicsHeight() / 2;
  // The mouse is put back at the centre column each step, so the offset is the movement since the
  // last step: with sensitivity 0.1 and the mouse 30 pixels right, heading gains 3 degrees.
  AddHeading(-turnSensitivity * static_cast<float>(hw - platform::MouseX()));
  platform::MoveMouse(hw, hh - 100);

  if (platform::KeyHit(kKeyToggleLook)) thrustLook = thrustLook ? 0 : 1;
  // With sensitivity 0.1 a held turn key turns 5 degrees per step.
  const float turn = 4 + 10 * turnSensitivity;
  if (platform::KeyDown(KEY_TURNLEFT)) AddHeading(-turn);
  if (platform::KeyDown(KEY_TURNRIGHT)) AddHeading(turn);

  // Key and mouse inputs add up: holding both forward inputs pushes twice. Reverse thrust always
  // uses the side-jet look 2.
  if (platform::KeyDown(KEY_FORWARD)) Thrust(heading, 0.1f, thrustLook);
  if (platform::KeyDown(KEY_BACK)) Thrust(heading, -0.06f, 2);
  if (platform::MouseDown(MOUSE_FORWARD)) Thrust(heading, 0.1f, thrustLook);
  if (platform::MouseDown(MOUSE_BACK)) Thrust(heading, -0.06f, 2);

  if (canShoot) {
    const bool fire = platform::MouseDown(MOUSE_FIRE) || platform::KeyDown(KEY_FIRE);
    // After a volley the "pfireM" delay is set to fdelay. Releasing fire sets it to 0, so the next
    // press fires at once.
    if (fire && !ADelay("pfireM")) {
      // Shots at heading + d/2 down to heading - d/2, 4 degrees apart.
      const float half = disperse / 2;
      // With disperse 4, a runs -2 then 2, giving two shots. With 0 there is one shot along the
      // heading. With 5, a runs -2.5 then 1.5, so the spread is uneven.
      for (float a = -half; a <= half; a += 4) {
        TPlayerShot::CreateFrom(*this, 0.1f, heading - a, 0.8f, 0, 10);
      }
      TADelay::Make("pfireM", fdelay);
    }
    if (!fire) TADelay::Make("pfireM", 0);
  }

  WrapAtScreenEdges();
  TEntity::Update();
}

// Looks other than 0, 1 and 2 push the ship but make no exhaust. The particle speed is -18 times
// the force, so forward exhaust streams backward.
int TPlayer::Thrust(float angle, float force, int look) {
  if (qsndEngine) qsndEngine->SetPaused(0);
  TVector push = TVector::CreateFromAngle(angle, force);
  ApplyForce(push);

  const float x = position.x, y = position.y;
  if (look == 0) {
    TParticlePtr p = TParticle::CreateFrom(x, y, *this, angle + RndF(-1, 1), -18 * force, 180, 13);
    p->NewPeriod(2, 1, 0.3f, 5, 1, Colour(0xFFFFFF), Colour(0x5555AA));
    p->NewPeriod(static_cast<float>(Rand(8, 20)), 0.3f, 0, 1, 3, Colour(0x5555AA),
                 Colour(0x771177));
  } else if (look == 1) {
    TParticlePtr p = TParticle::CreateFrom(x, y, *this, angle + RndF(-3, 3), -14 * force, 180, 19);
    p->pImg = imgThrust;
    p->NewPeriod(static_cast<float>(Rand(3, 6)), 1, 0, 0.28f, 0.28f, Colour(0xFFFFFF),
                 Colour(0x000099));
    p->NewPeriod(static_cast<float>(Rand(5, 8)), 0.3f, 0, 0.24f, 0.24f, Colour(0x5555AA),
                 Colour(0x771177));
  } else if (look == 2) {
    for (const float side : {90.0f, -90.0f}) {
      TParticlePtr p =
          TParticle::CreateFrom(x, y, *this, angle + RndF(-1, 1), -18 * force, side, 6);
      p->NewPeriod(2, 1, 0.3f, 2.5f, 0.7f, Colour(0xFFFFFF), Colour(0x5555AA));
      p->NewPeriod(static_cast<float>(Rand(8, 20)), 0.3f, 0, 0.7f, 2, Colour(0x5555AA),
                   Colour(0x771177));
    }
  }
  return 0;
}

int TPlayer::Collide(TEntity* other) {
  // Outside the playing state a touch does nothing at all.
  if (GAMESTATE != kStatePlaying) return 0;

  // A roid carrying a pickup is collected and does no damage.
  if (auto* roid = dynamic_cast<TRoid*>(other); roid && roid->pickup != 0) {
    CollectPickup(roid->pickup);
    return 0;
  }

  // A wall bounces the ship and still deals its damage below.
  if (auto* enemy = dynamic_cast<TEnemy*>(other); enemy && enemy->kind == kWallKind) {
    BounceOffWall(*enemy);
  }
  // A null hitter does no damage but still plays the sound and sparks at the ship's own position.
  if (other) hp -= other->dam;
  if (sndShield) sndShield->PlaySFX(1, 2.4f, 0, 0);

  // Sparks at the contact point that the other party reported, travelling with the ship.
  const float hitX = other ? other->cx : position.x, hitY = other ? other->cy : position.y;
  for (int i = 0; i < 25; ++i) {
    const float a = RndF(0, 360);
    const float speed = RndF(-0.6, 0.6);
    const float dist = RndF(0, 7);
    TParticlePtr p = TParticle::CreateFrom(hitX, hitY, *this, a, speed, a, dist);
    // Parenting the sparks to the ship makes them move with it.
    p->parent = std::static_pointer_cast<TEntity>(shared_from_this());
    p->NewPeriod(static_cast<float>(Rand(30, 70)), 1, 0, 0.5f, 0.5f);
    p->color._FromInt(kSparkColour);
  }

  if (hp < 1) Destroy();
  return 0;
}

void TPlayer::CollectPickup(int kind) {
  if (TRoid::sndPickup[1]) TRoid::sndPickup[1]->PlaySFX(0.2f, 0.5f, 0, 0);
  if (STATS) {
    STATS->AddScore(50);
    STATS->Add("pickups collected", 1);
  }
  if (kind == 2) {
    // Kinds 1 to 3 shorten the fire delay, widen the spread or add shield, each within its limit.
    // Any other kind only scores.
    disperse = std::min(disperse + 1, kMaxDisperse);
  } else if (kind == 1) {
    fdelay = std::max(fdelay - 15, kMinFireDelay);
  } else if (kind == 3) {
    hp = std::min(hp + 5, kMaxShield);
  }
  TRoid::note += 0.5f;
}

void TPlayer::BounceOffWall(TEntity& wall) {
  // The normal is the edge's direction turned a quarter turn: an edge from (0,0) to (10,0) gives
  // (0,10), normalised to (0,1).
  heading = oheading;
  const float* edge = iPoly::linea;  // the wall edge its contact test hit
  TVector normal(-(edge[3] - edge[1]), edge[2] - edge[0]);
  normal.Normalize();

  if (wall.poly && poly) {
    // Each back-out step undoes a quarter of the velocity: at velocity (4,0) the ship moves back 1
    // pixel per step until the shapes no longer overlap.
    for (int step = 0; step < kMaxBackOutSteps && wall.poly->Collide(*poly, 0); ++step) {
      const float x = position.x - 0.25f * velocity.x, y = position.y - 0.25f * velocity.y;
      if (x == position.x && y == position.y) break;
      SetPosition(x, y);
    }
  }
  // The velocity is mirrored about the wall normal, loses a tenth of its speed, and moves the ship
  // one step along the new path.
  velocity.Reflect(normal);
  velocity.Mul(0.9f);
  position.Add(velocity);
}

void TPlayer::Destroy() {
  if (TEntity::sndDie[1]) TEntity::sndDie[1]->PlaySFX(1.5f, 0.5f, 0, 0);
  const float x = position.x, y = position.y;
  // Twenty slow pieces linger for 280 to 620 steps, while forty fast sparks fade in 80 to 160.
  for (int i = 0; i < 20; ++i) {
    const float a = RndF(0, 360);
    const float speed = RndF(0, 2.3);
    const float dist = RndF(0, 1.5);
    TParticlePtr p = TParticle::CreateFrom(x, y, *this, a, speed, a, dist);
    const float s = RndF(0.6, 1.2);
    p->NewPeriod(static_cast<float>(Rand(180, 520)), 1, 1, s, s);
    p->NewPeriod(100, 1, 0, s, s);
  }
  for (int i = 0; i < 40; ++i) {
    const float a = RndF(0, 360);
    const float speed = RndF(2, 3);
    const float dist = RndF(0, 1.5);
    TParticlePtr p = TParticle::CreateFrom(x, y, *this, a, speed, a, dist);
    p->NewPeriod(static_cast<float>(Rand(80, 160)), 1, 0, 0.5f, 0.5f);
    p->color._FromInt(kSparkColour);
  }
  // The loops are paused because Update, which would pause them, no longer runs for a removed
  // ship.
  if (qsndShieldLow) qsndShieldLow->SetPaused(1);
  if (qsndEngine) qsndEngine->SetPaused(1);
  hp = 0;
  Remove();
}

void TPlayer::UpdateAll() {
  UpdateEach(list());
}

void TPlayer::DrawAll(double tween) {
  DrawGlowBatch(list(), tween);
}

void TPlayer::Reset() { RemoveAll(list()); }

void TPlayer::Penalty(int kind) {
  // Only the first entry of the list is penalised, and only when it is a ship. Kind 2 narrows the
  // spread down to 0; kind 1 lengthens the fire delay up to kMaxFireDelay.
  TEntityPtr first = list().First();
  auto* ship = dynamic_cast<TPlayer*>(first.get());
  if (!ship) return;
  if (kind == 2) {
    ship->disperse = std::max(ship->disperse - 1, 0.0f);
  } else if (kind == 1) {
    ship->fdelay = std::min(ship->fdelay + 10, kMaxFireDelay);
  }
}
