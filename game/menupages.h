// What the menu loop shares with its pages: the nine screens, the state of one run of the
// loop, and the page functions. A page function takes a mode: 1 prepares the page when it
// opens, 2 loads the online table or removes the page's demo objects, 0 draws one frame and
// handles the page's own input.
#pragma once

#include <array>
#include <string>

#include "game/button.h"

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

// The pages (mode as above).
int DisplayCredit();
int DisplayHighScore(int mode);  // 1 loads the local table, 2 the online one, 0 draws
int DisplayDoc(int mode);        // 1 places the demo objects, 2 removes every roid, 0 draws
// Mode 1 fills the option buttons from the live settings; mode 0 draws the page and returns 1
// while a key or mouse-button capture is pending.
int DisplayOption(const ButtonListPtr& screen, int mode);
// Mode 1 prepares the page; mode 0 draws it, handles typing and returns 1 once the name is saved.
int DoEnterScore(int mode);
// The action of an option button of the options screen (every "o" name but "oBack"): changes
// the pending values, or applies them ("oApply").
void OptionAction(TMenuRun& run, const std::string& name);
