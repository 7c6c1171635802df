#include "game/ui/atlastext.h"

#include "game/core/fatal.h"
#include "game/core/programstate.h"
#include "game/core/text.h"
#include "platform/gfx.h"

TPacPtr& PAC = gResources.atlas;
TPacImagePtr& PACFONT24 = gResources.atlasFont24;
TPacImagePtr& PACFONT16 = gResources.atlasFont16;
float& TEXTSCROLL = gSession.textScroll;

void LoadAtlas() {
  const std::string path = "incbin::gfx/radiofont.pac";
  PAC = TPac::LoadPac(path, -1);
  if (!PAC) RuntimeError("The following image failed to load: " + path);
  PACFONT24 = PAC->GetImage("Radio Stars_32");
  PACFONT16 = PAC->GetImage("Radio Stars_32_2");
}

std::shared_ptr<TColorString> TColorString::Create(const std::string& str, const std::string& color,
                                                   int mark) {
  auto line = std::make_shared<TColorString>();
  line->str = str;
  line->color = color;
  line->mark = mark;
  return line;
}

int DrawPacText(const TPacImagePtr& font, const std::string& text, float x, float y, float spacing,
                int mono, int align) {
  if (!font) return 0;
  if (align != 0) {
    int hx = 0, hy = 0;
    if (align & 2) hx = font->TextWidth(text, spacing, mono) / 2;
    if (align & 4) hx = font->TextWidth(text, spacing, mono);
    if (align & 16) hy = font->TextHeight(text) / 2;
    if (align & 32) hy = font->TextHeight(text);
    platform::SetHandle(static_cast<float>(hx), static_cast<float>(hy));
  }
  font->DrawText(text, x, y, spacing, mono, 0, nullptr);
  return 0;
}

namespace {

// The lines of a box, each given by next(drawn, measured) until it returns false, from
// y + scroll downwards. Each line is faded by its anchor's distance outside [y, y + height] from
// the alpha a0 in force at the call (0.05 per pixel, worked out in double and stored as the
// drawing layer's float) and drawn only while that float is above 0.05; drawn or not, the next
// line starts the height of `measured` plus the line spacing lower. The last line's alpha stays
// set. Returns 1 when a line was drawn.
template <class Next>
int DrawBox(const TPacImagePtr& font, float x, float y, float height, float scroll,
            float lineSpacing, float spacing, int mono, int align, Next next) {
  if (!font) return 0;
  const float a0 = platform::GetAlpha();
  float cy = y + scroll;
  int result = 0;
  std::string drawn, measured;
  while (next(drawn, measured)) {
    platform::SetAlpha(a0);
    if (cy < y) platform::SetAlpha(static_cast<float>(a0 - (static_cast<double>(y) - cy) * 0.05));
    if (cy > y + height) {
      platform::SetAlpha(static_cast<float>(a0 - (cy - (static_cast<double>(y) + height)) * 0.05));
    }
    if (platform::GetAlpha() > 0.05f) {
      DrawPacText(font, drawn, x, cy, spacing, mono, align);
      result = 1;
    }
    cy += static_cast<float>(font->TextHeight(measured)) + lineSpacing;
  }
  return result;
}

}  // namespace

int DrawPacTextBox(const TPacImagePtr& font, const std::string& text, float x, float y,
                   float /*width*/, float height, float scroll, float lineSpacing, float spacing,
                   int mono, int align) {
  std::string rest = text;
  return DrawBox(font, x, y, height, scroll, lineSpacing, spacing, mono, align,
                 [&](std::string& drawn, std::string& measured) {
                   if (rest.empty()) return false;
                   drawn = measured = ShiftText(rest, "\n");
                   return true;
                 });
}

int DrawPacTextBox2(const TPacImagePtr& font, ColorStringList& lines, float x, float y,
                    float /*width*/, float height, float scroll, float lineSpacing, float spacing,
                    int mono, int align) {
  auto it = lines.begin();
  return DrawBox(font, x, y, height, scroll, lineSpacing, spacing, mono, align,
                 [&](std::string& drawn, std::string& measured) {
                   while (it != lines.end() && !*it) ++it;
                   if (it == lines.end()) return false;
                   const TColorStringPtr line = *it;
                   ++it;
                   drawn = line->color + line->str;
                   measured = line->str;
                   return true;
                 });
}
