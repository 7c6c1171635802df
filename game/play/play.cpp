/*
 * Runs one game on screen until its state leaves the three play states. Each frame of PlayGame
 * handles quitting, leaving and the toggle keys, then moves the end-of-game states on through two
 * named delays, then adds play time to STATS. Next it lets the TRL clock run PlayCapture and
 * PlayLogic and draws the entities with the tween it returns. The HUD and the optional debug
 * overlay are drawn over them before the flip. DrawHUD feeds the ship's shield, fire delay and
 * disperse into mirrored DrawGage bars.
 */
#include "game/play/play.h"

#include <cmath>
#include <string>

#include "game/actors/enemy.h"
#include "game/actors/player.h"
#include "game/actors/roid.h"
#include "game/actors/shot.h"
#include "game/core/globals.h"
#include "game/core/renderstate.h"
#include "game/core/stats.h"
#include "game/core/text.h"
#include "game/core/timeouts.h"
#include "game/model/particle.h"
#include "game/play/levels.h"
#include "game/play/newgame.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/numeric.h"
#include "support/poly/poly.h"
#include "support/sformat/sformat.h"
#include "support/trl/trl.h"

namespace {
constexpr int kKeyEscape = 27;
constexpr int kKeyE = 69;
constexpr int kKeyI = 73;
constexpr int kKeyP = 80;
constexpr int kKeyR = 82;
constexpr int kKeyF11 = 122;
constexpr int kKeyF12 = 123;
constexpr int kGameOverMs = 5500;
constexpr int kEndGameMs = 12500;
constexpr int kPacingFps = 500;  // above this frame rate each frame sleeps 1 ms

// Any nonzero flag gives 0 and zero gives 1.
int Toggle(int flag) { return flag ? 0 : 1; }

// The loop keeps running in these states; the menu, name entry, new game and quit states end it at
// the next check.
bool Playing() { return GAMESTATE == kStatePlaying || GAMESTATE == kStateGameEnded || GAMESTATE == kStateGameOverBanner; }

// Prints one line per field at (2, 30) in the console font; a field stays blank without a ship or
// statistics, and the driver name stays blank when gfxDriver is outside its table.
void DrawDebugOverlay(TRL& clock, int lastFps) {
  platform::SetImageFont(FONTCON);
  dinfo::textScale = 1;
  dinfo::textAlpha = 0.5f;
  dinfo::x = 2;
  dinfo::y = 30;
  const TPlayer* ship = PLAYER.get();
  const std::string driver = gfxDriver >= 0 && gfxDriver < static_cast<int>(gfxDriverStr.size())
                                 ? gfxDriverStr[gfxDriver]
                                 : "";
  dinfo::AddText("Driver:  " + driver);
  dinfo::AddText("FPS:  " + std::to_string(lastFps));
  dinfo::AddText("UPS: " + std::to_string(clock.GetUPS()));
  dinfo::AddText("Fire Delay: " + (ship ? std::to_string(ship->fdelay) : std::string()));
  dinfo::AddText("Disperse: " + (ship ? platform::FloatText(ship->disperse) : std::string()));
  dinfo::AddText("Shield: " + (ship ? std::to_string(ship->hp) : std::string()));
  dinfo::AddText("Play Time: " + (STATS ? STATS->GetPlayTime() : std::string()));
  dinfo::AddText("roids: " + std::to_string(TRoid::count));
  dinfo::AddText("particles: " + std::to_string(TParticle::count));
  dinfo::AddText("recycle: " + std::to_string(TParticle::recycleOn));
  dinfo::AddText(SFormat("x: @<<<  y: @<<<",
                         {std::to_string(platform::MouseX()), std::to_string(platform::MouseY())},
                         -1));
  dinfo::Echo();
}
}  // namespace

void PlayCapture() { TEntity::CaptureAll(); }

// LevelUpdate runs first, so waves and level-ups spawn before the entities update in the same
// step.
void PlayLogic() {
  LevelUpdate();
  TPlayer::UpdateAll();
  TPlayerShot::UpdateAll();
  TEnemy::UpdateAll();
  TRoid::UpdateAll();
  TParticle::UpdateAll();
}

void PlayDraw(double tween) {
  TRoid::DrawAll(tween);
  TEnemy::DrawAll(tween);
  TPlayerShot::DrawAll(tween);
  TPlayer::DrawAll(tween);
  TParticle::DrawAll(tween);
}

