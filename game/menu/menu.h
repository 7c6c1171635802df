// The menu loop (DoMenu) and the switch between the two object worlds.
//
// DoMenu runs while GAMESTATE is 0 (menu) or 6 (name entry): on entry it makes the menu world
// current, builds the nine screens, starts the menu music (or the score music in state 6) and
// makes a logic clock of 60 steps a second; each frame it runs the background world, draws the
// page of the shown screen, handles navigation and actions and draws the buttons; on leaving it
// clears the screens, restores sound and render state, empties the menu world and makes the
// untouched game world current again, so "Resume" goes on where the game stood. Entities make
// no sound while the menu runs.
#pragma once

#include <string>

#include "game/menu/screens.h"
#include "game/ui/button.h"
#include "support/trl/trl.h"

// The menu loop itself; returns when GAMESTATE has moved outside 0 and 6.
int DoMenu();

// Mode 1: the menu world becomes current (the game world is not touched). Any other mode: the
// current world is emptied, then the game world becomes current. Returns 0.
int SwitchLists(int mode);
// Shows a screen with the named button highlighted.
void SelectButton(const ButtonListPtr& screen, const std::string& name);
void MenuCapture();  // the clock's capture callback: every entity's state for tweening
void MenuLogic();    // one logic step: background, then enemies, roids and particles

// DoMenu in three parts (the benchmark drives them one frame at a time). EnterMenu switches to
// the menu world, builds the screens and starts the music; MenuFrame runs one frame and returns
// false, without drawing anything, when the system asked the program to terminate (GAMESTATE
// is then 4); LeaveMenu clears the screens, restores sound and render state and switches back.
void EnterMenu(TMenuRun& run);
bool MenuFrame(TMenuRun& run, TRL& clock);
void LeaveMenu(TMenuRun& run);
