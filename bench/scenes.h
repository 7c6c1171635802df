// The scenes the benchmarks draw, each built on the real start-up (see bench_common.h) with a
// fake clock that every frame moves by one 60 Hz display period (16, 17, 17 ms in turn):
//   MenuScene       the main menu in steady state: the title logo, the background world, the
//                   buttons with the sparkles of the highlighted one; the pointer either circles
//                   the screen (leaving a trail every frame) or rests in the bottom right corner.
//   NormalGameScene a normal game as a player starts it, ship spinning left with fire held.
//   LevelScene      a normal game at level 10 with a full set of waves on the field (2 holes,
//                   5 bombers with their bombs, 5 splitters, 10 fighters, 20 bums and the
//                   level's 10 roids) at the "High" particle level; nothing ends the level.
// Only one scene can be built per process: start-up runs once.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "bench/bench_common.h"
#include "game/actors/enemy.h"
#include "game/core/globals.h"
#include "game/play/levels.h"
#include "game/play/newgame.h"
#include "game/menu/menu.h"
#include "game/menu/screens.h"
#include "game/model/particle.h"
#include "game/play/play.h"
#include "game/actors/player.h"
#include "game/actors/roid.h"
#include "game/actors/shot.h"
#include "game/core/stats.h"
#include "platform/gfx.h"
#include "platform/gfx_record.h"
#include "platform/input.h"
#include "platform/input_script.h"
#include "platform/random.h"
#include "support/trl/trl.h"

// Milliseconds of the n-th 60 Hz display period: 16, 17, 17, 16, 17, 17, ...
inline uint32_t DisplayPeriodMs(int64_t n) {
  return static_cast<uint32_t>((n + 1) * 50 / 3 - n * 50 / 3);
}

struct MenuScene {
  enum Pointer { kCircling, kResting };
  std::shared_ptr<platform::FakeClock> clock;
  // Set when the scene draws into a recording backend: it holds the last frame's records only.
  std::shared_ptr<platform::RecordingBackend> recorder;
  TMenuRun run;
  std::optional<TRL> logic;  // made once the fake clock is in place: it reads the clock
  Pointer pointer;
  int64_t frame = 0;

  MenuScene(std::shared_ptr<platform::RenderBackend> backend, Pointer how) : pointer(how) {
    recorder = std::dynamic_pointer_cast<platform::RecordingBackend>(backend);
    clock = StartHeadlessGame(std::move(backend));
    platform::SetInputSource(std::make_shared<platform::ScriptedInput>());
    clock->SetAdvancePerRead(0);
    if (pointer == kResting) platform::CurrentInputSink().OnMouseMove(1000, 740);
    GAMESTATE = kStateMenu;
    EnterMenu(run);
    logic.emplace();
    logic->SetUpdateRate(60.0);
    for (int i = 0; i < 1200; ++i) Frame();  // 20 s of menu: the world is in steady state
  }

  void Frame() {
    if (pointer == kCircling) {
      const double a = static_cast<double>(frame) * 0.05;
      platform::CurrentInputSink().OnMouseMove(512 + static_cast<int>(300 * std::cos(a)),
                                               384 + static_cast<int>(250 * std::sin(a)));
    }
    if (recorder) recorder->Clear();
    clock->Advance(DisplayPeriodMs(frame++));
    MenuFrame(run, *logic);
  }
};

struct NormalGameScene {
  std::shared_ptr<platform::FakeClock> clock;
  std::shared_ptr<platform::RecordingBackend> recorder;  // as in MenuScene
  std::optional<TRL> logic;
  int64_t frame = 0;

  explicit NormalGameScene(std::shared_ptr<platform::RenderBackend> backend) {
    recorder = std::dynamic_pointer_cast<platform::RecordingBackend>(backend);
    clock = StartHeadlessGame(std::move(backend));
    clock->SetAdvancePerRead(0);
    auto input = std::make_shared<platform::ScriptedInput>();
    input->Add(platform::InputEvent::KeyDown(TPlayer::KEY_FIRE));
    input->Add(platform::InputEvent::KeyDown(TPlayer::KEY_TURNLEFT));
    platform::SetInputSource(input);
    SKILL = 1;  // "Normal Game"
    GAMESTATE = kStateNewGame;
    InitGame();
    logic.emplace();
    logic->SetUpdateRate(60.0);
    for (int i = 0; i < 120; ++i) Frame();  // the first two seconds
  }

  void Frame() {
    if (recorder) recorder->Clear();
    clock->Advance(DisplayPeriodMs(frame++));
    const double tween = logic->Update(PlayCapture, PlayLogic);
    PlayDraw(tween);
    DrawHUD();
    platform::Flip(0);
    platform::Cls();
  }
};

class LevelScene {
 public:
  static constexpr int kLevel = 10;

  explicit LevelScene(std::shared_ptr<platform::RenderBackend> backend) {
    StartHeadlessGame(std::move(backend));
    platform::SeedRnd(1);
    TParticle::frameMultiplyer = 2;  // "High"
    GAMESTATE = kStatePlaying;
    SKILL = 1;
    STATS = std::make_shared<TGameStats>();
    PLAYER = MakeEntity<TPlayer>();
    PLAYER->canShoot = 0;
    STATS->level = kLevel - 1;
    LevelUpdate();  // up to level 10 with its roids
    STATS->spawnCounter = 1;
    TopUp();
    // Past every fade-in, so the field is steering, dropping bombs and blowing up.
    for (int i = 0; i < 20 * 70 + 200; ++i) Step();
  }

  // One logic step, the field topped up first.
  void Step() {
    TopUp();
    PlayCapture();
    PlayLogic();
  }

  // The world and the head-up display, halfway between two steps.
  static void Draw() {
    const double tween = 0.5;
    TRoid::DrawAll(tween);
    TEnemy::DrawAll(tween);
    TPlayerShot::DrawAll(tween);
    TPlayer::DrawAll(tween);
    TParticle::DrawAll(tween);
    DrawHUD();
  }

 private:
  static constexpr int kFullSet = 2 + 5 + 5 + 10 + 20;
  // Steps at which the waves of holes, bombers, splitters, fighters and bums come.
  static constexpr int64_t kWaveSteps[] = {7600, 3000, 7000, 2000, 1200};

  static int Craft() {
    int n = 0;
    for (TEntityPtr e : TEnemy::list()) n += static_cast<TEnemy*>(e.get())->kind != TEnemy::kBomb;
    return n;
  }

  // Sends every wave of the level once more when the field has lost a quarter of its craft,
  // and keeps the ship alive and the roids in place so the level never ends.
  static void TopUp() {
    if (!PLAYER->link.Linked()) PLAYER = MakeEntity<TPlayer>();
    PLAYER->hp = 60;
    if (Craft() < kFullSet * 3 / 4) {
      const int64_t t = STATS->spawnCounter;
      for (int64_t due : kWaveSteps) {
        STATS->spawnCounter = due - 1;
        LevelUpdate();
      }
      STATS->spawnCounter = t;
    }
    while (TRoid::count < kLevel) TRoid::Create(100, 100, 0, 0xAA8801);
  }
};
