// Text helpers: cutting a text at a separator, drawing a line of image-font text with alignment
// and an optional outline, shadow or emboss, drawing a block of lines, and four text builders.
//
// DrawText draws with the drawing layer's current image font at integer pixel positions; it
// leaves the handle at (0, 0) and every other drawing-state value as it found it.
// Alignment flags: 1 left, 2 centre, 4 right, 8 top, 16 middle, 32 bottom (the higher bit wins
// on each axis). Style flags: 0x80 outline, 0x40 drop shadow, 0x100 emboss (at most one, in
// that order). Fills are one-character texts.
#pragma once

#include <string>
#include <vector>

// The part of `text` before the first `separator`; `text` keeps what follows it ("" when there
// is none). An empty separator returns the whole text.
std::string ShiftText(std::string& text, const std::string& separator);

void DrawText(const std::string& text, int x, int y, int flags = 0, int r = 0, int g = 0, int b = 0,
              float alpha = 1.0f);

// Lines separated by "\n"; maxLines 0 draws every line; hide blanks that many characters of
// each line (from the front, or from the back when negative).
void DrawParagraph(std::string text, int x, int y, int spacing, int align, int style, int maxLines,
                   int hide);

// Each "%s" in turn takes the next item; surplus placeholders vanish.
std::string PrintStr(std::string format, const std::vector<std::string>& items);
// 17 significant digits cut to `decimals`, grouped with "," every `group` digits, right-aligned
// in width + decimals + 1 characters ("Error" when it does not fit); 0 turns either off.
std::string Format(double value, int decimals, int group, int width);
// Right-aligned in width characters, every blank then replaced by fill.
std::string Pad(const std::string& text, int width, const std::string& fill);
// The first n characters (n > 0) or the last -n (n < 0) replaced by fill.
std::string HideChars(const std::string& text, int n, const std::string& fill);
