// DebugLog: diagnostic lines for the developer, at three levels.
//
// Where the lines go is the implementation's business (stderr on the desktop). Writing never fails
// and never throws. Implementations that write anywhere pass every line through Redact() first, so a
// careless call cannot put a password, secret or token into the log.
#pragma once

#include <string>
#include <string_view>

namespace ludo {

class DebugLog {
 public:
  virtual ~DebugLog() = default;

  virtual void Log(std::string_view text) = 0;      // an ordinary diagnostic line
  virtual void Warning(std::string_view text) = 0;  // something is off but the app carries on
  virtual void Error(std::string_view text) = 0;    // an operation failed
};

// `text` with the value after every sensitive key replaced by "***". A key is a run of letters,
// digits, '_' and '-' that contains "password", "secret", "authorization" or "token" in any letter
// case ("SecretKey", "access_token", "tokenId"), followed by ':' or '=' with optional quotes and
// spaces around it, as in a query, a JSON member or a header line. The value ends at '&', ',', ';',
// whitespace or its closing quote; an "Authorization" value runs to the end of the line, so its
// scheme word and credentials ("Bearer abc") are masked together.
std::string Redact(std::string_view text);

}  // namespace ludo
