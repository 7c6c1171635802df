/*
 * Defines storage for TRoid's two pickup sound slots, both null until assigned.
 */
#include "game/roid.h"

std::array<std::shared_ptr<TSND>, 2> TRoid::sndPickup;
