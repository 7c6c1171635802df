/*
 * Each pass reads GAMESTATE once and runs the menu, game set-up or play routine for it. Only the
 * quit state leaves the loop, after which debug mode reports the statistics.
 */
#include "game/app/stateloop.h"

#include "game/core/globals.h"
#include "game/core/stats.h"
#include "game/menu/menu.h"
#include "game/play/newgame.h"
#include "game/play/play.h"
#include "platform/system.h"

void RunStateLoop() {
  for (;;) {
    const int state = GAMESTATE;
    if (state == kStateMenu || state == kStateNameEntry) {
      DoMenu();
    } else if (state == kStateNewGame) {
      InitGame();
    } else if (state == kStatePlaying) {
      PlayGame();
    } else if (state == kStateQuit) {
      break;
    }
    // States 3 and 5 live only inside PlayGame; any other value is read again next pass.
  }

  if (Debug == 1) {
    platform::Print("--STATS--");
    // A null STATS skips both dumps; the heading still prints.
    if (STATS) {
      STATS->Dump();
      STATS->DumpToFile("v1.0.2 MacOs " + gfxDriverStr.at(gfxDriver));
    }
  }
}
