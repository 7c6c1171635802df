// The instructions page (help text beside a turning demo roid and the three pickup colours,
// placed as stationary roids in the current world) and the credits page (contributors
// scrolling upward through a fading band). Leaving the instructions page removes every roid of
// the current world, not only the demo ones.
#include <string>

#include "game/actors/roid.h"
#include "game/model/world.h"
#include "game/pages/pagehelpers.h"
#include "game/pages/pages.h"
#include "game/ui/atlastext.h"
#include "platform/gfx.h"
#include "platform/random.h"

namespace {

constexpr float kCreditsRestartScroll = 310;  // 10 pixels below the band's bottom edge

// Runs of blanks are exact: the roid sits in the gap of line 1, the pickups in the indent of
// the three "Increase" lines.
const std::string kHelpText =
    "\n"
    "Shoot these               (rocks) until there are none left.  At which\n"
    "point a new level will begin and more rocks will approach from the edges.\n"
    "\n"
    "Your craft has shield, multi and auto fire capabilities.  These can be\n"
    "enhanced by collecting the following pickups:\n"
    "\n"
    "    Increase Shield\n"
    "    Increase Auto Fire Speed\n"
    "    Increase Multi Fire For Every Four\n"
    "\n"
    "Shooting the red and green pickups will result in some loss of their \n"
    "respective enhancements... \\$ff2222Don't shoot the pickups!\n"
    "\n"
    "\n"
    "\n";

constexpr const char* kHeading = "\\$5555ff";
constexpr const char* kEntry = "\\$55ee55";

struct CreditLine {
  const char* colour;  // "" for an empty line
  const char* text;
};

constexpr CreditLine kCredits[] = {
    {kHeading, "Programming"},
    {kEntry, "The Quarrix team"},
    {"", ""},
    {kHeading, "Graphics"},
    {kEntry, "The Quarrix team"},
    {kEntry, "Jura by Daniel Johnson and Alexei Vanyashin - github.com/alexeiva/jura"},
    {"", ""},
    {kHeading, "Music"},
    {kEntry, "Echos by VOLTWREN - VOLTWREN Sound"},
    {kEntry, "Pressure by VOLTWREN"},
    {"", ""},
    {kHeading, "Sound Effects"},
    {kEntry, "The Quarrix team"},
    {kEntry, "VOLTWREN"},
    {"", ""},
    {kHeading, "Quarrix"},
    {kEntry, "The Quarrix team"},
    {kEntry, "Hack by Christopher Simpkins - Source Foundry"},
    {"", ""},
    {kHeading, "Tools"},
    {kEntry, "C++20 with GCC - GNU Project"},
    {kEntry, "SDL2 - SDL developers"},
    {kEntry, "OpenGL and FreeType - Khronos Group and FreeType Project"},
    {kEntry, "libpng and zlib - PNG and zlib developers"},
    {kEntry, "libvorbis - Xiph.Org"},
    {kEntry, "libxmp - libxmp developers"},
    {"", ""},
    {kHeading, "Additional Thanks Go To"},
    {kHeading, "The GCC developers"},
    {kEntry, "The Mesa developers"},
    {kEntry, "The X.Org developers"},
    {kEntry, "Everyone who played and tested Quarrix"},
    {kEntry, "The Debian community"},
    {kEntry, ""},
};

ColorStringList credits;

struct DemoPlaces {
  float roidX, roidY;  // the middle of the gap in the first line of text
  float pickupsX;      // the middle of the indent of the three "Increase" lines
};

// The help text is centred on its widest line, so where the gap and the indent fall depends on
// the font's widths and line height: they are measured, not fixed. The pickups keep their rows.
DemoPlaces PlaceDemoObjects(int cx, int cy) {
  if (!PACFONT16) return {cx - 234.0f, cy - 22.0f, cx - 407.0f};
  const auto width = [](const std::string& text) {
    return static_cast<float>(PACFONT16->TextWidth(text, 0, 0));
  };
  const float left = static_cast<float>(cx - PACFONT16->TextWidth(kHelpText, 0, 0) / 2);
  const std::string before = "Shoot these";
  const std::string gap = before + std::string(15, ' ');
  const float lineHeight = static_cast<float>(PACFONT16->TextHeight(" "));
  return {left + (width(before) + width(gap)) / 2, cy - 30 + 1.5f * lineHeight,
          left + width("    ") / 2};
}

void DrawTitle(const char* title) {
  const int W = platform::GraphicsWidth();
  const int H = platform::GraphicsHeight();
  platform::SetBlend(platform::ALPHABLEND);
  platform::SetAlpha(0.8f);
  DrawPacText(PACFONT24, title, W / 2, H / 2 - 60, 1.0f, 0, 18);
  platform::SetBlend(platform::LIGHTBLEND);
}

}  // namespace

TRoidPtr DemoRoid(float x, float y, int kind, float rotVel, int colour) {
  TRoidPtr roid = TRoid::Create(x, y, kind, colour);
  roid->rotVel = rotVel;
  roid->SetStationary(1);
  return roid;
}

int DisplayDoc(int mode) {
  const int cx = platform::GraphicsWidth() / 2;
  const int cy = platform::GraphicsHeight() / 2;
  if (mode == 1) {
    const DemoPlaces at = PlaceDemoObjects(cx, cy);
    DemoRoid(at.roidX, at.roidY, 0, 1.0f, 0xAA8801)->poly->SetScale(12);
    DemoRoid(at.pickupsX, cy + 112, 3, static_cast<float>(platform::Rnd(-5, -3)), 0x2222FF);
    DemoRoid(at.pickupsX, cy + 132, 3, static_cast<float>(platform::Rnd(-5, -3)), 0xAA2222);
    DemoRoid(at.pickupsX, cy + 152, 3, static_cast<float>(platform::Rnd(-5, -3)), 0x22AA22);
  } else if (mode == 2) {
    RemoveAll(TRoid::list());
  } else if (mode == 0) {
    DrawTitle("Instructions");
    platform::SetColor(0x55, 0xEE, 0x55);
    DrawPacText(PACFONT16, kHelpText, cx, cy - 30, 0, 0, 2);
  }
  return 0;
}

int DisplayCredit() {
  if (credits.Count() == 0) {
    for (const CreditLine& line : kCredits) {
      credits.AddLast(TColorString::Create(std::string(line.colour) + line.text, "", 0));
    }
  }
  const int W = platform::GraphicsWidth();
  const int H = platform::GraphicsHeight();
  DrawTitle("Credits");
  if (!DrawPacTextBox2(PACFONT16, credits, W / 2, H / 2 - 30, 200, 300, TEXTSCROLL, 0, 1.0f, 0,
                       2)) {
    TEXTSCROLL = kCreditsRestartScroll;
  }
  return 0;
}
