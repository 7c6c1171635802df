// Enemies of every kind: creation with a fade-in, steering, the contact tests against the ship
// and the player's shots, and what a hit does (sparks, hit points, deaths, bomb blasts, score).
//
// Kinds: 0 bum, 1 fighter, 2 bomber, 3 bomb, 4 splitter, 5 minifighter, 6 hole, 7 the walls of
// a training room. Class-level: the master shapes (slots 0-6 the kinds, 7 and 8 the two rooms,
// 9 empty) and the sound slots, loaded at start-up; every enemy draws its own copy of a shape.
// All type functions work on the current world's enemy list; a walk over it visits enemies
// appended during the walk (dropped bombs, released minifighters) and skips removed ones.
// Units: pixels, pixels per logic step, degrees, logic steps (fades, fuses).
// Create with a kind or room index it does not know, or before the shapes are loaded, makes
// nothing and returns null.
#pragma once

#include <array>
#include <memory>

#include "game/core/programstate.h"
#include "game/core/sound.h"
#include "game/model/entity.h"
#include "game/model/world.h"
#include "support/poly/poly.h"

class TEnemy;
using TEnemyPtr = std::shared_ptr<TEnemy>;

class TEnemy : public TEntity {
 public:
  static constexpr int kBum = 0, kFighter = 1, kBomber = 2, kBomb = 3, kSplitter = 4,
                       kMiniFighter = 5, kHole = 6, kRoom = 7;

  platform::TLink<TEntityPtr> link;
  int kind = 0;
  int life = 600;  // a bomb's fuse in logic steps
  int points = 0;  // score for a kill by a shot (before the multiplier)
  int state = 0;   // minifighter steering: 0 jittering, 1 homing

  static std::array<iPolyPtr, kEnemyKinds>& mPoly;
  static std::array<std::shared_ptr<TSND>, kEnemyKinds>& snd;
  static int& redyellowBomb;  // palette of bomb fireballs: 0 blue, otherwise red-yellow

  static EntityList& list() { return CurrentWorld().enemies; }
  static EntityList& gameList() { return GameWorld().enemies; }
  static EntityList& menuList() { return MenuWorld().enemies; }

  // argument: the fade-in in steps (-1 none) for kinds 0, 1, 2, 4, 5; the attractor reach for
  // kind 6; the room index (0 or 1) for kind 7; unused by bombs. heading in whole degrees,
  // speed in pixels per step (divided by the mass).
  static TEnemyPtr Create(int kind, int argument, int heading, float speed);
  static void Reset();
  static void UpdateAll();
  static void DrawAll(double tween);

  // Active from the last step of the fade-in on: it spins, steers and touches the ship.
  bool Active() const { return color.blendframe < 1; }

  void Enter() override;
  void Remove() override;
  void Update() override;
  // other null: a hit without a hitter (a bomb's fuse, the menu's random kills). The caller sets
  // cx, cy first when there is a hitter.
  int Collide(TEntity* other) override;

 private:
  void Steer(const TVector* target);
  void Die(TEntity* other);
  void Fireball();
  void Blast();
};
