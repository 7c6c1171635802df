// Long Ogg Vorbis samples play streamed, decoded a window at a time. Their output is held to
// that of the same frames loaded decoded whole (as a WAV), sample for sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "platform/sound.h"
#include "platform/sound_decode.h"
#include "platform/stream.h"
#include "tests/platform_sound/sound_fixtures.h"

namespace mixer = platform::sound;
using soundtest::Bytes;
using soundtest::MixerTest;
using soundtest::Pull;

namespace {

mixer::PcmSample WholeDecode(const Bytes& ogg) {
  mixer::PcmSample pcm;
  EXPECT_TRUE(mixer::DecodeOggVorbis(ogg.data(), ogg.size(), pcm));
  return pcm;
}

// The decoded frames as a 16-bit WAV, which the mixer holds whole.
Bytes AsWav(const mixer::PcmSample& pcm) {
  Bytes raw;
  for (int16_t v : pcm.pcm) {
    raw.push_back(static_cast<uint8_t>(v & 0xFF));
    raw.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  }
  return soundtest::Wav(pcm.channels, 16, pcm.rate, raw);
}

struct Step {
  enum Kind { kPull, kFrequency, kPosition, kPaused, kLoopOff } kind;
  int64_t value;
};

// Plays the sound on one looping voice at volume 200 through the steps, from a fresh mixer;
// returns every frame pulled. `inPlace`: the mixer reads the bytes where they are.
std::vector<int16_t> PlayThrough(const Bytes& sound, const std::vector<Step>& steps,
                                 bool inPlace = false) {
  EXPECT_TRUE(mixer::Init(44100, 32));
  int sample = inPlace ? mixer::LoadStaticSample(sound.data(), sound.size())
                       : mixer::LoadSample(sound.data(), sound.size());
  EXPECT_NE(sample, 0);
  int channel = mixer::StartSample(sample, mixer::kAnyChannel);
  mixer::SetLoopMode(channel, mixer::LoopMode::kForward);
  mixer::SetVolume(channel, 200);
  mixer::SetPaused(channel, false);
  std::vector<int16_t> out;
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::kPull: {
        std::vector<int16_t> block = Pull(static_cast<int>(step.value));
        out.insert(out.end(), block.begin(), block.end());
        break;
      }
      case Step::kFrequency: mixer::SetFrequency(channel, static_cast<int>(step.value)); break;
      case Step::kPosition: mixer::SetPosition(channel, step.value); break;
      case Step::kPaused: mixer::SetPaused(channel, step.value != 0); break;
      case Step::kLoopOff: mixer::SetLoopMode(channel, mixer::LoopMode::kOff); break;
    }
  }
  return out;
}

// Where two outputs first differ, for a readable failure.
::testing::AssertionResult SameOutput(const std::vector<int16_t>& streamed,
                                      const std::vector<int16_t>& whole) {
  if (streamed.size() != whole.size()) {
    return ::testing::AssertionFailure() << "sizes " << streamed.size() << " and " << whole.size();
  }
  auto [a, b] = std::mismatch(streamed.begin(), streamed.end(), whole.begin());
  if (a == streamed.end()) return ::testing::AssertionSuccess();
  auto at = a - streamed.begin();
  return ::testing::AssertionFailure() << "frame " << at / 2 << " channel " << at % 2 << ": " << *a
                                       << " streamed, " << *b << " whole";
}

// Pulls `frames` frames in blocks of the given sizes, over and over.
void PullInBlocks(std::vector<Step>& steps, int64_t frames, const std::vector<int>& blocks) {
  for (size_t i = 0; frames > 0; ++i) {
    int64_t block = std::min<int64_t>(frames, blocks[i % blocks.size()]);
    steps.push_back({Step::kPull, block});
    frames -= block;
  }
}

using StreamTest = MixerTest;

}  // namespace

TEST_F(StreamTest, TheStreamDecodesTheFramesOfAWholeDecodeFromAnyFrameOn) {
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    const Bytes ogg = soundtest::OggSine(44100, 2, channels);
    const mixer::PcmSample whole = WholeDecode(ogg);
    mixer::VorbisStream stream;
    ASSERT_TRUE(stream.Open(platform::BytesStream(ogg.data(), ogg.size())));
    ASSERT_EQ(stream.Frames(), whole.frames);
    EXPECT_EQ(stream.Channels(), channels);
    EXPECT_EQ(stream.Rate(), 44100);

    std::vector<int16_t> read(whole.pcm.size() + 64);
    uint32_t frames = 0;
    for (uint32_t ask : {1u, 7u, 300u, 4096u, 100000u}) {
      uint32_t got;
      while ((got = stream.Read(read.data() + frames * channels, ask)) > 0) {
        EXPECT_LE(got, ask);
        frames += got;
        if (ask < 4096) break;
      }
    }
    ASSERT_EQ(frames, whole.frames);
    read.resize(whole.pcm.size());
    EXPECT_EQ(read, whole.pcm);

    const uint32_t last = whole.frames - 1;
    for (uint32_t at : {0u, 1u, 1023u, 1024u, 2049u, 16384u, 50000u, last - 500, last}) {
      SCOPED_TRACE(at);
      ASSERT_TRUE(stream.Seek(at));
      std::vector<int16_t> part(500 * channels);
      uint32_t got = 0, more;
      while (got < 500 && (more = stream.Read(part.data() + got * channels, 500 - got)) > 0) {
        got += more;
      }
      EXPECT_EQ(got, std::min(500u, whole.frames - at));
      EXPECT_TRUE(std::equal(part.begin(), part.begin() + got * channels,
                             whole.pcm.begin() + static_cast<ptrdiff_t>(at * channels)));
    }
    EXPECT_FALSE(stream.Failed());
    EXPECT_FALSE(stream.Seek(whole.frames + 10));
  }
}

