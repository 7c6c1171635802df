/*
 * Cuts, lays out and builds text for the image-font drawing layer. DrawParagraph splits its text
 * with ShiftText, measures it when centring, and hands each line through HideChars to DrawText;
 * PrintStr also cuts with ShiftText. DrawText sets the handle for alignment, draws any style
 * copies inside a Push/Pop of the drawing state, then draws the main text and resets the handle.
 */
#include "game/core/text.h"

#include <algorithm>
#include <cstdio>

#include "game/core/renderstate.h"
#include "platform/gfx.h"
#include "support/pacimage/pacimage.h"

std::string ShiftText(std::string& text, const std::string& separator) {
  if (separator.empty()) {  // it would be found at once and never used up
    std::string whole;
    whole.swap(text);
    return whole;
  }
  return TPac::ShiftText(text, separator);
}

void DrawText(const std::string& text, int x, int y, int flags, int r, int g, int b, float alpha) {
  using namespace platform;
  if (flags != 0) {
    int hx = 0, hy = 0;
    // Right (4) is tested before centre (2), so it wins when both are set; a centred 80-pixel text
    // gets handle 40 and starts 40 px left of x.
    if (flags & 4) {
      hx = TextWidth(text);
    } else if (flags & 2) {
      hx = TextWidth(text) / 2;
    }
    if (flags & 32) {
      hy = TextHeight(text);
    } else if (flags & 16) {
      hy = TextHeight(text) / 2;
    }
    SetHandle(static_cast<float>(hx), static_cast<float>(hy));
  }
  auto at = [&text](int px, int py) {
    platform::DrawText(text, static_cast<float>(px), static_cast<float>(py));
  };
  // Each style draws its extra copies first, so the main text at (x, y) lands on top, and Pop
  // restores colour and alpha before it.
  if (flags & 0x80) {
    dinfo::Push();
    SetAlpha(alpha);
    SetColor(r, g, b);
    at(x - 1, y - 1);
    at(x + 1, y - 1);
    at(x - 1, y + 1);
    at(x + 1, y + 1);
    dinfo::Pop();
  } else if (flags & 0x40) {
    dinfo::Push();
    SetColor(0, 0, 0);
    SetAlpha(alpha);
    at(x + 2, y + 2);
    dinfo::Pop();
  } else if (flags & 0x100) {
    dinfo::Push();
    // These two copies use the drawing colour in effect on entry.
    at(x - 1, y + 1);
    at(x + 1, y - 1);
    SetColor(255, 255, 255);
    at(x - 1, y - 1);
    SetColor(0, 0, 0);
    at(x + 1, y + 1);
    dinfo::Pop();
  }
  at(x, y);
  SetHandle(0, 0);
}

void DrawParagraph(std::string text, int x, int y, int spacing, int align, int style, int maxLines,
                   int hide) {
  if (align & (2 | 16)) {
    // Measures a copy because the drawing loop uses up text; height sums each line's height plus
    // spacing.
    std::string rest = text;
    int widest = 0;
    long height = 0;
    while (!rest.empty()) {
      std::string line = ShiftText(rest, "\n");
      widest = std::max(widest, platform::TextWidth(line));
      height += platform::TextHeight(line) + spacing;
    }
    if (align & 2) x -= widest / 2;
    if (align & 16) y -= static_cast<int>(height / 2);
  }
  int drawn = 0;
  while (!text.empty() && (maxLines == 0 || drawn < maxLines)) {
    std::string line = ShiftText(text, "\n");
    DrawText(HideChars(line, hide, " "), x, y, style, 0, 0, 0, 1.0f);
    // Lines step by the height of "|", not by each line's own height, so every line gets the same
    // pitch.
    y += platform::TextHeight("|") + spacing;
    ++drawn;
  }
}

std::string PrintStr(std::string format, const std::vector<std::string>& items) {
  std::string result;
  size_t next = 0;
  while (!format.empty()) {
    result += ShiftText(format, "%s");
    // Example: "%s of %s" with {"3", "5"} gives "3 of 5".
    if (next < items.size()) result += items[next++];
  }
  return result;
}

std::string Format(double value, int decimals, int group, int width) {
  char buffer[64];
  // %#.17g keeps the point and trailing zeros, so 1234.5 becomes 1234.5000000000000.
  std::snprintf(buffer, sizeof buffer, "%#.17g", value);
  std::string text = buffer;
  decimals = std::max(decimals, 0);
  size_t point = text.find('.');
  if (point == std::string::npos) point = text.size();
  std::string fraction = point < text.size() ? text.substr(point + 1) : "";
  fraction.resize(std::min(fraction.size(), static_cast<size_t>(decimals)));
  fraction.append(static_cast<size_t>(decimals) - fraction.size(), ' ');
  std::string whole = text.substr(0, point);
  if (group > 0) {
    // A comma every `group` digits, counted leftwards from the point; a sign is no digit.
    const size_t firstDigit = (!whole.empty() && (whole[0] == '-' || whole[0] == '+')) ? 1 : 0;
    const size_t digits = whole.size() - firstDigit;
    std::string grouped = whole.substr(0, firstDigit);
    for (size_t i = 0; i < digits; ++i) {
      // Example: with group 3, the digits of 1234 get a comma before the 2, giving 1,234.
      if (i > 0 && (digits - i) % static_cast<size_t>(group) == 0) grouped += ',';
      grouped += whole[firstDigit + i];
    }
    whole = grouped;
  }
  std::string result = decimals > 0 ? whole + "." + fraction : whole;
  if (width != 0) {
    // Example: Format(1234.5, 2, 3, 6) builds 1,234.50, which is 8 characters, and pads it to 9
    // with one leading blank.
    const long total = decimals > 0 ? long{width} + decimals + 1 : long{width};
    if (total <= 0) return "";
    const size_t size = static_cast<size_t>(total);
    if (result.size() > size) result = "Error";
    if (result.size() < size) {
      result.insert(0, size - result.size(), ' ');
    } else {
      result = result.substr(result.size() - size);
    }
  }
  return result;
}

std::string Pad(const std::string& text, int width, const std::string& fill) {
  const size_t w = static_cast<size_t>(std::max(width, 0));
  // A longer text keeps only its last width characters; Pad("42", 5, "0") gives "00042", and
  // blanks inside the text are filled as well.
  std::string result =
      text.size() >= w ? text.substr(text.size() - w) : std::string(w - text.size(), ' ') + text;
  std::string filled;
  for (char c : result) {
    if (c == ' ') {
      filled += fill;
    } else {
      filled += c;
    }
  }
  return filled;
}

std::string HideChars(const std::string& text, int n, const std::string& fill) {
  const char c = fill.empty() ? ' ' : fill[0];
  std::string result = text;
  const long long len = static_cast<long long>(text.size());
  // count is clamped to the length, so a larger n fills the whole text; n = -3 turns abcdef into
  // abc*** with fill *.
  const long long count = std::min(n < 0 ? -static_cast<long long>(n) : n, len);
  if (n > 0) {
    std::fill(result.begin(), result.begin() + count, c);
  } else if (n < 0) {
    std::fill(result.end() - count, result.end(), c);
  }
  return result;
}
