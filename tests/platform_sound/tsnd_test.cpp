// TSND over the mixer on the silent device, with sound files registered as embedded files.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/core/fatal.h"
#include "game/core/sound.h"
#include "platform/audio.h"
#include "platform/sound.h"
#include "platform/stream.h"
#include "tests/platform_sound/sound_fixtures.h"

namespace mixer = platform::sound;
using soundtest::Bytes;
using soundtest::Peak;
using soundtest::Pull;

namespace {

constexpr int kRate = 8001;  // an odd rate, so that frequency factors truncate visibly

class TsndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetAudioDeviceFactory([] { return platform::MakeSilentAudioDevice(); });
    SetRuntimeErrorInterceptor([](const std::string& message) { throw FatalError(message); });
    TSND::InitSFX();
    Register("t/tone.wav", soundtest::Wav16(kRate, std::vector<int16_t>(kRate, 1000)));
    Register("t/loop.wav", soundtest::Wav16(44100, std::vector<int16_t>(100, 2000)));
    Register("t/tune.xm", soundtest::Xm());
    Register("t/tune.mod", soundtest::Xm());
    Register("t/tune.XM", soundtest::Xm());
    Register("t/tone.XM", soundtest::Wav16(kRate, {1, 2, 3}));
    Register("t/noextension", soundtest::Wav16(kRate, {1, 2, 3}));
    Register("t.dir/music", soundtest::Xm());
    Register("t/song.ogg", soundtest::OggSine(22050, 0.1));
    Register("t/broken.wav", Bytes(40, 0));
  }
  void TearDown() override {
    for (const auto& [name, bytes] : files_) platform::UnregisterEmbedded(name);
    mixer::Shutdown();
    SetRuntimeErrorInterceptor(nullptr);
    platform::SetAudioDeviceFactory(nullptr);
  }
  void Register(const std::string& name, Bytes bytes) {
    files_[name] = std::move(bytes);
    platform::RegisterEmbedded(name, files_[name].data(), files_[name].size());
  }
  static std::string FatalMessage(const std::string& path) {
    try {
      LoadSFX(path);
    } catch (const FatalError& error) {
      return error.what();
    }
    return "";
  }

  std::map<std::string, Bytes> files_;
};

TEST_F(TsndTest, TheExactExtensionChoosesModuleOrSample) {
  const std::pair<const char*, int> loads[] = {
      {"t/tone.wav", 0}, {"t/song.ogg", 0}, {"t/tune.xm", 1},
      {"t/tune.mod", 1}, {"t/tone.XM", 0},  {"t/noextension", 0},
  };
  for (auto [path, music] : loads) {
    SCOPED_TRACE(path);
    auto sound = LoadSFX(path);
    ASSERT_NE(sound, nullptr);
    EXPECT_NE(sound->snd, 0);
    EXPECT_EQ(sound->MUSIC, music);
    EXPECT_EQ(sound->channel, 0);
  }
  // "XM" in capitals is read as a sample, which module bytes are not; the last "." counts, so
  // a dot in a folder name does not make a module either.
  const char* failures[] = {"t/tune.XM", "t.dir/music", "t/broken.wav", "t/missing.wav", ""};
  for (const char* path : failures) {
    EXPECT_EQ(FatalMessage(path), std::string("The following sound failed to load: ") + path);
  }
}

TEST_F(TsndTest, AMissingAudioDeviceIsNotFatal) {
  platform::SetAudioDeviceFactory(soundtest::MakeRefusingDevice);
  EXPECT_NO_THROW(TSND::InitSFX());
  EXPECT_TRUE(mixer::IsSilent());
  auto tone = LoadSFX("t/tone.wav");
  PlaySFX(tone, 0, 0, 0);
  EXPECT_TRUE(mixer::IsPlaying(tone->channel));
}

TEST_F(TsndTest, PlayAppliesVolumeAndFrequencyFactors) {
  auto tone = LoadSFX("t/tone.wav");
  struct Case {
    float volume, frequency;
    int expectedVolume, expectedFrequency;
  };
  const Case cases[] = {
      {0, 0, 255, kRate}, {1.5f, 0, 255, kRate}, {0.5f, 0, 127, kRate}, {0.35f, 0, 89, kRate},
      {-1, 0, 0, kRate},  {0, 2.4f, 255, 19202}, {0, 0.5f, 255, 4000},  {0.2f, 1.5f, 51, 12001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.volume << " " << c.frequency);
    EXPECT_EQ(PlaySFX(tone, c.volume, c.frequency, 0), 0);
    EXPECT_EQ(mixer::Volume(tone->channel), c.expectedVolume);
    EXPECT_EQ(mixer::Frequency(tone->channel), c.expectedFrequency);
    EXPECT_EQ(mixer::Priority(tone->channel), 100);
    EXPECT_TRUE(mixer::IsPlaying(tone->channel));
  }
}

TEST_F(TsndTest, PlayOnlyReusesWhenAsked) {
  auto tone = LoadSFX("t/tone.wav");
  PlaySFX(tone, 0, 0, 0);
  PlaySFX(tone, 0, 0, 0);
  EXPECT_EQ(Pull(1)[0], 2000);  // stacked: two voices

  auto laser = LoadSFX("t/tone.wav");
  laser->PlaySFX(0, 0, 0, 1);  // no channel yet: any free one
  int first = laser->channel;
  laser->PlaySFX(0, 0, 0, 1);
  EXPECT_FALSE(mixer::IsPlaying(first));
  EXPECT_EQ(Pull(1)[0], 3000);  // the laser restarted instead of stacking
}

