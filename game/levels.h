// The level director: one call per logic step of play drives the normal game's waves and levels
// or the training course's stages.
#pragma once

int LevelUpdate();
