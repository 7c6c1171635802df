// Particles: shapeless entities that live through a queue of life periods, each moving the
// particle's alpha, scale and colour in a straight line over a number of logic steps. Every
// visual effect of the game is made of them.
//
// A particle is handed out by GetNew (from the free list, last removed first, or new) and is
// then in the current world's particle and entity lists; when its queue runs dry its next
// update removes it, and Remove clears it and (with recycleOn) puts it back on the free list.
// One free list serves both worlds; reuse allocates neither the particle nor its period queue.
// Removing a particle that is already removed does nothing (it never enters the free list
// twice). Period lengths are in logic steps, scaled by the particle level when a period is
// added; a period lasts ceil(T) updates, at least one.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "game/model/entity.h"

struct TPeriod {
  float totalFrames = 0;   // steps, already scaled by the particle's level factor
  float currentFrame = 0;  // steps left
  float alphaFrom = 0, alphaTo = 0;
  float scaleFrom = 0, scaleTo = 0;
  std::shared_ptr<TARGB> colorFrom, colorTo;  // the colour moves only when both are given
  int recycle = 0;  // nonzero: the period re-enters the end of the queue each time it is taken

  static TPeriod Create(float totalFrames, float alphaFrom, float alphaTo, float scaleFrom,
                        float scaleTo, std::shared_ptr<TARGB> colorFrom,
                        std::shared_ptr<TARGB> colorTo, int recycle);
};

class TParticle;
using TParticlePtr = std::shared_ptr<TParticle>;

class TParticle : public TEntity {
 public:
  TParticlePtr nextRecycled;  // next on the free list, only while on it
  platform::TLink<TEntityPtr> link;
  std::deque<TPeriod> periodList;
  TPeriod currentPeriod;
  bool hasCurrentPeriod = false;
  TEntityPtr parent;  // whose velocity the particle takes on every step
  float speed = 0;    // own push per step along its heading while it follows a parent
  int doContain = 1;  // nonzero: wraps at the screen edges
  platform::ImagePtr pImg;
  float pframeMultiplyer = 1.0f;
  int frame = 0;
  std::string text;  // nonempty: a text particle
  platform::ImageFontPtr pfont;

  static TParticlePtr& recycle;  // head of the free list
  static int& count;             // live particles
  static int& on;                // 1: image-less particles draw the glowing dot; 0: a streak
  static int& recycleOn;         // 1: removed particles go onto the free list
  static int& frameMultiplyer;   // the particle level: 0 Low, 1 Normal, 2 High

  static EntityList& list() { return CurrentWorld().particles; }
  static EntityList& gameList() { return GameWorld().particles; }
  static EntityList& menuList() { return MenuWorld().particles; }

  TParticle();

  static TParticlePtr GetNew();
  // At (x, y) heading `angle`, pushed along it by `speed` (pixels per step), white.
  static TParticlePtr Create(float x, float y, const platform::ImagePtr& image, float angle,
                             float speed);
  // At (x, y) moved posDist along angle + posAngle, with src's velocity plus a push along angle,
  // src's heading and colour.
  static TParticlePtr CreateFrom(float x, float y, const TEntity& src, float angle, float speed,
                                 float posAngle, float posDist);
  void NewPeriod(float frames, float alphaFrom, float alphaTo, float scaleFrom, float scaleTo,
                 std::shared_ptr<TARGB> colorFrom = nullptr,
                 std::shared_ptr<TARGB> colorTo = nullptr, int recycle = 0);
  void AddLife(int frames);  // nothing without a current period

  void Enter() override;
  void Remove() override;
  void Update() override;
  void Draw(double tween) override;
  int Collide(TEntity* other) override;

  static void UpdateAll();
  static void DrawAll(double tween);
  static void Reset();

 private:
  bool live_ = false;
};
