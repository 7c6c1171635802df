// The player's ship: steered by mouse and keys once per logic step, thrusting with exhaust and
// the engine loop, firing volleys of shots, and reacting to every contact that the other party
// finds (pickups, training-room walls, damage, death).
//
// One ship per game: InitGame makes it into the current ship list and PLAYER; it leaves the
// list when destroyed (hp 0) or at the next Reset, while PLAYER keeps it until the next game.
// Units: pixels, pixels per logic step, degrees, fire delay in clock milliseconds, shield points.
// Bindings are platform key codes and mouse buttons (1 left, 2 right, 3 middle, 0 none); codes
// that the platform never reports are simply never held. Nothing here fails.
#pragma once

#include <memory>

#include "game/core/sound.h"
#include "game/model/entity.h"
#include "platform/gfx.h"
#include "support/poly/poly.h"

class TPlayer;
using TPlayerPtr = std::shared_ptr<TPlayer>;

class TPlayer : public TEntity {
 public:
  // Limits that pickups and penalties hold the ship's values to.
  static constexpr int kMaxShield = 60;
  static constexpr int kMinFireDelay = 120;
  static constexpr int kMaxFireDelay = 300;
  static constexpr float kMaxDisperse = 20;

  platform::TLink<TEntityPtr> link;
  int fdelay = 260;       // ms between volleys while fire is held
  float disperse = 4.0f;  // angular width of a volley in degrees
  float time = 1.0f;      // logic-rate factor; nothing changes it
  int canShoot = 1;       // 0: the fire input is ignored (the training course)

  static float& turnSensitivity;  // degrees of turn per pixel of pointer movement
  static int &KEY_TURNLEFT, &KEY_TURNRIGHT, &KEY_FORWARD, &KEY_BACK, &KEY_FIRE;
  static int &MOUSE_FORWARD, &MOUSE_BACK, &MOUSE_FIRE;
  static int& thrustLook;  // look of the forward exhaust: 0 flame, 1 thrust image (key T)

  static platform::ImagePtr& imgThrust;  // exhaust flame drawn behind the ship
  static iPolyPtr& mPoly;                // master shape; the ship's own shape is never pooled
  static std::shared_ptr<TSND>& sndShield;
  static std::shared_ptr<TSND>& qsndShieldLow;  // queued alarm loop
  static std::shared_ptr<TSND>& qsndEngine;     // queued engine loop

  static EntityList& list() { return CurrentWorld().players; }
  static EntityList& gameList() { return GameWorld().players; }
  static EntityList& menuList() { return MenuWorld().players; }

  // A ship at the screen centre with the start values: shield 20, fire delay 260, spread 4.
  TPlayer();

  void Enter() override;
  void Remove() override;
  // One step of control: sound loops, steering, thrust, fire, wrap, move.
  void Update() override;
  // Reacts to a contact found by the other party (only while GAMESTATE is 2): a pickup's bonus,
  // or a wall bounce, damage, sparks and possibly the ship's destruction.
  int Collide(TEntity* other) override;
  // Pushes the ship along `angle` by `force` (negative: backwards) and emits exhaust of `look`
  // (0 flame, 1 thrust image, 2 side jets; others none). Returns 0.
  int Thrust(float angle, float force, int look);
  bool IsPlayerShip() const override { return true; }

  static void UpdateAll();
  static void DrawAll(double tween);  // one glow-line batch
  static void Reset();
  // Takes back part of a pickup's bonus from the first ship of the list when a pickup of
  // colour `kind` (1 red, 2 green, 3 blue) is shot.
  static void Penalty(int kind);

 private:
  void CollectPickup(int kind);
  void BounceOffWall(TEntity& wall);
  void Destroy();
};
