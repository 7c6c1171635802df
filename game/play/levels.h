// The level director: one call per logic step of play, before every entity is updated. It
// counts the game's steps in STATS.spawnCounter and, by the game type in SKILL, runs one step of
// the training course (0) or the normal game's timed enemy waves and level-ups (1); any other
// game type only counts. Also ShowText, the training course's fading lines of text.
//
// Units: logic steps; positions in screen pixels. The normal game's wave points lie on circles
// around the integer screen centre and may lie off screen (the enemies wrap themselves in).
// Without statistics (no game started) nothing happens.
#pragma once

#include <string>
#include <vector>

int LevelUpdate();  // returns 0

// Shows the lines one after another at (x, y) as text particles in FONT: the first at once,
// each later one fading in as the one before fades out. Returns 0.
int ShowText(const std::vector<std::string>& lines, float x, float y);
