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
    if (state == 0 || state == 6) {
      DoMenu();
    } else if (state == 1) {
      InitGame();
    } else if (state == 2) {
      PlayGame();
    } else if (state == 4) {
      break;
    }
    // States 3 and 5 live only inside PlayGame; any other value is read again next pass.
  }

  if (Debug == 1) {
    platform::Print("--STATS--");
    if (STATS) {
      STATS->Dump();
      STATS->DumpToFile("v1.0.2 MacOs " + gfxDriverStr.at(gfxDriver));
    }
  }
}
