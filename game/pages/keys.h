// Key and mouse-button names: the tables that show a binding on the options page and the
// lookups that turn a shown name back into a code when the options are applied.
//
// Key codes are the platform's (13 Return, 27 Escape, 32 Space, 37-40 arrows, 65-90 letters,
// 112-123 F1-F12); a code without a name has the empty name. Mouse buttons: 0 none, 1 left,
// 2 right, 3 middle. Code 13 is named "Enter" (not "Return") and code 0 "No Key". Nothing here
// fails: a name that matches nothing gives 0.
#pragma once

#include <string>
#include <vector>

// The tables start-up keeps: 256 key names indexed by key code, 4 mouse-button names.
extern std::vector<std::string>& KEYS;
extern std::vector<std::string>& MOUSE;

std::vector<std::string> InitKeys();   // a fresh 256-entry key-name table
std::vector<std::string> InitMouse();  // {"None", "Left Button", "Right Button", "Middle Button"}
// The lowest code whose non-empty name equals `name` exactly (case and blanks count), else 0.
int FindKey(const std::string& name);
// The lowest button 0..3 whose name equals `name` exactly, else 0.
int FindMouse(const std::string& name);
