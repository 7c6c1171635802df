// The mixer on the silent device: every frame is pulled by the test, so output is exact.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/audio.h"
#include "platform/sound.h"
#include "platform/sound_decode.h"
#include "tests/platform_sound/sound_fixtures.h"

namespace mixer = platform::sound;
using soundtest::Bytes;
using soundtest::MixerTest;
using soundtest::Peak;
using soundtest::Pull;

namespace {

int LoadBytes(const Bytes& b) { return mixer::LoadSample(b.data(), b.size()); }
int LoadModuleBytes(const Bytes& b) { return mixer::LoadModule(b.data(), b.size()); }

// A mono 16-bit sample holding one value for `frames` frames, at the mix rate.
int Constant(int value, int frames = 1000, int rate = 44100) {
  return LoadBytes(
      soundtest::Wav16(rate, std::vector<int16_t>(frames, static_cast<int16_t>(value))));
}

// Starts a sample and lets it play.
int Play(int sample, int channel = mixer::kAnyChannel) {
  int handle = mixer::StartSample(sample, channel);
  mixer::SetPaused(handle, false);
  return handle;
}

}  // namespace

TEST_F(MixerTest, DecodesEveryPcmLayout) {
  struct Case {
    const char* name;
    int channels, bits, rate;
    Bytes pcm;
    int16_t left, right;
  };
  const Bytes stereo16 = {0xF0, 0xD8, 0x10, 0x27, 0xF0, 0xD8, 0x10, 0x27};  // -10000, 10000
  // 8-bit PCM is unsigned around 128 and is expected widened by 256. For example, 0xC0 gives (192
  // - 128) * 256 = 16384, 0x00 gives -32768 and 0xFF gives 32512. The last two fields of each case
  // are the left and right samples of frame 0.
  const Case cases[] = {
      {"8-bit mono", 1, 8, 44100, Bytes(20, 0xC0), 16384, 16384},
      {"8-bit stereo", 2, 8, 22050, {0x00, 0xFF, 0x00, 0xFF}, -32768, 32512},
      {"16-bit mono", 1, 16, 11025, {0x10, 0x27, 0x10, 0x27}, 10000, 10000},
      {"16-bit stereo", 2, 16, 8000, stereo16, -10000, 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart(32);  // the limiter forgets the full-scale case before
    const Bytes wav = soundtest::Wav(c.channels, c.bits, c.rate, c.pcm);
    platform::sound::PcmSample pcm;
    ASSERT_TRUE(mixer::DecodeSample(wav.data(), wav.size(), pcm));
    EXPECT_EQ(pcm.pcm[0], c.left);
    // pcm.pcm is interleaved, so index channels - 1 is the right sample of frame 0 in stereo, and
    // the same sample again in mono.
    EXPECT_EQ(pcm.pcm[static_cast<size_t>(c.channels) - 1], c.right);

    int sample = LoadBytes(wav);
    ASSERT_NE(sample, 0);
    int channel = Play(sample);
    // A fresh voice reports the rate of its own sample, whatever the mix rate.
    EXPECT_EQ(mixer::Frequency(channel), c.rate);
    // Played alone, a frame comes out as decoded, or scaled to the ceiling when beyond it.
    const double scale = std::min(
        1.0, double(mixer::kOutputCeiling) / std::max(std::abs(c.left), std::abs(c.right)));
    // Pull returns interleaved stereo, so out[0] and out[1] are the left and right of the first
    // output frame. Mono must come out on both sides, and the tolerance of 1 absorbs rounding in
    // the scale.
    std::vector<int16_t> out = Pull(1);
    EXPECT_NEAR(out[0], c.left * scale, 1);
    EXPECT_NEAR(out[1], c.right * scale, 1);
  }
}

TEST_F(MixerTest, RejectsMalformedWavWithoutCrashing) {
  Bytes good = soundtest::Wav16(22050, {1, 2, 3, 4});
  // Copies the valid file and overwrites bytes at one header offset, so each case breaks exactly
  // one field.
  auto patched = [&good](size_t at, std::initializer_list<uint8_t> bytes) {
    Bytes b = good;
    std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<long>(at));
    return b;
  };
  // Offsets: 4 RIFF size, 8 "WAVE", 16 fmt size, 20 format, 22 channels, 24 rate, 32 block
  // align, 34 bits, 36 "data", 40 data size.
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"tag only", Bytes(good.begin(), good.begin() + 4)},
      {"not WAVE", patched(8, {'A', 'V', 'I', ' '})},
      {"fmt too short", patched(16, {8, 0, 0, 0})},
      {"fmt beyond the end", patched(16, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"float format", patched(20, {3, 0})},
      {"no channels", patched(22, {0, 0})},
      {"three channels", patched(22, {3, 0})},
      {"rate zero", patched(24, {0, 0, 0, 0})},
      {"rate huge", patched(24, {0xFF, 0xFF, 0xFF, 0x7F})},
      {"block align wrong", patched(32, {4, 0})},
      {"24-bit", patched(34, {24, 0})},
      {"no data chunk", patched(36, {'j', 'u', 'n', 'k'})},
      {"empty data", patched(40, {0, 0, 0, 0})},
      {"data header cut", Bytes(good.begin(), good.begin() + 42)},
      {"fmt cut", Bytes(good.begin(), good.begin() + 30)},
      {"data before fmt",
       [] {
         // A RIFF/WAVE file whose only chunk is data, with no fmt chunk ahead of it.
         Bytes b = {'R', 'I', 'F', 'F', 0,   0, 0, 0, 'W', 'A', 'V',
                    'E', 'd', 'a', 't', 'a', 2, 0, 0, 0,   1,   0};
         return b;
       }()},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    // Every case must be refused with 0, the value the tests treat as a failed load.
    EXPECT_EQ(LoadBytes(bytes), 0);
  }
  // A null pointer with a nonzero size must also be refused.
  EXPECT_EQ(mixer::LoadSample(nullptr, 100), 0);
}

