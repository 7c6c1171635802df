// The options page: fills the option buttons from the live settings when it opens (mode 1),
// and every frame (mode 0) draws its title and labels and completes a pending key or
// mouse-button capture. A capture is pending while a binding button's text is "Choose Key" or
// "Press Mouse Button"; it completes with the next key or button pressed and released. A key
// cancels a mouse-button capture, leaving the text "0", which names no button.
#include <string>
#include <vector>

#include "game/actors/player.h"
#include "game/core/globals.h"
#include "game/model/particle.h"
#include "game/pages/keys.h"
#include "game/pages/pagehelpers.h"
#include "game/pages/pages.h"
#include "game/ui/atlastext.h"
#include "platform/gfx.h"
#include "platform/input.h"

namespace {

constexpr const char* kKeyButtons[] = {"oLeft", "oRight", "oForward", "oReverse", "oFire"};
constexpr const char* kMouseButtons[] = {"oMForward", "oMReverse", "oMFire"};

void SetText(const ButtonListPtr& screen, const char* name, const std::string& text) {
  if (TMButtonPtr button = TMButton::Find(screen, name)) button->text = text;
}

void Fill(const ButtonListPtr& screen) {
  SetText(screen, "oFullScreen", FlagGlyph(gfxFullScreen));
  SetText(screen, "oDriver", TableName(gfxDriverStr, gfxDriver));
  SetText(screen, "oVWait", FlagGlyph(gfxVWait));
  SetText(screen, "oParticles", TableName(gfxParticlesStr, TParticle::frameMultiplyer));
  if (TMButtonPtr bar = TMButton::Find(screen, "oMouseBar")) {
    bar->barValue = TPlayer::turnSensitivity;
  }
  const int keys[] = {TPlayer::KEY_TURNLEFT, TPlayer::KEY_TURNRIGHT, TPlayer::KEY_FORWARD,
                      TPlayer::KEY_BACK, TPlayer::KEY_FIRE};
  for (int i = 0; i < 5; ++i) SetText(screen, kKeyButtons[i], TableName(KEYS, keys[i]));
  const int buttons[] = {TPlayer::MOUSE_FORWARD, TPlayer::MOUSE_BACK, TPlayer::MOUSE_FIRE};
  for (int i = 0; i < 3; ++i) SetText(screen, kMouseButtons[i], TableName(MOUSE, buttons[i]));
}

// The button when its text says it waits for a capture, else null.
TMButtonPtr Waiting(const ButtonListPtr& screen, const char* name, const char* captureText) {
  TMButtonPtr button = TMButton::Find(screen, name);
  return button && button->text == captureText ? button : nullptr;
}

// Returns 1 while a capture is still pending at the end of the frame.
int Capture(const ButtonListPtr& screen) {
  int pending = 0;
  for (const char* name : kKeyButtons) {
    const TMButtonPtr button = Waiting(screen, name, kChooseKey);
    if (!button) continue;
    pending = 1;
    if (const int key = platform::GetLastKey(); key > 0) {
      button->text = TableName(KEYS, key);
      platform::FlushKeys();
      pending = 0;
    }
  }
  for (const char* name : kMouseButtons) {
    const TMButtonPtr button = Waiting(screen, name, kPressMouse);
    if (!button) continue;
    pending = 1;
    if (const int mouse = platform::GetLastMouseButton(); mouse > 0) {
      button->text = TableName(MOUSE, mouse);
      platform::FlushMouse();
      pending = 0;
    }
    // GCC 12 at -O2 reports a false overlap in std::string's inlined copy (its bug 105329).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    if (platform::GetLastKey() > 0) button->text = "0";  // a key cancels: no button
#pragma GCC diagnostic pop
  }
  return pending;
}

}  // namespace

std::string TableName(const std::vector<std::string>& table, int index) {
  return index >= 0 && static_cast<size_t>(index) < table.size() ? table[index] : "";
}

std::string FlagGlyph(int flag) {
  return std::string(1, static_cast<char>(95u + static_cast<unsigned>(flag)));  // no overflow
}

int DisplayOption(const ButtonListPtr& screen, int mode) {
  if (mode == 1) {
    Fill(screen);
    return 0;
  }
  const int W = platform::GraphicsWidth();
  const int H = platform::GraphicsHeight();
  platform::SetAlpha(0.8f);
  DrawPacText(PACFONT24, "Options", W / 2, H / 2 - 60, 1.0f, 0, 18);
  platform::SetAlpha(0.5f);
  DrawPacText(PACFONT16, "MouseX", W / 2 + 160, H / 2 + 100, 1.0f, 0, 17);
  DrawPacText(PACFONT16, "MouseX", W / 2 + 160, H / 2 + 125, 1.0f, 0, 17);
  return Capture(screen);
}
