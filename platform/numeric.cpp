#include "platform/numeric.h"

#include <locale.h>

#include <charconv>
#include <cstdlib>

namespace platform {

std::string FloatText(double value) {
  constexpr int kDigits = 9;
  char buffer[64];
  auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                    kDigits - 1);
  if (!std::isfinite(value)) return std::string(buffer, end);
  const std::string_view scientific(buffer, static_cast<size_t>(end - buffer));
  const size_t e = scientific.find('e');
  int exponent = 0;
  std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+'), scientific.end(),
                  exponent);
  if (exponent < -4 || exponent >= kDigits) return std::string(scientific);
  char fixed[64];
  auto result = std::to_chars(fixed, fixed + sizeof fixed, value, std::chars_format::fixed,
                              kDigits - 1 - exponent);
  std::string text(fixed, result.ptr);
  if (text.find('.') == std::string::npos) text += '.';
  return text;
}

double TextToDouble(std::string_view text) {
  // The C library's own conversion, pinned to the C locale so that a user's locale (a decimal
  // comma) never changes what a file means. glibc's C locale object is built in, never null.
  static const locale_t kCLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
  const std::string terminated(text);
  return kCLocale ? strtod_l(terminated.c_str(), nullptr, kCLocale) : 0.0;
}

}  // namespace platform
