// The options page and its actions: filling the buttons, key and mouse-button capture, pending
// changes and "Apply".
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "game/menu/screens.h"
#include "game/pages/keys.h"
#include "game/pages/pagehelpers.h"
#include "game/pages/pages.h"
#include "platform/gfx_record.h"
#include "tests/game_pages/pages_fixture.h"

namespace {

class OptionsTest : public qxtest::PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    BuildScreens(run_, false);
    MenuAction(run_, "mOptions");
  }
  void TearDown() override {
    for (auto& screen : run_.screens) TMButton::Clear(screen);
    PagesTest::TearDown();
  }
  const ButtonListPtr& Screen() { return run_.screens[kOptionsScreen]; }
  std::string Text(const char* name) { return TMButton::Find(Screen(), name)->text; }
  int Page() { return DisplayOption(Screen(), 0); }
  size_t Opens() { return headless_.recorder->opens.size(); }

  TMenuRun run_;
};

TEST_F(OptionsTest, ButtonsShowTheLiveSettings) {
  gfxFullScreen = 0;
  gfxVWait = 1;
  TParticle::frameMultiplyer = 2;
  TPlayer::turnSensitivity = 0.7f;
  TPlayer::KEY_FIRE = 10;  // a code without a name shows an empty binding
  TPlayer::MOUSE_BACK = 3;
  DisplayOption(Screen(), 1);
  EXPECT_EQ(Text("oFullScreen"), std::string(1, char(95)));
  EXPECT_EQ(Text("oVWait"), std::string(1, char(96)));
  EXPECT_EQ(Text("oDriver"), "OpenGL");
  EXPECT_EQ(Text("oParticles"), "High");
  EXPECT_EQ(Text("oLeft"), "Left");
  EXPECT_EQ(Text("oFire"), "");
  EXPECT_EQ(Text("oMForward"), "Right Button");
  EXPECT_EQ(Text("oMReverse"), "Middle Button");
  EXPECT_FLOAT_EQ(TMButton::Find(Screen(), "oMouseBar")->barValue, 0.7f);
}

TEST_F(OptionsTest, KeyCaptureCompletesOnRelease) {
  Tap(13);  // the Return that chose the button is flushed by the action
  OptionAction(run_, "oFire");
  EXPECT_EQ(Text("oFire"), "Choose Key");
  EXPECT_EQ(Page(), 1);
  Sink().OnKeyDown(32, false);
  Sink().OnMouseDown(1);  // mouse buttons mean nothing to a key capture
  Sink().OnMouseUp(1);
  EXPECT_EQ(Page(), 1);  // held, not yet released
  EXPECT_EQ(Text("oFire"), "Choose Key");
  Sink().OnKeyUp(32);
  EXPECT_EQ(Page(), 0);
  EXPECT_EQ(Text("oFire"), "Space");
  EXPECT_EQ(Page(), 0);
}

TEST_F(OptionsTest, MouseCapture) {
  struct Case {
    bool click, key;
    int firstFrame;
    const char* text;
  };
  const Case cases[] = {
      {true, false, 0, "Right Button"},
      {false, true, 1, "0"},  // a key cancels; the next frame ends the capture
      {true, true, 0, "0"},   // the key wins over a click in the same frame
  };
  for (const Case& c : cases) {
    OptionAction(run_, "oMFire");
    ASSERT_EQ(Text("oMFire"), "Press Mouse Button");
    if (c.click) Sink().OnMouseDown(2), Sink().OnMouseUp(2);
    if (c.key) Tap(65);
    EXPECT_EQ(Page(), c.firstFrame);
    EXPECT_EQ(Text("oMFire"), c.text);
    EXPECT_EQ(Page(), 0);
  }
}

TEST_F(OptionsTest, PendingValuesCycleAndShowApply) {
  EXPECT_EQ(run_.changed, 0);
  const char* particles[] = {"Low", "Normal", "High", "Low"};
  TParticle::frameMultiplyer = 2;
  MenuAction(run_, "mOptions");
  for (const char* name : particles) {
    OptionAction(run_, "oParticles");
    EXPECT_EQ(Text("oParticles"), name);
  }
  OptionAction(run_, "oDriver");
  EXPECT_EQ(Text("oDriver"), "OpenGL");
  EXPECT_EQ(run_.changed, 1);
  EXPECT_EQ(TParticle::frameMultiplyer, 2);  // nothing is live before "Apply"
  OptionAction(run_, "oMouseLeft");
  EXPECT_FLOAT_EQ(TMButton::Find(Screen(), "oMouseBar")->barValue,
                  TPlayer::turnSensitivity - 0.1f);
}

TEST_F(OptionsTest, ApplyReopensTheDisplayOnlyWhenTheModeChanged) {
  const size_t opens = Opens();
  OptionAction(run_, "oFullScreen");
  OptionAction(run_, "oFullScreen");  // back to the flag in force
  OptionAction(run_, "oDriver");      // one driver: stays "OpenGL"
  OptionAction(run_, "oApply");
  EXPECT_EQ(Opens(), opens);
  EXPECT_EQ(run_.changed, 0);
  EXPECT_EQ(TMButton::current, TMButton::Find(Screen(), "oBack"));
  std::ifstream saved("config.ini", std::ios::binary);
  EXPECT_TRUE(saved.good());

  OptionAction(run_, "oFullScreen");
  OptionAction(run_, "oApply");
  ASSERT_EQ(Opens(), opens + 1);
  EXPECT_EQ(headless_.recorder->opens.back().depth, 32);
  EXPECT_EQ(gfxFullScreen, 1);
}

TEST_F(OptionsTest, ApplyTakesTheBindingsFromTheButtonTexts) {
  const size_t opens = Opens();
  OptionAction(run_, "oFire");
  Tap(65);
  Page();
  OptionAction(run_, "oLeft");
  Tap(13);
  Page();  // code 13 shows as "Enter", which names it back
  OptionAction(run_, "oMFire");
  Tap(66);
  Page();  // cancelled: "0" names no button
  OptionAction(run_, "oParticles");
  OptionAction(run_, "oVWait");
  OptionAction(run_, "oApply");
  EXPECT_EQ(TPlayer::KEY_FIRE, 65);
  EXPECT_EQ(TPlayer::KEY_TURNLEFT, 13);
  EXPECT_EQ(TPlayer::KEY_TURNRIGHT, 39);
  EXPECT_EQ(TPlayer::MOUSE_FIRE, 0);
  EXPECT_EQ(TPlayer::MOUSE_FORWARD, 2);
  EXPECT_EQ(TParticle::frameMultiplyer, 2);
  EXPECT_EQ(gfxVWait, 0);
  EXPECT_EQ(Opens(), opens);
  std::ifstream in("config.ini", std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(file.find("vwait=0\r\nparticles=2\r\n"), std::string::npos);
  EXPECT_NE(file.find("keyleft=13\r\n"), std::string::npos);
  EXPECT_NE(file.find("keyfire=65\r\nmouseforward=2\r\nmouseback=0\r\nmousefire=0\r\n"),
            std::string::npos);
}

}  // namespace
