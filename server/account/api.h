// The account server's HTTP API: a table of routes (path, method, the query keys and form fields it
// takes, which of them names the member) and one plain handler function per route.
//
// Every request passes the same gate, in this order: the "SecretKey" header (constant-time; 401), the
// path (404), the method (405), the query and form (400: malformed, unknown or missing keys, bad
// UTF-8), then, for a member's path, "Authorization: Bearer <token>" of the member the request names
// (401). Handlers answer business refusals with 200 and the member's message. The browser pages
// (web/web_pages.h) are answered before that gate: they need no secret.
#pragma once

#include <string>

#include "server/account/http/http_server.h"
#include "server/account/league.h"
#include "server/account/reports.h"
#include "server/account/throttle.h"
#include "server/account/web/web_pages.h"

namespace ludo::account {

class Api {
 public:
  Api(League& league, const AccountConfig& config);

  HttpResponse Handle(const HttpRequest& req, const std::string& peer);

  // The path that answers {"status":"ok"} without touching the store (health checks, load ceilings).
  static constexpr const char* kHealthPath = "/health";

  struct Call;
  struct Route;

 private:
  HttpResponse Dispatch(const HttpRequest& req, const std::string& peer);

 public:  // the route handlers, one per path (the route table points at them)
  HttpResponse Login(Call& c);
  HttpResponse Register(Call& c);
  HttpResponse GameBegin(Call& c);
  HttpResponse GameResult(Call& c);
  HttpResponse Dashboard(Call& c);
  HttpResponse Profile(Call& c);
  HttpResponse UpdateProfile(Call& c);
  HttpResponse Bank(Call& c);
  HttpResponse UpdateBank(Call& c);
  HttpResponse UpdatePassword(Call& c);
  HttpResponse Wallet(Call& c);
  HttpResponse Withdraw(Call& c);
  HttpResponse Upload(Call& c);
  HttpResponse EpinList(Call& c);
  HttpResponse ActivationHistory(Call& c);
  HttpResponse FundTransfers(Call& c);
  HttpResponse WithdrawalHistory(Call& c);
  HttpResponse DirectMembers(Call& c);
  HttpResponse Downline(Call& c);
  HttpResponse Games(Call& c);
  HttpResponse LevelCounts(Call& c);
  HttpResponse LevelIncome(Call& c);
  HttpResponse EwalletBalance(Call& c);
  HttpResponse GeneratePins(Call& c);
  HttpResponse HelpDesk(Call& c);
  HttpResponse HelpDeskPost(Call& c);
  HttpResponse Health(Call& c);

 private:
  League& league_;
  Reports reports_;
  const AccountConfig& config_;
  LoginThrottle throttle_;
  web::WebPages pages_;
};

}  // namespace ludo::account