int PlayGame() {
  TRL clock;
  // SKILL 0 (training) gives 50 and SKILL 1 gives 60.
  clock.SetUpdateRate(SKILL * 10 + 50);
  int64_t playStamp = 0;  // 0: not taken yet
  int lastFps = 0;

  while (Playing()) {
    // The frame still completes; Quit is not a play state, so the loop ends at its next check.
    if (platform::AppTerminate()) GAMESTATE = kStateQuit;
    // Suspension or Escape goes back to the menu at once, without drawing this frame.
    if (platform::AppSuspended() || platform::KeyHit(kKeyEscape)) {
      GAMESTATE = kStateMenu;
      return 0;
    }
    if (platform::KeyHit(kKeyF12)) Debug = Toggle(Debug);
    if (platform::KeyHit(kKeyE)) TEnemy::redyellowBomb = Toggle(TEnemy::redyellowBomb);
    if (Debug) {
      if (platform::KeyHit(kKeyP)) TParticle::on = Toggle(TParticle::on);
      if (platform::KeyHit(kKeyR)) TParticle::recycleOn = Toggle(TParticle::recycleOn);
      if (platform::KeyHit(kKeyI)) iPoly::tp = Toggle(iPoly::tp);
    }

    // The loss of the ship, then the two time-outs of the end of a game.
    if (PLAYER && PLAYER->hp < 1 && GAMESTATE == kStatePlaying) {
      if (SKILL == 0) {
        GAMESTATE = kStateNewGame;
      } else {
        DoGameOver();
        TADelay::Make("gameover", kGameOverMs);
      }
    }
    // When the gameover delay ends, the game goes to name entry if the score qualifies. Otherwise
    // the play view stays up another 12500 ms before the menu, 18 s after the loss.
    if (GAMESTATE == kStateGameOverBanner && !ADelay("gameover")) {
      TADelay::Make("endgame", kEndGameMs);
      GAMESTATE = CheckScore() ? kStateNameEntry : kStateGameEnded;
    } else if (GAMESTATE == kStateGameEnded && !ADelay("endgame")) {
      GAMESTATE = kStateMenu;
    }

    // The first frame only takes the stamp; later frames hand it to UpdateTime, which adds the
    // elapsed time and returns the new stamp.
    if (playStamp == 0) {
      playStamp = platform::MilliSecs();
    } else if (STATS) {
      playStamp = STATS->UpdateTime(playStamp);
    }

    const double tween = clock.Update(PlayCapture, PlayLogic);
    PlayDraw(tween);
    DrawHUD();
    if (platform::KeyHit(kKeyF11)) SaveScreenShot();
    if (Debug) DrawDebugOverlay(clock, lastFps);

    // The next frame's overlay shows this reading.
    lastFps = clock.GetFPS();
    if (lastFps > kPacingFps) platform::Delay(1);
    platform::Flip(gfxVWait);
    platform::Cls();
  }
  return 0;
}

// Score goes top left, high score top right and level top centre. Below them are the mirrored
// shield bars, the fire-delay bar on the left and the disperse bar on the right.
void DrawHUD() {
  const int w = platform::GraphicsWidth(), h = platform::GraphicsHeight();
  const int hw = w / 2;
  // Without a ship (never in play) the gauges show empty.
  const TPlayer* ship = PLAYER.get();
  const int hp = ship ? ship->hp : 0;
  const int fdelay = ship ? ship->fdelay : TPlayer::kMaxFireDelay;
  const float disperse = ship ? ship->disperse : 0;

  platform::SetImageFont(FONT);
  platform::SetTransform(0, 1, 1);
  platform::SetColor(255, 255, 100);
  platform::SetAlpha(0.7f);
  DrawText("score: " + std::to_string(STATS ? STATS->GetScore() : 0), 0, 0, 0);
  DrawText(std::to_string(TGameStats::highScore) + " :high", w, 0, 4);
  DrawText("level", hw, 0, 2);
  DrawText(std::to_string(STATS ? STATS->level : 0), hw, 12, 2);

  platform::SetImageFont(FONTSM);
  DrawText("shield", hw, h - 14, 0x22);
  DrawText("auto <-shot-> multi", hw, h, 0x22);

  if (hp > 10) {
    platform::SetColor(68, 68, 255);
  } else {
    // A low shield pulses: red and green cycle together every 360 ms.
    constexpr double kDegToRad = 0.017453292519943295;
    const int green = platform::Int(68 + 68 * std::sin(platform::MilliSecs() * kDegToRad));
    const int red = platform::Int(68 + 68 * std::sin(platform::MilliSecs() * kDegToRad));
    platform::SetColor(red, green, 255);
  }
  // With hp 10 each bar reaches 30 pixels out from its side of the centre, inside a 180-pixel
  // frame.
  DrawGage(GAGE, hw - 26, h - 26, -3.0f * hp, -180);
  DrawGage(GAGE, hw + 26, h - 26, 3.0f * hp, 180);

  platform::SetColor(170, 68, 68);
  // An fdelay of 300 gives an empty bar; 150 gives (300 - 150) / 3 = 50 pixels leftward, inside a
  // 60-pixel frame.
  DrawGage(GAGE, hw - 66, h - 12, static_cast<float>(-((300 - fdelay) / 3)), -60);
  platform::SetColor(68, 170, 68);
  DrawGage(GAGE, hw + 66, h - 12, disperse * 3, 60);
}

// Draws the frame of length |max| and then the value bar, both from x. A negative length extends
// leftward, so max -180 covers x - 180 to x. Afterwards the viewport is the whole screen and the
// scale is back to 1.
int DrawGage(const platform::ImagePtr& /*image*/, float x, float y, float value, float max) {
  platform::SetScale(1, 0.5f);
  platform::SetAlpha(0.4f);
  if (max < 0) {
    platform::DrawRect(x + max, y + 6, -max, 9);
  } else {
    platform::DrawRect(x, y + 6, max, 9);
  }
  platform::SetAlpha(0.4f);
  if (value < 0) {
    platform::DrawRect(x + value, y + 6, -value, 9);
  } else {
    platform::DrawRect(x, y + 6, value, 9);
  }
  platform::SetViewport(0, 0, platform::GraphicsWidth(), platform::GraphicsHeight());
  platform::SetScale(1, 1);
  return 0;
}

void SaveScreenShot() {
  // The millisecond clock names the file, so two shots taken within the same millisecond share a
  // path.
  const std::string path = "ScreenShots/shot-" + std::to_string(platform::MilliSecs()) + ".png";
  platform::SavePixmapPNG(
      platform::GrabPixmap(0, 0, platform::GraphicsWidth(), platform::GraphicsHeight()), path, 0);
}
