// The player's shots. Their behaviour is still to come; for now the class holds its resources.
#pragma once

#include <memory>

#include "game/entity.h"
#include "game/sound.h"
#include "support/poly/poly.h"

class TPlayerShot : public TEntity {
 public:
  static iPolyPtr mPoly;              // master shape of a shot
  static std::shared_ptr<TSND> snd;  // the laser; replayed on its own channel
};
