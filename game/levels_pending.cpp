// Stand-in for the level director until it is built.
#include "game/levels.h"

int LevelUpdate() { return 0; }
