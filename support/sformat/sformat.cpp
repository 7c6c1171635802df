// Picture formatting: scanning the picture and filling one field.
#include "support/sformat/sformat.h"

#include <cstdio>

std::string sformatPrecisionChar = ".";

namespace {

bool IsPictureChar(char c) { return c == '<' || c == '>' || c == '|' || c == '0' || c == '.'; }

std::string FillField(const std::string& field, std::string v, int mode) {
  const size_t w = field.size();
  // A lone "@" has width 1 and takes the value whole, unpadded and uncut in every mode.
  if (w == 1) return v;
  const char kind = field[1];
  const size_t lastDot = field.rfind('.');
  const bool decimal = lastDot != std::string::npos;

  if (kind == '>' || kind == '0' || kind == '.') {
    if (decimal) {
      // d counts the picture characters after the field's last "."; for "@>>.>>" (w 6, dot at 3) d
      // is 2, so "3.14159" becomes "3.14" and then "  3.14".
      const size_t d = w - 1 - lastDot;
      const size_t point = v.rfind('.');
      std::string whole = point == std::string::npos ? v : v.substr(0, point);
      std::string fraction = point == std::string::npos ? "" : v.substr(point + 1, d);
      fraction.resize(d, ' ');
      v = whole + sformatPrecisionChar + fraction;
    }
    if (v.size() < w) v.insert(0, w - v.size(), ' ');
    // A decimal field keeps the left end of an over-wide value, a plain right-aligned one keeps
    // the right end.
    if (v.size() > w && mode == 1) v = decimal ? v.substr(0, w) : v.substr(v.size() - w);
  } else if (kind == '|') {
    while (v.size() < w) {
      // The blank goes before an even-length value and after an odd one, so "ab" in width 5 grows
      // " ab", " ab ", "  ab ".
      if (v.size() % 2 == 0) {
        v.insert(0, 1, ' ');
      } else {
        v.push_back(' ');
      }
    }
    if (mode == 1) {
      while (v.size() > w) {
        if (v.size() % 2 == 0) {
          v.pop_back();
        } else {
          v.erase(0, 1);
        }
      }
    }
  } else {
    if (v.size() < w) v.append(w - v.size(), ' ');
    if (v.size() > w && mode == 1) v.resize(w);
  }

  // Mode 1 has already cut the value here, so only mode -1 reaches this with a value wider than
  // the field.
  if (mode == -1 && v.size() > w) return std::string(w, '#');
  for (size_t k = 0; k < w && k < v.size(); ++k) {
    // Position 0 is always the "@", so "@000" with "7" gives " 007", not "0007".
    if (field[k] == '0' && v[k] == ' ') v[k] = '0';
  }
  return v;
}

// Writes the text and a line end; fwrite keeps any zero bytes a value may hold.
void PrintLine(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace

std::string SFormat(const std::string& picture, const std::vector<std::string>& values,
                    int mode) {
  std::string out;
  size_t next = 0;
  size_t i = 0;
  while (i < picture.size()) {
    if (picture[i] != '@') {
      out.push_back(picture[i++]);
      continue;
    }
    size_t end = i + 1;
    while (end < picture.size() && IsPictureChar(picture[end])) ++end;
    const std::string value = next < values.size() ? values[next] : std::string();
    // The counter advances even past the end of values, so each later field also gets "".
    ++next;
    out += FillField(picture.substr(i, end - i), value, mode);
    i = end;
  }
  return out;
}

void PrintSF(const std::string& picture, const std::vector<std::string>& values, int mode) {
  PrintLine(SFormat(picture, values, mode));
}

void PrintSFD(const std::string& picture, const std::vector<std::string>& values, int mode) {
  std::string joined;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) joined += ", ";
    joined += values[i];
  }
  PrintLine(picture + " [" + joined + "]");
  PrintLine(SFormat(picture, values, mode));
  PrintLine("");
}
