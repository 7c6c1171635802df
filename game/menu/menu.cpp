/*
 * Runs the menu and name-entry screens as a frame loop. DoMenu calls EnterMenu, which switches to
 * the menu world, builds the screens and sets up music and input. It then repeats MenuFrame until
 * GAMESTATE leaves the menu states or the app is closing, and LeaveMenu undoes the setup. In each
 * frame the TRL clock runs MenuCapture and MenuLogic and returns the tween used for drawing; then
 * keys, the current page and the buttons are handled. TMenuRun carries the frame rate, the input
 * capture and the pending option values between these steps.
 */
#include "game/menu/menu.h"

#include "game/actors/enemy.h"
#include "game/actors/player.h"
#include "game/actors/roid.h"
#include "game/actors/shot.h"
#include "game/core/globals.h"
#include "game/core/renderstate.h"
#include "game/core/sound.h"
#include "game/menu/background.h"
#include "game/menu/screens.h"
#include "game/model/entity.h"
#include "game/model/particle.h"
#include "game/pages/pages.h"
#include "game/play/play.h"
#include "game/ui/atlastext.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "support/sformat/sformat.h"
#include "support/trl/trl.h"

namespace {

constexpr int kKeyEscape = 27, kKeyReturn = 13, kKeySpace = 32, kKeyUp = 38, kKeyDown = 40;
constexpr int kKeyP = 80, kKeyR = 82, kKeyF11 = 122, kKeyF12 = 123;
// Above this frame rate a frame sleeps 1 ms, except on the options page.
constexpr int kSleepAboveFps = 500;

void SetMusicPaused(const std::shared_ptr<TSND>& music, int paused) {
  if (music) music->SetPaused(paused);
}
void RestartMusic(const std::shared_ptr<TSND>& music) {
  if (!music) return;
  music->SetPlayPosition(0);
  music->SetPaused(0);
}

void Escape(TMenuRun& run) {
  // Everything is paused first and the main music is unpaused last, which leaves that music
  // playing.
  TSND::SetAllSoundsPaused(1);
  GAMESTATE = kStateMenu;
  // Escape selects Yes on the quit screen and drops any input capture.
  SelectButton(run.screens[kQuitScreen], "qYes");
  run.capture = 0;
  DisplayDoc(2);
  SetMusicPaused(MUSIC, 0);
}

void Navigate(TMenuRun& run) {
  if (platform::KeyHit(kKeyUp)) TMButton::SetPrev();
  if (platform::KeyHit(kKeyDown)) TMButton::SetNext();
  const bool chosen = platform::KeyHit(kKeyReturn) || platform::KeyHit(kKeySpace) ||
                      (platform::MouseHit(1) && TMButton::MouseOn(TMButton::current) != 0);
  if (chosen && TMButton::current) MenuAction(run, TMButton::current->name);
}

// Draws the page of the shown screen; returns whether the 1 ms sleep is allowed this frame.
bool DrawPage(TMenuRun& run) {
  const ButtonListPtr& shown = TMButton::cList;
  const int W = platform::GraphicsWidth(), H = platform::GraphicsHeight();
  if (shown == run.screens[kCreditsScreen]) {
    DisplayCredit();
  } else if (shown == run.screens[kLocalScoresScreen] ||
             shown == run.screens[kOnlineScoresScreen]) {
    DisplayHighScore(0);
  } else if (shown == run.screens[kEnterScoreScreen]) {
    // A return of 1 means name entry is finished. The menu moves to the local scores, restarts the
    // main music and flushes keys, so the finishing key press is not read again.
    if (DoEnterScore(0) == 1) {
      SetMusicPaused(SCOREMUSIC, 1);
      RestartMusic(MUSIC);
      GAMESTATE = kStateMenu;
      SelectButton(run.screens[kLocalScoresScreen], "lsGoOnline");
      DisplayHighScore(1);
      TEXTSCROLL = 290;
      platform::FlushKeys();
    }
  } else if (shown == run.screens[kInstructionsScreen]) {
    DisplayDoc(0);
  } else if (shown == run.screens[kOptionsScreen]) {
    run.capture = DisplayOption(run.screens[kOptionsScreen], 0);
    DrawPacText(PACFONT16, "(FPS:" + std::to_string(run.fps) + ")", static_cast<float>(W / 2 + 160),
                static_cast<float>(H / 2 - 25), 1.0f, 0, 17);
    // The options page never allows the sleep.
    return false;
  }
  return true;
}

void DebugOverlay(const TMenuRun& run, TRL& clock) {
  const int W = platform::GraphicsWidth(), H = platform::GraphicsHeight();
  const int mx = platform::MouseX(), my = platform::MouseY();
  platform::SetImageFont(FONTCON);
  dinfo::textScale = 1;
  dinfo::textAlpha = 0.5f;
  dinfo::x = 2;
  dinfo::y = 30;
  dinfo::AddText("FPS:  " + std::to_string(run.fps));
  dinfo::AddText("UPS: " + std::to_string(clock.GetUPS()));
  dinfo::AddText("pcount: " + std::to_string(TParticle::count));
  dinfo::AddText("recycle: " + std::to_string(TParticle::recycleOn));
  dinfo::AddText(SFormat("x: @<<<  y: @<<<", {std::to_string(mx), std::to_string(my)}, -1));
  dinfo::AddText(SFormat("offx: @<<<  offy: @<<<",
                         {std::to_string(mx - W / 2), std::to_string(my - H / 2)}, -1));
  dinfo::Echo();
}

}  // namespace

