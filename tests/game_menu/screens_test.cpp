// The menu's screens and actions: what each button leads to and which button "Back" highlights.
#include "game/menu/screens.h"

#include <gtest/gtest.h>

#include "game/actors/roid.h"
#include "game/app/startup.h"
#include "game/menu/menu.h"
#include "game/ui/atlastext.h"
#include "tests/game_menu/menu_fixture.h"

namespace {

// Each test builds the screens with no game in progress, between SwitchLists(1) and the
// SwitchLists(0) of TearDown, and clears every screen afterwards.
class Screens : public qxtest::AtlasFixture {
 protected:
  void SetUp() override {
    StartUp();  // the score tables and the shapes the pages use
    AtlasFixture::SetUp();
    SwitchLists(1);
    BuildScreens(run, false);
  }
  void TearDown() override {
    for (const ButtonListPtr& s : run.screens) TMButton::Clear(s);
    SwitchLists(0);
    AtlasFixture::TearDown();
  }
  TMenuRun run;
};

// Each action shows a screen and highlights a button on it. Only the score and credits pages reset
// TEXTSCROLL, to 290 and 310.
TEST_F(Screens, EveryButtonLeadsWhereItSays) {
  struct Case {
    const char* chosen;
    MenuScreen shown;
    const char* highlighted;
    float scroll;  // TEXTSCROLL afterwards (-1: unchanged)
  } cases[] = {
      {"mNew", kGameTypeScreen, "sNormal", -1},
      {"sBack", kMainScreen, "mNew", -1},
      {"mScores", kLocalScoresScreen, "lsGoOnline", 290},
      {"osGoLocal", kLocalScoresScreen, "lsGoOnline", 290},
      {"lsBack", kMainScreen, "mScores", -1},
      {"osBack", kMainScreen, "mScores", -1},
      {"mCredits", kCreditsScreen, "cBack", 310},
      {"cBack", kMainScreen, "mCredits", -1},
      {"mInstructions", kInstructionsScreen, "iBack", -1},
      {"iBack", kMainScreen, "mInstructions", -1},
      {"mOptions", kOptionsScreen, "oBack", -1},
      {"oBack", kMainScreen, "mOptions", -1},
      {"mQuit", kQuitScreen, "qYes", -1},
      {"qNo", kMainScreen, "mQuit", -1},
      {"qQuit", kQuitScreen, "qYes", -1},  // a label: nothing happens
  };
  for (const Case& c : cases) {
    // "qQuit" is a label, so "qYes" is highlighted first, and the check proves the label action
    // changes nothing.
    if (std::string(c.chosen) == "qQuit") SelectButton(run.screens[kQuitScreen], "qYes");
    // -1 is used to mark "not touched": any action that sets the scroll overwrites it.
    TEXTSCROLL = -1;
    MenuAction(run, c.chosen);
    EXPECT_EQ(TMButton::cList, run.screens[c.shown]) << c.chosen;
    ASSERT_TRUE(TMButton::current) << c.chosen;
    EXPECT_EQ(TMButton::current->name, c.highlighted) << c.chosen;
    EXPECT_EQ(TEXTSCROLL, c.scroll) << c.chosen;
    EXPECT_EQ(GAMESTATE, kStateMenu) << c.chosen;
  }
}

TEST_F(Screens, ActionsThatLeaveTheMenu) {
  struct Case {
    const char* chosen;
    int state, skill;
  } cases[] = {{"mResume", 2, 7}, {"sNormal", 1, 1}, {"sEasy", 1, 0}, {"qYes", 4, 7}};
  for (const Case& c : cases) {
    GAMESTATE = kStateMenu;
    SKILL = 7;
    MenuAction(run, c.chosen);
    EXPECT_EQ(GAMESTATE, c.state) << c.chosen;
    EXPECT_EQ(SKILL, c.skill) << c.chosen;
  }
}

TEST_F(Screens, InstructionsAndBackLeaveNoRoid) {
  MenuAction(run, "mInstructions");
  // The instructions page puts roids into the world, and "iBack" must remove all of them.
  EXPECT_FALSE(TRoid::list().IsEmpty());  // the page's demo roid and pickups
  MenuAction(run, "iBack");
  EXPECT_TRUE(TRoid::list().IsEmpty());
}

// Opening the options clears the changed flag and copies the live full-screen and vsync settings
// into the pending ones, and "Apply" stays hidden until something changes.
TEST_F(Screens, OpeningTheOptionsDropsAPendingChange) {
  run.changed = 1;
  run.pendingFullScreen = 1 - gfxFullScreen;
  MenuAction(run, "mOptions");
  EXPECT_EQ(run.changed, 0);
  EXPECT_EQ(run.pendingFullScreen, gfxFullScreen);
  EXPECT_EQ(run.pendingVWait, gfxVWait);
  // The captions, set before "Apply" was made.
  EXPECT_EQ(TMButton::Find(run.screens[kOptionsScreen], "oMouseLeft")->labelText,
            "Turn Sensitivity");
  EXPECT_EQ(TMButton::Find(run.screens[kOptionsScreen], "oApply")->visible, 0);
}

}  // namespace
