/*
 * Defines storage for TPlayerShot's shape and sound, both null until assigned.
 */
#include "game/shot.h"

iPolyPtr TPlayerShot::mPoly;
std::shared_ptr<TSND> TPlayerShot::snd;