TEST_F(MixerTest, SurvivesEveryTruncationAndByteFlip) {
  // 64 bytes of 16-bit stereo make 16 frames behind a 44-byte header.
  Bytes good = soundtest::Wav(2, 16, 22050, Bytes(64, 0x55));
  for (size_t cut = 0; cut <= good.size(); ++cut) {
    Bytes b(good.begin(), good.begin() + static_cast<long>(cut));
    int sample = LoadBytes(b);
    if (sample != 0) Play(sample);  // whatever loads must also play
  }
  // 44 is the header length that Wav writes: 12 bytes for RIFF, 24 for fmt, 8 for the data chunk
  // header. Every header byte is tried with five values.
  for (size_t at = 0; at < 44; ++at) {
    for (uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
      Bytes b = good;
      b[at] = value;
      int sample = LoadBytes(b);
      if (sample != 0) Play(sample);
    }
  }
  // Rendering reads every voice that loaded, so a sample accepted despite a bad header is also
  // exercised during mixing.
  Pull(256);
}

TEST_F(MixerTest, DataChunkLongerThanTheFileKeepsTheWholeFramesPresent) {
  Bytes b = soundtest::Wav16(44100, {100, 200, 300, 400});
  b.resize(b.size() - 1);  // the last frame is cut in half: three whole frames remain
  int sample = LoadBytes(b);
  ASSERT_NE(sample, 0);
  Play(sample);
  // out is interleaved, so out[4] is frame 2 (300) and out[6] is frame 3, which lies past the
  // three whole frames.
  std::vector<int16_t> out = Pull(4);
  EXPECT_EQ(out[0], 100);
  EXPECT_EQ(out[4], 300);
  EXPECT_EQ(out[6], 0);  // ended after three frames
}

TEST_F(MixerTest, VolumeScalesAndClamps) {
  int sample = Constant(10200);
  int channel = Play(sample);
  // 10200 is 40 * 255, so volume 128 scales it to exactly 40 * 128 = 5120 with no rounding in
  // play. The values 300 and -5 must behave as 255 and 0.
  const std::pair<int, int> cases[] = {{255, 10200}, {128, 5120}, {0, 0}, {300, 10200}, {-5, 0}};
  for (auto [volume, expected] : cases) {
    mixer::SetVolume(channel, volume);
    // Volume reads back the clamped value, not the requested one.
    EXPECT_EQ(mixer::Volume(channel), std::clamp(volume, 0, 255));
    EXPECT_EQ(Pull(1)[0], expected) << "volume " << volume;
  }
}

