/*
 * Particles are pooled entities animated by a queue of TPeriod values. GetNew takes one from the
 * free list or makes one, Create and CreateFrom place and push it, and NewPeriod queues its
 * phases. Each Update starts the next period when the current one has run out and steps alpha,
 * scale and colour towards their end values; an empty queue removes the particle. Remove returns
 * every field to its starting value before pooling, so a reused particle behaves like a new one.
 */
#include "game/model/particle.h"

#include "game/core/programstate.h"
#include "game/core/stats.h"
#include "game/core/text.h"
#include "platform/numeric.h"

// Bound by reference, so the pool and counters live in gSession and gSettings and these names only
// alias them.
TParticlePtr& TParticle::recycle = gSession.particlePool;
int& TParticle::count = gSession.particleCount;
int& TParticle::on = gSession.particlesOn;
int& TParticle::recycleOn = gSession.particlePoolOn;
int& TParticle::frameMultiplyer = gSettings.particleLevel;

namespace {
// Levels 0, 1 and 2 give 0.5, 1 and 1.5, so a 20-step period becomes 10, 20 or 30 steps.
float LevelFactor() { return 0.5f * static_cast<float>(TParticle::frameMultiplyer) + 0.5f; }
}  // namespace

TPeriod TPeriod::Create(float totalFrames, float alphaFrom, float alphaTo, float scaleFrom,
                        float scaleTo, std::shared_ptr<TARGB> colorFrom,
                        std::shared_ptr<TARGB> colorTo, int recycle) {
  TPeriod p;
  p.totalFrames = totalFrames;
  p.currentFrame = totalFrames;
  p.alphaFrom = alphaFrom;
  p.alphaTo = alphaTo;
  p.scaleFrom = scaleFrom;
  p.scaleTo = scaleTo;
  p.colorFrom = std::move(colorFrom);
  p.colorTo = std::move(colorTo);
  p.recycle = recycle;
  return p;
}

TParticle::TParticle() {
  scale = 0;
  ALPHA = 0;
}

void TParticle::Enter() {
  TEntity::Enter();
  link = list().AddLast(std::static_pointer_cast<TEntity>(shared_from_this()));
  live_ = true;
}

TParticlePtr TParticle::GetNew() {
  DebugTimeStart("getp");
  ++count;
  TParticlePtr p;
  if (recycle) {
    p = recycle;
    // The head is popped before Enter, so the particle is off the free list when it rejoins the
    // world lists.
    recycle = p->nextRecycled;
    p->nextRecycled.reset();
    p->Enter();
  } else {
    p = MakeEntity<TParticle>();
  }
  DebugTimeStop("getp");
  return p;
}

TParticlePtr TParticle::Create(float x, float y, const platform::ImagePtr& image, float angle,
                               float speed) {
  TParticlePtr p = GetNew();
  if (image) p->pImg = image;
  p->frame = 0;
  p->pframeMultiplyer = LevelFactor();
  p->SetPosition(x, y);
  p->SetHeading(angle);
  p->speed = speed;
  TVector push = TVector::CreateFromAngle(angle, speed);
  // For a reused particle the velocity is zero and the mass 1 here, so the push becomes the whole
  // velocity, cut to 10 if longer.
  p->ApplyForce(push);
  p->Capture();
  return p;
}

TParticlePtr TParticle::CreateFrom(float x, float y, const TEntity& src, float angle, float speed,
                                   float posAngle, float posDist) {
  TParticlePtr p = GetNew();
  p->frame = 0;
  p->pframeMultiplyer = LevelFactor();
  p->SetPosition(x, y);
  if (posDist != 0) p->PositionAdd(angle + posAngle, posDist);
  p->velocity.Copy(src.velocity);
  p->SetHeading(src.heading);
  p->speed = speed;
  TVector push = TVector::CreateFromAngle(angle, speed);
  p->ApplyForce(push);
  p->color.CopyFrom(src.color);
  p->Capture();
  return p;
}

void TParticle::NewPeriod(float frames, float alphaFrom, float alphaTo, float scaleFrom,
                          float scaleTo, std::shared_ptr<TARGB> colorFrom,
                          std::shared_ptr<TARGB> colorTo, int recycle) {
  // The level factor is applied now, so changing the particle level later does not stretch periods
  // already queued.
  periodList.push_back(TPeriod::Create(frames * pframeMultiplyer, alphaFrom, alphaTo, scaleFrom,
                                       scaleTo, std::move(colorFrom), std::move(colorTo), recycle));
}

void TParticle::AddLife(int frames) {
  if (hasCurrentPeriod) currentPeriod.currentFrame += static_cast<float>(frames);
}

