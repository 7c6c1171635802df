#include "game/pages/config.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/actors/player.h"
#include "game/core/globals.h"
#include "game/model/particle.h"
#include "platform/numeric.h"
#include "platform/stream.h"

namespace {

constexpr const char* kConfigFile = "config.ini";
constexpr float kDefaultTurnSensitivity = 0.4f;

// Stops growing an integer here: every larger value is out of range for every setting anyway,
// and no digit string can overflow.
constexpr int64_t kIntCap = int64_t{1} << 40;

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Leading blanks, an optional sign, then "$" and hex digits, "%" and binary digits, or decimal
// digits, up to the first character that is not one; no digits give 0.
int64_t ParseInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i < text.size() && text[i] == '%') {
    base = 2;
    ++i;
  }
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i]);
    if (digit < 0 || digit >= base) break;
    if (value < kIntCap) value = value * base + digit;
  }
  return negative ? -value : value;
}

struct IntSetting {
  const char* key;
  int* value;
  int64_t low, high;  // the valid range, inclusive
};

constexpr const char* kTurnKey = "turnsensitivity";
constexpr size_t kTurnLine = 4;  // the turn sensitivity is written before the fifth int
constexpr size_t kIntSettings = 12;

// The integer settings in file order.
std::array<IntSetting, kIntSettings> IntSettings() {
  const int64_t drivers = gfxDriverStr.empty() ? 1 : static_cast<int64_t>(gfxDriverStr.size());
  return {{{"fullscreen", &gfxFullScreen, 0, 1},
           {"driver", &gfxDriver, 0, drivers - 1},
           {"vwait", &gfxVWait, INT32_MIN, INT32_MAX},
           {"particles", &TParticle::frameMultiplyer, 0, 2},
           {"keyleft", &TPlayer::KEY_TURNLEFT, 0, 255},
           {"keyright", &TPlayer::KEY_TURNRIGHT, 0, 255},
           {"keyforward", &TPlayer::KEY_FORWARD, 0, 255},
           {"keyback", &TPlayer::KEY_BACK, 0, 255},
           {"keyfire", &TPlayer::KEY_FIRE, 0, 255},
           {"mouseforward", &TPlayer::MOUSE_FORWARD, 0, 3},
           {"mouseback", &TPlayer::MOUSE_BACK, 0, 3},
           {"mousefire", &TPlayer::MOUSE_FIRE, 0, 3}}};
}

}  // namespace

int LoadConfig() {
  platform::StreamPtr stream = platform::ReadStream(kConfigFile);
  if (!stream) return 0;
  const auto settings = IntSettings();
  // An out-of-range value restores the value the setting had before reading began.
  std::array<int, kIntSettings> start;
  for (size_t i = 0; i < kIntSettings; ++i) start[i] = *settings[i].value;

  while (!stream->Eof()) {
    const std::string line = stream->ReadLine();
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string_view key(line.data(), equals);
    const size_t end = line.find('=', equals + 1);
    const std::string_view value(line.data() + equals + 1,
                                 (end == std::string::npos ? line.size() : end) - equals - 1);
    if (key == kTurnKey) {
      const float turn = static_cast<float>(platform::TextToDouble(value));
      TPlayer::turnSensitivity = std::isfinite(turn) ? turn : kDefaultTurnSensitivity;
      continue;
    }
    for (size_t i = 0; i < kIntSettings; ++i) {
      if (key != settings[i].key) continue;
      const int64_t number = ParseInt(value);
      const bool valid = number >= settings[i].low && number <= settings[i].high;
      *settings[i].value = valid ? static_cast<int>(number) : start[i];
      break;
    }
  }
  stream->Close();
  return 1;
}

int SaveConfig() {
  const auto settings = IntSettings();
  // Written whole beside the old file and then put in its place: a full disk or a kill during
  // the save keeps every setting of the old file.
  const bool saved = platform::ReplaceFile(kConfigFile, [&](platform::TStream& stream) {
    for (size_t i = 0; i < kIntSettings; ++i) {
      if (i == kTurnLine) {
        stream.WriteLine(std::string(kTurnKey) + "=" +
                         platform::FloatText(TPlayer::turnSensitivity));
      }
      stream.WriteLine(std::string(settings[i].key) + "=" + std::to_string(*settings[i].value));
    }
  });
  return saved ? 1 : 0;
}
