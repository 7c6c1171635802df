/*
 * Runs the menu's decorative world. MenuUpdate is its one logic step: it chooses by GAMESTATE
 * between drifting enemies with button sparkles and, on name entry, fireworks, and then always
 * adds the pointer trail. All effects are particles made through Spark or TParticle::Create, with
 * colours from one shared Palette. lastMouseX and lastMouseY carry the trail's last position
 * between steps, and ResetMouseTrail sets them back.
 */
#include "game/menu/background.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "game/actors/enemy.h"
#include "game/core/globals.h"
#include "game/model/colour.h"
#include "game/model/particle.h"
#include "game/ui/atlastext.h"
#include "game/ui/button.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/numeric.h"
#include "platform/random.h"
#include "support/vector/vector.h"

namespace {

// RandomEnemies adds no enemy while this many are alive.
constexpr int kMaxEnemies = 10;
int lastMouseX = 0, lastMouseY = 0;  // the pointer where the trail last left sparks

// Period colours: made once, only ever read by the particles.
std::shared_ptr<TARGB> Colour(uint32_t argb) { return TARGB::Create({static_cast<int>(argb)}); }
struct Palette {
  std::shared_ptr<TARGB> sparkFrom = Colour(0xFF5555FF), sparkTo = Colour(0xFFFF5555);
  std::shared_ptr<TARGB> burstFrom = Colour(0x009999FF), burstTo = Colour(0x003333FF);
  std::shared_ptr<TARGB> faceFrom = Colour(0x00FF9999), faceTo = Colour(0x00FF3333);
  std::shared_ptr<TARGB> ring = Colour(0x0099FF99);
};
const Palette& Colours() {
  // Built on first use and never freed, so the same colour objects serve the whole run.
  static const Palette* palette = new Palette;
  return *palette;
}

float Rndf(double a, double b) { return static_cast<float>(platform::Rnd(a, b)); }

// One firework particle at (x, y); the random values are drawn in the order heading, speed,
// steps, end scale.
void Spark(float x, float y, float heading, float speed, float steps, float scaleFrom,
           float scaleTo, const std::shared_ptr<TARGB>& from, const std::shared_ptr<TARGB>& to) {
  TParticlePtr p = TParticle::Create(x, y, nullptr, heading, speed);
  p->doContain = 0;
  p->NewPeriod(steps, 1, 0, scaleFrom, scaleTo, from, to, 0);
}

// A particle whose end scale is Rnd(0, 2); every random value is drawn in a fixed order.
void FadingSpark(float x, float y, float heading, double speedLo, double speedHi, double stepsLo,
                 double stepsHi, const std::shared_ptr<TARGB>& from,
                 const std::shared_ptr<TARGB>& to) {
  // Drawn into locals one at a time because C++ leaves the evaluation order of call arguments
  // unspecified; this fixes which random number each value takes.
  const float speed = Rndf(speedLo, speedHi);
  const float steps = Rndf(stepsLo, stepsHi);
  const float scaleTo = Rndf(0, 2);
  Spark(x, y, heading, speed, steps, 1, scaleTo, from, to);
}

void Firework(float x, float y) {
  const Palette& c = Colours();
  FireworkFlash(x, y);
  // 2 or 3 give a 27-spark burst, 4 a face pattern, and 5 a ring; any other value gives only the
  // flash.
  const int shape = platform::Rand(1, 5);
  if (shape == 2 || shape == 3) {
    for (int n = 0; n < 27; ++n) {
      const float heading = Rndf(0, 360);
      FadingSpark(x, y, heading, 1.4, 2.4, 90, 160, c.burstFrom, c.burstTo);
    }
  } else if (shape == 4) {
    const int b = platform::Rand(1, 360);
    // i runs 0, 14, ..., 350, which is 26 sparks round the full circle, turned by the random start
    // b.
    for (int i = 0; i <= 350; i += 14) {
      const float heading = static_cast<float>(b + i) + Rndf(-1, 1);
      FadingSpark(x, y, heading, 1.8, 2.2, 80, 120, c.faceFrom, c.faceTo);
    }
    for (int i = 20; i <= 160; i += 20) {
      const float heading = static_cast<float>(b + i) + Rndf(-2, 2);
      FadingSpark(x, y, heading, 0.8, 1.2, 90, 130, c.faceFrom, c.faceTo);
    }
    for (int eye : {235, 305}) {
      FadingSpark(x, y, static_cast<float>(b + eye), 0.8, 1.2, 100, 140, c.faceFrom, c.faceTo);
    }
  } else if (shape == 5) {
    // i runs from 0 to 360 in steps of 5, which is 73 sparks; the first and last share a heading.
    for (int i = 0; i <= 360; i += 5) {
      const float heading = static_cast<float>(i) + Rndf(-1, 1);
      const float speed = Rndf(0, 2);
      const float steps = Rndf(80, 140);
      Spark(x, y, heading, speed, steps, 0.8f, 0.4f, c.ring, c.ring);
    }
  }
}

void RandomEnemies() {
  for (TEntityPtr e : TEnemy::list()) {
    // Each step, each moving enemy has a 1 in 1000 chance of colliding with nothing.
    if (e->stationary == 0 && platform::Rand(1, 1000) == 1) e->Collide(nullptr);
  }
  if (platform::Rand(1, 300) != 1 || TEnemy::list().Count() >= kMaxEnemies) return;
  const int kind = platform::Rand(0, 1) * 6;
  const int heading = platform::Int(platform::Rnd(0, 360));
  TEnemyPtr enemy = TEnemy::Create(kind, 100, heading, 1.0f);
  const float angle = Rndf(0, 360);
  const int W = platform::GraphicsWidth(), H = platform::GraphicsHeight();
  // Placed 0.7 times the screen height from the centre, e.g. 420 px on a 600-pixel-high screen.
  const TVector offset = TVector::CreateFromAngle(angle, 0.7f * static_cast<float>(H));
  enemy->SetPosition(static_cast<float>(W / 2) + offset.x, static_cast<float>(H / 2) + offset.y);
  enemy->hp = 1;
  enemy->SetMass(Rndf(1, 2));
  enemy->SetAttractDistance(200);
  if (kind == TEnemy::kBum) {
    enemy->SetMass(-0.1f);
    enemy->SetAttractDistance(40);  // listed a second time, as the game always did
  }
}

void ButtonSparkle() {
  if (!TMButton::current) return;
  float x, y, w, h;
  TMButton::current->GetXYWH(x, y, w, h);
  // Sparkles start within the middle 70% of the button, so a 200-pixel button spans x+30 to x+170.
  const float px = Rndf(x + 0.15 * w, x + w - 0.15 * w);
  const float heading = Rndf(0, 360);
  const float speed = Rndf(0.1, 0.5);
  // One sparkle in 20 uses the DOTB image.
  const platform::ImagePtr image = platform::Rand(1, 20) == 1 ? DOTB : nullptr;
  TParticlePtr p = TParticle::Create(px, y + h / 2, image, heading, speed);
  p->pframeMultiplyer = 1.0f;
  const Palette& c = Colours();
  p->NewPeriod(Rndf(80, 150), 0.2f, 1.0f, 1.0f, 0.3f, c.sparkFrom, c.sparkTo, 0);
  // A second period follows the first and holds the scale at 0.3.
  p->NewPeriod(Rndf(40, 60), 1.0f, 0, 0.3f, 0.3f, nullptr, nullptr, 0);
}

void MouseTrail() {
  const int mx = platform::MouseX(), my = platform::MouseY();
  if (mx == lastMouseX || my == lastMouseY) return;
  const Palette& c = Colours();
  for (int n = 0; n < 4; ++n) {
    const float heading = Rndf(0, 360);
    const float speed = Rndf(0.1, 0.4);
    // Sparks appear 3 px right of and 10 px below the pointer.
    TParticlePtr p = TParticle::Create(static_cast<float>(mx + 3), static_cast<float>(my + 10),
                                       nullptr, heading, speed);
    p->NewPeriod(Rndf(200, 280), 0.2f, 1.0f, 1.0f, 0, c.sparkFrom, c.sparkTo, 0);
  }
  lastMouseX = mx;
  lastMouseY = my;
}

}  // namespace

