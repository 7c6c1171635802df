// The input source of the real game: SDL events of the display window turned into the game's
// key numbering (the physical keys of a US keyboard), its mouse buttons and display pixels.
// Install it with SetInputSource at start-up. While no window is open it reads no events.
#pragma once

#include <memory>

#include "platform/input.h"

namespace platform {

std::shared_ptr<InputSource> MakeSdlInputSource();

// The game's key code of an SDL scancode, 0 when the key has none; exposed for tests.
int KeyCodeOfScancode(int scancode);

}  // namespace platform
