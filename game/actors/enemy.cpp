#include "game/actors/enemy.h"

#include <string>

#include "game/actors/player.h"
#include "game/actors/roid.h"
#include "game/actors/shot.h"
#include "game/core/globals.h"
#include "game/core/helpers.h"
#include "game/core/programstate.h"
#include "game/core/stats.h"
#include "game/model/particle.h"
#include "platform/glow.h"
#include "platform/input.h"
#include "platform/numeric.h"
#include "platform/random.h"

std::array<iPolyPtr, kEnemyKinds>& TEnemy::mPoly = gResources.enemyShapes;
std::array<std::shared_ptr<TSND>, kEnemyKinds>& TEnemy::snd = gResources.enemySounds;
int& TEnemy::redyellowBomb = gGame.redYellowBomb;

namespace {

struct KindLook {
  int colour;  // 0xRRGGBB
  float scale;
  int hp;
  int dam;
  int points;
  bool spins;      // keeps the random rotation speed drawn at creation
  int deathSound;  // slot of TEntity::sndDie, -1 none
  float deathVolume, deathFrequency;
};

constexpr KindLook kKinds[8] = {
    {0xCC22CC, 5, 1, 1, 10, true, 4, 0.5f, 1.4f},    // bum
    {0x55FFFF, 4, 2, 3, 30, false, 4, 1.0f, 1.1f},   // fighter
    {0x6622AA, 5, 5, 5, 30, false, 4, 1.0f, 0.5f},   // bomber
    {0xFFFFFF, 2, 1, 4, 2, false, 1, 0.2f, 0.9f},    // bomb
    {0x6622AA, 5, 1, 2, 10, true, 4, 1.0f, 1.2f},    // splitter
    {0x6622AA, 3, 1, 2, 20, false, 4, 0.5f, 2.0f},   // minifighter
    {0xFF5555, 4, 20, 1, 100, true, 5, 2.0f, 0.3f},  // hole
    {0x9999AA, 35, 1000, 5, 10, false, -1, 0, 0}     // room
};

// How each kind steers in one logic step. Forces in pixels per step per step (applied to the
// velocity), speeds in pixels per step, angles in degrees, chances as 1 in N per step.
struct KindSteer {
  float thrust;        // along the heading: toward the ship (fighter, splitter), or the
                       // minifighter's push while it jitters
  float homingThrust;  // the minifighter's push while it homes
  float topSpeed;      // the cap on the speed; 0 for none
  int chance;          // bomber: a bomb on a beat; minifighter: a change of mode; hole: a spark
  float jitterLow, jitterHigh;  // the minifighter's random push while it jitters
  float spinUp;        // degrees per step added to the spin each step (the lit bomb)
};

constexpr KindSteer kSteer[8] = {
    {0, 0, 0, 0, 0, 0, 0},              // bum: drifts
    {0.08f, 0, 6, 0, 0, 0, 0},          // fighter
    {0, 0, 0, 4, 0, 0, 0},              // bomber
    {0, 0, 0, 0, 0, 0, 0.02f},          // bomb
    {0.03f, 0, 3, 0, 0, 0, 0},          // splitter
    {0.2f, 0.5f, 4, 10, 4, 15, 0},      // minifighter
    {0, 0, 0, 5, 0, 0, 0},              // hole
    {0, 0, 0, 0, 0, 0, 0}               // room: stands
};

constexpr int kBombBeat = 20;   // logic steps between the bomber's chances to drop a bomb
constexpr int kDropMargin = 2;  // pixels inside the screen edge a bomber must be to drop one
// The hole's sparks: off the heading by up to kSparkSpread degrees, kSparkSpeedLow to
// kSparkSpeedHigh pixels per step, a fade-in of 10 to 20 steps and a fade-out of 240 to 270.
constexpr float kSparkSpread = 1;
constexpr float kSparkSpeedLow = 3, kSparkSpeedHigh = 4;
constexpr int kSparkFadeInLow = 10, kSparkFadeInHigh = 20;
constexpr int kSparkFadeOutLow = 240, kSparkFadeOutHigh = 270;

constexpr int kBlastRadius = 50;      // the bomb's circle in the blast test
constexpr int kCandidateRadius = 20;  // every candidate's circle: hit below 70 pixels apart

using platform::RndF;

TVector Polar(float angle, float length) { return TVector::CreateFromAngle(angle, length); }

void CapSpeed(TVector& velocity, float most) {
  if (velocity.GetLength() > most) velocity.SetLength(most);
}


std::shared_ptr<TARGB> Packed(int argb) { return TARGB::Create({argb}); }

}  // namespace

