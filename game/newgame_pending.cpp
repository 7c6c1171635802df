// Stand-ins for the new-game step and the end of a game until they are built.
#include "game/globals.h"
#include "game/newgame.h"

int InitGame() {
  GAMESTATE = 2;
  return 0;
}

int DoGameOver() { return 0; }

int CheckScore() { return 0; }
