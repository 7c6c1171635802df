/*
 * A shot is made by CreateFrom, which plays the laser, places and pushes it and counts it; Enter
 * links it into the current world's shot list. Update moves, wraps and ages it each step, and the
 * entity it hits calls its Collide, which removes it.
 */
#include "game/actors/shot.h"

#include "game/core/programstate.h"
#include "game/core/stats.h"
#include "platform/glow.h"
#include "platform/numeric.h"

iPolyPtr& TPlayerShot::mPoly = gResources.shotShape;
std::shared_ptr<TSND>& TPlayerShot::snd = gResources.shotSound;

TPlayerShot::TPlayerShot() {
  poly = mPoly ? mPoly->Duplicate() : iPoly::Create();
  poly->SetScale(2);
  poly->color = 0xFF4422;
}

TPlayerShotPtr TPlayerShot::CreateFrom(const TEntity& src, float mass, float angle, float speed,
                                       float posAngle, float posDist) {
  TPlayerShotPtr shot = MakeEntity<TPlayerShot>();
  if (snd) snd->PlaySFX(0.2f, 1.0f, 0, 1);
  shot->SetMass(mass);
  shot->SetPosition(src.position.x, src.position.y);
  shot->PositionAdd(angle + posAngle, posDist);
  // The source's velocity is copied before the push, so the push adds to the ship's own motion.
  shot->velocity.Copy(src.velocity);
  shot->SetHeading(angle);
  TVector force = TVector::CreateFromAngle(angle, speed);
  shot->ApplyForce(force);
  shot->Capture();
  shot->life = kLife;
  if (STATS) ++STATS->playerShots;
  return shot;
}

void TPlayerShot::Enter() {
  TEntity::Enter();
  link = list().AddLast(std::static_pointer_cast<TEntity>(shared_from_this()));
}

void TPlayerShot::Remove() {
  // Unlinks only once, while TEntity::Remove runs on every call.
  if (link) {
    link.Remove();
    link.Clear();
  }
  TEntity::Remove();
}

void TPlayerShot::Update() {
  TEntity::Update();
  WrapAtScreenEdges();
  if (--life < 1) {
    if (STATS) STATS->Add("player shots missed", 1);
    Remove();
  }
}

int TPlayerShot::Collide(TEntity* /*other*/) {
  Remove();
  return 0;
}

void TPlayerShot::UpdateAll() {
  UpdateEach(list());
}

void TPlayerShot::DrawAll(double tween) {
  DrawGlowBatch(list(), tween);
}

void TPlayerShot::Reset() { RemoveAll(list()); }
