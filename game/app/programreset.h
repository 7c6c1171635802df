// One reset of everything the program keeps between calls: settings, loaded resources, the
// session and the current game (game/core/programstate.h), both object worlds, the pools and
// shared images of particles and shapes, the menu's colour phase and pointer trail, and the
// drawing state. Afterwards the program stands as at its start, before StartUp; the display,
// clock, input and audio seams stay as installed.
#pragma once

void ResetProgramState();