void EnterMenu(TMenuRun& run) {
  platform::SetBlend(platform::LIGHTBLEND);
  SwitchLists(1);
  // The second argument is whether the game list holds a player.
  BuildScreens(run, !TPlayer::gameList().IsEmpty());
  // All sounds are paused before the page's music restarts from the beginning.
  TSND::SetAllSoundsPaused(1);
  if (GAMESTATE == kStateNameEntry) {
    RestartMusic(SCOREMUSIC);
    SelectButton(run.screens[kEnterScoreScreen], "esEnterScore");
    DoEnterScore(1);
  } else {
    RestartMusic(MUSIC);
    SelectButton(run.screens[kMainScreen], "mNew");
  }
  TEntity::doSnd = 0;
  platform::FlushKeys();
  platform::ShowMouse();
  // Pairs with the Pop in LeaveMenu.
  dinfo::Push();
  run.fps = 0;
  run.capture = 0;
  run.changed = 0;
  // The pending option values start as the current settings; with changed at 0, MenuFrame keeps
  // Apply hidden.
  run.pendingDriver = gfxDriver;
  run.pendingFullScreen = gfxFullScreen;
  run.pendingVWait = gfxVWait;
  run.pendingParticles = TParticle::frameMultiplyer;
}

void LeaveMenu(TMenuRun& run) {
  for (const ButtonListPtr& screen : run.screens) TMButton::Clear(screen);
  platform::FlushMouse();
  platform::FlushKeys();
  platform::HideMouse();
  dinfo::Pop();
  TSND::SetAllSoundsPaused(0);
  SetMusicPaused(MUSIC, 1);
  SetMusicPaused(SCOREMUSIC, 1);
  TEntity::doSnd = 1;
  SwitchLists(0);
}

int SwitchLists(int mode) {
  if (mode == 1) {
    SetCurrentWorld(MenuWorld());
  } else {
    // Any mode but 1 resets the five actor lists before the game world becomes current.
    TPlayer::Reset();
    TPlayerShot::Reset();
    TEnemy::Reset();
    TRoid::Reset();
    TParticle::Reset();
    SetCurrentWorld(GameWorld());
  }
  return 0;
}

void SelectButton(const ButtonListPtr& screen, const std::string& name) {
  TMButton::SetCurrent(screen, name);
}

void MenuCapture() { TEntity::CaptureAll(); }

void MenuLogic() {
  MenuUpdate();
  TEnemy::UpdateAll();
  TRoid::UpdateAll();
  TParticle::UpdateAll();
}

bool MenuFrame(TMenuRun& run, TRL& clock) {
  const int W = platform::GraphicsWidth(), H = platform::GraphicsHeight();
  if (platform::AppTerminate()) {
    // Returning false ends DoMenu's loop at once.
    GAMESTATE = kStateQuit;
    return false;
  }
  if (platform::KeyHit(kKeyF12)) Debug = 1 - Debug;
  if (Debug == 1) {
    if (platform::KeyHit(kKeyP)) TParticle::on = 1 - TParticle::on;
    if (platform::KeyHit(kKeyR)) TParticle::recycleOn = 1 - TParticle::recycleOn;
  }
  // The clock runs the capture and logic steps as needed and returns the tween passed to every
  // DrawAll below.
  const double tween = clock.Update(MenuCapture, MenuLogic);

  if (GAMESTATE == kStateMenu && QUARRIX) {
    QUARRIX->SetPosition(static_cast<float>(W / 2 - 200), 170);
    QUARRIX->Draw();
  }
  // Later lists draw over earlier ones, so particles end up on top.
  TRoid::DrawAll(tween);
  TEnemy::DrawAll(tween);
  TPlayerShot::DrawAll(tween);
  TPlayer::DrawAll(tween);
  TParticle::DrawAll(tween);

  // Keys are read after the world is drawn, and navigation is off while an option captures input.
  if (platform::KeyHit(kKeyEscape)) Escape(run);
  if (run.capture == 0 && GAMESTATE == kStateMenu) Navigate(run);
  if (TMButtonPtr apply = TMButton::Find(run.screens[kOptionsScreen], "oApply")) {
    apply->visible = run.changed;
  }

  // The page is drawn from a known state: no handle, rotation 0, unit scale, white and alpha
  // blending.
  platform::SetHandle(0, 0);
  platform::SetTransform(0, 1, 1);
  platform::SetColor(255, 255, 255);
  platform::SetBlend(platform::ALPHABLEND);
  const bool maySleep = DrawPage(run);

  platform::SetAlpha(1);
  TMButton::UpdateAll();
  if (platform::KeyHit(kKeyF11)) SaveScreenShot();
  if (Debug == 1) DebugOverlay(run, clock);

  platform::SetAlpha(0.4f);
  platform::SetScale(0.8f, 0.8f);
  DrawPacText(PACFONT16, "v1.0.2", 0, 0, 1.0f, 0, 9);

  run.fps = clock.GetFPS();
  if (maySleep && run.fps > kSleepAboveFps) platform::Delay(1);
  // Flips, then clears the screen and resets the viewport for the next frame.
  platform::Flip(gfxVWait);
  platform::Cls();
  platform::SetViewport(0, 0, W, H);
  return true;
}

int DoMenu() {
  TMenuRun run;
  EnterMenu(run);
  TRL clock;
  clock.SetUpdateRate(60.0);
  // LeaveMenu runs however the loop ends, including on app termination.
  while ((GAMESTATE == kStateMenu || GAMESTATE == kStateNameEntry) && MenuFrame(run, clock)) {
  }
  LeaveMenu(run);
  return 0;
}
