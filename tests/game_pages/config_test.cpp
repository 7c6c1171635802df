// config.ini: the exact bytes written, the round trip, and what hand-edited files do.
#include "game/pages/config.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/common/file_limit.h"
#include "tests/common/headless.h"
#include "tests/game_pages/settings_fixture.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { qxtest::SetStartValues(); }
  void TearDown() override { saved_.Restore(); }

  qxtest::Headless headless_;
  qxtest::LiveSettings saved_;
};

TEST_F(ConfigTest, DefaultsAreWrittenByteForByte) {
  ASSERT_EQ(SaveConfig(), 1);
  EXPECT_EQ(ReadFile("config.ini"),
            "fullscreen=0\r\ndriver=0\r\nvwait=1\r\nparticles=1\r\n"
            "turnsensitivity=0.400000006\r\nkeyleft=37\r\nkeyright=39\r\nkeyforward=38\r\n"
            "keyback=40\r\nkeyfire=32\r\nmouseforward=2\r\nmouseback=0\r\nmousefire=1\r\n");
}

TEST_F(ConfigTest, TurnSensitivityIsWrittenAsNineSignificantDigits) {
  // Compared with the C library's own formatting in the C locale, across the ranges where the
  // notation switches between fixed and exponent forms.
  const float values[] = {0.4f,  0.5f,     1.0f,   0.0f,     -0.0f,      0.05f, 1.05f,
                          1e-4f, 0.99e-4f, 1e-5f,  123456789.0f, 999999999.0f, 1e9f,  -3.25f,
                          1e30f, 7e-39f,   0.999999999f};
  for (float value : values) {
    TPlayer::turnSensitivity = value;
    ASSERT_EQ(SaveConfig(), 1);
    char expected[64];
    std::snprintf(expected, sizeof expected, "turnsensitivity=%#.9g\r\n",
                  static_cast<double>(value));
    EXPECT_NE(ReadFile("config.ini").find(expected), std::string::npos) << expected;
  }
}

TEST_F(ConfigTest, WhatIsSavedReadsBackToTheBit) {
  gfxFullScreen = 1;
  gfxVWait = 0;
  TParticle::frameMultiplyer = 2;
  TPlayer::turnSensitivity = 0.123456791f;
  TPlayer::KEY_TURNLEFT = 65;
  TPlayer::KEY_FIRE = 0;
  TPlayer::MOUSE_FORWARD = 3;
  TPlayer::MOUSE_FIRE = 0;
  ASSERT_EQ(SaveConfig(), 1);
  const qxtest::LiveSettings written;
  qxtest::SetStartValues();
  ASSERT_EQ(LoadConfig(), 1);
  const qxtest::LiveSettings read;
  EXPECT_EQ(read.fullScreen, 1);
  EXPECT_EQ(read.vwait, 0);
  EXPECT_EQ(read.particles, 2);
  EXPECT_EQ(std::memcmp(&read.turn, &written.turn, sizeof(float)), 0);
  EXPECT_EQ(std::vector<int>(read.keys, read.keys + 5),
            std::vector<int>(written.keys, written.keys + 5));
  EXPECT_EQ(std::vector<int>(read.mouse, read.mouse + 3),
            std::vector<int>(written.mouse, written.mouse + 3));
}

TEST_F(ConfigTest, MissingOrUnreadableFileChangesNothing) {
  EXPECT_EQ(LoadConfig(), 0);
  std::filesystem::create_directory("config.ini");
  EXPECT_EQ(LoadConfig(), 0);
  EXPECT_EQ(SaveConfig(), 0);  // a folder in the way: nothing written, silently
  const qxtest::LiveSettings now;
  EXPECT_EQ(now.keys[4], 32);
  EXPECT_EQ(now.vwait, 1);
  EXPECT_FLOAT_EQ(now.turn, 0.4f);
}

TEST_F(ConfigTest, AFailedSaveKeepsTheOldFileByteForByte) {
  TPlayer::KEY_FIRE = 65;
  ASSERT_EQ(SaveConfig(), 1);
  const std::string before = ReadFile("config.ini");
  TPlayer::KEY_FIRE = 70;

  // No room: files may grow to 64 bytes only.
  EXPECT_EQ(qxtest::WithFileSizeLimit(64, [] { return SaveConfig() == 0 ? 0 : 1; }), 0)
      << "the failed save was reported as done";
  EXPECT_EQ(ReadFile("config.ini"), before);
  EXPECT_FALSE(std::filesystem::exists("config.ini.tmp"));

  // The new file cannot even be made (a folder stands in its way, which stops root as well).
  std::filesystem::create_directory("config.ini.tmp");
  EXPECT_EQ(SaveConfig(), 0);
  EXPECT_EQ(ReadFile("config.ini"), before);
  std::filesystem::remove("config.ini.tmp");

  // With room again the same save goes through.
  ASSERT_EQ(SaveConfig(), 1);
  EXPECT_NE(ReadFile("config.ini").find("\r\nkeyfire=70\r\n"), std::string::npos);
}

