// The training rooms through the real renderer under Xvfb: the course is put at a room stage,
// played for a few seconds with the ship at rest, and F11 saves what the player sees. The
// pictures land beside the end-to-end screenshots (e2e-shots in the build folder) for a person
// to look at; the test checks that walls, ship and head-up display light up the screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

// Share of pixels whose brightest channel is above a quarter: glowing outlines on black.
double LitShare(const platform::ImagePtr& image) {
  int lit = 0;
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const uint8_t* p = &image->pixels.rgba[(static_cast<size_t>(y) * image->texWidth + x) * 4];
      if (std::max({p[0], p[1], p[2]}) > 64) ++lit;
    }
  }
  return static_cast<double>(lit) / (image->width * image->height);
}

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
    GAMESTATE = 1;
    InitGame();
    STATS->level = stages[room];
    LevelUpdate();  // lays the room out around the ship

    const uint32_t now = clock->Now();
    input->AddAt(now + 2000, platform::InputEvent::KeyDown(122));
    input->AddAt(now + 2010, platform::InputEvent::KeyUp(122));
    input->AddAt(now + 2100, platform::InputEvent::KeyDown(27));
    input->AddAt(now + 2110, platform::InputEvent::KeyUp(27));
    PlayGame();
    ASSERT_EQ(GAMESTATE, 0);

    fs::path shot;
    for (const auto& entry : fs::directory_iterator(folder / "ScreenShots")) shot = entry.path();
    ASSERT_FALSE(shot.empty()) << "F11 saved nothing";
    const fs::path kept = ShotsFolder() / ("training-room" + std::to_string(room + 1) + ".png");
    fs::copy_file(shot, kept, fs::copy_options::overwrite_existing);
    fs::remove(shot);

    platform::ImagePtr picture = platform::LoadImage(kept.string());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 1024);
    EXPECT_GT(LitShare(picture), 0.005) << "room " << room + 1 << " looks empty";
  }
  fs::current_path("/");
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace
