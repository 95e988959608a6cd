// The account server's browser pages, served on the API's address without the API secret (they
// are for members' browsers): the referral page /join and the activation page /activate.
//
// GET shows the form (prefilled from the query); POST checks it and submits it to the league. Every
// form carries an anti-forgery token bound to the browser's cookie (form_tokens.h). Input is read
// and checked as the API reads it (the same form decoding, the same exact key sets, the same league
// calls). Answers: 200 for a form or a success, 400 for a malformed or incomplete form, 403 for a
// missing, forged, expired or used token, 422 for a refusal by the league's rules, 405 for another
// method; each with the form again and a message, and nothing changed.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "server/account/http/http_server.h"
#include "server/account/league.h"
#include "server/account/web/form_tokens.h"

namespace ludo::account::web {

class WebPages {
 public:
  // `now`: seconds since the epoch, for the tokens' expiry.
  explicit WebPages(League& league, std::function<std::int64_t()> now = NowSeconds);

  // Whether `path` (without its query) is one of the pages.
  static bool Serves(std::string_view path);
  // Answers a request for one of the pages (Serves(path) must hold).
  HttpResponse Handle(const HttpRequest& req);

  static constexpr std::int64_t kFormLifetimeSeconds = 3600;

 private:
  League& league_;
  FormTokens tokens_;
};

}  // namespace ludo::account::web
