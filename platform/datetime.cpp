// Local date and time text; see datetime.h.
#include "platform/datetime.h"

#include <algorithm>
#include <cstdio>

namespace platform {

std::string FormatDateTime(const std::tm& when) {
  auto clamp = [](int value, int low, int high) { return std::clamp(value, low, high); };
  // tm_year counts from 1900; the year stays four digits so the text keeps its fixed width.
  const int year = clamp(when.tm_year, 0 - 1900, 9999 - 1900) + 1900;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year,
                clamp(when.tm_mon, 0, 11) + 1, clamp(when.tm_mday, 1, 31),
                clamp(when.tm_hour, 0, 23), clamp(when.tm_min, 0, 59), clamp(when.tm_sec, 0, 59));
  return text;
}

std::string LocalDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm when{};
  if (localtime_r(&now, &when) == nullptr) gmtime_r(&now, &when);
  return FormatDateTime(when);
}

}  // namespace platform
