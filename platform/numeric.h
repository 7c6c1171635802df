// Number conversions with the game's semantics, used everywhere a real becomes an integer.
//
// Int truncates toward zero. NaN and values outside the 32-bit range give INT32_MIN, as the
// original x86 conversion did; the result is always defined, never undefined behaviour.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline int Int(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
  return static_cast<int>(value);
}

// 64-bit counterpart for long fields; NaN and out-of-range give INT64_MIN.
inline int64_t Long(double value) {
  if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0)) return INT64_MIN;
  return static_cast<int64_t>(value);
}

// The game's float-to-text form, printf's "%#.9g" in the C locale whatever the process locale:
// nine significant digits, the decimal point always present, trailing zeros kept, an exponent
// outside -4..8 ("0.400000006", "1.00000000e+10").
std::string FloatText(double value);

// The C conversion of text to a double (strtod) in the C locale whatever the process locale:
// leading white space; one optional sign; then decimal digits with an optional point and "e"
// exponent, "0x" hexadecimal digits with an optional point and "p" exponent, "inf",
// "infinity", "nan" or "nan(...)" in any case. Conversion stops at the first character that
// does not fit; text that holds no number gives +0 (a sign alone converts nothing). Too large
// gives an infinity, too small zero or a subnormal, each with its sign. A zero byte ends the text.
double TextToDouble(std::string_view text);

}  // namespace platform
