/*
 * Runs the Basic Training course one logic step at a time, using STATS->level as the stage
 * counter. Layout builds an even stage and always moves level on to the odd checking stage that
 * follows. Check then moves level one up to the next layout, or one down to repeat the same one.
 * Each layout zeroes the "pickups collected" counter that Check compares. TRoid::count going to
 * zero is the only sign that an exercise has ended.
 */
#include "game/play/training.h"

#include <string>
#include <vector>

#include "game/actors/enemy.h"
#include "game/actors/player.h"
#include "game/actors/roid.h"
#include "game/core/globals.h"
#include "game/core/stats.h"
#include "game/core/timeouts.h"
#include "game/play/levels.h"
#include "platform/gfx.h"
#include "platform/random.h"
#include "support/vector/vector.h"

namespace {

constexpr const char* kCollected = "pickups collected";
constexpr int kRed = 1, kGreen = 2, kBlue = 3;
constexpr int kBombSeed = 1957;
constexpr int kBombs = 31;
constexpr int kClosingStage = 100;
constexpr int kLastStage = 101;
constexpr int kClosingPauseMs = 3500;

int W() { return platform::GraphicsWidth(); }
int H() { return platform::GraphicsHeight(); }

void Say(const std::vector<std::string>& lines) {
  // The width and height are halved as integers before conversion, so a display 1023 pixels wide
  // centres the text at 511.
  ShowText(lines, static_cast<float>(W() / 2), static_cast<float>(H() / 2 - 60));
}

// The ship's fields are set directly: no capture, no wrap, no shape update.
void PlaceShip(float x, float y) {
  if (!PLAYER) return;
  PLAYER->position.Set(x, y);
  PLAYER->velocity.Set(0, 0);
}
void FaceShip(float heading) {
  if (PLAYER) PLAYER->heading = heading;
}

void Pickup(float x, float y, int kind) { TRoid::CreatePickup(x, y, kind); }

// Six pickups of random colours on a circle of radius 300 around the centre; a moving ring
// sends each outwards along its angle.
void Ring(bool moving) {
  // Six angles from 0 to 300 in steps of 60. x comes from the sine and y from the cosine, both
  // scaled to 300.
  for (int a = 0; a < 360; a += 60) {
    // The colour is drawn before anything else in each pass, so on the reseeded bomb stage the
    // order of these draws decides which colour lands where.
    const int kind = platform::Rand(1, 3);
    double sine = 0, cosine = 0;
    SinCos(sine, cosine, a);
    TRoidPtr p = TRoid::CreatePickup(static_cast<float>(W() / 2 + 300 * sine),
                                     static_cast<float>(H() / 2 + 300 * cosine), kind);
    if (!moving) continue;
    p->SetHeading(static_cast<float>(a));
    // A force of 2 along the heading just set from the same angle sends each pickup straight away
    // from the centre.
    TVector push = TVector::CreateFromAngle(p->heading, 2.0f);
    p->ApplyForce(push);
  }
}

void Bombs() {
  for (int i = 0; i < kBombs; ++i) {
    TEnemyPtr bomb = TEnemy::Create(TEnemy::kBomb, 0, 0, 1.0f);
    const int y = platform::Rand(1, H());
    const int x = platform::Rand(1, W());
    // All three draws come before the null check, so a bomb that fails to be created still uses up
    // its values and the rest of the seeded layout does not shift.
    const int fuse = platform::Rand(600, 850);
    if (!bomb) continue;
    bomb->SetPosition(static_cast<float>(x), static_cast<float>(y));
    bomb->life = fuse;
  }
}

// The opening of every layout stage.
void BeginLayout(int stage) {
  STATS->Set(kCollected, 0);
  // Stages 0 and 2 skip TEnemy::Reset. From stage 4 on it runs before every layout, repeats
  // included.
  if (stage >= 4) TEnemy::Reset();
  // This is cleared again on every layout and repeat, which is what keeps shooting off for the
  // whole course.
  if (PLAYER) PLAYER->canShoot = 0;
}

void Layout(int stage) {
  BeginLayout(stage);
  const float w = static_cast<float>(W()), h = static_cast<float>(H());
  const float cx = static_cast<float>(W() / 2), cy = static_cast<float>(H() / 2);
  // Only even stages arrive here. A stage with no case still gets its counter zeroed and its level
  // advanced.
  switch (stage) {
    case 0:
      FaceShip(270);
      Say({"Collect the Red, Green and Blue Rocks", "before they vanish,", "No shooting."});
      Pickup(200, 200, kRed);
      Pickup(w - 200, 200, kGreen);
      Pickup(cx, h - 200, kBlue);
      break;
    case 2:
      Say({"Again"});
      Ring(false);
      break;
    case 4:
      Say({"Now they move", "get 4 to move on."});
      Ring(true);
      break;
    case 6:
      PlaceShip(700, cy);
      FaceShip(180);
      Say({"Don't hit the walls"});
      Pickup(316, 195, kRed);
      Pickup(316, h - 195, kRed);
      Pickup(cx, 250, kBlue);
      Pickup(cx, h - 250, kBlue);
      TEnemy::Create(TEnemy::kRoom, 0, 0, 0.0f);
      break;
    case 8:
      PlaceShip(828, cy);
      FaceShip(270);
      Say({"You only need 4", "Remember Omega Race"});
      Pickup(160, 130, kRed);
      Pickup(160, h - 130, kGreen);
      Pickup(w - 160, 130, kRed);
      Pickup(w - 160, h - 130, kGreen);
      Pickup(cx, 210, kBlue);
      Pickup(cx, h - 210, kBlue);
      TEnemy::Create(TEnemy::kRoom, 1, 0, 0.0f);
      break;
    case 10:
      PlaceShip(cx, cy);
      // The generator is reseeded before both Bombs and Ring, so both draw from the same fixed
      // sequence.
      platform::SeedRnd(kBombSeed);
      Say({"Get 4 before the bombs do!"});
      Bombs();
      Ring(true);
      break;
  }
  // This always runs, turning even stage n into checking stage n + 1.
  STATS->level += 1;
}

// Waits while any pickup is about; then on to the next exercise with enough collected, else
// back to lay this one out again.
void Check(int need) {
  // Any live roid holds the stage, not only the pickups.
  if (TRoid::count >= 1) return;
  if (STATS->Get(kCollected) >= need) {
    STATS->level += 1;
  } else {
    // For example, at stage 3 with 5 of 6 collected, level drops back to 2 and the ring of six is
    // laid out again with the counter zeroed.
    STATS->level -= 1;
  }
}

}  // namespace

void TrainingUpdate() {
  const int stage = STATS->level;
  static constexpr int kNeed[] = {3, 6, 4, 4, 4, 4};  // stages 1, 3, ... 11
  // Negative levels and levels above 101 match no branch, so nothing happens for them.
  if (stage >= 0 && stage <= 11) {
    if (stage % 2 == 0) {
      Layout(stage);
    } else {
      Check(kNeed[stage / 2]);
    }
  } else if (stage > 11 && stage < kClosingStage) {
    // Stages 12 to 99 take 88 steps, about 1.76 seconds at 50 steps per second.
    STATS->level += 1;
  } else if (stage == kClosingStage) {
    TADelay::Make("train", kClosingPauseMs);
    Say({"Nice Job, All Done!"});
    STATS->level = kLastStage;
  } else if (stage == kLastStage && !ADelay("train")) {
    GAMESTATE = kStateMenu;
    if (PLAYER) PLAYER->Remove();
  }
}
