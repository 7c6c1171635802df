// The player's shots: small glowing darts that inherit the firing ship's velocity plus a strong
// push, fly for 80 logic steps, wrap at the screen edges, bend under the holes' pull and vanish
// on a hit (found by the enemy or roid that was hit) or when their time is up.
//
// A shot lives in the current world's shot list from CreateFrom until its Collide, its 80th
// update (counted as missed in the statistics) or a Reset. Units: pixels, pixels per logic step,
// degrees, lifetimes in logic steps. Nothing here fails; without the master shape (never loaded)
// a shot gets an empty shape that touches nothing.
#pragma once

#include <memory>

#include "game/core/sound.h"
#include "game/model/entity.h"
#include "support/poly/poly.h"

class TPlayerShot;
using TPlayerShotPtr = std::shared_ptr<TPlayerShot>;

class TPlayerShot : public TEntity {
 public:
  static constexpr int kLife = 80;  // logic steps from firing to expiry

  platform::TLink<TEntityPtr> link;
  int life = 0;  // logic steps left

  static iPolyPtr& mPoly;             // master shape of a shot
  static std::shared_ptr<TSND>& snd;  // the laser; replayed on its own channel

  static EntityList& list() { return CurrentWorld().shots; }
  static EntityList& gameList() { return GameWorld().shots; }
  static EntityList& menuList() { return MenuWorld().shots; }

  // A copy of the master shape at twice its size, coloured 0xFF4422.
  TPlayerShot();

  // Fires one shot from src: plays the laser (cutting the previous one), places the shot at src
  // moved posDist along angle + posAngle, gives it src's velocity plus polar(angle, speed)
  // divided by mass (speed capped at 10), a life of 80 steps, and counts it in STATS.
  static TPlayerShotPtr CreateFrom(const TEntity& src, float mass, float angle, float speed,
                                   float posAngle, float posDist);

  void Enter() override;
  void Remove() override;
  void Update() override;  // move, wrap, age; removed (and counted missed) in its 80th update
  int Collide(TEntity* other) override;  // a hit: the shot is used up

  static void UpdateAll();
  static void DrawAll(double tween);  // one glow-line batch
  static void Reset();
};
