// The current local date and time as text, as the device's regional settings write it: a date, a
// space, a time with seconds ("%x %X" of the process's time locale). Tests replace the source.
#pragma once

#include <ctime>
#include <functional>
#include <string>

namespace ludo::LocalDateTime {

// The text for now, from the installed source (the system clock by default).
std::string Now();

// Replaces the source; an empty function restores the system clock. Returns the previous source.
std::function<std::string()> SetSource(std::function<std::string()> source);

// The text of a moment, for the system clock source and its tests.
std::string Format(std::time_t moment);

}  // namespace ludo::LocalDateTime
