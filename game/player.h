// The player's ship. Its behaviour (steering, thrust, fire, collisions, pickups) is still to
// come; for now the class holds its resources, loaded at start-up.
#pragma once

#include <memory>

#include "game/entity.h"
#include "game/sound.h"
#include "platform/gfx.h"
#include "support/poly/poly.h"

class TPlayer : public TEntity {
 public:
  static platform::ImagePtr imgThrust;  // exhaust flame drawn behind the ship
  static iPolyPtr mPoly;                // master shape; the ship's own shape is never pooled
  static std::shared_ptr<TSND> sndShield;
  static std::shared_ptr<TSND> qsndShieldLow;  // queued alarm loop
  static std::shared_ptr<TSND> qsndEngine;     // queued engine loop

  bool IsPlayerShip() const override { return true; }
};
