/*
 * Defines the four lifetime structs; ResetLifetimes reassigns each one from a freshly initialised
 * value.
 */
#include "game/core/programstate.h"

#include "scores/highscore.h"

TSettings gSettings;
TResources gResources;
TSession gSession;
TCurrentGame gGame;

void ResetLifetimes() {
  gGame = TCurrentGame{};
  gSession = TSession{};
  gResources = TResources{};
  gSettings = TSettings{};
}
