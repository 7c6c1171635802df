// Program-wide state, one struct per lifetime. The names the rest of the game uses (GAMESTATE,
// PLAYER, TPlayer::KEY_FIRE, TParticle::count ...) are references into these structs, declared
// where they always were; the start value of each lives here once, as the member's initialiser.
//
//   TSettings     the settings file's values: defaults until config.ini is read at start-up,
//                 changed only when the options are applied
//   TResources    made at start-up (images, fonts, shapes, sounds, name tables); read afterwards,
//                 except that a sound remembers the channel it last played on
//   TSession      lives for the whole run: program state, score tables, statistics totals, the
//                 menu's buttons, drawing-state stack and overlay, time-outs, particle pool
//   TCurrentGame  the game being played or last played: its type, ship, statistics, counters
//
// ResetProgramState (game/app/programreset.h) puts all of them, and everything else that
// outlives a call, back to the start of the run.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/core/globals.h"
#include "game/core/renderstate.h"
#include "game/core/sound.h"
#include "game/core/stats.h"
#include "game/core/timeouts.h"
#include "platform/gfx.h"
#include "platform/list.h"
#include "support/pacimage/pacimage.h"
#include "support/poly/poly.h"

class TScoreTable;
class TPlayer;
class TParticle;
class TMButton;
struct TRoidBuffer;

inline constexpr int kRoidSizes = 4;            // roid sizes, largest first
inline constexpr int kRoidOutlinesPerSize = 30;  // precomputed outlines of each size
inline constexpr int kEnemyKinds = 10;

struct TSettings {
  int gfxDriver = 0;      // index into gfxDriverStr
  int gfxFullScreen = 0;  // 1 = full screen
  int gfxVWait = 1;       // 1 = the loops' flips wait for the vertical blank
  int particleLevel = 1;  // 0 Low, 1 Normal, 2 High
  float turnSensitivity = 0.4f;  // degrees of turn per pixel of pointer movement
  // Key codes: Left, Right, Up, Down, Space.
  int keyTurnLeft = 37, keyTurnRight = 39, keyForward = 38, keyBack = 40, keyFire = 32;
  // Mouse buttons: right, none, left.
  int mouseForward = 2, mouseBack = 0, mouseFire = 1;
};

struct TResources {
  std::vector<std::string> gfxDriverStr;     // {"OpenGL"}
  std::vector<std::string> gfxParticlesStr;  // names of the particle levels 0..2
  std::vector<std::string> skillText;        // names of the game types 0..2
  std::vector<std::string> keyNames;         // 256 key names indexed by key code
  std::vector<std::string> mouseNames;       // 4 mouse-button names

  platform::ImageFontPtr font, fontMenu, fontSmall, fontText, fontConsole;
  platform::ImagePtr banner, gage, dot, dotB, dot2;
  iPolyPtr logo;
  std::shared_ptr<TSND> click, music, scoreMusic;
  TPacPtr atlas;
  TPacImagePtr atlasFont24, atlasFont16;

  platform::ImagePtr particleDot;                    // TEntity::img
  std::array<std::shared_ptr<TSND>, 6> deathSounds;  // TEntity::sndDie
  std::array<std::array<std::shared_ptr<TRoidBuffer>, kRoidOutlinesPerSize>, kRoidSizes>
      roidOutlines;
  std::array<std::shared_ptr<TSND>, 2> pickupSounds;
  platform::ImagePtr thrustImage;
  iPolyPtr shipShape;
  std::shared_ptr<TSND> shieldSound, shieldLowLoop, engineLoop;
  std::array<iPolyPtr, kEnemyKinds> enemyShapes;
  std::array<std::shared_ptr<TSND>, kEnemyKinds> enemySounds;
  iPolyPtr shotShape;
  std::shared_ptr<TSND> shotSound;
};

struct TSession {
  int gameState = kStateMenu;  // a GameState
  int debug = 0;

  std::shared_ptr<TScoreTable> localScores, onlineScores;

  // Statistics of every game of the run.
  std::vector<std::shared_ptr<TStatsMap>> statsLevels;
  int totalGames = 0;
  int highScore = 0;
  std::string lastName;
  int64_t totalPlayTime = 0;  // ms

  // The menu's buttons.
  std::shared_ptr<TMButton> currentButton;
  std::shared_ptr<platform::TList<std::shared_ptr<TMButton>>> shownScreen;
  int checkMouse = 1;
  float textScroll = 0;  // pixels

  // Drawing-state stack and the debug overlay.
  std::vector<std::string> overlayLines;
  std::vector<dinfo> renderStack;
  float overlayScale = 1;
  float overlayAlpha = 1;
  int overlayX = 20, overlayY = 20;
  int overlayMemory = 1;
  int64_t peakMemory = 0;  // bytes; never falls

  // Time-outs and the widened millisecond clock they run on.
  platform::TStringMap<std::shared_ptr<TADelay>> delays;
  bool delayClockStarted = false;
  uint32_t delayClockRaw = 0;
  int64_t delayClockNow = 0;

  // Particles and entity sound.
  std::shared_ptr<TParticle> particlePool;
  int particleCount = 0;
  int particlesOn = 1;
  int particlePoolOn = 1;
  int entitySound = 0;
  int thrustLook = 0;  // 0 flame, 1 thrust image
};

struct TCurrentGame {
  int skill = 0;  // 0 "Basic Training", 1 "Normal Game"
  std::shared_ptr<TPlayer> player;
  std::shared_ptr<TGameStats> stats;
  int roidCount = 0;   // live roids and pickups of both worlds
  float roidNote = 0;  // hint counter
  int redYellowBomb = 0;
};

extern TSettings gSettings;
extern TResources gResources;
extern TSession gSession;
extern TCurrentGame gGame;

// Each lifetime back to its start values (the members' initialisers).
void ResetLifetimes();
