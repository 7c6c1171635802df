// A headless game after start-up, for the page tests: the local table on "highscores" in the
// test's folder, the online table replaced by a second local table on "online" (so what the
// name-entry page submits can be read back), a fresh STATS, and the menu world current.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/app/startup.h"
#include "game/core/globals.h"
#include "game/core/stats.h"
#include "game/model/world.h"
#include "platform/input.h"
#include "scores/highscore.h"
#include "tests/common/headless.h"
#include "tests/game_pages/settings_fixture.h"

namespace qxtest {

class PagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartUp();
    HSONLINE = TScoreTable::Create("", "online", 80);
    STATS = std::make_shared<TGameStats>();
    TGameStats::lastName = "";
    SetCurrentWorld(MenuWorld());
  }
  void TearDown() override {
    MenuWorld().Reset();
    SetCurrentWorld(GameWorld());
    TGameStats::lastName = "";
    saved_.Restore();
  }

  // The records of a local table file, best first; empty when it cannot be read.
  static std::vector<ScorePtr> Records(const std::string& file) {
    auto table = TScoreTable::Create("", file, 80);
    std::vector<ScorePtr> records;
    try {
      for (ScorePtr record : table->Load("", 0, 0)) records.push_back(record);
    } catch (const ScoreError&) {
    }
    return records;
  }

  static platform::InputSink& Sink() { return platform::CurrentInputSink(); }
  static void Tap(int code) {
    Sink().OnKeyDown(code, false);
    Sink().OnKeyUp(code);
  }

  LiveSettings saved_;
  Headless headless_;
};

}  // namespace qxtest