TEST_F(MixerTest, LoudVoicesAreHeldAtTheCeilingInsteadOfWrapping) {
  Play(Constant(30000));
  Play(Constant(30000));
  // 30000 + 30000 overflows int16. Every one of the 128 values (64 frames, both sides) must sit
  // within 1 of the ceiling rather than wrap negative.
  for (int16_t v : Pull(64)) EXPECT_NEAR(v, mixer::kOutputCeiling, 1);
}

// A sine of `peak` at `hz`, `frames` long at the mix rate, rising from silence over `fadeIn`
// frames.
int Sine(double hz, double peak, int frames, int fadeIn = 0) {
  std::vector<int16_t> s(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    // The fade rises linearly from 0 to 1 over fadeIn frames; with fadeIn 2000, frame 500 is at
    // 0.25 of peak.
    const double fade = fadeIn > 0 ? std::min(1.0, double(i) / fadeIn) : 1.0;
    s[static_cast<size_t>(i)] =
        static_cast<int16_t>(std::lround(peak * fade * std::sin(2 * M_PI * hz * i / 44100)));
  }
  // Written at 44100, the mix rate, so the sine plays one source frame per output frame.
  return LoadBytes(soundtest::Wav16(44100, s));
}

// Runs of two or more consecutive samples of one channel at `limit` or beyond: flat tops.
int FlatRuns(const std::vector<int16_t>& stereo, int limit) {
  int runs = 0;
  for (size_t c = 0; c < 2; ++c) {
    int run = 0;
    // The buffer is interleaved, so starting at c and stepping by 2 walks a single channel.
    for (size_t i = c; i < stereo.size(); i += 2) {
      run = std::abs(static_cast<int>(stereo[i])) >= limit ? run + 1 : 0;
      // A run counts once, when it reaches length 2; a run of five samples at the limit adds 1,
      // not 4.
      runs += run == 2;
    }
  }
  return runs;
}

TEST_F(MixerTest, ALoneSoundUpToTheCeilingPassesBitForBit) {
  std::vector<int16_t> alone(4410);
  for (size_t i = 0; i < alone.size(); ++i) {
    // sin(i * 0.07) swings from -1 to 1, so the signal touches the ceiling without going past it.
    alone[i] = static_cast<int16_t>(std::lround(mixer::kOutputCeiling * std::sin(i * 0.07)));
  }
  Play(LoadBytes(soundtest::Wav16(44100, alone)));
  std::vector<int16_t> out = Pull(4410);
  // Only the left side is compared; mono lands on both sides, as DecodesEveryPcmLayout checks.
  for (size_t i = 0; i < alone.size(); ++i) ASSERT_EQ(out[2 * i], alone[i]) << i;
}

TEST_F(MixerTest, LoudSumsGlideUnderTheCeilingAndTheGainComesBackToUnity) {
  // Two sines at 0.8 of full scale each, fading in together: their sum reaches 1.6.
  Play(Sine(300, 26000, 22050, 2000));
  Play(Sine(470, 26000, 22050, 2000));
  std::vector<int16_t> loud;
  // 22 blocks of 1024 frames make 22528 frames, just past the end of the 22050-frame sines.
  for (int i = 0; i < 22; ++i) {
    std::vector<int16_t> block = Pull(1024);
    loud.insert(loud.end(), block.begin(), block.end());
  }
  EXPECT_LE(Peak(loud), mixer::kOutputCeiling);
  EXPECT_GT(Peak(loud), mixer::kOutputCeiling - 300) << "turned down no more than needed";
  // No two neighbouring samples of a channel may sit at the ceiling, so the peaks are not clipped
  // flat.
  EXPECT_EQ(FlatRuns(loud, mixer::kOutputCeiling), 0);
  // The gain glides: no step between neighbouring samples beyond what the sines themselves
  // take at full level (2 pi 470 / 44100 of 52000, about 3500).
  int steepest = 0;
  // Stepping by 2 compares neighbouring left samples only.
  for (size_t i = 2; i < loud.size(); i += 2) {
    steepest = std::max(steepest, std::abs(loud[i] - loud[i - 2]));
  }
  EXPECT_LT(steepest, 3600);

  // Silence for the release, then a quiet sound comes out exactly.
  Pull(2 * 44100);
  // The 100-frame constant outlasts the 50 frames checked. Every value must be exactly 1234, so
  // the gain is back at unity after two seconds of silence.
  Play(Constant(1234, 100));
  for (int16_t v : Pull(50)) ASSERT_EQ(v, 1234);
}

