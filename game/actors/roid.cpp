/*
 * Builds the bank of roid outlines once and runs every roid and pickup of the current world. Each
 * roid copies a random outline of its size into a fresh shape. Each logic step Update moves, spins
 * and wraps it, then tests it against the live ship and every player shot. On a contact it sets
 * cx, cy to the contact point and calls the other party's Collide before its own. Collide
 * subtracts damage; once hp reaches 0 while the roid is still listed, it explodes larger sizes
 * into debris and next-size children, scores shots and removes the roid.
 */
#include "game/actors/roid.h"

#include "game/actors/player.h"
#include "game/actors/shot.h"
#include "game/core/globals.h"
#include "game/core/programstate.h"
#include "game/core/stats.h"
#include "game/model/particle.h"
#include "platform/glow.h"
#include "platform/numeric.h"
#include "platform/random.h"

// These statics are references into the program-wide resource and game records, not storage of
// their own.
std::array<std::array<TRoidBufferPtr, TRoid::kOutlinesPerSize>, TRoid::kSizes>& TRoid::roids =
    gResources.roidOutlines;
int& TRoid::count = gGame.roidCount;
std::array<std::shared_ptr<TSND>, 2>& TRoid::sndPickup = gResources.pickupSounds;
float& TRoid::note = gGame.roidNote;

namespace {
using platform::Rand;
using platform::Rnd;

using platform::RndF;

// Radius factors of an outline's points; every outline shuffles a fresh copy (entry 0 stays).
constexpr std::array<float, 23> kProfile = {1,     1,     1,     0.97f, 0.96f, 0.94f, 0.93f, 0.91f,
                                            0.91f, 0.88f, 0.85f, 0.82f, 0.82f, 0.79f, 0.76f, 0.73f,
                                            0.61f, 0.51f, 0.62f, 0.69f, 0.75f, 0.77f, 0.79f};
// Up to 101 swaps; a draw of two equal indices swaps nothing.
constexpr int kShuffleSwaps = 101;
constexpr float kShapeScale = 18;  // shape units to pixels
constexpr int kRoidColour = 0xAA8801;
constexpr std::array<int, 4> kPickupColours = {0, 0xAA2222, 0x22AA22, 0x2222FF};
// Of the four radii only 0.375 is below this, so only size 3 fades and only its children can
// become pickups.
constexpr float kFadeBelowRadius = 0.4f;  // the smallest size fades out


// One short text that hangs at (x, y) through the given periods (frames, alpha, scale).
struct TextPeriod {
  float frames, alphaFrom, alphaTo, scaleFrom, scaleTo;
};
// The particle carries no image, only text in FONT; the periods are added in the order given.
void ShowHint(float x, float y, const char* text, std::initializer_list<TextPeriod> periods) {
  TParticlePtr p = TParticle::Create(x, y, nullptr, 0, 0);
  p->text = text;
  p->pfont = FONT;
  for (const TextPeriod& t : periods) {
    p->NewPeriod(t.frames, t.alphaFrom, t.alphaTo, t.scaleFrom, t.scaleTo);
  }
}
}  // namespace

// ALPHA starts as a fade timer above 1. Losing 0.01 per step, 7 takes about 690 steps and 9 about
// 890 to fall below 0.1, and the shape dims only in the last hundred or so.
TRoid::TRoid() {
  heading = RndF(0, 360);
  rotVel = RndF(-1.2, 1.2);
  ALPHA = RndF(7, 9);
}

void TRoid::Enter() {
  TEntity::Enter();
  link = list().AddLast(std::static_pointer_cast<TEntity>(shared_from_this()));
  ++count;
}

// Clearing link marks the roid as gone, which Update and Collide test before fading, exploding or
// scoring it.
void TRoid::Remove() {
  if (!link) return;
  link.Remove();
  link.Clear();
  TEntity::Remove();
  --count;
}

// GetRoid makes the shape, so colour and scale can only be set on it afterwards; kind is stored
// unclamped, while GetRoid clamps it only to pick the outline.
TRoidPtr TRoid::Create(float x, float y, int kind, int colour) {
  TRoidPtr r = MakeEntity<TRoid>();
  r->SetPosition(x, y);
  r->color._FromInt(colour);
  r->GetRoid(kind);
  r->kind = kind;
  r->poly->color = colour;
  r->poly->SetScale(kShapeScale);
  TVector drift = TVector::CreateFromAngle(r->heading, 1);
  r->ApplyForce(drift);
  r->Capture();
  return r;
}

// No drift force is applied, so a pickup starts still; a value outside 1..3 keeps the default
// colour, and the shape's colour drops the alpha byte of argb.
TRoidPtr TRoid::CreatePickup(float x, float y, int pickup) {
  TRoidPtr r = MakeEntity<TRoid>();
  r->SetPosition(x, y);
  r->GetRoid(3);
  r->kind = 3;
  r->pickup = pickup;
  if (pickup >= 1 && pickup <= 3) r->color._FromInt(kPickupColours[pickup]);
  r->poly->color = r->color.argb & 0xFFFFFF;
  r->rotVel = RndF(-5, -3);
  r->poly->SetScale(kShapeScale);
  r->Capture();
  return r;
}

