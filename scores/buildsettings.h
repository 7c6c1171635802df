// What the game needs of the score subsystem's build settings: the score service's address, the
// score key put together from its two stored pieces, and the key that hides a held score in
// memory. The settings themselves stay inside scores/; none of these values may be printed,
// logged, shown or written.
#pragma once

#include <cstdint>

const char* ScoreServiceHost();
int ScoreServicePort();
// Sets the score key (TScore::Key): the shuffled piece, put back in order, is the key that
// unscrambles the sealed piece into the key itself.
void InstallScoreKey();
// An odd 32-bit key spread from the build's memory key.
uint32_t ScoreMemoryKey();