TEST_F(MixerTest, TheLimitedMixDoesNotDependOnHowFramesArePulled) {
  auto render = [this](int pullSize) {
    // Each render starts from a fresh mixer, so limiter state from an earlier render cannot carry
    // into the next.
    Restart(32);
    Play(Sine(300, 26000, 8000, 500));
    Play(Sine(470, 26000, 6000, 300));
    std::vector<int16_t> all;
    // Pulls until at least 9000 frames (18000 values) are gathered, then trims the excess. With
    // pullSize 7 this takes 1286 pulls, ending at 9002 frames.
    while (all.size() < 2 * 9000) {
      std::vector<int16_t> block = Pull(pullSize);
      all.insert(all.end(), block.begin(), block.end());
    }
    all.resize(2 * 9000);
    return all;
  };
  const std::vector<int16_t> whole = render(9000);
  EXPECT_LE(Peak(whole), mixer::kOutputCeiling);
  EXPECT_GT(Peak(whole), 30000);
  // Every block size must give the same 9000 frames as one single pull.
  for (int pullSize : {1, 7, 64, 1024}) EXPECT_EQ(render(pullSize), whole) << pullSize;
}

TEST_F(MixerTest, FrequencyResamplesWithLinearInterpolation) {
  std::vector<int16_t> ramp;
  for (int i = 0; i < 16; ++i) ramp.push_back(static_cast<int16_t>(i * 1000));
  // A 22050 Hz ramp played at 44100 advances half a source frame per output frame: positions 0,
  // 0.5, 1, 1.5.
  int sample = LoadBytes(soundtest::Wav16(22050, ramp));
  int channel = Play(sample);
  std::vector<int16_t> out = Pull(4);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[2], 500);  // half-way between the first two frames
  EXPECT_EQ(out[4], 1000);
  EXPECT_EQ(out[6], 1500);

  mixer::SetFrequency(channel, 88200);  // two frames per output frame
  EXPECT_EQ(mixer::Frequency(channel), 88200);
  // After four output frames the position is exactly source frame 2. At two frames per output
  // frame, the next two outputs read frames 2 and 4.
  out = Pull(2);
  EXPECT_EQ(out[0], 2000);
  EXPECT_EQ(out[2], 4000);

  // Frequency is clamped: 0 reads back as 1, and an oversized request as kMaxFrequency.
  mixer::SetFrequency(channel, 0);
  EXPECT_EQ(mixer::Frequency(channel), 1);
  mixer::SetFrequency(channel, 2000000000);
  EXPECT_EQ(mixer::Frequency(channel), mixer::kMaxFrequency);
}

