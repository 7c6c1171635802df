// TEntity: an object that is drawn and collides: a vector shape, a colour with its fade-in, a
// scale, hit points and damage, and the state captured at the last logic step for drawing in
// between steps (tweening). Also the reader of the .poly shape files.
//
// Every entity is made through MakeEntity<T>(), which enters it in the current world's entity
// list (and, through Enter, in its type's list) and captures its state. Remove takes it out of
// both, hands its shape back to the shape pool (never the player's ship's; only on the first
// removal) and leaves `poly` set; the entity itself lives on while anyone still holds it (a walk
// in hand, a parent).
// Units: pixels, pixels per logic step, degrees; the tween fraction is 0..1 of a step.
//
// .poly files: little-endian records with no header, read to the end of the file. Tag 0: a
// drawing vertex (x, y, pen, colour ignored: int32; reserved: float32), 24 bytes; any other
// tag: a collision vertex (x, y: int32), 12 bytes. A file that cannot be opened is a fatal
// start-up error; a record cut off by the end of the file is dropped.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "game/core/sound.h"
#include "game/model/colour.h"
#include "game/model/object.h"
#include "platform/gfx.h"
#include "support/poly/poly.h"

class TEntity : public TObject {
 public:
  platform::TLink<TEntityPtr> elink;
  float ox = 0, oy = 0;  // position at the last capture
  float oheading = 0;
  float oscale = 0;
  float cx = 0, cy = 0;  // last hit point
  TARGB color;
  float scale = 1;
  float ALPHA = 1;
  float rotVel = 0;  // degrees per step
  int hp = 0;
  int dam = 1;
  iPolyPtr poly;

  static platform::ImagePtr& img;  // the shared glowing-dot image of the particles
  static int& doSnd;              // nonzero: entities play their hit and death sounds
  // A one-shot effect that is heard only while entities may make sound (never in the menu);
  // a missing sound is silent.
  static void PlaySound(const std::shared_ptr<TSND>& sound, float volume, float frequency);
  // The shared hit and death sounds, loaded at start-up: boom, big boom, player boom, two
  // copies of the enemy hit, hole hit.
  static std::array<std::shared_ptr<TSND>, 6>& sndDie;

  static EntityList& elist() { return CurrentWorld().entities; }
  static EntityList& eGameList() { return GameWorld().entities; }
  static EntityList& eMenuList() { return MenuWorld().entities; }

  // Enters the entity in the current world's lists and captures its state. Subtypes that keep
  // a list of their own extend it (TEntity::Enter first).
  virtual void Enter();
  // Leaves every list; the shape goes back to the pool unless this is the player's ship.
  void Remove() override;
  void SetPosition(float x, float y) override;  // also captures: a placed entity is not tweened
  void SetHeading(float a) override;            // turns the shape; no capture
  // Adds a; wraps into 0..360 by whole turns, setting `oheading` when it corrects.
  void AddHeading(float a) override;
  void Update() override;  // fade-in or move, then the pull of every attractor
  virtual void Draw(double tween);
  virtual int Collide(TEntity* /*other*/) { return 0; }
  // True for the player's ship, whose shape is never handed back to the pool.
  virtual bool IsPlayerShip() const { return false; }

  // Wraps across the screen edges, widened by the shape's bounding radius (0 until computed),
  // and captures when it jumped so the jump is not tweened. Returns 1 when it moved.
  int WrapAtScreenEdges();

  static iPolyPtr LoadPoly(const std::string& url);
  static void CaptureAll();
  void Capture();
  double GetTween(double oldValue, double newValue, double t) const;
};

// Makes an entity of type T and enters it in the current world.
template <class T, class... Args>
std::shared_ptr<T> MakeEntity(Args&&... args) {
  auto entity = std::make_shared<T>(std::forward<Args>(args)...);
  entity->Enter();
  return entity;
}
