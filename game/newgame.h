// The start and the end of a game: a fresh world and ship, the loss of the ship, and the check
// of the final score against the local top ten.
#pragma once

#include "game/loops.h"  // InitGame

int DoGameOver();  // the ship is lost in a normal game: the "game over" banner, state 5
int CheckScore();  // 1 when the score qualifies for the local table
