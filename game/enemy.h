// Enemies of every kind. Their behaviour is still to come; for now the class holds the master
// shapes (slots 0-6: the kinds bum, fighter, bomber, bomb, splitter, minifighter, hole; 7 and 8:
// the two training rooms; 9 empty) and the sound slots, loaded at start-up.
#pragma once

#include <array>
#include <memory>

#include "game/entity.h"
#include "game/sound.h"
#include "support/poly/poly.h"

class TEnemy : public TEntity {
 public:
  static std::array<iPolyPtr, 10> mPoly;
  static std::array<std::shared_ptr<TSND>, 10> snd;
};
