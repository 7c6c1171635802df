// Roids and pickups: spinning irregular outlines that drift, wrap, split when destroyed and, in
// the smallest size, may be coloured pickups that the ship collects for a bonus and should not
// shoot. Also the bank of roid outlines built once at start-up.
//
// A roid lives in the current world's roid list from Create or CreatePickup until it is
// destroyed, fades out (the smallest size) or is removed by Reset. TRoid::count is the number
// of live roids and pickups of both worlds; Remove lowers it once however often it is called.
// Units: pixels, pixels per logic step, degrees, outline radii in shape units (the shape is
// scaled by 18 on screen). Nothing here fails; a roid made before GenRoids gets an empty shape.
#pragma once

#include <array>
#include <memory>

#include "game/core/programstate.h"
#include "game/core/sound.h"
#include "game/model/entity.h"

// One precomputed outline: points 0..verts in shape units, the last equal to the first.
struct TRoidBuffer {
  static constexpr int kMaxPoints = 32;
  int verts = 0;
  float radius = 0;
  std::array<float, kMaxPoints> x{};
  std::array<float, kMaxPoints> y{};
};
using TRoidBufferPtr = std::shared_ptr<TRoidBuffer>;

class TRoid;
using TRoidPtr = std::shared_ptr<TRoid>;

class TRoid : public TEntity {
 public:
  static constexpr int kSizes = kRoidSizes;
  static constexpr int kOutlinesPerSize = kRoidOutlinesPerSize;

  platform::TLink<TEntityPtr> link;
  int kind = 0;      // size: 0 largest .. 3 smallest
  float radius = 0;  // outline radius in shape units: 3, 1.5, 0.75, 0.375
  int pickup = 0;    // 0 plain roid; 1 red, 2 green, 3 blue pickup
  int points = 10;   // score for destroying it with a shot

  // The outline bank [size][number], filled by GenRoids.
  static std::array<std::array<TRoidBufferPtr, kOutlinesPerSize>, kSizes>& roids;
  static int& count;                                       // live roids and pickups of both worlds
  static std::array<std::shared_ptr<TSND>, 2>& sndPickup;  // [0] shot, [1] collected
  static float& note;  // hint counter: hints show while it is below 2

  static EntityList& list() { return CurrentWorld().roids; }
  static EntityList& gameList() { return GameWorld().roids; }
  static EntityList& menuList() { return MenuWorld().roids; }

  // Random heading, spin and fade timer.
  TRoid();

  // A roid of size `kind` at (x, y) in the packed colour 0xRRGGBB, drifting at 1 pixel per step
  // along its random heading.
  static TRoidPtr Create(float x, float y, int kind, int colour);
  // A still, fast-spinning smallest roid of pickup colour `pickup` (1 red, 2 green, 3 blue).
  static TRoidPtr CreatePickup(float x, float y, int pickup);

  // Fills the bank: 30 outlines for each of the four sizes.
  static int GenRoids();
  // One outline of n points (n <= 23) at the given radius, from a shuffled radius profile.
  static TRoidBufferPtr GenRoid(float radius, int n);
  // Gives this roid a copy of a random outline of size `kind` and the size's hit points.
  int GetRoid(int kind);

  void Enter() override;
  void Remove() override;
  // Move, spin, wrap, contact with the ship, contact with the shots, fade (smallest size).
  void Update() override;
  // A hit by a shot, the ship or a bomb's blast: effects, damage, and on destruction debris,
  // children and the score.
  int Collide(TEntity* other) override;

  static void UpdateAll();
  static void DrawAll(double tween);  // one glow-line batch
  static void Reset();                // also clears the hint counter
  static float TotalRadius();

 private:
  void HitEffects(const TEntity* other);
  void ShotPickupEffects();
  void Explode();
};
