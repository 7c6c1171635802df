// Local date and time as text, built from the numeric local time (never from the locale's names,
// so the text is the same on every machine whatever its language settings).
//
// The clock is read once per call, so the date and the time of one text always belong to the
// same instant (no midnight between them). If the local time cannot be worked out, the fields
// are taken from UTC; the text always has the form "YYYY-MM-DD HH:MM:SS".
#pragma once

#include <ctime>
#include <string>

namespace platform {

// "YYYY-MM-DD HH:MM:SS" for the current local time, 24-hour clock, two digits per field
// (four for the year).
std::string LocalDateTime();

// The same text for a broken-down time; fields outside their usual ranges are clamped so the
// text keeps its shape.
std::string FormatDateTime(const std::tm& when);

}  // namespace platform
