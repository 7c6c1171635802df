// The game as the end-to-end tests run it: the shipped entry point's steps, with two settings a
// test may give through the environment. Only this test executable reads them; the shipped game
// has neither.
//   QX_TEST_SEED        every new game starts the random generator from this seed, so the run's
//                       layout is the one the test expects
//   QX_TEST_SCORE_PORT  the online score table is fetched from and submitted to the test score
//                       service on 127.0.0.1 at this port, whatever the build's score settings
#include <cstdlib>
#include <optional>
#include <string>

#include "game/core/globals.h"
#include "game/app/startup.h"
#include "game/app/stateloop.h"
#include "platform/input.h"
#include "platform/input_sdl.h"
#include "platform/random.h"
#include "platform/system.h"
#include "scores/highscore.h"

namespace {

// The variable as a whole decimal number; unset or anything else gives nothing.
std::optional<int> NumberFromEnvironment(const char* name) {
  const char* text = std::getenv(name);
  if (!text || !*text) return std::nullopt;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < 0 || value > 0x7FFFFFFF) return std::nullopt;
  return static_cast<int>(value);
}

void ApplyTestSettings() {
  if (const auto seed = NumberFromEnvironment("QX_TEST_SEED")) platform::FixRunSeed(*seed);
  const auto port = NumberFromEnvironment("QX_TEST_SCORE_PORT");
  if (port && *port > 0 && *port <= 65535 && HSONLINE) {
    HSONLINE->host = "127.0.0.1";
    HSONLINE->port = *port;
  }
}

}  // namespace

int main() {
  platform::ChangeToExecutableFolder();
  platform::SetInputSource(platform::MakeSdlInputSource());
  StartUp();
  ApplyTestSettings();
  RunStateLoop();
  platform::EndProcess(0);
}
