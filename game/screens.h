// The menu's content: the nine button screens built on every entry of the menu loop, and what
// choosing each button does. Creation order within a screen is its Up/Down order.
#pragma once

#include <string>

#include "game/menupages.h"

// Makes the nine screens of the run and fills them. "Resume" is visible only when
// gameInProgress (the game world's ship list is not empty); "Apply" starts hidden.
void BuildScreens(TMenuRun& run, bool gameInProgress);
// Carries out the action of the button named `name`; a name without an action (the labels)
// does nothing.
void MenuAction(TMenuRun& run, const std::string& name);
