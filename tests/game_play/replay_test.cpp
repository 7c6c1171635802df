// A whole game through the real play loop, headless: the fake clock, scripted input and the
// recording backend. A run is reproducible: one script played twice from the same seed draws
// the same frames, and another seed draws another game.
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/play/newgame.h"
#include "game/play/play.h"
#include "platform/gfx_record.h"
#include "play_fixture.h"

namespace {

using platform::GfxRecord;
using platform::InputEvent;

constexpr int kSpace = 32, kLeft = 37, kUp = 38, kEscape = 27;


// FNV-1a over the bytes of plain values.
struct Hash {
  uint64_t value = 1469598103934665603ull;
  template <class T>
  void Add(const T& v) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    for (unsigned char b : bytes) value = (value ^ b) * 1099511628211ull;
  }
};

// One hash per flipped frame over everything drawn in it: kind, vertices with their colours
// and texture coordinates, textured or not, blend, colour, alpha and transform.
std::vector<uint64_t> FrameHashes(const platform::RecordingBackend& recorder) {
  std::vector<uint64_t> frames;
  Hash h;
  for (const GfxRecord& r : recorder.records) {
    h.Add(static_cast<int>(r.kind));
    if (r.kind == GfxRecord::kFlip) {
      frames.push_back(h.value);
      h = Hash();
      continue;
    }
    h.Add(static_cast<int>(r.primitive));
    for (const platform::GfxVertex& v : r.vertices) {
      h.Add(v.x), h.Add(v.y), h.Add(v.u), h.Add(v.v);
      h.Add(v.r), h.Add(v.g), h.Add(v.b), h.Add(v.a);
    }
    h.Add(r.image != nullptr);
    h.Add(r.blend);
    const platform::DrawState& s = r.state;
    h.Add(s.colorR), h.Add(s.colorG), h.Add(s.colorB), h.Add(s.alpha);
    h.Add(s.rotation), h.Add(s.scaleX), h.Add(s.scaleY);
  }
  return frames;
}

class Replay : public PlayTest {
 protected:
  void TearDown() override {
    platform::FixRunSeed(std::nullopt);
    PlayTest::TearDown();
  }

  // A new normal game from `seed` (fixed the way the end-to-end build fixes it) at the same
  // clock reading every time, the pointer at x = pointerX as it starts, then the loop runs on
  // the scripted keys until it leaves: by itself for the name-entry page, or at the Escape
  // after `lastMs` of clock time. The clock moves msPerRead on every read, which sets how many
  // logic steps each frame runs.
  void Play(int seed, int pointerX, const std::vector<std::pair<uint32_t, InputEvent>>& keys,
            uint32_t lastMs, uint32_t msPerRead) {
    SetUp();
    PLAYER.reset();
    clock->Set(500000);  // the display's pulses follow the clock's reading
    clock->SetAdvancePerRead(msPerRead);
    platform::FixRunSeed(seed);
    platform::SeedRnd(seed + 1);  // whatever came before, the new game starts from `seed`
    InitGame();
    platform::MoveMouse(pointerX, 740);
    const uint32_t t0 = clock->Now();
    for (const auto& [ms, event] : keys) input->AddAt(t0 + ms, event);
    input->AddAt(t0 + lastMs, InputEvent::KeyDown(kEscape));
    headless->recorder->Clear();
    PlayGame();
  }
};

TEST_F(Replay, OneScriptFromOneSeedDrawsTheSameFramesAndAnotherSeedAnotherGame) {
  // Fire from the start, a turn, a burst of thrust: shots, hits, pieces and sparks to draw.
  const std::vector<std::pair<uint32_t, InputEvent>> script = {
      {200, InputEvent::KeyDown(kSpace)}, {1000, InputEvent::KeyDown(kLeft)},
      {1600, InputEvent::KeyUp(kLeft)},   {2000, InputEvent::KeyDown(kUp)},
      {2600, InputEvent::KeyUp(kUp)}};
  auto run = [&](int seed) {
    Play(seed, 700, script, 8000, 1);
    EXPECT_EQ(GAMESTATE, kStateMenu) << "the game should last until the Escape";
    return FrameHashes(*headless->recorder);
  };
  const std::vector<uint64_t> first = run(2024);
  ASSERT_GT(first.size(), 30u);
  EXPECT_EQ(run(2024), first);
  EXPECT_NE(run(2025), first);
}

}  // namespace
