// Server logging: one spdlog logger on standard error, level from the settings.
//
// Nothing secret may reach a log line: callers log request paths through RedactQuery, never headers,
// bodies, passwords or tokens.
#pragma once

#include <string>
#include <string_view>

#include <spdlog/spdlog.h>

namespace ludo::server {

// Sets the default logger's name and level ("trace", "debug", "info", "warn", "error", "off").
// An unknown level falls back to "info".
void InitLogging(const std::string& program, std::string_view level);

// "/api/x?userid=7&token=abc" -> "/api/x?userid=…&token=…": the path stays, every query value is cut.
std::string RedactQuery(std::string_view target);

}  // namespace ludo::server
