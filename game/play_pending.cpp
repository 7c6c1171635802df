// Stand-in for the play loop until it is built: goes straight back to the menu.
#include "game/globals.h"
#include "game/loops.h"

int PlayGame() {
  GAMESTATE = 0;
  return 0;
}
