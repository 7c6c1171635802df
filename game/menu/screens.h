// The menu's content: the nine button screens built on every entry of the menu loop, the state
// of one run of the loop, and what choosing each button does. Creation order within a screen
// is its Up/Down order.
#pragma once

#include <array>
#include <string>

#include "game/ui/button.h"

// The screens' places in the loop's array; a button name's lower-case prefix tells its screen.
enum MenuScreen : int {
  kMainScreen = 0,          // "m"
  kQuitScreen = 1,          // "q"
  kInstructionsScreen = 2,  // "i"
  kCreditsScreen = 3,       // "c"
  kOptionsScreen = 4,       // "o"
  kLocalScoresScreen = 5,   // "ls"
  kOnlineScoresScreen = 6,  // "os"
  kEnterScoreScreen = 7,    // "es"
  kGameTypeScreen = 8,      // "s"
  kScreenCount = 9
};

// State of one run of the menu loop, made on entry and dropped on exit.
struct TMenuRun {
  std::array<ButtonListPtr, kScreenCount> screens;
  int capture = 0;  // 1 while the options page waits for a key or mouse button
  int changed = 0;  // 1 while an option change waits for "Apply"
  // Working copies of the live display and particle settings while the options page is open.
  int pendingDriver = 0, pendingFullScreen = 0, pendingVWait = 1, pendingParticles = 1;
  int fps = 0;  // the clock's frame-rate reading at the end of the previous frame
};

// Makes the nine screens of the run and fills them. "Resume" is visible only when
// gameInProgress (the game world's ship list is not empty); "Apply" starts hidden.
void BuildScreens(TMenuRun& run, bool gameInProgress);
// Carries out the action of the button named `name`; a name without an action (the labels)
// does nothing.
void MenuAction(TMenuRun& run, const std::string& name);
// The action of an option button of the options screen (every "o" name but "oBack"): changes
// the pending values, or applies them ("oApply"). Defined in optionactions.cpp.
void OptionAction(TMenuRun& run, const std::string& name);
