// The start and the end of a game: a fresh world and ship, the "game over" banner when the ship
// is lost in a normal game, and the check of the final score against the local top ten.
//
// CheckScore re-reads the local score file; a file that cannot be read keeps the records of the
// last good load or save. Training scores never qualify.
#pragma once

int InitGame();    // state 1: a fresh world and ship, then state 2
int DoGameOver();  // only in state 2: the "game over" banner, then state 5; returns 0
int CheckScore();  // 1 when the score qualifies for the local table, else 0
