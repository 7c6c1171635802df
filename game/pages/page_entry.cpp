// The name-entry page: shown by the menu loop in state 6 when a normal game ended with a score
// that qualifies for the local table. The player types up to 20 printable characters; Return
// saves the record to the local table and, only when that worked, submits it to the score
// service (its answer is not examined). A save error is shown in red until a key is pressed.
#include <optional>
#include <string>

#include "game/core/globals.h"
#include "game/core/stats.h"
#include "game/model/particle.h"
#include "game/pages/pagehelpers.h"
#include "game/pages/pages.h"
#include "game/ui/atlastext.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "scores/highscore.h"
#include "support/vector/vector.h"

namespace {

constexpr size_t kMaxNameLength = 20;
constexpr int kBackspace = 8;
constexpr int kReturn = 13;
constexpr const char* kLocalVersion = "1.0.2";
// The score service's records name the build's platform after the version.
constexpr const char* kOnlineVersion = "1.0.2MacOs";

// Kept across calls and games; refreshed by mode 1.
std::string name;
std::string playTime;
int level = 0;

struct Comment {
  int above;
  const char* text;
};
// Highest threshold first; a score takes the first it strictly exceeds.
constexpr Comment kComments[] = {
    {100000, "Dubious?"},    {86000, "Unimaginable!"}, {70000, "Implausible!"},
    {61000, "Unbelievable!!"}, {54000, "Magnificent!"}, {48000, "Stunning!"},
    {43000, "Awesome!"},     {38000, "Fantastic!"},    {34000, "Brilliant!"},
    {30000, "Impressive!"},  {26000, "Sweet!"},        {22000, "Great!"},
    {18000, "Good!"},        {15000, "Nice!"},         {12000, "Better"},
    {9000, "Acceptable"},    {7000, "Fine"},           {5000, "Ok"},
    {3000, "Poor"},          {1500, "Sad"},            {500, "Awful!"},
};

// A typed character rising from the name row and fading out.
void TypedCharacter(char c, int x) {
  TParticlePtr p = TParticle::Create(static_cast<float>(x), 328, nullptr, 0, 0);
  p->text = std::string(1, c);
  p->pfont = FONTTEXT;
  p->SetStationary(1);
  p->NewPeriod(10, 1.0f, 0.8f, 1.0f, 1.0f);
  p->NewPeriod(30, 0.8f, 0.0f, 1.0f, 0.4f);
}

// Adds the record to both tables; the error text when either call failed (a local failure
// skips the submission).
std::optional<std::string> SaveRecord() {
  const std::string levelText = std::to_string(level);
  try {
    HSFILE->AddScore(name, STATS->GetScore(), kLocalVersion, playTime, levelText);
    const int score = STATS->noHScore ? -STATS->GetScore() : STATS->GetScore();
    HSONLINE->AddScore(name, score, kOnlineVersion, playTime, levelText);
  } catch (const ScoreError& error) {
    return error.text;
  }
  return std::nullopt;
}

// Drawn at full alpha, whatever the frame left, so the error is always legible.
void ShowError(const std::string& text, int W, int H) {
  platform::SetAlpha(1);
  platform::SetRotation(0);
  platform::SetScale(0.9f, 0.9f);
  platform::SetColor(240, 30, 30);
  DrawPacText(PACFONT16, text + " (to save score)", W / 2, H / 2 + 20, 1.0f, 0, 18);
  DrawPacText(PACFONT16, "press any key to continue", W / 2, H / 2 + 40, 1.0f, 0, 18);
  platform::Flip(-1);
  platform::WaitKey();
}

void DrawPage(int W, int H) {
  double sine = 0, cosine = 0;
  SinCos(sine, cosine, platform::MilliSecs());
  platform::SetColor(255, 255, 255);
  platform::SetAlpha(static_cast<float>(sine));
  platform::DrawRect(W / 2 - 20, 350, 40, 4);

  const int score = STATS->GetScore();
  platform::SetAlpha(1);
  DrawPacText(PACFONT24, ColorShift(0, 0) + ScoreComment(score), W / 2, 100, 1.0f, 0, 18);
  platform::SetColor(255, 255, 50);
  platform::SetAlpha(0.8f);
  DrawPacText(PACFONT24, "You've got a high score!", W / 2, 200, 1.0f, 0, 18);
  platform::SetColor(0, 255, 255);
  platform::SetScale(1.3f, 1.3f);
  DrawPacText(PACFONT24, std::to_string(STATS->GetScore()), W / 2, 240, 1.0f, 0, 18);
  platform::SetColor(255, 255, 255);
  platform::SetScale(0.9f, 0.9f);
  DrawPacText(PACFONT24, "Enter your name", W / 2, 280, 1.0f, 0, 18);
  DrawPacText(PACFONT24, name, W / 2, 374, 1.0f, 0, 18);
  platform::SetAlpha(0.5f);
  platform::SetScale(0.8f, 0.8f);
  DrawPacText(PACFONT16, "Your score will also be uploaded to the online table", W / 2,
              H / 2 + 144, 1.0f, 0, 18);
  DrawPacText(PACFONT16, "Press esc to cancel", W / 2, H / 2 + 164, 1.0f, 0, 18);
  platform::SetBlend(platform::LIGHTBLEND);
}

}  // namespace

std::string ScoreComment(int score) {
  for (const Comment& comment : kComments) {
    if (score > comment.above) return comment.text;
  }
  return "Pathetic!";
}

int DoEnterScore(int mode) {
  if (mode == 1) {
    name = TGameStats::lastName;
    playTime = STATS->GetPlayTime();
    level = STATS->level;
    return 0;
  }
  const int W = platform::GraphicsWidth();
  const int H = platform::GraphicsHeight();

  const int typed = platform::GetChar();
  if (typed >= 32 && typed <= 126 && name.size() < kMaxNameLength) {
    name += static_cast<char>(typed);
    TypedCharacter(static_cast<char>(typed), W / 2);
  }
  if (platform::KeyHit(kBackspace) && !name.empty()) name.pop_back();
  if (platform::KeyHit(kReturn)) {
    TGameStats::lastName = name;
    if (name.empty()) name = "Anonymous";
    if (const auto error = SaveRecord()) ShowError(*error, W, H);
    return 1;
  }
  DrawPage(W, H);
  return 0;
}
