// A headless platform with the game's atlas and fonts loaded, the game and menu worlds empty and
// the program in the menu state; for the tests of the menu's text, buttons, loop and background.
#pragma once

#include <gtest/gtest.h>

#include "assets/assets.h"
#include "game/core/globals.h"
#include "game/model/world.h"
#include "game/ui/atlastext.h"
#include "game/ui/button.h"
#include "platform/gfx.h"
#include "platform/input_script.h"
#include "platform/random.h"
#include "tests/common/headless.h"

namespace qxtest {

class AtlasFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameAssets();
    LoadAtlas();
    if (SKILLTXT.empty()) SKILLTXT = {"Basic Training", "Normal Game", "Hard"};
    platform::SeedRnd(1234);
    h.recorder->Clear();
  }
  void TearDown() override {
    SetCurrentWorld(GameWorld());
    GameWorld().Reset();
    MenuWorld().Reset();
  }
  // Moves the pointer and lets the input state see it.
  void Pointer(int x, int y) {
    h.input->Add(platform::InputEvent::MouseMove(x, y));
    platform::PollSystem();
  }

  Headless h;
};

}  // namespace qxtest
