// The "Basic Training" course: a stage machine on STATS.level, one step per logic step (called
// by the level director). Even stages 0-10 lay out an exercise of pickups (later with room walls
// or bombs) and show its instructions; odd stages 1-11 wait until every pickup is gone and then
// move on when enough were collected (the counter "pickups collected"), else lay it out again;
// 12-99 pass one per step; 100 shows the closing text and starts the time-out "train"; 101
// returns to the menu with the ship removed once it has run out. Shooting stays off throughout.
// The bomb stage reseeds the random generator with 1957, so its layout is the same every time.
// Without a ship the stages that place it only skip the placing.
#pragma once

void TrainingUpdate();
