/*
 * Builds and runs the menu's buttons. Create appends a button to a screen list and makes that list
 * the shown one. UpdateAll, called each frame, hovers and draws that shown list. SetPrev and
 * SetNext move the highlight through the highlighted button's own screen, reached through its weak
 * back reference. The highlight, the shown screen and the mouse switch are class statics, so every
 * screen shares one highlight. Remove unlinks a button and clears the highlight when it was that
 * button.
 */
#include "game/ui/button.h"

#include <vector>

#include "game/core/globals.h"
#include "game/core/helpers.h"
#include "game/core/programstate.h"
#include "game/ui/atlastext.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/numeric.h"

// These statics are references into gSession, so writing to them changes the session's own fields.
TMButtonPtr& TMButton::current = gSession.currentButton;
ButtonListPtr& TMButton::cList = gSession.shownScreen;
int& TMButton::checkMouse = gSession.checkMouse;

namespace {

void Click() { PlaySFX(CLICK, 0.5f, 1.3f, 0); }

}  // namespace

TMButton::TMButton() : pacFont(PACFONT24) {}

TMButtonPtr TMButton::Create(const ButtonListPtr& list, const std::string& name,
                             const std::string& text, int x, int y, int visible, int isCurrent,
                             int label, const TPacImagePtr& font, int flags) {
  auto button = std::make_shared<TMButton>();
  button->name = name;
  button->text = text;
  button->x = x;
  button->y = y;
  button->visible = visible;
  button->label = label;
  // This only ever sets the highlight; isCurrent 0 leaves an earlier highlight in place.
  if (isCurrent != 0) current = button;
  if (font) button->pacFont = font;
  if (flags != 0) button->flags = flags;
  // The stored link is what lets Remove unlink this button from its screen later.
  button->link = list->AddLast(button);
  // The reference is weak because the screen owns the button, and a strong reference back would
  // make each keep the other alive.
  button->screen_ = list;
  cList = list;
  return button;
}

void TMButton::UpdateAll() {
  if (!cList) return;
  for (TMButtonPtr b : *cList) {
    if (b->visible == 0) continue;
    // The highlight changes and clicks only when the hovered button is not already current, so a
    // pointer resting on a button plays the sound once.
    if (checkMouse == 1 && b->label == 0 && MouseOn(b) != 0 && b != current) {
      current = b;
      Click();
    }
    b->Draw();
  }
}

void TMButton::SetCurrent(const ButtonListPtr& list, const std::string& name) {
  for (TMButtonPtr b : *list) {
    // There is no break, so when names repeat the last match wins.
    if (b->name == name) current = b;
  }
  cList = list;
}

TMButtonPtr TMButton::Find(const ButtonListPtr& list, const std::string& name) {
  for (TMButtonPtr b : *list) {
    if (b->name == name) return b;
  }
  return nullptr;
}

void TMButton::Clear(const ButtonListPtr& list) {
  for (TMButtonPtr b : *list) b->Remove();
}

void TMButton::Remove() {
  // The highlight is dropped first so that current does not keep a removed button alive.
  if (current.get() == this) current.reset();
  link.Remove();
  link.Clear();
}

void TMButton::SetBarValue() { barValue = PointerFraction(); }

void TMButton::GetXYWH(float& bx, float& by, float& bw, float& bh) const {
  bw = pacFont ? static_cast<float>(pacFont->TextWidth(text, 1.0f, 0)) : 0.0f;
  const int frameHeight = pacFont ? pacFont->Height(0) : 0;
  // For example, a PACFONT24 frame 40 high gives a box 30 high, and a PACFONT16 frame 24 high
  // gives 21.
  bh = static_cast<float>(frameHeight - (pacFont == PACFONT16 ? 3 : 10));
  float hx = 0, hy = 0;
  // Later bits overwrite earlier ones on the same axis. With the default 18 (2 | 16), a 200 x 30
  // box anchored at (512, 300) has its top-left corner at (412, 285).
  if (flags != 0) {
    if (flags & 1) hx = 0;
    if (flags & 2) hx = bw / 2;
    if (flags & 4) hx = bw;
    if (flags & 8) hy = 0;
    if (flags & 16) hy = bh / 2;
    if (flags & 32) hy = bh;
  }
  bx = static_cast<float>(x) - hx;
  by = static_cast<float>(y) - hy;
}

float TMButton::MouseOn(const TMButtonPtr& button) {
  return button ? button->PointerFraction() : 0.0f;
}

float TMButton::PointerFraction() const {
  float bx, by, bw, bh;
  GetXYWH(bx, by, bw, bh);
  const int mx = platform::MouseX();
  const int my = platform::MouseY();
  if (PointInRect(mx, my, platform::Int(bx), platform::Int(by), platform::Int(bw),
                  platform::Int(bh)) == 0) {
    return 0;
  }
  // For example, with bx 412 and bw 200, a pointer at x 462 gives 0.25.
  return (static_cast<float>(mx) - bx) / bw;
}

void TMButton::Step(int direction) {
  if (!current) return;
  ButtonListPtr screen = current->screen_.lock();
  if (!screen) return;
  std::vector<TMButtonPtr> buttons;
  // The screen is copied into a vector so that neighbours can be indexed by position.
  for (TMButtonPtr b : *screen) buttons.push_back(b);
  long at = -1;
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i] == current) at = static_cast<long>(i);
  }
  if (at < 0) return;  // removed from its screen
  // For example, going down from index 2: index 3 is taken if it is selectable, otherwise index 4.
  // If there is no index 4, the highlight stays and no click plays.
  const long near = at + direction, far = at + 2 * direction;
  auto exists = [&](long i) { return i >= 0 && i < static_cast<long>(buttons.size()); };
  if (!exists(near)) return;
  const TMButtonPtr& p = buttons[static_cast<size_t>(near)];
  if (p->label == 0 && p->visible != 0) {
    current = p;
  } else if (exists(far)) {
    current = buttons[static_cast<size_t>(far)];  // taken whatever it is
  } else {
    return;
  }
  Click();
}

void TMButton::SetPrev() { Step(-1); }
void TMButton::SetNext() { Step(1); }

void TMButton::Draw() {
  platform::SetHandle(0, 0);
  platform::SetTransform(0, scale, scale);
  platform::SetColor(255, 255, 255);
  // The highlighted button is drawn at 1.0, labels at 0.8 and other buttons at 0.5.
  platform::SetAlpha(current.get() == this ? 1.0f : (label != 0 ? 0.8f : 0.5f));
  platform::SetBlend(platform::ALPHABLEND);
  barValue = Limit(barValue, 0.0f, 1.0f);
  // For example, barValue 0.3 shows the first 4 characters and 0 shows 1. substr returns the whole
  // text when the count exceeds its length.
  const std::string shown =
      barValue < 1.0f ? text.substr(0, static_cast<size_t>(platform::Int(barValue * 10 + 1)))
                      : text;
  DrawPacText(pacFont, shown, static_cast<float>(x), static_cast<float>(y), 1.0f, 0, flags);
  platform::SetBlend(platform::LIGHTBLEND);
  if (!labelText.empty()) {
    // The scale is reset to 1 so the caption ignores the button's own scale.
    platform::SetScale(1, 1);
    platform::SetAlpha(0.8f);
    DrawPacText(pacFont, labelText, static_cast<float>(x - 10), static_cast<float>(y), 1.0f, 0,
                flags | 4);
  }
}