int TRoid::GenRoids() {
  constexpr std::array<float, kSizes> radii = {3.0f, 1.5f, 0.75f, 0.375f};
  constexpr std::array<int, kSizes> points = {18, 15, 9, 4};
  for (int size = 0; size < kSizes; ++size) {
    for (int i = 0; i < kOutlinesPerSize; ++i) roids[size][i] = GenRoid(radii[size], points[size]);
  }
  return 0;
}

TRoidBufferPtr TRoid::GenRoid(float radius, int n) {
  auto b = std::make_shared<TRoidBuffer>();
  // Clamping to 23 keeps index n, the closing point, inside the 32-entry buffer.
  n = std::clamp(n, 0, static_cast<int>(kProfile.size()));
  std::array<float, kProfile.size()> profile = kProfile;
  // Indices come from Rand(1, 22), so entry 0 keeps its factor 1 and the closing point below lands
  // on point 0.
  for (int k = 0; k < kShuffleSwaps; ++k) {
    const int i = Rand(1, 22);
    const int j = Rand(1, 22);
    if (i != j) std::swap(profile[i], profile[j]);
  }
  // Points are evenly spaced in angle: for n = 4 at radius 3 they sit at 0, 90, 180 and 270
  // degrees, each at 3 times its shuffled factor.
  for (int i = 0; i < n; ++i) {
    const TVector p = TVector::CreateFromAngle(
        static_cast<float>(i) * 360.0f / static_cast<float>(n), radius * profile[i]);
    b->x[i] = p.x;
    b->y[i] = p.y;
  }
  const TVector closing = TVector::CreateFromAngle(0, radius * profile[0]);
  b->x[n] = closing.x;
  b->y[n] = closing.y;
  b->verts = n;
  b->radius = radius;
  return b;
}

int TRoid::GetRoid(int kind) {
  // A fresh shape stands wherever the pool left it; it is placed on the roid at once, so a roid
  // made during a logic step (a split's child) is not tested for contact somewhere else before
  // it is first drawn.
  poly = iPoly::Create();
  poly->SetPosition(position.x, position.y);
  const TRoidBufferPtr& b = roids[std::clamp(kind, 0, kSizes - 1)][Rand(0, kOutlinesPerSize - 1)];
  if (b) {
    // j runs to verts inclusive so the closing point is copied too.
    for (int j = 0; j <= b->verts; ++j) poly->AddVertex(b->x[j], b->y[j], 1);
    radius = b->radius;
  }
  // Radius 3 gives 7 hit points and 1.5 gives 4; dam equals hp, so a roid deals as much damage as
  // it can take. Without an outline the radius stays 0, giving 1.
  hp = platform::Int(2 * radius + 1);
  dam = hp;
  return 0;
}

void TRoid::Update() {
  TEntity::Update();
  AddHeading(rotVel);
  WrapAtScreenEdges();

  TPlayer* ship = PLAYER.get();
  // PLAYER keeps a destroyed ship, so hp > 0 keeps a wreck from touching roids.
  if (ship && ship->hp > 0 && ship->poly && poly->Collide(*ship->poly, 0)) {
    // The contact point the shape test leaves in iPoly::ix, iy; HitEffects places debris there.
    cx = iPoly::ix;
    cy = iPoly::iy;
    ship->Collide(this);
    // The ship's Collide runs first; the roid's own then sets hp to 0, so touching the ship
    // destroys a roid of any size.
    Collide(ship);
  }

  // Goes on after this roid was destroyed: a shot touching its outline is still used up.
  for (TEntityPtr shot : TPlayerShot::list()) {
    if (!shot->poly || !poly->Collide(*shot->poly, 0)) continue;
    cx = iPoly::ix;
    cy = iPoly::iy;
    shot->Collide(this);
    Collide(shot.get());
  }

  // Only a roid still in its list fades: one destroyed earlier in this update has handed its
  // shape back to the pool, and a pickup collected or shot in its last step is not also lost.
  if (radius < kFadeBelowRadius && link) {
    ALPHA -= 0.01f;
    if (ALPHA < 1) poly->alpha = ALPHA;
    if (ALPHA < 0.1f) {
      if (pickup && STATS) STATS->Add("pickups lost", 1);
      Remove();
    }
  }
}

// Pickups get effects only when shot; a pickup touched by the ship or anything else goes straight
// to the damage step. A null other deals no damage.
int TRoid::Collide(TEntity* other) {
  DebugTimeStart("rc");
  const bool byShot = dynamic_cast<TPlayerShot*>(other) != nullptr;
  const bool byShip = dynamic_cast<TPlayer*>(other) != nullptr;
  if (pickup && byShot) {
    ShotPickupEffects();
  } else if (!pickup) {
    HitEffects(other);
  }
  if (byShip) {
    hp = 0;
  } else if (other) {
    hp -= other->dam;
  }
  DebugTimeStop("rc");

  DebugTimeStart("rc1");
  // When two hits land in one step the first Remove clears link, so the second neither explodes
  // nor scores.
  if (hp <= 0 && link) {
    // Only radii 3, 1.5 and 0.75 explode; the smallest size just disappears.
    if (radius > 0.5f) Explode();
    if (byShot && STATS) STATS->AddScore(points);
    Remove();
  }
  DebugTimeStop("rc1");
  return 0;
}