TEST_F(MixerTest, LoopingRepeatsAndAOneShotEndsAndFreesItsChannel) {
  int sample = LoadBytes(soundtest::Wav16(44100, {1000, 2000, 3000}));
  // The voice starts paused, so the loop mode is in place before any frame is mixed.
  int looped = mixer::StartSample(sample, mixer::kAnyChannel);
  mixer::SetLoopMode(looped, mixer::LoopMode::kForward);
  mixer::SetPaused(looped, false);
  std::vector<int16_t> out = Pull(7);
  const int16_t expected[] = {1000, 2000, 3000, 1000, 2000, 3000, 1000};
  // out[2 * i] is the left of frame i; the three frames repeat with no gap or repeated sample at
  // the seam.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(out[2 * i], expected[i]) << i;
  // Pausing keeps the looped voice out of the one-shot's output below.
  mixer::SetPaused(looped, true);

  int once = Play(sample);
  out = Pull(5);
  // out[4] is frame 2, the sample's last value; out[6] is frame 3, already silent.
  EXPECT_EQ(out[4], 3000);
  EXPECT_EQ(out[6], 0);
  EXPECT_FALSE(mixer::IsPlaying(once));
  EXPECT_EQ(mixer::Frequency(once), 0);  // calls on an ended voice do nothing
}

TEST_F(MixerTest, PausedVoicesKeepTheirPlaceAndPauseAllCoversEveryChannel) {
  int sample = Constant(1000, 44100);
  int a = Play(sample);
  int b = Play(sample);
  // Both voices play at the mix rate, so 100 pulled frames move a to frame 100.
  Pull(100);
  EXPECT_EQ(mixer::Position(a), 100);

  mixer::SetPaused(a, true);
  EXPECT_EQ(Pull(10)[0], 1000);  // only b sounds
  EXPECT_EQ(mixer::Position(a), 100);

  mixer::SetAllPaused(true);
  // With both voices paused the output is silent, and IsPlaying reports false for paused voices.
  EXPECT_EQ(Peak(Pull(10)), 0);
  EXPECT_FALSE(mixer::IsPlaying(a));
  EXPECT_FALSE(mixer::IsPlaying(b));

  mixer::SetAllPaused(false);
  // SetAllPaused(false) also resumes a, although a was paused on its own earlier. The two voices
  // sum to 2000, and a moves from 100 to 101.
  EXPECT_EQ(Pull(1)[0], 2000);
  EXPECT_EQ(mixer::Position(a), 101);
}

TEST_F(MixerTest, StartsPausedAtItsOwnRateAndSetPositionMovesWithinTheSample) {
  // 100 frames at 22050 Hz, so valid positions run from 0 to 99.
  int sample = Constant(500, 100, 22050);
  int channel = mixer::StartSample(sample, mixer::kAnyChannel);
  // StartSample on its own leaves the voice paused, so the 10 pulled frames stay silent.
  EXPECT_FALSE(mixer::IsPlaying(channel));
  EXPECT_EQ(Peak(Pull(10)), 0);
  EXPECT_EQ(mixer::Frequency(channel), 22050);
  EXPECT_EQ(mixer::Volume(channel), 255);
  EXPECT_EQ(mixer::Priority(channel), mixer::kStartPriority);

  mixer::SetPosition(channel, 60);
  EXPECT_EQ(mixer::Position(channel), 60);
  // -1, 100 (one past the last frame) and 2^40 all lie outside 0..99 and must leave the position
  // at 60.
  for (int64_t outside : {int64_t{-1}, int64_t{100}, int64_t{1} << 40}) {
    mixer::SetPosition(channel, outside);
    EXPECT_EQ(mixer::Position(channel), 60) << outside;
  }
  mixer::SetPosition(channel, 0);
  EXPECT_EQ(mixer::Position(channel), 0);
}

