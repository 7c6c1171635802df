/*
 * Defines the storage of TEnemy's ten shared shapes and sound slots.
 */
#include "game/enemy.h"

std::array<iPolyPtr, 10> TEnemy::mPoly;
std::array<std::shared_ptr<TSND>, 10> TEnemy::snd;