void TRoid::HitEffects(const TEntity* other) {
  TEntity::PlaySound(TEntity::sndDie[0], 0.1f, 2);
  // Thrown back towards where the hitter came from.
  const float back = (other ? other->heading : 0) - 180;
  for (int i = 0; i < 5; ++i) {
    const float a = back + RndF(-80, 80);
    const float speed = RndF(0.5, 1.1);
    TParticlePtr p = TParticle::CreateFrom(cx, cy, *this, a, speed, 0, 0);
    const float frames = static_cast<float>(Rand(80, 120));
    const float s = RndF(0.6, 1.2);
    p->NewPeriod(frames, 1, 0, s, s);
  }
  for (int i = 0; i < 5; ++i) {
    const float a = back + RndF(-80, 80);
    const float speed = RndF(0.2, 0.6);
    TParticlePtr p = TParticle::CreateFrom(cx, cy, *this, a, speed, 0, 0);
    p->NewPeriod(static_cast<float>(Rand(80, 120)), 1, 0, 0.4f, 0.4f);
  }
}

void TRoid::ShotPickupEffects() {
  TEntity::PlaySound(sndPickup[0], 1, 1);
  if (STATS) STATS->Add("pickups shot", 1);
  TPlayer::Penalty(pickup);
  const float x = position.x, y = position.y;
  // a runs 0, 40, ..., 360: ten particles, the first and last in the same direction.
  for (int a = 0; a <= 360; a += 40) {
    TParticlePtr p = TParticle::CreateFrom(x, y, *this, static_cast<float>(a), 0.9f, 0, 0);
    p->NewPeriod(30, 1, 0, 1, 1);
  }
  // At most two shot pickups per Reset show hints. The second text stays invisible 125 frames,
  // fades in over 25, holds 100 and fades over 45, so it follows the first, which lasts 145.
  if (note < 2) {
    ShowHint(x, y, "Don't shoot these...", {{100, 0.8f, 0.8f, 1, 1}, {45, 0.8f, 0, 1, 0.2f}});
    ShowHint(
        x, y, "Collect Red, Green and Blue rocks.",
        {{125, 0, 0, 1, 1}, {25, 0, 0.8f, 1, 1}, {100, 0.8f, 0.8f, 1, 1}, {45, 0.8f, 0, 1, 0.2f}});
    note += 1;
  }
}

void TRoid::Explode() {
  TEntity::PlaySound(TEntity::sndDie[1], 0.4f, 2 - radius * 0.5f);
  const float x = position.x, y = position.y;
  // Radius 3 gives 7 bursts of 10 particles, radius 1.5 gives 4.
  const int bursts = platform::Int(2 * radius) + 1;
  for (int burst = 0; burst < bursts; ++burst) {
    for (int i = 0; i < 5; ++i) {
      const float a = RndF(0, 360);
      const float speed = RndF(0.5, 1.1);
      const float dist = RndF(0, radius);
      TParticlePtr p = TParticle::CreateFrom(x, y, *this, a, speed, a, dist);
      const float frames = static_cast<float>(Rand(80, 150));
      const float s = RndF(0.6, 1.2);
      p->NewPeriod(frames, 1, 0, s, s);
    }
    for (int i = 0; i < 5; ++i) {
      const float a = RndF(0, 360);
      const float speed = RndF(0.2, 0.6);
      TParticlePtr p = TParticle::CreateFrom(x, y, *this, a, speed, 0, 0);
      p->NewPeriod(static_cast<float>(Rand(150, 200)), 1, 0, 0.4f, 0.4f);
    }
  }
  // Children are made before this roid leaves its list.
  const int children = platform::Int(4 - radius) + 1;
  for (int i = 0; i < children; ++i) {
    TRoidPtr child = Create(x, y, kind + 1, kRoidColour);
    // Only size-3 children can turn into pickups, when Rand(1, 4) returns 1; they then get a
    // pickup colour and the fast spin of CreatePickup.
    if (child->radius < kFadeBelowRadius && Rand(1, 4) == 1) {
      child->pickup = Rand(1, 3);
      child->color._FromInt(kPickupColours[child->pickup]);
      child->poly->color = child->color.argb;
      child->rotVel = RndF(-5, -3);
    }
  }
}

void TRoid::UpdateAll() {
  DebugTimeStart("ru");
  UpdateEach(list());
  DebugTimeStop("ru");
}

void TRoid::DrawAll(double tween) {
  DebugTimeStart("rd");
  DrawGlowBatch(list(), tween);
  DebugTimeStop("rd");
}

void TRoid::Reset() {
  RemoveAll(list());
  note = 0;
}

float TRoid::TotalRadius() {
  float total = 0;
  // Pickups count too; the cast relies on the list holding only roids.
  for (TEntityPtr roid : list()) total += static_cast<TRoid*>(roid.get())->radius;
  return total;
}
