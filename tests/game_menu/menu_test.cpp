// The menu loop as the player drives it: Escape on every page, "Resume" and the untouched game
// world, starting both game types, the terminate request, the world switch and the music.
#include "game/menu/menu.h"

#include <gtest/gtest.h>

#include <tuple>

#include "game/actors/enemy.h"
#include "game/actors/player.h"
#include "game/app/startup.h"
#include "game/core/sound.h"
#include "game/model/entity.h"
#include "game/model/particle.h"
#include "platform/input_script.h"
#include "tests/game_menu/menu_fixture.h"

namespace {

using platform::InputEvent;

constexpr int kEscape = 27, kReturn = 13, kUp = 38, kDown = 40;

// Records what the loop asks of a music piece, and whether entities could sound at the time.
class RecordingMusic : public TSND {
 public:
  std::vector<std::string> calls;
  void SetPlayPosition(int position) override {
    calls.push_back("position " + std::to_string(position));
  }
  void SetPaused(int paused) override {
    calls.push_back("paused " + std::to_string(paused) + " sound " +
                    std::to_string(TEntity::doSnd));
  }
};

class MenuLoop : public qxtest::AtlasFixture {
 protected:
  void SetUp() override {
    StartUp();
    AtlasFixture::SetUp();
    h.recorder->Clear();
  }
  // Taps the keys a few frames apart, then runs the menu. A terminate request far behind the
  // keys ends a run that the keys do not end; Ended() tells whether the keys did.
  void Run(const std::vector<int>& keys) {
    for (int key : keys) h.input->Tap(key, 300);
    h.input->Add(InputEvent::Terminate(), 20000);
    DoMenu();
  }
  bool EndedByKeys() const { return !h.input->Done(); }