void TParticle::Update() {
  DebugTimeStart("pu1");
  if (!hasCurrentPeriod || currentPeriod.currentFrame <= 0) {
    if (periodList.empty()) {
      Remove();
      return;
    }
    currentPeriod = std::move(periodList.front());
    periodList.pop_front();
    hasCurrentPeriod = true;
    const TPeriod& p = currentPeriod;
    // A copy goes back on the queue, so a recycling period repeats for as long as the particle
    // lives and its queue never runs dry.
    if (p.recycle) {
      periodList.push_back(TPeriod::Create(p.totalFrames, p.alphaFrom, p.alphaTo, p.scaleFrom,
                                           p.scaleTo, p.colorFrom, p.colorTo, p.recycle));
    }
    ALPHA = p.alphaFrom;
    scale = p.scaleFrom;
    if (p.colorFrom && p.colorTo) {
      color.r = p.colorFrom->r;
      color.g = p.colorFrom->g;
      color.b = p.colorFrom->b;
    }
  }
  TPeriod& p = currentPeriod;
  // Dividing by T + 1 stops short of the end value: T 10 with alpha 1 to 0.8 takes 0.2 / 11 per
  // update, about 0.818 after the ten updates.
  const float steps = p.totalFrames + 1;
  ALPHA = ALPHA - (p.alphaFrom - p.alphaTo) / steps;
  scale = scale - (p.scaleFrom - p.scaleTo) / steps;
  if (p.colorFrom && p.colorTo) {
    color.r = platform::Int(color.r - (p.colorFrom->r - p.colorTo->r) / steps);
    color.g = platform::Int(color.g - (p.colorFrom->g - p.colorTo->g) / steps);
    color.b = platform::Int(color.b - (p.colorFrom->b - p.colorTo->b) / steps);
  }
  // With T 2.5 the count runs 2.5, 1.5, 0.5, -0.5, so the period takes three updates before the
  // next one starts.
  p.currentFrame = p.currentFrame - 1;
  if (parent) {
    // A following particle drops its own velocity each step and takes the parent's plus its own
    // push along its heading.
    velocity.Copy(parent->velocity);
    TVector push = TVector::CreateFromAngle(heading, speed);
    ApplyForce(push);
  }
  TEntity::Update();
  if (doContain && Contain(0, 0, platform::GraphicsWidth(), platform::GraphicsHeight())) {
    Capture();
  }
  DebugTimeStop("pu1");
}

void TParticle::Remove() {
  // Cleared first, so a second Remove, even one reached from inside this one, returns before the
  // particle can enter the free list twice.
  if (!live_) return;
  live_ = false;
  periodList.clear();
  currentPeriod = TPeriod();
  hasCurrentPeriod = false;
  pImg.reset();
  pfont.reset();
  speed = 0;
  doContain = 1;
  frame = 0;
  text.clear();
  color._FromInt(0xFFFFFF);
  scale = 0;
  ALPHA = 1;
  rotVel = 0;
  hp = 0;
  dam = 1;
  heading = 0;
  stationary = 0;
  mass = 1;
  ox = oy = oheading = 0;
  position.Set(0, 0);
  velocity.Set(0, 0);
  if (recycleOn) {
    nextRecycled = recycle;
    recycle = std::static_pointer_cast<TParticle>(shared_from_this());
  }
  parent.reset();
  if (link) {
    link.Remove();
    link.Clear();
  }
  TEntity::Remove();
  --count;
}

void TParticle::Draw(double tween) {
  using namespace platform;
  const float tx = static_cast<float>(GetTween(ox, position.x, tween));
  const float ty = static_cast<float>(GetTween(oy, position.y, tween));
  // The entity's own img is drawn unrotated; any other image and the text are rotated to the
  // heading.
  if (pImg == img) {
    SetScale(scale, scale);
  } else {
    SetRotation(heading);
    SetScale(scale, scale);
  }
  SetColor(color.r, color.g, color.b);
  SetAlpha(ALPHA);
  if (pImg) {
    DrawImage(pImg, tx, ty, 0);
  } else if (text.empty()) {
    if (on == 1) {
      if (img) DrawImage(img, tx, ty, 0);
    } else {
      DrawLine(tx, ty, tx + velocity.x, ty + velocity.y, true);
    }
  } else {
    SetImageFont(pfont);
    SetRotation(heading);
    const float s = static_cast<float>(GetTween(oscale, scale, tween));
    SetScale(s, s);
    SetAlpha(ALPHA);
    ::DrawText(text, Int(tx), Int(ty), 18);
  }
}

int TParticle::Collide(TEntity* /*other*/) {
  Remove();
  return 0;
}

void TParticle::UpdateAll() {
  DebugTimeStart("pu");
  UpdateEach(list());
  DebugTimeStop("pu");
}

void TParticle::DrawAll(double tween) {
  DebugTimeStart("pd");
  DrawEach(list(), tween);
  DebugTimeStop("pd");
}

void TParticle::Reset() { RemoveAll(list()); }
