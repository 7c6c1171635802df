// The training rooms through the real renderer under Xvfb: the course is put at a room stage,
// played for a few seconds with the ship at rest, and F11 saves what the player sees. The
// pictures land beside the end-to-end screenshots (e2e-shots in the build folder) for a person
// to look at; the test checks that walls, ship and head-up display light up where they must.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/app/startup.h"
#include "game/core/globals.h"
#include "game/core/stats.h"
#include "game/play/levels.h"
#include "game/play/newgame.h"
#include "game/play/play.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/input_script.h"
#include "platform/random.h"

namespace {

namespace fs = std::filesystem;

fs::path ShotsFolder() {
  // The test binary lives in <build>/tests; the end-to-end screenshots in <build>/e2e-shots.
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "e2e-shots";
}

// Share of the pixels of the rectangle (x, y, w, h) whose brightest channel is above a quarter:
// glowing outlines on black.
double LitShare(const platform::ImagePtr& image, int x0, int y0, int w, int h) {
  int lit = 0;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      const uint8_t* p = &image->pixels.rgba[(static_cast<size_t>(y) * image->texWidth + x) * 4];
      if (std::max({p[0], p[1], p[2]}) > 64) ++lit;
    }
  }
  return static_cast<double>(lit) / (w * h);
}

// Where each room must light up (screen pixels): stretches of its walls, the ship where the
// exercise places it, and the score at the top left; and a stretch of floor that stays dark.
struct Region {
  const char* what;
  int x, y, w, h;
  bool lit;
};
const std::vector<Region> kRoomRegions[2] = {
    {{"top wall", 250, 96, 300, 16, true},
     {"bottom wall", 250, 656, 300, 16, true},
     {"right wall's point", 850, 364, 24, 40, true},
     {"ship at (700, 384)", 680, 364, 40, 40, true},
     {"score", 0, 0, 160, 16, true}},
    {{"outer left wall", 48, 300, 20, 160, true},
     {"outer top wall", 300, 60, 400, 16, true},
     {"inner block's top", 400, 270, 200, 16, true},
     {"inner block's bottom", 400, 480, 200, 16, true},
     {"ship at (828, 384)", 808, 364, 40, 40, true},
     {"score", 0, 0, 160, 16, true},
     {"floor left of the block", 150, 400, 120, 120, false}},
};

TEST(TrainingRooms, BothRoomsShowTheirWallsAroundTheShip) {
  auto clock = std::make_shared<platform::FakeClock>(100000, 1);
  platform::SetClock(clock);
  auto input = std::make_shared<platform::ScriptedInput>();
  platform::SetInputSource(input);
  platform::SetAudioDeviceFactory([] { return platform::MakeSilentAudioDevice(); });
  const fs::path folder = fs::temp_directory_path() / ("quarrix-rooms-" + std::to_string(getpid()));
  fs::create_directories(folder / "ScreenShots");
  fs::current_path(folder);

  StartUp();
  fs::create_directories(ShotsFolder());
  const int stages[] = {6, 8};
  for (int room = 0; room < 2; ++room) {
    SKILL = 0;
    GAMESTATE = kStateNewGame;
    InitGame();
    STATS->level = stages[room];
    LevelUpdate();  // lays the room out around the ship

    const uint32_t now = clock->Now();
    input->AddAt(now + 2000, platform::InputEvent::KeyDown(122));
    input->AddAt(now + 2010, platform::InputEvent::KeyUp(122));
    input->AddAt(now + 2100, platform::InputEvent::KeyDown(27));
    input->AddAt(now + 2110, platform::InputEvent::KeyUp(27));
    PlayGame();
    ASSERT_EQ(GAMESTATE, kStateMenu);

    fs::path shot;
    for (const auto& entry : fs::directory_iterator(folder / "ScreenShots")) shot = entry.path();
    ASSERT_FALSE(shot.empty()) << "F11 saved nothing";
    const fs::path kept = ShotsFolder() / ("training-room" + std::to_string(room + 1) + ".png");
    fs::copy_file(shot, kept, fs::copy_options::overwrite_existing);
    fs::remove(shot);

    platform::ImagePtr picture = platform::LoadImage(kept.string());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 1024);
    for (const Region& r : kRoomRegions[room]) {
      const double share = LitShare(picture, r.x, r.y, r.w, r.h);
      if (r.lit) {
        EXPECT_GT(share, 0.03) << "room " << room + 1 << ": no " << r.what;
      } else {
        EXPECT_LT(share, 0.005) << "room " << room + 1 << ": something on the " << r.what;
      }
    }
  }
  fs::current_path("/");
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace
