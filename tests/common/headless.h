// A headless, deterministic platform for game tests: the recording drawing backend, a fake clock
// that moves a little on every read (so loops that wait for time finish), scripted input, the
// silent audio device, fatal errors thrown as FatalError, and a fresh empty working folder; all
// program-wide state is reset as at the program's start.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/app/programreset.h"
#include "game/app/startup.h"
#include "game/core/fatal.h"
#include "game/core/globals.h"
#include "game/core/stats.h"
#include "game/core/timeouts.h"
#include "game/model/particle.h"
#include "game/model/world.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/gfx_record.h"
#include "platform/input.h"
#include "platform/input_script.h"

namespace qxtest {

class Headless {
 public:
  explicit Headless(uint32_t clockStart = 100000, uint32_t msPerRead = 1)
      : clockStart(clockStart) {
    clock = std::make_shared<platform::FakeClock>(clockStart, msPerRead);
    platform::SetClock(clock);
    input = std::make_shared<platform::ScriptedInput>();
    platform::SetInputSource(input);
    platform::FlushKeys();
    platform::FlushMouse();
    platform::SetAudioDeviceFactory([] { return platform::MakeSilentAudioDevice(); });
    SetRuntimeErrorInterceptor([](const std::string& text) { throw FatalError(text); });
    recorder = platform::InstallRecordingBackend();

    char pattern[] = "/tmp/quarrix-test-XXXXXX";
    folder = mkdtemp(pattern);
    previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    ResetProgramState();
  }
  ~Headless() {
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    SetRuntimeErrorInterceptor({});
  }

  // Removes everything the game wrote into the working folder.
  void EmptyFolder() const {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::filesystem::remove_all(entry.path());
    }
  }

  const uint32_t clockStart;  // ms; the reading every fresh start-up begins from
  std::shared_ptr<platform::FakeClock> clock;
  std::shared_ptr<platform::ScriptedInput> input;
  std::shared_ptr<platform::RecordingBackend> recorder;
  std::string folder;
  std::filesystem::path previous;
};

// A suite of headless tests that each start from a freshly started program (FreshGame).
class StartedGame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { headless = new Headless(); }
  static void TearDownTestSuite() {
    delete headless;
    headless = nullptr;
  }
  static inline Headless* headless = nullptr;

  // A fresh normal game's surroundings: the program reset and started again in an emptied
  // working folder (so both worlds are empty with the game world current, no time-outs, normal
  // particles, debug off), then playing state and new statistics. The clock must advance on
  // reading while start-up runs.
  static void FreshGame() {
    headless->EmptyFolder();
    // Start-up seeds the random generator from the clock (the roids' outline bank comes from
    // it): every fresh start reads the same clock, whichever tests ran before.
    headless->clock->Set(headless->clockStart);
    headless->clock->SetAdvancePerRead(1);
    ResetProgramState();
    StartUp();
    GAMESTATE = kStatePlaying;
    SKILL = 1;
    STATS = std::make_shared<TGameStats>();
  }
};

}  // namespace qxtest
