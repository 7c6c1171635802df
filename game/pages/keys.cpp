/*
 * Builds the key-name table by writing each named pair into a 256-entry vector indexed by code,
 * plus the fixed four-entry mouse table. FindKey and FindMouse rebuild their table on every call
 * and scan it from code 0 upwards for an exact match. KEYS and MOUSE alias the tables kept in
 * gResources.
 */
#include "game/pages/keys.h"

#include "game/core/programstate.h"

#include <utility>

std::vector<std::string>& KEYS = gResources.keyNames;
std::vector<std::string>& MOUSE = gResources.mouseNames;

namespace {

constexpr int kKeyCount = 256;

struct KeyName {
  const char* name;
  int code;
};

// Read in order; a later pair for the same code replaces the earlier one (13 ends as "Enter").
// The pair with code 0 ends the list.
constexpr KeyName kKeyNames[] = {
    {"Backspace", 8}, {"Tab", 9}, {"Clear", 12}, {"Return", 13}, {"Enter", 13},
    {"Escape", 27}, {"Space", 32},
    {"Page Up", 33}, {"Page Down", 34}, {"End", 35}, {"Home", 36},
    {"Left", 37}, {"Up", 38}, {"Right", 39}, {"Down", 40},
    {"Select", 41}, {"Print", 42}, {"Execute", 43}, {"Screen", 44}, {"Insert", 45},
    {"Delete", 46},
    {"0", 48}, {"1", 49}, {"2", 50}, {"3", 51}, {"4", 52},
    {"5", 53}, {"6", 54}, {"7", 55}, {"8", 56}, {"9", 57},
    {"A", 65}, {"B", 66}, {"C", 67}, {"D", 68}, {"E", 69}, {"F", 70}, {"G", 71},
    {"H", 72}, {"I", 73}, {"J", 74}, {"K", 75}, {"L", 76}, {"M", 77}, {"N", 78},
    {"O", 79}, {"P", 80}, {"Q", 81}, {"R", 82}, {"S", 83}, {"T", 84}, {"U", 85},
    {"V", 86}, {"W", 87}, {"X", 88}, {"Y", 89}, {"Z", 90},
    {"Num 0", 96}, {"Num 1", 97}, {"Num 2", 98}, {"Num 3", 99}, {"Num 4", 100},
    {"Num 5", 101}, {"Num 6", 102}, {"Num 7", 103}, {"Num 8", 104}, {"Num 9", 105},
    {"Num *", 106}, {"Num +", 107}, {"Num -", 109}, {"Num .", 110}, {"Num /", 111},
    {"F1", 112}, {"F2", 113}, {"F3", 114}, {"F4", 115}, {"F5", 116}, {"F6", 117},
    {"F7", 118}, {"F8", 119}, {"F9", 120}, {"F10", 121}, {"F11", 122}, {"F12", 123},
    {"Tilde", 192}, {"Minus", 189}, {"Equals", 187},
    {"Open Bracket", 219}, {"Close Bracket", 221}, {"Backslash", 226},
    {"Semicolon", 186}, {"Quote", 222},
    {"Comma", 188}, {"Period", 190}, {"Slash", 191},
    {"Left Shift", 160}, {"Right Shift", 161}, {"Left Ctrl", 162}, {"Right Ctrl", 163},
    {"Left Alt", 164}, {"Right Alt", 165},
    {"Left Sys", 91}, {"Right Sys", 92},
    {"No Key", 0},
};

int FindIn(const std::vector<std::string>& table, const std::string& name) {
  for (size_t code = 0; code < table.size(); ++code) {
    // Empty entries never match, so an empty name finds nothing and gives 0, the same result as
    // "No Key" or any unknown name.
    if (!table[code].empty() && table[code] == name) return static_cast<int>(code);
  }
  return 0;
}

}  // namespace

std::vector<std::string> InitKeys() {
  std::vector<std::string> keys(kKeyCount);
  for (const KeyName& pair : kKeyNames) {
    // The pair is written before the end check, so code 0 gets "No Key" as its name.
    keys[pair.code] = pair.name;
    if (pair.code == 0) break;
  }
  return keys;
}

std::vector<std::string> InitMouse() {
  return {"None", "Left Button", "Right Button", "Middle Button"};
}

// A replaced name no longer exists: FindKey("Return") gives 0 while FindKey("Enter") gives 13.
int FindKey(const std::string& name) { return FindIn(InitKeys(), name); }

// FindMouse("Right Button") gives 2; "None" and unmatched names both give 0.
int FindMouse(const std::string& name) { return FindIn(InitMouse(), name); }
