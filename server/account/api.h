// The account server's HTTP API: a table of routes (path, method, the query keys and form fields it
// takes, which of them names the member) and one plain handler function per route.
//
// Every request passes the same gate, in this order: the "SecretKey" header (constant-time; 401), the
// path (404), the method (405), the query and form (400: malformed, unknown or missing keys, bad
// UTF-8), then, for a member's path, "Authorization: Bearer <token>" of the member the request names
// (401). Handlers answer business refusals with 200 and the member's message.
//
// Admit() does the cheap part of that gate on the I/O thread (no store call, no hashing): the secret,
// the path, the keys, and the in-memory limits (login back-off, registrations per address). What is
// left, the token check and the handler, comes back as work for a lane: password hashing on the
// small hash lane, a member's short reads in place (on the I/O thread, when the store allows it),
// everything else on the store lane; the caller runs it there.
//
// The browser pages (web/web_pages.h) need no secret: they are admitted before that gate, their
// work on the hash lane when they post a form (a registration hashes), on the store lane otherwise.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "server/account/http/http_server.h"
#include "server/account/league.h"
#include "server/account/reports.h"
#include "server/account/store/store.h"
#include "server/account/guard/login_guard.h"
#include "server/account/guard/rate_limiter.h"
#include "server/account/web/web_pages.h"

namespace ludo::account {

// Which threads run a request's work.
enum class Lane {
  kHash,     // password hashing (login, registration, password change): few threads, much memory each
  kStore,    // store calls
  kInPlace,  // a member's short read (index lookups of one member's rows): run on the I/O thread
             // itself inside an InPlaceReads scope; chosen only when the store reads in place and the
             // setting io_thread_reads is on, else such a route gets kStore
};

// What the I/O thread decided about a request: an answer now, or work to run on `lane` no earlier
// than `delay` from now. The work never throws; it answers store failures with 500 or 503.
struct Admission {
  std::optional<HttpResponse> answer;
  Lane lane = Lane::kStore;
  std::chrono::milliseconds delay{0};
  std::function<HttpResponse()> work;
};

class Api {
 public:
  Api(League& league, const AccountConfig& config);

  // Never blocks: no store call, no hashing. `peer` is the connection's address.
  Admission Admit(std::shared_ptr<const HttpRequest> req, const std::string& peer);
  // Admit() and then, on the calling thread, the work (for tools and tests); in-place work runs inside
  // an InPlaceReads scope, as on an I/O thread.
  HttpResponse Handle(const HttpRequest& req, const std::string& peer);
  // The answer to a request refused because its lane's queue is full.
  static HttpResponse Busy();
  // One debug line per request (warn for 5xx): address, method, path with query values cut, status, time.
  static void LogRequest(const HttpRequest& req, const std::string& peer, const HttpResponse& res,
                         std::chrono::steady_clock::time_point start);

  // The path that answers {"status":"ok"} without touching the store (health checks, load ceilings).
  static constexpr const char* kHealthPath = "/health";

  struct Call;
  struct Route;

 private:
  // The member check and the handler, on a worker; store failures become 500 or 503.
  HttpResponse Run(Call& call);
  std::int64_t NowMs() const;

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

  // Gates that run on the I/O thread before the work is queued: an answer refuses the request now.
  std::optional<HttpResponse> ReserveLogin(Call& c);
  std::optional<HttpResponse> LimitRegistration(Call& c);

  // The game server's report of a finished table (its own secret, outside the member routes).
  static constexpr const char* kTableReportPath = "/api/GameServer/TableReport";
  HttpResponse TableReport(const HttpRequest& req);

 private:
  League& league_;
  Reports reports_;
  const AccountConfig& config_;
  LoginGuard login_guard_;
  RateLimiter registrations_;  // per client address
  RateLimiter tickets_;        // per member
  web::WebPages pages_;
};

}  // namespace ludo::account
