// The option buttons' actions: every change goes to a pending value (the menu run's four
// settings, the bar's value, the binding buttons' texts) and shows "Apply"; only "Apply" writes
// them into the live settings, reopens the display when the driver or the full-screen flag
// changed (images and fonts survive it) and saves config.ini. Nothing here fails: a failed save
// leaves the applied settings in force for this run.
#include <string>

#include "game/actors/player.h"
#include "game/core/display.h"
#include "game/core/globals.h"
#include "game/menu/menu.h"
#include "game/model/particle.h"
#include "game/pages/config.h"
#include "game/pages/keys.h"
#include "game/pages/pagehelpers.h"
#include "game/pages/pages.h"
#include "platform/input.h"

namespace {

constexpr float kBarStep = 0.1f;
constexpr int kParticleLevels = 3;

std::string TextOf(const ButtonListPtr& screen, const char* name) {
  const TMButtonPtr button = TMButton::Find(screen, name);
  return button ? button->text : "";
}

void Apply(TMenuRun& run) {
  const ButtonListPtr& screen = run.screens[kOptionsScreen];
  if (const TMButtonPtr bar = TMButton::Find(screen, "oMouseBar")) {
    TPlayer::turnSensitivity = bar->barValue;
  }
  TPlayer::KEY_TURNLEFT = FindKey(TextOf(screen, "oLeft"));
  TPlayer::KEY_TURNRIGHT = FindKey(TextOf(screen, "oRight"));
  TPlayer::KEY_FORWARD = FindKey(TextOf(screen, "oForward"));
  TPlayer::KEY_BACK = FindKey(TextOf(screen, "oReverse"));
  TPlayer::KEY_FIRE = FindKey(TextOf(screen, "oFire"));
  TPlayer::MOUSE_FORWARD = FindMouse(TextOf(screen, "oMForward"));
  TPlayer::MOUSE_BACK = FindMouse(TextOf(screen, "oMReverse"));
  TPlayer::MOUSE_FIRE = FindMouse(TextOf(screen, "oMFire"));
  if (run.pendingDriver != gfxDriver) {
    gfxFullScreen = run.pendingFullScreen;
    gfxDriver = run.pendingDriver;
    SetGfxDriver(gfxDriver, gfxFullScreen);
  } else if (run.pendingFullScreen != gfxFullScreen) {
    gfxFullScreen = run.pendingFullScreen;
    SetFullScreen(gfxFullScreen);
  }
  gfxVWait = run.pendingVWait;
  TParticle::frameMultiplyer = run.pendingParticles;
  SaveConfig();
  SelectButton(screen, "oBack");
  run.changed = 0;
}

}  // namespace

void OptionAction(TMenuRun& run, const std::string& name) {
  const ButtonListPtr& screen = run.screens[kOptionsScreen];
  const TMButtonPtr button = TMButton::Find(screen, name);
  if (!button) return;
  if (name == "oApply") {
    Apply(run);
    return;
  }
  const TMButtonPtr bar = TMButton::Find(screen, "oMouseBar");
  if (name == "oDriver") {
    const int drivers = static_cast<int>(gfxDriverStr.size());
    if (++run.pendingDriver >= drivers) run.pendingDriver = 0;
    button->text = TableName(gfxDriverStr, run.pendingDriver);
  } else if (name == "oFullScreen") {
    run.pendingFullScreen ^= 1;
    button->text = FlagGlyph(run.pendingFullScreen);
  } else if (name == "oVWait") {
    run.pendingVWait ^= 1;
    button->text = FlagGlyph(run.pendingVWait);
  } else if (name == "oParticles") {
    if (++run.pendingParticles >= kParticleLevels) run.pendingParticles = 0;
    button->text = TableName(gfxParticlesStr, run.pendingParticles);
  } else if (name == "oMouseBar") {
    button->SetBarValue();
  } else if (name == "oMouseLeft") {
    if (bar) bar->barValue -= kBarStep;
  } else if (name == "oMouseRight") {
    if (bar) bar->barValue += kBarStep;
  } else if (name == "oLeft" || name == "oRight" || name == "oForward" || name == "oReverse" ||
             name == "oFire") {
    button->text = kChooseKey;
    platform::FlushKeys();
  } else if (name == "oMForward" || name == "oMReverse" || name == "oMFire") {
    button->text = kPressMouse;
    platform::FlushMouse();
  } else {
    return;  // not an option button
  }
  run.changed = 1;
}
