#include "game/play/levels.h"

#include <algorithm>
#include <string>

#include "game/actors/enemy.h"
#include "game/actors/player.h"
#include "game/actors/roid.h"
#include "game/core/globals.h"
#include "game/core/stats.h"
#include "game/model/particle.h"
#include "game/play/training.h"
#include "platform/gfx.h"
#include "platform/numeric.h"
#include "platform/random.h"

namespace {

// One timed wave of the normal game. It is due when the step count t satisfies
// t mod period = phase; the factors are single precision on purpose (they decide the counts).
struct Wave {
  int64_t period;
  int64_t phase;
  int kind;
  int (*count)(int level);
  float (*speed)(int level);
  bool staggered;  // fade-in of i x 70 steps for the i-th enemy (else 70 for each)
  bool ownPoint;   // a wave point per enemy (else one shared point)
  float distance;  // radius of the wave points as a fraction of the screen height
};

float Unit(int) { return 1.0f; }

// In priority order: only the first wave due in a step comes.
const Wave kWaves[] = {
    {7600, 0, TEnemy::kHole, [](int l) { return std::min(platform::Int(0.3f * l), 2); }, Unit,
     false, true, 0.7f},
    {3000, 0, TEnemy::kBomber, [](int l) { return std::min(l, 5); },
     [](int l) { return static_cast<float>(platform::Int(1 + 0.1f * l)); }, false, true, 0.6f},
    {7100, 7000, TEnemy::kSplitter, [](int l) { return platform::Int(0.5f * l); }, Unit, true,
     false, 0.5f},
    {2000, 0, TEnemy::kFighter, [](int l) { return l; }, Unit, true, false, 0.4f},
    {1200, 0, TEnemy::kBum, [](int l) { return 2 * l; },
     [](int l) { return static_cast<float>(platform::Int(1 + 0.2f * l)); }, true, false, 0.4f},
};

constexpr int kFadeStep = 70;
constexpr int kHoleReach = 70;
constexpr float kHoleMass = 3.0f;
constexpr int kRoidColour = 0xAA8801;

float RndAngle() { return static_cast<float>(platform::Rnd(0, 360)); }

// The centre plus polar(angle, distance).
TVector WavePoint(float angle, float distance) {
  TVector p = TVector::CreateFromAngle(angle, distance);
  p.Add(TVector(static_cast<float>(platform::GraphicsWidth() / 2),
                static_cast<float>(platform::GraphicsHeight() / 2)));
  return p;
}

void SendWave(const Wave& wave, int level) {
  const float distance = wave.distance * static_cast<float>(platform::GraphicsHeight());
  const int count = wave.count(level);
  const float speed = wave.speed(level);
  TVector shared;
  if (!wave.ownPoint) shared = WavePoint(RndAngle(), distance);
  for (int i = 1; i <= count; ++i) {
    const int heading = platform::Int(platform::Rnd(0, 360));
    const int n = wave.kind == TEnemy::kHole ? kHoleReach
                  : wave.staggered           ? i * kFadeStep
                                             : kFadeStep;
    TEnemyPtr e = TEnemy::Create(wave.kind, n, heading, speed);
    const TVector at = wave.ownPoint ? WavePoint(RndAngle(), distance) : shared;
    if (!e) continue;
    e->SetPosition(at.x, at.y);
    if (wave.kind == TEnemy::kHole) e->SetMass(kHoleMass);
  }
}

void WaveCheck() {
  const int64_t t = STATS->spawnCounter;
  for (const Wave& wave : kWaves) {
    if (t % wave.period == wave.phase) {
      SendWave(wave, STATS->level);
      return;
    }
  }
}

void LevelUpCheck() {
  if (TRoid::count >= 1 || !PLAYER || PLAYER->hp <= 0) return;
  const int level = ++STATS->level;
  const int w = platform::GraphicsWidth(), h = platform::GraphicsHeight();

  TParticlePtr banner =
      TParticle::Create(static_cast<float>(w / 2), static_cast<float>(h / 2 - 60), nullptr, 0, 0);
  banner->text = "level " + std::to_string(level);
  banner->pfont = FONTTEXT;
  banner->NewPeriod(100, 0, 0.7f, 0.5f, 0.5f);
  banner->NewPeriod(50, 0.7f, 0.7f, 0.5f, 0.5f);
  banner->NewPeriod(100, 0.7f, 0, 0.5f, 0.5f);

  for (int i = 0; i < level; ++i) {
    TRoidPtr roid = TRoid::Create(0, 0, 0, kRoidColour);
    const TVector at = WavePoint(RndAngle(), static_cast<float>(h / 2));
    roid->SetPosition(at.x, at.y);
  }
}

}  // namespace

int LevelUpdate() {
  if (!STATS) return 0;
  STATS->spawnCounter += 1;
  if (SKILL == 0) {
    TrainingUpdate();
  } else if (SKILL == 1) {
    WaveCheck();
    LevelUpCheck();
  }
  return 0;
}

int ShowText(const std::vector<std::string>& lines, float x, float y) {
  for (size_t i = 0; i < lines.size(); ++i) {
    TParticlePtr p = TParticle::Create(x, y, nullptr, 0, 0);
    p->text = lines[i];
    p->pfont = FONT;
    if (i > 0) {
      const float k = static_cast<float>(i);
      p->NewPeriod(k * 145, 0, 0, 1, 1);
      p->NewPeriod(k * 25, 0, 0.8f, 1, 1);
    }
    p->NewPeriod(120, 0.8f, 0.8f, 1, 1);
    p->NewPeriod(45, 0.8f, 0, 1, 0.2f);
  }
  return 0;
}
