// Text of the menu and its pages, drawn with the two atlas fonts: one text placed by alignment
// flags (DrawPacText), and vertical text boxes with a scroll offset whose lines fade out with
// their distance outside the box (DrawPacTextBox over a text, DrawPacTextBox2 over coloured
// lines).
//
// Alignment flags: 1 left, 2 centre, 4 right, 8 top, 16 middle, 32 bottom; on each axis the
// higher bit wins, and an axis without a bit of its own gets 0. A nonzero flag set becomes the
// global drawing handle and stays set after the call (0 leaves the handle alone). Boxes leave
// the alpha of their last line set. Units: pixels; alpha 0..1. Nothing here fails: an empty
// text or list draws nothing and a box then returns 0.
#pragma once

#include <memory>
#include <string>

#include "platform/list.h"
#include "support/pacimage/pacimage.h"

// The game's atlas and its two fonts, loaded at start-up.
extern TPacPtr& PAC;
extern TPacImagePtr& PACFONT24;  // titles and buttons ("Radio Stars_32")
extern TPacImagePtr& PACFONT16;  // body text and small buttons ("Radio Stars_32_2")

// Vertical scroll offset of the menu's scrolling text boxes, in pixels; the menu's background
// world lowers it by 0.5 a step in state 0 and the pages that use it restart it.
extern float& TEXTSCROLL;

// Loads the atlas and takes its two fonts; a missing atlas is fatal like a missing image.
void LoadAtlas();

// One line of a text box: `color` (a colour code or "") is drawn in front of `str`. `mark`
// flags a highlighted line for the score pages; drawing ignores it.
class TColorString {
 public:
  std::string str;
  std::string color;
  int mark = 0;

  static std::shared_ptr<TColorString> Create(const std::string& str, const std::string& color,
                                              int mark);
};
using TColorStringPtr = std::shared_ptr<TColorString>;
// Box lines; entries that are not TColorStrings (null) are passed over.
using ColorStringList = platform::TList<TColorStringPtr>;

int DrawPacText(const TPacImagePtr& font, const std::string& text, float x, float y, float spacing,
                int mono, int align);
// Lines of `text` separated by "\n" from y + scroll down; `width` is not used (the window is
// vertical only). Returns 1 when at least one line was drawn.
int DrawPacTextBox(const TPacImagePtr& font, const std::string& text, float x, float y, float width,
                   float height, float scroll, float lineSpacing, float spacing, int mono,
                   int align);
int DrawPacTextBox2(const TPacImagePtr& font, ColorStringList& lines, float x, float y, float width,
                    float height, float scroll, float lineSpacing, float spacing, int mono,
                    int align);