TEST_F(TsndTest, QueuingPreparesOnePausedLoopThatOnlyPauseSwitches) {
  auto loop = LoadSFX("t/loop.wav");
  QueueSFX(loop, 0.2f, 1.5f, 0);
  int channel = loop->channel;
  ASSERT_GT(channel, 0);
  EXPECT_EQ(QueueSFX(loop, 1, 1, 0), loop);
  EXPECT_EQ(loop->channel, channel);
  EXPECT_FALSE(mixer::IsPlaying(channel));
  EXPECT_EQ(mixer::Volume(channel), 51);
  EXPECT_EQ(mixer::Frequency(channel), 66150);
  EXPECT_EQ(mixer::Priority(channel), 255);

  // Exactly one channel is held: 31 more loops fit, the 32nd finds none to take.
  auto other = LoadSFX("t/tone.wav");
  for (int i = 0; i < 31; ++i) {
    other->channel = 0;
    other->QueueSFX(0, 0, 0);
    EXPECT_GT(other->channel, 0) << i;
  }
  auto late = LoadSFX("t/tone.wav");
  late->QueueSFX(0, 0, 0);
  EXPECT_EQ(late->channel, mixer::kNoChannel);
  late->QueueSFX(0, 0, 0);  // not repeated: it stays silent for the run
  late->SetPaused(0);
  EXPECT_EQ(late->channel, mixer::kNoChannel);

  // The loop plays (and loops) when resumed and keeps its place when paused again.
  loop->SetPaused(0);
  EXPECT_GT(Peak(Pull(500)), 0);
  EXPECT_TRUE(mixer::IsPlaying(channel));
  loop->SetPaused(1);
  EXPECT_EQ(Peak(Pull(10)), 0);
  EXPECT_GT(mixer::Position(channel), 0);
  loop->SetPlayPosition(0);
  EXPECT_EQ(mixer::Position(channel), 0);
}

TEST_F(TsndTest, QueuedLoopsSurviveABurstOfEffects) {
  auto loop = LoadSFX("t/loop.wav");
  loop->QueueSFX(0, 0, 0);
  auto tone = LoadSFX("t/tone.wav");
  for (int i = 0; i < 100; ++i) PlaySFX(tone, 0, 0, 0);
  loop->SetPaused(0);
  EXPECT_TRUE(mixer::IsPlaying(loop->channel));
}

TEST_F(TsndTest, ModulesQueueWithoutAChannelAndStartOnlyFromThePlayPosition) {
  auto music = LoadSFX("t/tune.xm");
  QueueSFX(music, 0.7f, 0, 0);
  QueueSFX(music, 0.7f, 0, 0);
  EXPECT_EQ(music->channel, 0);
  EXPECT_FALSE(mixer::IsModulePlaying(music->snd));
  EXPECT_EQ(PlaySFX(music, 1, 1, 0), 0);  // a module has no channel to start
  EXPECT_FALSE(mixer::IsModulePlaying(music->snd));

  music->SetPlayPosition(0);
  EXPECT_TRUE(mixer::IsModulePlaying(music->snd));
  EXPECT_GT(Peak(Pull(4410)), 500);
  music->SetPaused(1);
  EXPECT_FALSE(mixer::IsModulePlaying(music->snd));
  music->SetPaused(0);
  EXPECT_TRUE(mixer::IsModulePlaying(music->snd));
  Pull(44100 * 2);
  EXPECT_TRUE(mixer::IsModulePlaying(music->snd));  // queued modules loop
}

TEST_F(TsndTest, MenuSwitchesPauseChannelsAndStopModules) {
  auto loop = LoadSFX("t/loop.wav");
  loop->QueueSFX(0, 0, 0);
  loop->SetPaused(0);
  auto tone = LoadSFX("t/tone.wav");
  PlaySFX(tone, 0, 0, 0);
  auto music = LoadSFX("t/tune.xm");
  QueueSFX(music, 0.7f, 0, 0);

  // Entering the menu: every channel paused, modules stopped, then the music started.
  TSND::SetAllSoundsPaused(1);
  EXPECT_FALSE(mixer::IsPlaying(loop->channel));
  EXPECT_FALSE(mixer::IsPlaying(tone->channel));
  music->SetPlayPosition(0);
  music->SetPaused(0);
  EXPECT_TRUE(mixer::IsModulePlaying(music->snd));

  // Leaving: channels resume, no module is left playing, and pausing the stopped music holds.
  TSND::SetAllSoundsPaused(0);
  EXPECT_TRUE(mixer::IsPlaying(loop->channel));
  EXPECT_TRUE(mixer::IsPlaying(tone->channel));
  EXPECT_FALSE(mixer::IsModulePlaying(music->snd));
  music->SetPaused(1);

  // Entering again: the stopped, paused module starts from its beginning.
  TSND::SetAllSoundsPaused(1);
  music->SetPlayPosition(0);
  EXPECT_TRUE(mixer::IsModulePlaying(music->snd));
  EXPECT_GT(Peak(Pull(4410)), 500);
}

TEST_F(TsndTest, ShorthandsTolerateANullSound) {
  EXPECT_EQ(PlaySFX(nullptr, 1, 1, 0), 0);
  EXPECT_EQ(QueueSFX(nullptr, 1, 1, 0), nullptr);
}

}  // namespace
