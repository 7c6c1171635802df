/*
 * Fills the menu's nine button screens and carries out each button's action. BuildScreens gives
 * every screen a new list on each entry of the menu loop and places buttons relative to the
 * screen's centre or bottom edge. MenuAction dispatches on the button name. It moves between
 * screens through SelectButton with the button to highlight, leaves the loop by setting GAMESTATE,
 * and passes the remaining option names to OptionAction.
 */
#include "game/menu/screens.h"

#include <memory>

#include "game/core/globals.h"
#include "game/menu/background.h"
#include "game/menu/menu.h"
#include "game/model/particle.h"
#include "game/pages/pages.h"
#include "game/ui/atlastext.h"
#include "platform/gfx.h"

namespace {

constexpr int kSmall = 17;  // small buttons: left end at x, vertically centred on y

}  // namespace

void BuildScreens(TMenuRun& run, bool gameInProgress) {
  // Each screen gets a fresh empty list, so buttons from an earlier run of the loop never pile up.
  for (ButtonListPtr& screen : run.screens) screen = std::make_shared<ButtonList>();
  const int W = platform::GraphicsWidth(), H = platform::GraphicsHeight();
  const int cx = W / 2, cy = H / 2;
  auto big = [](const ButtonListPtr& s, const char* name, const std::string& text, int x, int y,
                int visible = 1, int label = 0) {
    TMButton::Create(s, name, text, x, y, visible, 0, label, PACFONT24, 18);
  };
  auto small = [](const ButtonListPtr& s, const char* name, const std::string& text, int x, int y) {
    TMButton::Create(s, name, text, x, y, 1, 0, 0, PACFONT16, kSmall);
  };

  const ButtonListPtr& main = run.screens[kMainScreen];
  // Main buttons stand 30 pixels apart around the centre: on a 480-high screen cy is 240, so
  // Resume sits at 180 and Quit at 360. Resume is created hidden when no game is in progress.
  big(main, "mResume", "Resume", cx, cy - 60, gameInProgress ? 1 : 0);
  big(main, "mNew", "New Game", cx, cy - 30);
  big(main, "mCredits", "Credits", cx, cy);
  big(main, "mScores", "High Scores", cx, cy + 30);
  big(main, "mInstructions", "Instructions", cx, cy + 60);
  big(main, "mOptions", "Options", cx, cy + 90);
  big(main, "mQuit", "Quit", cx, cy + 120);

  const ButtonListPtr& type = run.screens[kGameTypeScreen];
  // SKILLTXT entry 1 goes with sNormal and entry 0 with sEasy, the same values MenuAction stores
  // in SKILL.
  big(type, "sNormal", SKILLTXT.at(1), cx, cy - 30);
  big(type, "sEasy", SKILLTXT.at(0), cx, cy);
  big(type, "sBack", "Back", cx, cy + 30);

  const ButtonListPtr& quit = run.screens[kQuitScreen];
  // qQuit is created as a label; MenuAction has no branch for it.
  big(quit, "qQuit", "Quit?", cx, cy + 90, 1, 1);
  big(quit, "qYes", "Yes", cx, cy + 120);
  big(quit, "qNo", "No", cx, cy + 150);

  big(run.screens[kInstructionsScreen], "iBack", "Back", cx, H - 60);
  big(run.screens[kCreditsScreen], "cBack", "Back", cx, H - 60);

  const ButtonListPtr& options = run.screens[kOptionsScreen];
  // Option rows are 25 pixels apart; the empty texts are filled when the options page opens in
  // mode 1.
  small(options, "oDriver", "", cx, cy - 25);
  small(options, "oFullScreen", "_", cx, cy);
  small(options, "oVWait", "_", cx, cy + 25);
  small(options, "oParticles", "", cx, cy + 50);
  small(options, "oMouseLeft", "<", cx, cy + 75);
  // The sensitivity row is "<" at cx, the ten-character bar from cx + 9, and ">" at cx + 109.
  small(options, "oMouseBar", "^^^^^^^^^^", cx + 9, cy + 75);
  small(options, "oMouseRight", ">", cx + 109, cy + 75);
  small(options, "oLeft", "", cx, cy + 100);
  small(options, "oRight", "", cx, cy + 125);
  small(options, "oForward", "", cx, cy + 150);
  small(options, "oReverse", "", cx, cy + 175);
  small(options, "oFire", "", cx, cy + 200);
  // The mouse bindings form a second column 160 pixels to the right, on the rows of forward,
  // reverse and fire.
  small(options, "oMForward", "", cx + 160, cy + 150);
  small(options, "oMReverse", "", cx + 160, cy + 175);
  small(options, "oMFire", "", cx + 160, cy + 200);
  const char* captions[][2] = {{"oDriver", "Graphics Driver"},
                               {"oFullScreen", "Full Screen"},
                               {"oVWait", "VWait"},
                               {"oParticles", "Particles"},
                               {"oMouseLeft", "Turn Sensitivity"},
                               {"oLeft", "Turn Left"},
                               {"oRight", "Turn Right"},
                               {"oForward", "Forward Thrust"},
                               {"oReverse", "Reverse Thrust"},
                               {"oFire", "Fire"}};
  // Every name in the table is created above; the turn-sensitivity caption hangs on oMouseLeft,
  // the left end of its row.
  for (const auto& [name, caption] : captions) TMButton::Find(options, name)->labelText = caption;
  big(options, "oApply", "Apply", cx, H - 100, 0);
  big(options, "oBack", "Back", cx, H - 60);

  const ButtonListPtr& local = run.screens[kLocalScoresScreen];
  big(local, "lsGoOnline", "Show Online Scores", cx, H - 90);
  big(local, "lsBack", "Back", cx, H - 60);
  const ButtonListPtr& online = run.screens[kOnlineScoresScreen];
  big(online, "osGoLocal", "Show Local Scores", cx, H - 90);
  big(online, "osBack", "Back", cx, H - 60);

  big(run.screens[kEnterScoreScreen], "esEnterScore", "", cx, cy + 90, 1, 1);
}

