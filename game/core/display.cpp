/*
 * Opens the 1024 x 768 display and sets the blend state the drawing code expects. SetGfxDriver
 * resets the driver, then goes through SetFullScreen and initialises the glow-line pack.
 */
#include "game/core/display.h"

#include "game/core/fatal.h"
#include "platform/gfx.h"
#include "platform/glow.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

}  // namespace

int SetFullScreen(int mode) {
  // Any other mode skips the reopen but still sets the blends, so it only resets blending.
  if (mode == 0 || mode == 1) {
    platform::EndGraphics();
    // Without a display the game would run on unseen and unstoppable: say why and end.
    if (!platform::Graphics(kWidth, kHeight, mode == 0 ? 0 : 32, 60, 0)) {
      RuntimeError("The display could not be opened: " + platform::GraphicsError());
    }
  }
  platform::SetBlend(platform::ALPHABLEND);
  platform::SetBlend(platform::LIGHTBLEND);
  return 0;
}

int SetGfxDriver(int driver, int fullScreen) {
  if (driver == 0) {
    platform::EndGraphics();
    platform::SetGraphicsDriver(0, 2);
  }
  SetFullScreen(fullScreen);
  platform::SetBlend(platform::ALPHABLEND);
  platform::SetBlend(platform::LIGHTBLEND);
  platform::TPoly::Initialise();
  return 0;
}
