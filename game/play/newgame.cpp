/*
 * Starts and ends a game. InitGame clears the actor lists, makes fresh statistics and a new ship,
 * and enters the playing state. DoGameOver leaves a stationary banner and switches to the banner
 * state. CheckScore decides whether the final score earns a place in the local score file.
 */
#include "game/play/newgame.h"

#include "game/actors/enemy.h"
#include "game/actors/player.h"
#include "game/actors/roid.h"
#include "game/actors/shot.h"
#include "game/core/globals.h"
#include "game/core/stats.h"
#include "game/model/entity.h"
#include "game/model/particle.h"
#include "platform/gfx.h"
#include "platform/random.h"
#include "scores/highscore.h"

int InitGame() {
  platform::StartRun();
  TPlayer::Reset();
  TPlayerShot::Reset();
  TEnemy::Reset();
  TRoid::Reset();
  TParticle::Reset();
  STATS = std::make_shared<TGameStats>();
  STATS->level = 0;
  PLAYER = MakeEntity<TPlayer>();
  GAMESTATE = kStatePlaying;
  return 0;
}

int DoGameOver() {
  // The state check makes any later call in the same game do nothing, so the banner is made once.
  if (GAMESTATE != kStatePlaying) return 0;
  TParticlePtr banner =
      TParticle::Create(static_cast<float>(platform::GraphicsWidth() / 2),
                        static_cast<float>(platform::GraphicsHeight() / 2 - 60), nullptr, 0, 0);
  banner->SetStationary(1);
  banner->text = "game over";
  banner->pfont = FONTTEXT;
  banner->NewPeriod(30, 0, 0.8f, 0, 1);
  // Repeats until the next new game empties the world.
  banner->NewPeriod(50, 0.8f, 0.8f, 1, 1, nullptr, nullptr, 1);
  GAMESTATE = kStateGameOverBanner;
  return 0;
}

int CheckScore() {
  if (SKILL == 0 || !HSFILE || !STATS) return 0;
  try {
    HSFILE->Load("", 0, 0);
  } catch (const ScoreError&) {
    // The records of the last good load or save decide.
  }
  const platform::TList<ScorePtr>& records = HSFILE->list;
  // A score qualifies on an empty table, when it is strictly above the last record, or when the
  // table still has room; equalling the last score of a full table does not qualify.
  if (records.IsEmpty()) return 1;
  if (records.Last()->score < STATS->GetScore()) return 1;
  if (static_cast<int64_t>(records.Count()) < HSFILE->maxFileEntries) return 1;
  return 0;
}