void MenuAction(TMenuRun& run, const std::string& name) {
  auto show = [&](MenuScreen screen, const char* button) {
    SelectButton(run.screens[screen], button);
  };
  // Resuming only sets GAMESTATE; the loop then ends and the game world becomes current again.
  if (name == "mResume") {
    GAMESTATE = kStatePlaying;
  } else if (name == "mNew") {
    show(kGameTypeScreen, "sNormal");
  } else if (name == "sNormal" || name == "sEasy") {
    SKILL = name == "sNormal" ? 1 : 0;
    GAMESTATE = kStateNewGame;
  } else if (name == "sBack") {
    show(kMainScreen, "mNew");
  } else if (name == "mScores" || name == "osGoLocal") {
    show(kLocalScoresScreen, "lsGoOnline");
    DisplayHighScore(1);
    TEXTSCROLL = 290;
  } else if (name == "lsGoOnline") {
    show(kOnlineScoresScreen, "osGoLocal");
    DisplayHighScore(2);
    TEXTSCROLL = 290;
  } else if (name == "lsBack" || name == "osBack") {
    show(kMainScreen, "mScores");
  } else if (name == "mCredits") {
    show(kCreditsScreen, "cBack");
    TEXTSCROLL = 310;
  } else if (name == "cBack") {
    show(kMainScreen, "mCredits");
  } else if (name == "mInstructions") {
    show(kInstructionsScreen, "iBack");
    DisplayDoc(1);
  } else if (name == "iBack") {
    show(kMainScreen, "mInstructions");
    DisplayDoc(2);
  } else if (name == "mOptions") {
    show(kOptionsScreen, "oBack");
    DisplayOption(run.screens[kOptionsScreen], 1);
    run.pendingDriver = gfxDriver;
    run.pendingFullScreen = gfxFullScreen;
    run.pendingVWait = gfxVWait;
    run.pendingParticles = TParticle::frameMultiplyer;
    run.changed = 0;
  } else if (name == "oBack") {
    show(kMainScreen, "mOptions");
  } else if (name == "mQuit") {
    show(kQuitScreen, "qYes");
  } else if (name == "qYes") {
    GAMESTATE = kStateQuit;
  } else if (name == "qNo") {
    show(kMainScreen, "mQuit");
  } else if (name.size() > 1 && name[0] == 'o') {
    OptionAction(run, name);
  }
}
