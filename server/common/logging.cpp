/*
 * Installs the process-wide default logger and strips query values from request targets, so paths
 * can be logged without what the client put in them.
 */
#include "server/common/logging.h"

#include <spdlog/sinks/stdout_color_sinks.h>

namespace ludo::server {

void InitLogging(const std::string& program, std::string_view level) {
  auto logger = spdlog::stderr_color_mt(program);
  auto parsed = spdlog::level::from_str(std::string(level));
  // from_str gives off for a name it does not know, so off counts only when the caller spelled it
  // out; a typo such as "inof" yields info, not silence.
  if (parsed == spdlog::level::off && level != "off") parsed = spdlog::level::info;
  logger->set_level(parsed);
  logger->set_pattern("%Y-%m-%dT%H:%M:%S.%e %n %^%l%$ %v");
  spdlog::set_default_logger(logger);
}

std::string RedactQuery(std::string_view target) {
  auto q = target.find('?');
  if (q == std::string_view::npos) return std::string(target);
  std::string out(target.substr(0, q + 1));
  std::string_view query = target.substr(q + 1);
  bool first = true;
  while (!query.empty()) {
    auto amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    auto eq = pair.find('=');
    if (!first) out += '&';
    first = false;
    out += pair.substr(0, eq);
    if (eq != std::string_view::npos) out += "=…";
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return out;
}

}  // namespace ludo::server