// One file, one setting to look at afterwards.
struct IntCase {
  const char* file;
  int* setting;
  int expected;
};

TEST_F(ConfigTest, IntegerValuesAsWrittenByHand) {
  const IntCase cases[] = {
      {"keyfire=$20\r\n", &TPlayer::KEY_FIRE, 32},
      {"keyfire=%100001\r\n", &TPlayer::KEY_FIRE, 33},
      {"keyfire= +65abc\r\n", &TPlayer::KEY_FIRE, 65},
      {"keyfire=\r\n", &TPlayer::KEY_FIRE, 0},
      {"keyfire=$\r\n", &TPlayer::KEY_FIRE, 0},
      {"keyfire=12=99\r\n", &TPlayer::KEY_FIRE, 12},
      {"keyfire=7\nkeyfire=9", &TPlayer::KEY_FIRE, 9},
      {"Keyfire=7\r\n keyfire=7\r\nkeyfire =7\r\nkeyfire\r\n", &TPlayer::KEY_FIRE, 32},
      {"particles=0\r\nparticles=2\r\n", &TParticle::frameMultiplyer, 2},
      {"fullscreen=1", &gfxFullScreen, 1},
      {"vwait=0\n", &gfxVWait, 0},
      {"mousefire=3\n", &TPlayer::MOUSE_FIRE, 3},
      // Values that would index past their tables keep the start value.
      {"keyfire=-1\r\n", &TPlayer::KEY_FIRE, 32},
      {"keyfire=256\r\n", &TPlayer::KEY_FIRE, 32},
      {"keyfire=99999999999999999999999999\r\n", &TPlayer::KEY_FIRE, 32},
      {"keyfire=-$ffffffffffffffffffff\r\n", &TPlayer::KEY_FIRE, 32},
      {"keyfire=65\r\nkeyfire=300\r\n", &TPlayer::KEY_FIRE, 32},
      {"fullscreen=2\r\n", &gfxFullScreen, 0},
      {"driver=1\r\n", &gfxDriver, 0},
      {"particles=3\r\n", &TParticle::frameMultiplyer, 1},
      {"mouseforward=4\r\n", &TPlayer::MOUSE_FORWARD, 2},
      {"mouseback=-1\r\n", &TPlayer::MOUSE_BACK, 0},
  };
  for (const IntCase& c : cases) {
    qxtest::SetStartValues();
    WriteFile("config.ini", c.file);
    EXPECT_EQ(LoadConfig(), 1) << c.file;
    EXPECT_EQ(*c.setting, c.expected) << c.file;
  }
}

TEST_F(ConfigTest, OneLineChangesOnlyItsSetting) {
  WriteFile("config.ini", "fullscreen=1");
  ASSERT_EQ(LoadConfig(), 1);
  qxtest::LiveSettings now;
  EXPECT_EQ(now.fullScreen, 1);
  now.fullScreen = 0;
  qxtest::SetStartValues();
  const qxtest::LiveSettings start;
  EXPECT_EQ(std::memcmp(now.keys, start.keys, sizeof now.keys), 0);
  EXPECT_EQ(std::memcmp(now.mouse, start.mouse, sizeof now.mouse), 0);
  EXPECT_EQ(now.driver, start.driver);
  EXPECT_EQ(now.vwait, start.vwait);
  EXPECT_EQ(now.particles, start.particles);
  EXPECT_EQ(now.turn, start.turn);
}

TEST_F(ConfigTest, TurnSensitivityAsWrittenByHand) {
  struct Case {
    const char* value;
    float expected;
  };
  const Case cases[] = {
      {"0.25", 0.25f},     {"  -1.5e1x", -15.0f}, {"+.5", 0.5f},   {"abc", 0.0f},
      {"", 0.0f},          {"0x1p-2", 0.25f},     {"1e-999", 0.0f}, {"2,5", 2.0f},
      {"nan", 0.4f},       {"-inf", 0.4f},        {"1e999", 0.4f},  {"1e39", 0.4f},
      {"infinity", 0.4f},  {"0x.8", 0.5f},       {"0x", 0.0f},
  };
  for (const Case& c : cases) {
    TPlayer::turnSensitivity = 0.75f;
    WriteFile("config.ini", std::string("turnsensitivity=") + c.value + "\r\n");
    ASSERT_EQ(LoadConfig(), 1);
    EXPECT_FLOAT_EQ(TPlayer::turnSensitivity, c.expected) << c.value;
  }
}