TEnemyPtr TEnemy::Create(int kind, int argument, int heading, float speed) {
  if (kind < kBum || kind > kRoom) return nullptr;
  if (kind == kRoom && argument != 0 && argument != 1) return nullptr;
  const int shapeSlot = kind == kRoom ? kRoom + argument : kind;
  if (!mPoly[shapeSlot]) return nullptr;

  TEnemyPtr e = MakeEntity<TEnemy>();
  e->SetHeading(static_cast<float>(heading));
  e->rotVel = RndF(-2, 2);
  e->kind = kind;

  const KindLook& look = kKinds[kind];
  e->poly = mPoly[shapeSlot]->Duplicate();
  e->color.Set({look.colour});
  e->scale = look.scale;
  e->hp = look.hp;
  e->dam = look.dam;
  e->points = look.points;
  if (!look.spins) e->rotVel = 0;
  switch (kind) {
    case kBomb:
      e->life = platform::Rand(600, 650);
      speed = 0;
      break;
    case kHole:
      // Only a positive reach makes the hole an attractor.
      if (argument > 0) e->SetAttractDistance(static_cast<float>(argument));
      e->SetMass(3);
      break;
    case kRoom:
      e->SetStationary(1);
      e->SetPosition(static_cast<float>(platform::GraphicsWidth() / 2),
                     static_cast<float>(platform::GraphicsHeight() / 2));
      speed = 0;
      break;
    default:
      e->color.blendframe = static_cast<float>(argument);
      e->color.blendframes = static_cast<float>(argument);
      break;
  }
  e->poly->color = e->color.argb;
  e->poly->SetScale(e->scale);
  TVector push = Polar(e->heading, speed);
  e->ApplyForce(push);
  return e;
}

void TEnemy::Enter() {
  TEntity::Enter();
  link = list().AddLast(std::static_pointer_cast<TEntity>(shared_from_this()));
}

void TEnemy::Remove() {
  if (link) {
    link.Remove();
    link.Clear();
  }
  TEntity::Remove();
}

void TEnemy::Reset() { RemoveAll(list()); }

void TEnemy::UpdateAll() {
  DebugTimeStart("eu");
  UpdateEach(list());
  DebugTimeStop("eu");
}

void TEnemy::DrawAll(double tween) {
  DebugTimeStart("ed");
  DrawGlowBatch(list(), tween);
  DebugTimeStop("ed");
}

void TEnemy::Steer(const TVector* target) {
  const KindSteer& steer = kSteer[kind];
  switch (kind) {
    case kFighter: {
      if (target && Active()) heading = GetAngle(target->x, target->y);
      TVector f = Polar(heading, steer.thrust);
      ApplyForce(f);
      CapSpeed(velocity, steer.topSpeed);
      break;
    }
    case kBomber: {
      const int w = platform::GraphicsWidth(), h = platform::GraphicsHeight();
      const int64_t step = STATS ? STATS->spawnCounter : 0;
      if (step % kBombBeat == 0 && platform::Rand(1, steer.chance) == 1 && Active() &&
          position.x > kDropMargin && position.x < w - kDropMargin && position.y > kDropMargin &&
          position.y < h - kDropMargin) {
        TEnemyPtr bomb = Create(kBomb, -1, 0, 1);
        if (bomb) bomb->SetPosition(position.x, position.y);
      }
      break;
    }
    case kBomb:
      life -= 1;
      rotVel += steer.spinUp;
      if (life < 0) Collide(nullptr);
      break;
    case kSplitter:
      if (target) {
        TVector f =
            Polar(static_cast<float>(platform::Int(GetAngle(target->x, target->y))), steer.thrust);
        ApplyForce(f);
      }
      CapSpeed(velocity, steer.topSpeed);
      break;
    case kMiniFighter: {
      if (platform::Rand(1, steer.chance) == 1) state = state == 0 ? 1 : 0;
      heading = target ? GetAngle(target->x, target->y)
                       : GetAngle(static_cast<float>(platform::MouseX()),
                                  static_cast<float>(platform::MouseY()));
      if (state == 0) {
        const float jitterAngle = RndF(0, 360);
        const float jitterForce = RndF(steer.jitterLow, steer.jitterHigh);
        TVector jitter = Polar(jitterAngle, jitterForce);
        ApplyForce(jitter);
        TVector f = Polar(heading, steer.thrust);
        ApplyForce(f);
      } else {
        TVector f = Polar(heading, steer.homingThrust);
        ApplyForce(f);
      }
      CapSpeed(velocity, steer.topSpeed);
      break;
    }
    case kHole:
      if (platform::Rand(1, steer.chance) == 1) {
        // A spiral: the emission point, at right angles to the heading, turns as the hole spins.
        const float angle = heading + RndF(-kSparkSpread, kSparkSpread);
        const float speed = RndF(kSparkSpeedLow, kSparkSpeedHigh);
        TParticlePtr p = TParticle::CreateFrom(position.x, position.y, *this, angle, speed, 90, 43);
        static const std::shared_ptr<TARGB> green = Packed(0x44FF44);
        static const std::shared_ptr<TARGB> violet = Packed(0x5555AA);
        const int first = platform::Rand(kSparkFadeInLow, kSparkFadeInHigh);
        p->NewPeriod(static_cast<float>(first), 0, 1, 1, 1, green, green);
        const int second = platform::Rand(kSparkFadeOutLow, kSparkFadeOutHigh);
        p->NewPeriod(static_cast<float>(second), 1, 0, 1, 1, green, violet);
      }
      break;
    default:  // bums drift, rooms stand
      break;
  }
}

