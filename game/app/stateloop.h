// The state loop: one pass per program state until the state is 4 (quit).
#pragma once

// Runs until GAMESTATE is 4; in debug mode then prints and writes the statistics.
void RunStateLoop();
