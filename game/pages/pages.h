// The menu's pages: the functions the menu loop calls to draw the page of the shown screen. A
// page function takes a mode: 1 prepares the page when it opens, 2 loads the online table or
// removes the page's demo objects, 0 draws one frame and handles the page's own input.
#pragma once

#include "game/ui/button.h"

int DisplayCredit();
int DisplayHighScore(int mode);  // 1 loads the local table, 2 the online one, 0 draws
int DisplayDoc(int mode);        // 1 places the demo objects, 2 removes every roid, 0 draws
// Mode 1 fills the option buttons from the live settings; mode 0 draws the page and returns 1
// while a key or mouse-button capture is pending.
int DisplayOption(const ButtonListPtr& screen, int mode);
// Mode 1 prepares the page; mode 0 draws it, handles typing and returns 1 once the name is saved.
int DoEnterScore(int mode);
