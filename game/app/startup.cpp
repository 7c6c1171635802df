/*
 * StartUp prepares everything the loops need in a fixed order: registered assets, settings and
 * display, devices, the banner fade-in, a loading line, fonts and images, shapes, sounds, key
 * tables and scores, then the banner hold and fade-out. The banner's hold timer starts before the
 * loading stages, so their time counts toward it, and input flushed in PrepareDevices lets a press
 * made during loading end the hold. STATS is made last, after the banner is gone.
 */
#include "game/app/startup.h"

#include "assets/assets.h"
#include "game/actors/enemy.h"
#include "game/actors/player.h"
#include "game/actors/roid.h"
#include "game/actors/shot.h"
#include "game/core/display.h"
#include "game/core/globals.h"
#include "game/core/images.h"
#include "game/core/sound.h"
#include "game/core/stats.h"
#include "game/core/text.h"
#include "game/core/timeouts.h"
#include "game/model/entity.h"
#include "game/pages/config.h"
#include "game/pages/keys.h"
#include "game/ui/atlastext.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/random.h"
#include "scores/buildsettings.h"
#include "scores/highscore.h"

namespace {

constexpr int kBannerHoldMs = 4000;
// Each fade draws roughly 50 frames, one Flip per step.
constexpr float kFadeStep = 0.02f;  // banner alpha per frame, held in single precision

void DrawBanner(float alpha) {
  platform::Cls();
  platform::SetAlpha(alpha);
  platform::DrawImage(ZANTIV, platform::GraphicsWidth() / 2,
                      platform::GraphicsHeight() / 2 - 50, 0);
  platform::Flip(1);
}

void LoadLocalScores() {
  HSFILE = TScoreTable::Create("", "highscores", 80);
  // The online table is only created here; only the local file is loaded.
  HSONLINE = TScoreTable::Create(ScoreServiceHost(), "/quarrix/highscore.php",
                                 ScoreServicePort());
  // Only ScoreError is caught; any other exception leaves StartUp.
  try {
    HSFILE->Load("", 0, 0);
  } catch (const ScoreError&) {
    // A missing or unreadable score file leaves the table empty; play shows 0 as high score.
  }
  // The first entry's score becomes the high score shown in play.
  if (HSFILE->list.Count() > 0) TGameStats::highScore = HSFILE->list.First()->score;
}

// The stages of start-up, in their order.

// The live settings, from config.ini where it has them, and the display they ask for.
void OpenDisplay() {
  platform::SetAppTitle(kAppTitle);
  gfxParticlesStr = {"Low", "Normal", "High"};
  gfxDriverStr = {"OpenGL"};

  // Set before LoadConfig, so a saved setting can replace it.
  gfxVWait = 1;
  LoadConfig();
  SetGfxDriver(gfxDriver, gfxFullScreen);
}

void PrepareDevices() {
  platform::AutoMidHandle(true);
  platform::HideMouse();
  // Seeding from the clock gives different roid outlines on each run.
  platform::SeedRnd(platform::MilliSecs());
  TSND::InitSFX();
  platform::FlushMouse();
  // Input is flushed before loading, so a key or button pressed while loading already ends the
  // banner hold.
  platform::FlushKeys();
}

// Fades the banner in and starts its hold.
void FadeInBanner() {
  ZANTIV = LoadImage("incbin::gfx/zantiv.png", -1);
  float alpha = 0.0f;
  while (alpha <= 1.0f) {
    DrawBanner(alpha);
    alpha += kFadeStep;
  }
  // The hold timer starts before fonts, shapes and sounds load, so their loading time counts
  // toward the 4000 ms.
  TADelay::Make("banner", kBannerHoldMs);
}

void ShowLoading() {
  FONT = platform::LoadImageFont("incbin::gfx/radiostars.ttf", 16, 4);
  // FONT is loaded apart from the others so the loading line can be drawn before the remaining
  // loads.
  platform::SetImageFont(FONT);
  platform::SetBlend(platform::ALPHABLEND);
  // Start colour, the fade-in's last alpha.
  DrawText("Loading...", platform::GraphicsWidth(), platform::GraphicsHeight(), 0x24);
  platform::Flip(-1);
}

void LoadFontsAndImages() {
  FONTMENU = platform::LoadImageFont("incbin::gfx/radiostars.ttf", 24, 4);
  FONTSM = platform::LoadImageFont("incbin::gfx/radiostars.ttf", 11, 4);
  FONTTEXT = platform::LoadImageFont("incbin::gfx/radiostars.ttf", 76, 4);
  FONTCON = platform::LoadImageFont("incbin::gfx/whitrabt.ttf", 10, 4);

  GAGE = LoadImage("incbin::gfx/gage.png", -1);
  DOT = LoadImage("incbin::gfx/glowing_dot.png", -1);
  DOTB = LoadImage("incbin::gfx/blob.png", -1);
  DOT2 = LoadImage("incbin::gfx/part5.png", -1);
  // Entities and shapes share these images from here on.
  TEntity::img = DOT;
  iPoly::tpImg = DOT;
  iPoly::img = DOT2;
  iPoly::recycle = 1;

  LoadAtlas();
}

void LoadShapes() {
  QUARRIX = TEntity::LoadPoly("incbin::poly/quarrix.poly");
  QUARRIX->SetScale(20);
  QUARRIX->color = 0xAA8801;

  TPlayer::imgThrust = LoadImage("incbin::gfx/thrust.png", -1);
  TPlayer::mPoly = TEntity::LoadPoly("incbin::poly/first.poly");
  TPlayerShot::mPoly = TEntity::LoadPoly("incbin::poly/pbullet2.poly");
  const char* enemyShapes[] = {"bum", "fighter", "bomber", "bomb", "splitter",
                               "minifighter", "hole", "room1", "room2"};
  // Nine names fill the nine master shapes; TEnemy::mPoly is indexed by a name's position in this
  // list.
  for (int i = 0; i < 9; ++i) {
    TEnemy::mPoly[i] = TEntity::LoadPoly(std::string("incbin::poly/") + enemyShapes[i] + ".poly");
  }
  // The outline bank is built after seeding, from the random generator alone.
  TRoid::GenRoids();
}

void LoadSounds() {
  TEntity::sndDie[0] = LoadSFX("snd/boom.wav");
  TEntity::sndDie[1] = LoadSFX("snd/bigboom.wav");
  TEntity::sndDie[2] = LoadSFX("snd/playerboom.ogg");
  TEntity::sndDie[3] = LoadSFX("bsnd/enhit.wav");
  TEntity::sndDie[4] = LoadSFX("bsnd/enhit.wav");
  TEntity::sndDie[5] = LoadSFX("bsnd/holehit.wav");
  TRoid::sndPickup[1] = LoadSFX("bsnd/pickupget.wav");
  TRoid::sndPickup[0] = LoadSFX("bsnd/pickuphit.wav");
  TPlayerShot::snd = LoadSFX("snd/mylaser.wav");
  TPlayer::sndShield = LoadSFX("bsnd/shieldhit.wav");
  // The alarm and engine loops are queued once here and kept for the player's ship.
  TPlayer::qsndShieldLow = QueueSFX(LoadSFX("snd/alarm.wav"), 0.35f, 0, 0);
  TPlayer::qsndEngine = QueueSFX(LoadSFX("snd/engine.wav"), 0.2f, 1.5f, 0);
  TEnemy::snd[5] = LoadSFX("snd/swarmer.wav");
  CLICK = LoadSFX("snd/click.wav");
  MUSIC = QueueSFX(LoadSFX("music/echos.ogg"), 0.5f, 0, 0);
  SCOREMUSIC = QueueSFX(LoadSFX("music/Fennik - Pressure.xm"), 0.7f, 0, 0);
}

void MakeTablesAndScores() {
  SKILLTXT = {"Basic Training", "Normal Game", "Hard"};
  KEYS = InitKeys();
  MOUSE = InitMouse();

  InstallScoreKey();
  LoadLocalScores();
}

// Holds the banner until its time is up or a key or button is pressed, then fades it out.
void HoldAndFadeOutBanner() {
  // Frame after loading: the banner at the fade-in's last alpha, alpha blending.
  platform::Cls();
  platform::DrawImage(ZANTIV, platform::GraphicsWidth() / 2, platform::GraphicsHeight() / 2 - 50,
                      0);
  platform::Flip(1);

  // A key or button pressed and released since the flush ends the hold at once.
  while (ADelay("banner") && platform::GetLastKey() == 0 &&
         platform::GetLastMouseButton() == 0) {
    platform::Delay(1);
  }

  float alpha = 1.0f;
  while (alpha >= 0.0f) {
    DrawBanner(alpha);
    alpha -= kFadeStep;
  }

  platform::FlushMouse();
  platform::FlushKeys();
}

}  // namespace

void StartUp(const std::function<void()>& afterRegistration) {
  RegisterGameAssets();
  if (afterRegistration) afterRegistration();
  OpenDisplay();
  PrepareDevices();
  FadeInBanner();
  ShowLoading();
  LoadFontsAndImages();
  LoadShapes();
  LoadSounds();
  MakeTablesAndScores();
  HoldAndFadeOutBanner();
  STATS = std::make_shared<TGameStats>();
}
