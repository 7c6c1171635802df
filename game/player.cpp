/*
 * Defines storage for TPlayer's static resources, which stay null until they are assigned.
 */
#include "game/player.h"

platform::ImagePtr TPlayer::imgThrust;
iPolyPtr TPlayer::mPoly;
std::shared_ptr<TSND> TPlayer::sndShield;
std::shared_ptr<TSND> TPlayer::qsndShieldLow;
std::shared_ptr<TSND> TPlayer::qsndEngine;