TEST_F(MixerTest, FullChannelsGiveUpTheOldestVoiceOfLowerPriority) {
  // Only four channels, so the fifth play has to take one.
  Restart(4);
  int sample = Constant(100);
  int queued = Play(sample);
  mixer::SetPriority(queued, 255);
  int oldEffect = Play(sample);
  mixer::SetPriority(oldEffect, 100);
  int newEffect = Play(sample);
  mixer::SetPriority(newEffect, 100);
  int important = Play(sample);
  mixer::SetPriority(important, 200);

  // The new voice starts at kStartPriority. Of the voices below it, the two at 100, the older one
  // (oldEffect) must give up its channel.
  int taker = Play(sample);
  ASSERT_NE(taker, mixer::kNoChannel);
  EXPECT_FALSE(mixer::IsPlaying(oldEffect));  // its voice was taken: the handle is stale
  EXPECT_TRUE(mixer::IsPlaying(newEffect));
  EXPECT_TRUE(mixer::IsPlaying(queued));
  EXPECT_TRUE(mixer::IsPlaying(important));

  // The stale handle no longer reaches the channel it named.
  mixer::SetVolume(oldEffect, 0);
  mixer::SetPaused(oldEffect, true);
  EXPECT_EQ(mixer::Volume(taker), 255);
  EXPECT_TRUE(mixer::IsPlaying(taker));

  // Equal priority is not lower: with every voice at the start priority or above, no channel.
  mixer::SetPriority(taker, mixer::kStartPriority);
  mixer::SetPriority(newEffect, mixer::kStartPriority);
  int none = Play(sample);
  EXPECT_EQ(none, mixer::kNoChannel);
  mixer::SetVolume(none, 0);  // calls on no channel do nothing
  EXPECT_EQ(mixer::Volume(none), 0);
  // The four live voices each play 100, so the sum is 400.
  EXPECT_EQ(Pull(1)[0], 400);
}

TEST_F(MixerTest, ReuseCutsOnlyTheCallersOwnVoice) {
  // Two channels, so stacking would show as 200 in the output.
  Restart(2);
  int laser = Constant(100);
  int first = Play(laser);
  int second = Play(laser, first);  // restarts on its own channel instead of stacking
  EXPECT_FALSE(mixer::IsPlaying(first));
  EXPECT_TRUE(mixer::IsPlaying(second));
  // Only the second voice sounds: 100, not 200.
  EXPECT_EQ(Pull(1)[0], 100);

  // Another sound has taken the laser's channel: reusing the laser's stale handle asks for a
  // free channel like any play, and with none to take it gets none; the other sound goes on.
  Restart(1);
  // Restart(1) leaves a single channel, and the samples are loaded again after it.
  laser = Constant(100);
  int other = Constant(1000);
  first = Play(laser);
  mixer::SetPriority(first, 100);
  // thief starts above first's priority of 100, so it takes the only channel.
  int thief = Play(other);
  mixer::SetPriority(thief, 255);
  EXPECT_FALSE(mixer::IsPlaying(first));
  // Reusing the stale handle finds no free channel and cannot take thief at 255.
  EXPECT_EQ(Play(laser, first), mixer::kNoChannel);
  EXPECT_TRUE(mixer::IsPlaying(thief));
  EXPECT_EQ(Pull(1)[0], 1000);
}

TEST_F(MixerTest, GarbageHandlesDoNothing) {
  int sample = Constant(100);
  int channel = Play(sample);
  // A valid handle offset by 1 << 8 must still be refused, so a handle does not match on its low
  // bits alone.
  int nextGeneration = channel + (1 << 8);
  for (int handle : {0, -1, -12345, 1, 255, nextGeneration, 0x7FFFFFFF}) {
    SCOPED_TRACE(handle);
    mixer::SetVolume(handle, 0);
    mixer::SetFrequency(handle, 1);
    mixer::SetPaused(handle, true);
    mixer::SetPosition(handle, 0);
    mixer::SetModuleVolume(handle, 0);
    mixer::PlayModule(handle);
    EXPECT_FALSE(mixer::IsModulePlaying(handle));
  }
  for (int badSample : {0, -1, 2, 0x7FFFFFFF}) {
    // Only one sample was loaded here, so 2, like 0, -1 and the largest int, names no sample.
    EXPECT_EQ(mixer::StartSample(badSample, mixer::kAnyChannel), mixer::kNoChannel);
  }
  // The live voice still plays at 100, untouched by any of the garbage calls.
  EXPECT_EQ(Pull(1)[0], 100);
}

