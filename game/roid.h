// Roids and pickups. Their behaviour and the bank of roid outlines are still to come; for now
// the class holds the pickup sounds (slot 0: a pickup shot, slot 1: a pickup collected).
#pragma once

#include <array>
#include <memory>

#include "game/entity.h"
#include "game/sound.h"

class TRoid : public TEntity {
 public:
  static std::array<std::shared_ptr<TSND>, 2> sndPickup;
};