int FireworkFlash(float x, float y) {
  for (int n = 0; n < 4; ++n) {
    const float px = x + Rndf(-9, 9);
    const float py = y + Rndf(-9, 9);
    const float steps = Rndf(5, 12);
    // Heading and speed 0 keep the flash in place, growing it from scale 3 to 8 over 5 to 12
    // steps.
    Spark(px, py, 0, 0, steps, 3, 8, nullptr, nullptr);
  }
  return 0;
}

void ResetMouseTrail() {
  lastMouseX = 0;
  lastMouseY = 0;
}

int MenuUpdate() {
  if (GAMESTATE == kStateMenu) {
    // The text scrolls by -0.5 a step; holding the left button makes it -1.5, the right +1.0, and
    // both together 0.
    TEXTSCROLL -= 0.5f;
    if (platform::MouseDown(1)) TEXTSCROLL -= 1.0f;
    if (platform::MouseDown(2)) TEXTSCROLL += 1.5f;
    RandomEnemies();
    ButtonSparkle();
  } else if (GAMESTATE == kStateNameEntry) {
    platform::SetBlend(platform::LIGHTBLEND);
    const double ms = static_cast<double>(platform::MilliSecs());
    // The clock's milliseconds are taken as degrees, so n, which sets the range Rand draws from,
    // swings between -60 and 60 over a 360 ms cycle.
    const int n = platform::Int(60 * std::sin(ms * std::numbers::pi / 180.0));
    if (platform::Rand(n, 1) == 1) {
      const int W = platform::GraphicsWidth(), H = platform::GraphicsHeight();
      const float x = static_cast<float>(platform::Rand(1, W));
      // Fireworks start at least 160 px above the bottom edge.
      const float y = static_cast<float>(platform::Rand(1, H - 160));
      Firework(x, y);
    }
  }
  MouseTrail();
  return 0;
}
