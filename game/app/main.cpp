// Quarrix: the entry point. No command line is read. The working directory becomes the folder
// that holds the executable, where config.ini, highscores and screenshots live.
#include "game/app/startup.h"
#include "game/app/stateloop.h"
#include "platform/input.h"
#include "platform/input_sdl.h"
#include "platform/system.h"

int main() {
  platform::ChangeToExecutableFolder();
  platform::SetInputSource(platform::MakeSdlInputSource());
  StartUp();
  RunStateLoop();
  platform::EndProcess(0);
}
