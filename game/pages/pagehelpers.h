// Helpers of the menu pages (the page functions themselves are declared in game/pages/pages.h):
// the praise of a score on the name-entry page, the cycling colours of the score rows, the
// padded play time, and the stationary roids that illustrate the instructions page.
//
// ColorShift keeps a phase for the whole run that steps down by one at most once per call and
// only after more than 10 ms of the millisecond clock, so every caller in a frame sees the same
// colours. Nothing here fails.
#pragma once

#include <string>
#include <vector>

#include "game/actors/roid.h"
#include "game/ui/atlastext.h"

// Texts of a binding button while the options page waits for its key or mouse button.
inline constexpr const char* kChooseKey = "Choose Key";
inline constexpr const char* kPressMouse = "Press Mouse Button";

// The name at `index` of a name table (keys, mouse buttons, drivers, particle levels), "" when
// the table has no such entry.
std::string TableName(const std::vector<std::string>& table, int index);
// The on/off glyph of the small atlas font: "_" (95) for 0, the grave accent (96) for 1.
std::string FlagGlyph(int flag);

// The one-word comment for a score: the text of the highest threshold the score strictly
// exceeds ("Pathetic!" for 500 and below, "Dubious?" above 100000).
std::string ScoreComment(int score);

// A colour code ("\$" and six uppercase hex digits RRGGBB) from the phase and `offset`, in
// degrees; with setColor nonzero it also becomes the drawing colour. Each channel stays between
// 50 and 255.
std::string ColorShift(int offset, int setColor);
// Forgets the phase and its stamp, as at the start of the run; for tests.
void ResetColorShift();

// The rows of the score page last loaded, in table order; for tests.
ColorStringList& ScoreRows();

// Every ":"-separated part shorter than two characters gets one "0" in front ("0:5:3" gives
// "00:05:03"; longer parts stay).
std::string PadDuration(const std::string& duration);
// high when value > high, else low when value < low, else value.
float ClampColor(float value, float low, float high);

// A roid that turns in place by rotVel degrees per logic step and never drifts.
TRoidPtr DemoRoid(float x, float y, int kind, float rotVel, int colour);
