// Stand-in for the menu loop until it is built: shows the title logo and ends the program on a
// terminate request or Escape.
#include "game/globals.h"
#include "game/loops.h"
#include "platform/gfx.h"
#include "platform/input.h"

int DoMenu() {
  while (GAMESTATE == 0 || GAMESTATE == 6) {
    if (platform::AppTerminate() || platform::KeyHit(27)) {
      GAMESTATE = 4;
      return 0;
    }
    platform::Cls();
    platform::SetBlend(platform::LIGHTBLEND);
    QUARRIX->SetPosition(platform::GraphicsWidth() / 2 - 200, 170);
    QUARRIX->Draw();
    platform::Flip(gfxVWait);
  }
  return 0;
}