// Looping past the end more than once, at the sound's own rate, faster (the look-ahead then
// reaches across the loop point from further off), moved about and paused, pulled in blocks of
// many sizes; then, with looping off, to its end, after which the channel is free.
TEST_F(StreamTest, AStreamedSoundPlaysTheSamplesOfTheWholeOneAcrossItsLoopPoint) {
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    const Bytes ogg = soundtest::OggSine(44100, 2, channels);
    const mixer::PcmSample pcm = WholeDecode(ogg);
    const Bytes wav = AsWav(pcm);
    const int64_t length = pcm.frames;
    std::vector<Step> steps;
    PullInBlocks(steps, 2 * length + 1000, {1, 4096, 7, 333, 30000, 64, 2});
    steps.push_back({Step::kFrequency, 66150});
    PullInBlocks(steps, length, {512, 3, 20000});
    steps.push_back({Step::kFrequency, 1000000});
    PullInBlocks(steps, 9000, {100, 1, 1024});
    steps.push_back({Step::kFrequency, 44100});
    steps.push_back({Step::kPosition, length - 100});
    steps.push_back({Step::kPull, 300});
    steps.push_back({Step::kPosition, length / 2});
    steps.push_back({Step::kPull, 5000});
    steps.push_back({Step::kPaused, 1});
    steps.push_back({Step::kPull, 100});
    steps.push_back({Step::kPaused, 0});
    steps.push_back({Step::kPosition, 20});
    steps.push_back({Step::kPull, 20000});
    steps.push_back({Step::kLoopOff, 0});
    PullInBlocks(steps, length, {4096});

    std::vector<int16_t> whole = PlayThrough(wav, steps);
    std::vector<int16_t> streamed = PlayThrough(ogg, steps);
    EXPECT_TRUE(SameOutput(streamed, whole));
    EXPECT_TRUE(SameOutput(PlayThrough(ogg, steps, true), whole)) << "read in place";
    EXPECT_EQ(streamed.back(), 0) << "played to its end";
    EXPECT_GT(soundtest::Peak(streamed), 8000);
  }
}

// The game's menu music: streamed, and the same as its whole decode where it loops.
TEST_F(StreamTest, TheMenuMusicStreamsTheSamplesOfItsWholeDecode) {
  RegisterGameAssets();
  platform::EmbeddedFile file;
  ASSERT_TRUE(platform::FindEmbedded("music/echos.ogg", file));
  const Bytes ogg(file.data, file.data + file.size);
  const mixer::PcmSample pcm = WholeDecode(ogg);
  const Bytes wav = AsWav(pcm);
  const int64_t length = pcm.frames;
  std::vector<Step> steps;
  PullInBlocks(steps, 40000, {1024});  // from the start, out of the head into the stream
  steps.push_back({Step::kPosition, length - 30000});
  PullInBlocks(steps, 60000, {1024, 77});  // across the loop point and out of the head again
  EXPECT_TRUE(SameOutput(PlayThrough(ogg, steps), PlayThrough(wav, steps)));
}

// Damaged data loads no worse than before and never crashes: whatever of it plays comes out the
// same however the frames are pulled.
TEST_F(StreamTest, DamagedStreamsPlayTheSameHoweverPulled) {
  const Bytes ogg = soundtest::OggSine(44100, 2, 2);
  struct Case {
    const char* name;
    Bytes bytes;
  };
  std::vector<Case> cases;
  Bytes cut(ogg.begin(), ogg.begin() + static_cast<ptrdiff_t>(ogg.size() * 6 / 10));
  cases.push_back({"cut short", cut});
  Bytes flipped = ogg;
  for (size_t i = ogg.size() / 2; i < ogg.size(); i += 97) flipped[i] ^= 0x5A;
  cases.push_back({"bytes flipped in its second half", flipped});
  Bytes zeroed = ogg;
  std::fill(zeroed.begin() + static_cast<ptrdiff_t>(ogg.size() / 3),
            zeroed.begin() + static_cast<ptrdiff_t>(ogg.size() / 2), 0);
  cases.push_back({"a stretch zeroed", zeroed});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(mixer::Init(44100, 32));
    if (mixer::LoadSample(c.bytes.data(), c.bytes.size()) == 0) continue;
    std::vector<Step> big, small;
    PullInBlocks(big, 300000, {8192});
    PullInBlocks(small, 300000, {1, 500, 63});
    EXPECT_TRUE(SameOutput(PlayThrough(c.bytes, big), PlayThrough(c.bytes, small)));
  }
}
