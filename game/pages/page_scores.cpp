// The local and online score pages: a load (mode 1 local, mode 2 online) turns the table's
// records into coloured rows under a two-line column header; every frame (mode 0) draws the
// title, the header and the rows, the online rows scrolling upward through a fading band. The
// row of the game just named flickers. A table that cannot be read or fetched shows what its
// list held after the failed call (the previous contents, or nothing).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/core/globals.h"
#include "game/core/helpers.h"
#include "game/core/stats.h"
#include "game/pages/pagehelpers.h"
#include "game/pages/pages.h"
#include "game/ui/atlastext.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/numeric.h"
#include "platform/random.h"
#include "scores/highscore.h"
#include "support/sformat/sformat.h"
#include "support/vector/vector.h"

namespace {

constexpr const char* kLocalTitle = "Local Top Ten";
constexpr const char* kOnlineTitle = "Online Top One Hundred";
constexpr const char* kRowPicture =
    "@>> @>>>>>>> @>> @>>>>>> @<<<<<<<<<<<<<<<<<<<<<<<<<< @<<<<<<<<<<<<<<<<<<";
constexpr const char* kHeaderColour = "\\$eebb11";
constexpr float kRestartScroll = 290;  // 10 pixels below the band's bottom edge
constexpr int kRowColourStep = 12;     // degrees of ColorShift offset per row

std::string title;
std::string header;
ColorStringList rows;

// The phase of ColorShift and the clock reading of its last step, for the whole run.
bool shiftStarted = false;
int shiftStamp = 0;
int shiftPhase = 0;

double SinDeg(double degrees) {
  double sine = 0, cosine = 0;
  SinCos(sine, cosine, degrees);
  return sine;
}

int Channel(int degrees) {
  return platform::Int(ClampColor(static_cast<float>(SinDeg(degrees) * 256), 50, 255));
}

void ShowLoading(int W, int H) {
  platform::SetBlend(platform::ALPHABLEND);
  platform::SetRotation(0);
  platform::SetScale(1, 1);
  platform::SetAlpha(0.8f);
  platform::SetColor(255, 255, 255);
  DrawPacText(PACFONT24, "Loading Scores...", W / 2, H / 2, 1.0f, 0, 18);
  platform::Flip(-1);
}

void BuildRows(TScoreTable& table) {
  const std::string picture = std::string(kRowPicture) + "\n";
  header = kHeaderColour +
           SFormat(picture, {"", "duration", "lvl", "  score", "player", "date"}, -1) +
           kHeaderColour +
           SFormat(picture,
                   {"", "--------", "---", "-------", "---------------------------",
                    "-------------------"},
                   -1);
  int rank = 1;
  for (ScorePtr record : table.list) {
    if (!record || record->score == 0) continue;
    const int mark = STATS->GetScore() == record->score &&
                     TGameStats::lastName == record->sig &&
                     STATS->GetPlayTime() == record->length;
    const std::string text =
        SFormat(kRowPicture,
                {std::to_string(rank), PadDuration(record->length), record->level,
                 std::to_string(record->score), record->sig, record->date},
                -1);
    rows.AddLast(TColorString::Create(text, ColorShift(rank * kRowColourStep, 0), mark));
    ++rank;
  }
}

void Load(int mode) {
  const bool online = mode == 2;
  title = online ? kOnlineTitle : kLocalTitle;
  const std::shared_ptr<TScoreTable> table = online ? HSONLINE : HSFILE;
  if (online) ShowLoading(platform::GraphicsWidth(), platform::GraphicsHeight());
  rows.Clear();
  if (!table) return;
  try {
    table->Load("", 0, 0);
  } catch (const ScoreError&) {
    // The rows show what the list held after the failed call.
  }
  BuildRows(*table);
}

void Draw() {
  const int W = platform::GraphicsWidth();
  const int H = platform::GraphicsHeight();
  if (title == kLocalTitle) TEXTSCROLL = 0;
  int n = 1;
  for (TColorStringPtr row : rows) {
    if (!row) continue;
    row->color = ColorShift(row->mark ? platform::Rand(1, 200) : n * kRowColourStep, 0);
    ++n;
  }
  platform::SetBlend(platform::ALPHABLEND);
  platform::SetAlpha(0.8f);
  DrawPacText(PACFONT24, title, W / 2, H / 2 - 60, 1.0f, 0, 18);
  platform::SetBlend(platform::LIGHTBLEND);
  platform::SetScale(0.8f, 0.8f);
  DrawPacTextBox(PACFONT16, header, W / 2, H / 2 - 30, 200, 300, 0, -8, -11, 1, 2);
  if (!DrawPacTextBox2(PACFONT16, rows, W / 2, H / 2, 200, 280, TEXTSCROLL, 0, -11, 1, 2)) {
    TEXTSCROLL = kRestartScroll;
  }
}

}  // namespace

float ClampColor(float value, float low, float high) {
  if (value > high) return high;
  if (value < low) return low;
  return value;
}

std::string ColorShift(int offset, int setColor) {
  const int now = platform::MilliSecs();
  if (!shiftStarted) {
    shiftStarted = true;
    shiftStamp = now;
  }
  // The clock wraps at 32 bits: the difference is taken in unsigned arithmetic.
  if (static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(shiftStamp)) > 10) {
    shiftStamp = now;
    shiftPhase = (shiftPhase - 1) % 360;  // a whole turn changes no colour; never overflows
  }
  const int angle = offset + shiftPhase;
  const int red = Channel(angle + 256);
  const int green = Channel(angle);
  const int blue = Channel(angle - 256);
  if (setColor) platform::SetColor(red, green, blue);
  char code[16];
  std::snprintf(code, sizeof code, "\\$%06X", (red * 65536 + green * 256 + blue) & 0xFFFFFF);
  return code;
}

ColorStringList& ScoreRows() { return rows; }

void ResetColorShift() {
  shiftStarted = false;
  shiftStamp = 0;
  shiftPhase = 0;
}

std::string PadDuration(const std::string& duration) {
  std::string rest = duration;
  std::string padded;
  for (bool first = true;; first = false) {
    const size_t colon = rest.find(':');
    std::string part = rest.substr(0, colon);
    if (part.size() < 2) part = "0" + part;
    if (!first) padded += ":";
    padded += part;
    if (colon == std::string::npos) break;
    rest.erase(0, colon + 1);
  }
  return padded;
}

int DisplayHighScore(int mode) {
  if (mode == 1 || mode == 2) {
    Load(mode);
  } else if (mode == 0) {
    Draw();
  }
  return 0;
}
