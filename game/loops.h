// The frame loops and the new-game step that the state loop dispatches to. Each returns when
// GAMESTATE has moved outside the values it serves.
#pragma once

int DoMenu();    // states 0 and 6
int InitGame();  // state 1: a fresh world and ship, then state 2
int PlayGame();  // states 2, 3 and 5