TEST(MixerLifecycle, RendersSilenceAndRefusesWorkWhenNotRunning) {
  // No fixture runs here. After Shutdown, Render must still fill the buffer: Pull pre-fills 12345,
  // so a peak of 0 shows that silence was written over it.
  mixer::Shutdown();
  std::vector<int16_t> out = Pull(8);
  EXPECT_EQ(Peak(out), 0);
  Bytes wav = soundtest::Wav16(44100, {1, 2});
  EXPECT_EQ(mixer::LoadSample(wav.data(), wav.size()), 0);
  // Init refuses 0 channels, more than kMaxChannels, a rate of 1000 and a negative rate.
  EXPECT_FALSE(mixer::Init(44100, 0));
  EXPECT_FALSE(mixer::Init(44100, mixer::kMaxChannels + 1));
  EXPECT_FALSE(mixer::Init(1000, 32));
  EXPECT_FALSE(mixer::Init(-44100, 32));
}

TEST(MixerLifecycle, AnOutputThatCannotOpenLeavesTheMixerRunningSilent) {
  platform::SetAudioDeviceFactory(soundtest::MakeRefusingDevice);
  // Init succeeds even though the device will not open, and the mixer reports itself silent.
  ASSERT_TRUE(mixer::Init(44100, 32));
  EXPECT_TRUE(mixer::IsSilent());
  Bytes wav = soundtest::Wav16(44100, std::vector<int16_t>(100, 1000));
  int channel = Play(mixer::LoadSample(wav.data(), wav.size()));
  EXPECT_TRUE(mixer::IsPlaying(channel));
  EXPECT_EQ(Pull(1)[0], 1000);  // nothing pulls but whoever asks
  mixer::Shutdown();
  // Clears the factory so later tests do not inherit the refusing device.
  platform::SetAudioDeviceFactory(nullptr);
}

