// TMButton: the menu's buttons. A button is one line of atlas text at an anchor point, placed
// by alignment flags; it may be a label (the highlight passes over it), hidden, or a bar that
// shows the first part of its text as a level. The buttons of one page form a screen, a list
// in creation order, which is also the Up/Down order.
//
// Class state: `current` (the highlighted button, acted on by the menu), `cList` (the screen
// shown) and `checkMouse` (hover by mouse). A screen owns its buttons; each button holds its
// link in the screen until Remove. Units: screen pixels. Nothing here fails: with no current
// button SetPrev and SetNext do nothing and MouseOn of no button is 0.
#pragma once

#include <memory>
#include <string>

#include "platform/list.h"
#include "support/pacimage/pacimage.h"

class TMButton;
using TMButtonPtr = std::shared_ptr<TMButton>;
using ButtonList = platform::TList<TMButtonPtr>;
using ButtonListPtr = std::shared_ptr<ButtonList>;

class TMButton {
 public:
  platform::TLink<TMButtonPtr> link;  // entry in its screen; dropped by Remove
  TPacImagePtr pacFont;               // PACFONT24 unless given
  std::string name;                   // what the menu dispatches on ("mNew", "oApply" ...)
  std::string text;
  int x = 0, y = 0;  // anchor point
  int flags = 18;    // alignment flags of the atlas text
  float scale = 1.0f;
  int visible = 0;        // 0: neither drawn nor hovered
  int label = 0;          // 1: never highlighted by hover or Up/Down; drawn at alpha 0.8
  float barValue = 1.0f;  // level 0..1; below 1 only the first part of the text shows
  std::string labelText;  // caption drawn right-aligned 10 pixels left of the anchor

  static TMButtonPtr& current;
  static ButtonListPtr& cList;
  static int& checkMouse;

  TMButton();

  // Appends a new button to the list; font null keeps PACFONT24, flags 0 keeps 18. Always
  // shows the list; isCurrent nonzero highlights the button.
  static TMButtonPtr Create(const ButtonListPtr& list, const std::string& name,
                            const std::string& text, int x, int y, int visible, int isCurrent,
                            int label, const TPacImagePtr& font = nullptr, int flags = 0);
  // Hovers and draws the buttons of the shown screen.
  static void UpdateAll();
  // Shows the list and highlights the last button named `name` (none: current unchanged).
  static void SetCurrent(const ButtonListPtr& list, const std::string& name);
  static TMButtonPtr Find(const ButtonListPtr& list, const std::string& name);  // first match
  static void Clear(const ButtonListPtr& list);  // Remove on every button of the list
  void Remove();
  void SetBarValue();  // barValue = the pointer's fraction across the button
  // The hit box: top-left corner, width and height (the whole text's width, the font's frame
  // height less 3 for the small font and less 10 for any other).
  void GetXYWH(float& bx, float& by, float& bw, float& bh) const;
  // The pointer's fraction across the hit box, or 0 when it is not strictly inside the box
  // (edges truncated toward zero for the test, used as they are for the fraction).
  static float MouseOn(const TMButtonPtr& button);
  // Up/Down: highlight the neighbour in the current button's screen, or the one beyond when
  // the neighbour is a label or hidden; never wraps.
  static void SetPrev();
  static void SetNext();
  // Draws the text (alpha blending) and its caption (additive); leaves additive blending set
  // and stores the clamped bar value.
  void Draw();

 private:
  static void Step(int direction);
  float PointerFraction() const;
  std::weak_ptr<ButtonList> screen_;  // the list the button was created in
};