TEST_F(ConfigTest, TurnSensitivityTakesOnlyWhatTheCConversionTakes) {
  // What is written back after reading each value. The C library's own conversion (this test
  // runs in the C locale) must agree, to the bit, with what was read.
  struct Case {
    const char* value;
    const char* written;
  };
  const Case cases[] = {
      {"-", "0.00000000"},            // a sign alone converts nothing: no negative zero
      {"+", "0.00000000"},
      {"--0.5", "0.00000000"},        // one sign only
      {"+-0.5", "0.00000000"},
      {"-+0.5", "0.00000000"},
      {"- 0.5", "0.00000000"},        // blanks only before the sign
      {"-.", "0.00000000"},           // a point needs a digit
      {"-e5", "0.00000000"},
      {"-0", "-0.00000000"},          // a converted zero keeps its sign
      {"-0x", "-0.00000000"},         // "0x" with no hex digit: the number is the 0
      {" \t\v-0.5", "-0.500000000"},
      {"-.5e", "-0.500000000"},       // an exponent mark without digits is left over
      {"5e+x", "5.00000000"},
      {"2.5E-1", "0.250000000"},
      {"0x.8", "0.500000000"},
      {"-0X1P-1", "-0.500000000"},
      {"0x1p", "1.00000000"},
      {"0xAp-4z", "0.625000000"},
      {"1e-45", "1.40129846e-45"},    // the smallest float
      {"-1e-999", "-0.00000000"},     // too small: zero with its sign
      {"in", "0.00000000"},           // not yet a word the conversion knows
      {"na", "0.00000000"},
      {"nan(12ab_)", "0.400000006"},  // no finite number: the default
      {"-NaN", "0.400000006"},
      {"INFINITY", "0.400000006"},
      {"infx", "0.400000006"},
      {"1e999", "0.400000006"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    TPlayer::turnSensitivity = 0.75f;
    WriteFile("config.ini", std::string("turnsensitivity=") + c.value + "\r\n");
    ASSERT_EQ(LoadConfig(), 1);
    const double c_conversion = std::strtod(c.value, nullptr);
    const float expected = std::isfinite(static_cast<float>(c_conversion))
                               ? static_cast<float>(c_conversion)
                               : 0.4f;
    EXPECT_EQ(std::memcmp(&TPlayer::turnSensitivity, &expected, sizeof expected), 0)
        << TPlayer::turnSensitivity << " vs " << expected;
    ASSERT_EQ(SaveConfig(), 1);
    EXPECT_NE(ReadFile("config.ini").find(std::string("\nturnsensitivity=") + c.written + "\r\n"),
              std::string::npos);
  }
}

TEST_F(ConfigTest, TurnSensitivityIgnoresTheProcessLocale) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  const char* comma = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
    if (std::setlocale(LC_ALL, name)) {
      comma = name;
      break;
    }
  }
  if (!comma) GTEST_SKIP() << "no locale with a decimal comma is installed";
  WriteFile("config.ini", "turnsensitivity=0.5\r\n");
  const int loaded = LoadConfig();
  const float read = TPlayer::turnSensitivity;
  const int saved = SaveConfig();
  std::setlocale(LC_ALL, before.c_str());
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(read, 0.5f) << comma;
  EXPECT_EQ(saved, 1);
  EXPECT_NE(ReadFile("config.ini").find("turnsensitivity=0.500000000\r\n"), std::string::npos);
}

TEST_F(ConfigTest, LineEndingsDoNotMatter) {
  const char* files[] = {"keyleft=65\r\nkeyright=66\r\n", "keyleft=65\nkeyright=66",
                         "keyleft=6\r5\r\nkeyright=66\n"};
  for (const char* file : files) {
    qxtest::SetStartValues();
    WriteFile("config.ini", file);
    ASSERT_EQ(LoadConfig(), 1);
    EXPECT_EQ(TPlayer::KEY_TURNLEFT, 65) << file;
    EXPECT_EQ(TPlayer::KEY_TURNRIGHT, 66) << file;
  }
}

TEST_F(ConfigTest, GarbageNeverBreaksReading) {
  // Zero bytes end a line; high bytes, very long lines and stray separators are just text.
  std::string junk("keyfire=7\0keyfire=8\n", 20);
  junk += std::string(200000, '=') + "\n";
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 131) & 0xFF);
  junk += "\nparticles=0";
  WriteFile("config.ini", junk);
  EXPECT_EQ(LoadConfig(), 1);
  EXPECT_EQ(TPlayer::KEY_FIRE, 8);  // the zero byte ended the first line
  EXPECT_EQ(TParticle::frameMultiplyer, 0);
  EXPECT_EQ(TPlayer::KEY_TURNLEFT, 37);
}

}  // namespace