TEST(MixerLifecycle, TheSdlDevicePullsFramesOnItsOwnThread) {
  // SDL's dummy driver when no other is asked for: it pulls like a sound card, heard or not.
  const bool driverChosen = std::getenv("SDL_AUDIODRIVER") != nullptr;
  // The dummy driver is set only when the environment chose none, and unset right after Init so
  // the variable does not reach other tests.
  if (!driverChosen) setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(mixer::Init(44100, 32));
  if (!driverChosen) unsetenv("SDL_AUDIODRIVER");
  // With no output open there is no device thread to pull frames, so the test is skipped rather
  // than failed.
  if (mixer::IsSilent()) {
    mixer::Shutdown();
    GTEST_SKIP() << "SDL opened no audio output here, so no device thread pulls frames";
  }
  Bytes wav = soundtest::Wav16(44100, std::vector<int16_t>(44100, 1000));
  int channel = Play(mixer::LoadSample(wav.data(), wav.size()));
  // The game thread keeps calling in while the device pulls.
  for (int i = 0; i < 400 && mixer::Position(channel) == 0; ++i) {
    mixer::SetVolume(channel, i % 256);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GT(mixer::Position(channel), 0);
  mixer::Shutdown();
  // After Shutdown the old handle reads position 0 and the mixer is silent again.
  EXPECT_TRUE(mixer::IsSilent());
  EXPECT_EQ(mixer::Position(channel), 0);
}

TEST_F(MixerTest, OggVorbisFromMemoryPlays) {
  Bytes ogg = soundtest::OggSine(22050, 0.25);
  int sample = LoadBytes(ogg);
  ASSERT_NE(sample, 0);
  platform::sound::PcmSample pcm;
  ASSERT_TRUE(mixer::DecodeOggVorbis(ogg.data(), ogg.size(), pcm));
  EXPECT_EQ(pcm.channels, 1);
  // A quarter second at 22050 Hz is 5512.5 frames, checked within 64 frames.
  EXPECT_NEAR(static_cast<double>(pcm.frames), 22050 * 0.25, 64);

  int channel = Play(sample);
  EXPECT_EQ(mixer::Frequency(channel), 22050);
  // 4410 frames is 0.1 s, well inside the 0.25 s sine.
  EXPECT_GT(Peak(Pull(4410)), 8000);  // the sine's amplitude is half of full scale

  Bytes broken = ogg;
  broken.resize(broken.size() / 3);
  for (size_t i = 200; i < broken.size(); i += 7) broken[i] ^= 0x5A;
  LoadBytes(broken);  // may decode part or fail; must not crash
  // The first four bytes of a real Ogg file followed by filler: the start alone must not be
  // accepted as a sound.
  Bytes header(ogg.begin(), ogg.begin() + 4);
  header.resize(64, 0xAB);
  EXPECT_EQ(LoadBytes(header), 0);
}

TEST_F(MixerTest, XmModulePlaysStopsPausesAndLoops) {
  Bytes xm = soundtest::Xm();
  int module = LoadModuleBytes(xm);
  ASSERT_NE(module, 0);
  EXPECT_FALSE(mixer::IsModulePlaying(module));
  EXPECT_EQ(Peak(Pull(512)), 0);  // loaded, not started

  mixer::PlayModule(module);
  EXPECT_TRUE(mixer::IsModulePlaying(module));
  // 4410 frames is 0.1 s, well inside the module's 0.96 s.
  EXPECT_GT(Peak(Pull(4410)), 1000);

  mixer::SetModuleVolume(module, 0);
  EXPECT_EQ(Peak(Pull(1024)), 0);
  mixer::SetModuleVolume(module, 255);

  mixer::SetModulePaused(module, true);
  // A paused module reports that it is not playing.
  EXPECT_FALSE(mixer::IsModulePlaying(module));
  EXPECT_EQ(Peak(Pull(1024)), 0);
  mixer::SetModulePaused(module, false);
  EXPECT_GT(Peak(Pull(1024)), 1000);

  mixer::StopAllModules();
  EXPECT_FALSE(mixer::IsModulePlaying(module));
  EXPECT_EQ(Peak(Pull(1024)), 0);

  // Not looping: the module (16 rows of 60 ms) ends by itself; looping: it goes on.
  mixer::PlayModule(module);
  // 1.5 s at 44100 Hz is past the 16 * 60 ms = 0.96 s length, so a module that is not looping has
  // ended.
  Pull(44100 * 3 / 2);
  EXPECT_FALSE(mixer::IsModulePlaying(module));
  mixer::SetModuleLooping(module, true);
  mixer::PlayModule(module);
  // 3 s is over three times the length, yet a looping module is still playing.
  Pull(44100 * 3);
  EXPECT_TRUE(mixer::IsModulePlaying(module));
  EXPECT_GT(Peak(Pull(1024)), 1000);
}

TEST_F(MixerTest, ModuleSpeedFactorShortensThePlay) {
  int module = LoadModuleBytes(soundtest::Xm());
  auto framesUntilEnd = [module] {
    mixer::PlayModule(module);
    int frames = 0;
    // Counts in 64-frame steps, so the result is a multiple of 64, and gives up at 10 s if the
    // module never ends.
    while (mixer::IsModulePlaying(module) && frames < 44100 * 10) {
      Pull(64);
      frames += 64;
    }
    return frames;
  };
  int normal = framesUntilEnd();
  // 44100 * 0.96 = 42336 frames.
  EXPECT_NEAR(normal, 44100 * 0.96, 2048);  // 16 rows of 60 ms
  mixer::SetModuleSpeed(module, 2.0);
  EXPECT_NEAR(framesUntilEnd(), normal / 2, 1024);
  // 0, a negative value and NaN are all ignored, so the speed stays at 2.0 and the next play is
  // again about half as long.
  for (double ignored : {0.0, -1.0, std::nan("")}) mixer::SetModuleSpeed(module, ignored);
  EXPECT_NEAR(framesUntilEnd(), normal / 2, 1024);
}

TEST_F(MixerTest, RejectsDataThatIsNoModule) {
  Bytes xm = soundtest::Xm();
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"a WAV", soundtest::Wav16(44100, {1, 2, 3})},
      {"header only", Bytes(xm.begin(), xm.begin() + 60)},
      {"random", Bytes(300, 0x5A)},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(LoadModuleBytes(bytes), 0);
  }
  // Every 13th prefix length of the valid module is tried; any prefix that loads must also play.
  for (size_t cut = 0; cut < xm.size(); cut += 13) {
    int module = mixer::LoadModule(xm.data(), cut);
    if (module != 0) {
      mixer::PlayModule(module);
      Pull(512);
    }
  }
}
