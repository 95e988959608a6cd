/*
 * Now asks the installed source first and falls back to formatting the system clock; an empty
 * function counts as none.
 */
#include "client/account/local_date_time.h"

#include <ctime>
#include <utility>

namespace ludo::LocalDateTime {
namespace {

// A function-local static is built on first use, so it is ready even during static initialization.
std::function<std::string()>& Source() {
  static std::function<std::string()> source;
  return source;
}

}  // namespace

std::string Format(std::time_t moment) {
  std::tm local{};
  if (!localtime_r(&moment, &local)) return {};
  char text[64];
  // A text that does not fit gives n = 0, hence an empty result.
  std::size_t n = std::strftime(text, sizeof text, "%x %X", &local);
  return std::string(text, n);
}

std::string Now() {
  if (Source()) return Source()();
  return Format(std::time(nullptr));
}

std::function<std::string()> SetSource(std::function<std::string()> source) {
  return std::exchange(Source(), std::move(source));
}

}  // namespace ludo::LocalDateTime