void TEnemy::Update() {
  const TVector* target = PLAYER ? &PLAYER->position : nullptr;
  Steer(target);

  TEntity::Update();
  if (Active()) AddHeading(rotVel);

  WrapAtScreenEdges();
  if (!poly) return;

  // The ship test keeps the hit edges: the ship's wall bounce reads them.
  if (PLAYER && PLAYER->hp > 0 && Active() && PLAYER->poly && poly->Collide(*PLAYER->poly, 1)) {
    cx = iPoly::ix;
    cy = iPoly::iy;
    TPlayerPtr ship = PLAYER;  // held: the ship's Collide may replace PLAYER
    ship->Collide(this);
    Collide(ship.get());
  }

  // Shots are tested fading or not, and after a kill too: a shot over the last shape of a
  // removed enemy is used up as a plain hit.
  for (TEntityPtr shot : TPlayerShot::list()) {
    if (!shot->poly || !poly->Collide(*shot->poly, 0)) continue;
    cx = iPoly::ix;
    cy = iPoly::iy;
    shot->Collide(this);
    Collide(shot.get());
  }
}

int TEnemy::Collide(TEntity* other) {
  if (other == this) return 0;
  if (other) {
    // Sparks fly back towards where the hitter came from.
    for (int i = 0; i < 10; ++i) {
      const float angle = other->heading - 180 + RndF(-60, 60);
      const float speed = RndF(0.5, 1);
      TParticlePtr p = TParticle::CreateFrom(cx, cy, *this, angle, speed, 0, 0);
      const float s = RndF(0.3, 1.2);
      p->NewPeriod(static_cast<float>(platform::Rand(120, 160)), 1, 0, s, s);
    }
  }
  hp -= 1;
  if (hp < 1 && link.Linked()) {
    Die(other);
  } else if (kind == kHole) {
    TEntity::PlaySound(sndDie[5], 0.05f, 1.1f);
  } else {
    TEntity::PlaySound(sndDie[3], 1.0f, 1.3f);
  }
  return 0;
}