  using Snapshot = std::vector<std::tuple<TEntity*, float, float, float, float>>;
  static Snapshot Take(World& world) {
    Snapshot s;
    for (EntityList* list : {&world.players, &world.shots, &world.enemies, &world.roids,
                             &world.particles, &world.entities}) {
      for (TEntityPtr e : *list) {
        s.emplace_back(e.get(), e->GetX(), e->GetY(), e->GetVX(), e->GetVY());
      }
    }
    return s;
  }
};

TEST_F(MenuLoop, EscapeOnEveryPageOpensTheQuitScreenWithYesHighlighted) {
  struct Case {
    const char* page;
    std::vector<int> keys;  // from "New Game" highlighted to the page
  } cases[] = {
      {"main", {}},
      {"game type", {kReturn}},
      {"credits", {kDown, kReturn}},
      {"local scores", {kDown, kDown, kReturn}},
      {"online scores", {kDown, kDown, kReturn, kReturn}},
      {"instructions", {kDown, kDown, kDown, kReturn}},
      {"options", {kDown, kDown, kDown, kDown, kReturn}},
      {"quit", {kDown, kDown, kDown, kDown, kDown, kReturn}},
  };
  for (const Case& c : cases) {
    h.input = std::make_shared<platform::ScriptedInput>();
    platform::SetInputSource(h.input);
    GAMESTATE = kStateMenu;
    std::vector<int> keys = c.keys;
    keys.push_back(kEscape);
    keys.push_back(kReturn);  // "Yes"
    Run(keys);
    EXPECT_EQ(GAMESTATE, kStateQuit) << c.page;
    EXPECT_TRUE(EndedByKeys()) << c.page;
  }
}

TEST_F(MenuLoop, GameTypesStartFromTheGameTypeScreen) {
  struct Case {
    std::vector<int> keys;
    int skill;
  } cases[] = {{{kReturn, kReturn}, 1}, {{kReturn, kDown, kReturn}, 0}};
  for (const Case& c : cases) {
    h.input = std::make_shared<platform::ScriptedInput>();
    platform::SetInputSource(h.input);
    GAMESTATE = kStateMenu;
    SKILL = 5;
    Run(c.keys);
    EXPECT_EQ(GAMESTATE, kStateNewGame);
    EXPECT_EQ(SKILL, c.skill);
    EXPECT_TRUE(EndedByKeys());
  }
}

TEST_F(MenuLoop, ResumeIsOfferedOnlyWithAShipAndFindsTheGameWorldUnchanged) {
  // No ship: Up stays on "New Game", so Up and Return open the game-type screen.
  Run({kUp, kReturn, kReturn});
  EXPECT_EQ(GAMESTATE, kStateNewGame);

  h.input = std::make_shared<platform::ScriptedInput>();
  platform::SetInputSource(h.input);
  GAMESTATE = kStateMenu;
  PLAYER = MakeEntity<TPlayer>();
  TEnemy::Create(TEnemy::kFighter, -1, 30, 1.0f);
  TParticle::Create(100, 100, nullptr, 45, 1.0f)->NewPeriod(1000, 1, 1, 1, 1);
  const Snapshot before = Take(GameWorld());
  ASSERT_EQ(before.size(), 6u);  // three objects, each also in the list of all entities

  Run({kUp, kReturn});  // "Resume"
  EXPECT_EQ(GAMESTATE, kStatePlaying);
  EXPECT_TRUE(EndedByKeys());
  EXPECT_EQ(Take(GameWorld()), before);
  EXPECT_EQ(&CurrentWorld(), &GameWorld());
  EXPECT_TRUE(Take(MenuWorld()).empty());
  PLAYER.reset();
}

TEST_F(MenuLoop, ATerminateRequestLeavesWithoutALastFrame) {
  for (int state : {0, 6}) {
    h.input = std::make_shared<platform::ScriptedInput>();
    platform::SetInputSource(h.input);
    h.recorder->Clear();
    GAMESTATE = state;
    h.input->Add(InputEvent::MouseMove(300, 300), 100);  // some background life
    h.input->Add(InputEvent::MouseMove(320, 330), 100);
    h.input->Add(InputEvent::Terminate(), 500);
    DoMenu();
    EXPECT_EQ(GAMESTATE, kStateQuit);
    const auto& records = h.recorder->records;
    size_t lastFlip = 0;
    int flips = 0;
    for (size_t i = 0; i < records.size(); ++i) {
      if (records[i].kind == platform::GfxRecord::kFlip) lastFlip = i, ++flips;
    }
    ASSERT_GT(flips, 1) << state;
    for (size_t i = lastFlip + 1; i < records.size(); ++i) {
      EXPECT_NE(records[i].kind, platform::GfxRecord::kPrimitive) << state;
    }
    // Leaving emptied the menu world and made the game world current again, with sound on.
    EXPECT_EQ(&CurrentWorld(), &GameWorld());
    EXPECT_TRUE(MenuWorld().entities.IsEmpty());
    EXPECT_TRUE(MenuWorld().particles.IsEmpty());
    EXPECT_EQ(TEntity::doSnd, 1);
    EXPECT_FALSE(TMButton::current);
  }
}

TEST_F(MenuLoop, MusicOfTheTwoStatesAndSilenceOfTheMenuWorld) {
  auto music = std::make_shared<RecordingMusic>();
  auto score = std::make_shared<RecordingMusic>();
  MUSIC = music;
  SCOREMUSIC = score;
  TEntity::doSnd = 1;  // as a game leaves it

  Run({kDown, kDown, kDown, kDown, kDown, kReturn, kReturn});  // "Quit", "Yes"
  EXPECT_EQ(music->calls,
            (std::vector<std::string>{"position 0", "paused 0 sound 1", "paused 1 sound 0"}));
  EXPECT_EQ(score->calls, (std::vector<std::string>{"paused 1 sound 0"}));

  // The name-entry state plays the score music from its start; Escape stops it and lets the
  // menu music go on where it stood.
  music->calls.clear();
  score->calls.clear();
  h.input = std::make_shared<platform::ScriptedInput>();
  platform::SetInputSource(h.input);
  GAMESTATE = kStateNameEntry;
  Run({kEscape, kReturn});
  EXPECT_EQ(GAMESTATE, kStateQuit);
  EXPECT_EQ(score->calls,
            (std::vector<std::string>{"position 0", "paused 0 sound 1", "paused 1 sound 0"}));
  EXPECT_EQ(music->calls, (std::vector<std::string>{"paused 0 sound 0", "paused 1 sound 0"}));
  MUSIC.reset();
  SCOREMUSIC.reset();
}

}  // namespace
