#include "platform/numeric.h"

#include <charconv>
#include <string_view>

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

}  // namespace platform