void TEnemy::Die(TEntity* other) {
  // Keeps this enemy alive through its own removal.
  TEnemyPtr self = std::static_pointer_cast<TEnemy>(shared_from_this());
  for (int a = 0; a <= 360; a += 15) {
    TParticlePtr p = TParticle::CreateFrom(position.x, position.y, *this, static_cast<float>(a),
                                           RndF(0.5, 3), 0, 0);
    const float s = RndF(0.5, 1);
    p->NewPeriod(static_cast<float>(platform::Rand(20, 50)), 1, 0.7f, s, s);
    p->NewPeriod(30, 0.7f, 0, s, s);
  }

  if (kind >= kBum && kind <= kRoom && kKinds[kind].deathSound >= 0) {
    const KindLook& look = kKinds[kind];
    TEntity::PlaySound(sndDie[look.deathSound], look.deathVolume, look.deathFrequency);
  }
  switch (kind) {
    case kBomber: {
      const float angle = RndF(0, 360);
      const float speed = RndF(0.2, 0.5);
      TParticlePtr blob = TParticle::CreateFrom(position.x, position.y, *this, angle, speed, 0, 0);
      blob->pImg = DOTB;
      blob->NewPeriod(static_cast<float>(platform::Rand(12, 20)), 1, 0, 1, 1);
      break;
    }
    case kBomb:
      Fireball();
      Blast();
      break;
    case kSplitter:
      TEntity::PlaySound(snd[5], 1.0f, 1.0f);
      for (int i = 0; i < 4; ++i) {
        TEnemyPtr mini = Create(kMiniFighter, -1, 0, 1);
        if (mini) mini->SetPosition(position.x, position.y);
      }
      break;
    default:  // the others leave only their burst
      break;
  }

  if (dynamic_cast<TPlayerShot*>(other)) {
    if (STATS) STATS->AddScore(points);
    TParticlePtr p = TParticle::Create(position.x, position.y, nullptr, 0, 0);
    p->text = std::to_string(points);
    p->pfont = FONT;
    p->NewPeriod(25, 0.7f, 0.7f, 1, 1);
    p->NewPeriod(45, 0.7f, 0, 1, 0.2f);
  }
  Remove();
}

void TEnemy::Fireball() {
  static const std::shared_ptr<TARGB> white = Packed(static_cast<int>(0xFFFFFFFFu));
  static const std::shared_ptr<TARGB> blue = Packed(static_cast<int>(0xFF5588FFu));
  static const std::shared_ptr<TARGB> yellow = Packed(static_cast<int>(0xFFFFFF66u));
  static const std::shared_ptr<TARGB> orange = Packed(static_cast<int>(0xFFFF8844u));
  static const std::shared_ptr<TARGB> red = Packed(static_cast<int>(0xFFAA4422u));
  static const std::shared_ptr<TARGB> black = Packed(static_cast<int>(0xFF000000u));

  for (int i = 0; i < 40; ++i) {
    const float angle = RndF(0, 360);
    const float speed = RndF(2, 2.5);
    TParticlePtr p = TParticle::CreateFrom(position.x, position.y, *this, angle, speed, 0, 0);
    // Either palette: 1 in 3 a blob, otherwise (red-yellow: else 1 in 3 a black blob) a dot.
    const bool blob = platform::Rand(1, 3) == 1;
    const bool blackBlob = !blob && redyellowBomb != 0 && platform::Rand(1, 3) == 1;
    if (blob || blackBlob) {
      p->pImg = DOTB;
      const float s = RndF(0.3, 0.6);
      if (blackBlob) {
        p->NewPeriod(static_cast<float>(platform::Rand(30, 50)), 1, 0.7f, s, s, black, black);
      } else if (redyellowBomb == 0) {
        p->NewPeriod(static_cast<float>(platform::Rand(20, 30)), 1, 0.7f, s, s);
        p->NewPeriod(20, 0.7f, 0, s, s, white, blue);
      } else {
        p->NewPeriod(static_cast<float>(platform::Rand(20, 30)), 1, 0.7f, s, s, yellow, orange);
        p->NewPeriod(20, 0.7f, 0, s, s, orange, red);
      }
    } else {
      const float s = RndF(0.4, 0.7);
      p->NewPeriod(static_cast<float>(platform::Rand(20, 30)), 1, 0.7f, s, s);
      p->NewPeriod(20, 0.7f, 0, s, s);
    }
  }
}

void TEnemy::Blast() {
  // Walks to the end of the list as it grows: minifighters released by a splitter this blast
  // kills are reached and tested too.
  for (TEntityPtr e : elist()) {
    if (auto* enemy = dynamic_cast<TEnemy*>(e.get())) {
      if (enemy->kind == kBomb) continue;
    } else if (!dynamic_cast<TPlayer*>(e.get()) && !dynamic_cast<TRoid*>(e.get())) {
      continue;
    }
    if (!CircleOverlap(position.x, position.y, kBlastRadius, e->position.x, e->position.y,
                       kCandidateRadius)) {
      continue;
    }
    cx = e->position.x;
    cy = e->position.y;
    e->cx = cx;
    e->cy = cy;
    e->Collide(this);
  }
}
