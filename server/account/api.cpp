/*
 * Turns HTTP requests into answers for the account service. Admit does the quick part: secrets,
 * route lookup, field parsing, key checks and gates. It returns either a finished answer or a work
 * closure with the lane and delay to run it under. For table routes that closure is Run, which
 * authenticates the member and calls the handler; handlers change data through league_ and read it
 * through reports_. Table reports and web pages branch off before the route table. Handle does
 * both steps in one call, and the rate limiters are shared by all requests.
 */
#include "server/account/api.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <optional>
#include <vector>

#include "common/ticket.h"
#include "server/account/crypto.h"
#include "server/account/guard/client_address.h"
#include "server/account/http/form.h"
#include "server/account/money.h"
#include "server/account/png_check.h"
#include "server/common/logging.h"

namespace ludo::account {

// Where the request names its member, if it does.
enum class Names { kNobody, kQuery, kForm };

// One row of the route table. Rows are filled by position in Routes(), so a new field belongs at
// the end, with a default, or the existing rows shift.
struct Api::Route {
  const char* path;
  http::verb method;
  std::vector<const char*> query_required;
  // Keys that may be absent; handlers read them with QOr, as Q needs the key to be there.
  std::vector<const char*> query_optional;
  std::vector<const char*> form_required;
  bool member = false;          // needs "Authorization: Bearer" of a member
  Names names = Names::kNobody; // where the member is named ...
  const char* name_key = "";    // ... and under which key
  HttpResponse (Api::*handler)(Call&) = nullptr;
  Lane lane = Lane::kStore;
  // Runs on the I/O thread before the work is queued; an answer refuses the request at once.
  std::optional<HttpResponse> (Api::*gate)(Call&) = nullptr;
  // The required query keys may come in a form body instead (credentials: login, registration and
  // the password change).
  bool body_or_query = false;
};

// What one request carries from Admit through its gate and Run to the handler. The work closure
// holds it by shared_ptr, so it lives until the work is done.
struct Api::Call {
  std::shared_ptr<const HttpRequest> request;
  std::string client;  // the client's address (see client_address.h)
  const Route& route;
  Fields query;
  Fields form;
  // Set by Run on routes whose member flag is true. A handler on another route must not
  // dereference it.
  std::optional<Member> member;
  std::string token;
  std::chrono::milliseconds delay{0};  // set by a gate that slows the request

  const HttpRequest& req() const { return *request; }

  // The key must be one of the route's required ones, already checked in Admit: an absent key
  // would dereference end().
  const std::string& Q(const char* key) const { return query.find(key)->second; }
  // An absent key and an empty value both come back as an empty string, so callers cannot tell
  // them apart.
  std::string QOr(const char* key) const {
    auto it = query.find(key);
    return it == query.end() ? std::string() : it->second;
  }
  // The same precondition as Q, for the route's form_required keys.
  const std::string& F(const char* key) const { return form.find(key)->second; }
};

namespace {

using verb = http::verb;

// Copies nothing: the view is valid only while the request it points into lives.
std::string_view SV(boost::beast::string_view s) { return {s.data(), s.size()}; }

// Version 11 means HTTP/1.1. Answers carry balances, tokens and personal details, so no cache may
// keep them.
HttpResponse Answer(http::status status, std::string body, const char* type) {
  HttpResponse res{status, 11};
  res.set(http::field::content_type, type);
  res.set(http::field::cache_control, "no-store");
  res.body() = std::move(body);
  return res;
}

HttpResponse Text(std::string text, http::status status = http::status::ok) {
  return Answer(status, std::move(text), "text/plain; charset=utf-8");
}

constexpr const char* kJsonType = "application/json; charset=utf-8";

HttpResponse JsonAnswer(const Json& json, http::status status = http::status::ok) {
  return Answer(status, json.dump(), kJsonType);
}

// Success travels as the text "true" or "false", not as a JSON boolean, and a refusal still has
// status 200. Clients must look at the field rather than the status.
HttpResponse SuccessAnswer(const Outcome& o) {
  return JsonAnswer(Json{{"success", o.ok ? "true" : "false"}, {"message", o.message}});
}

// Whole number from decimal digits only; nullopt when empty, not digits or too large.
std::optional<std::int64_t> Digits(const std::string& s, std::size_t max_digits = 12) {
  // The length test keeps stoll from overflowing: with 12 digits the largest value is
  // 999999999999, far within 64 bits. Signs, spaces and points are refused, while leading zeros
  // pass, so "007" gives 7.
  if (s.empty() || s.size() > max_digits || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return std::stoll(s);
}

// Page number of a paged report: empty means the first.
std::optional<std::int64_t> Page(const std::string& s) {
  if (s.empty()) return 1;
  // Pages run from 1 to 999999; "0" and "-1" both yield nullopt.
  auto n = Digits(s, 6);
  if (!n || *n < 1) return std::nullopt;
  return n;
}

struct Document {
  const char* path;
  const char* kind;
  const char* title;
};
// Routes() takes these paths by index, and Upload finds the kind and title by comparing the path.
// A new entry needs a route row of its own to be reachable.
constexpr Document kDocuments[] = {
    {"/api/MyProfile/AdharFront", "AdharFront", "Identity card (front)"},
    {"/api/MyProfile/AdharBack", "AdharBack", "Identity card (back)"},
    {"/api/MyProfile/PanCard", "PanCard", "PAN card"},
    {"/api/MyProfile/BankProof", "BankProof", "Bank proof"},
};

const std::vector<Api::Route>& Routes() {
  using A = Api;
  // Built once and never changed afterwards, so the references that each Call keeps to its row
  // stay valid.
  static const std::vector<Api::Route> routes = {
      {A::kHealthPath, verb::get, {}, {}, {}, false, Names::kNobody, "", &A::Health},
      {"/api/AccountAPI", verb::post, {"userid", "password"}, {}, {}, false, Names::kNobody, "", &A::Login,
       Lane::kHash, &A::ReserveLogin, true},
      {"/api/AccountAPI/User_Register", verb::post,
       {"username", "sponser_id", "firstname", "lastname", "password", "email", "mobile"}, {}, {}, false,
       Names::kNobody, "", &A::Register, Lane::kHash, &A::LimitRegistration, true},
      {"/api/AccountAPI/Game_Begin", verb::post, {"username"}, {}, {}, true, Names::kQuery, "username", &A::GameBegin},
      {"/api/AccountAPI/Game_Result", verb::post, {"username", "status", "Gamestatus", "tableno"}, {}, {}, true,
       Names::kQuery, "username", &A::GameResult},
      {"/api/Dashboard/Details", verb::get, {"userid"}, {}, {}, true, Names::kQuery, "userid", &A::Dashboard, Lane::kInPlace},
      {"/api/User/UserDetails", verb::get, {"userid"}, {}, {}, true, Names::kQuery, "userid", &A::Profile, Lane::kInPlace},
      {"/api/User/UpdateUserDetails", verb::post, {"userid"}, {},
       {"email", "aadharno", "mobile", "name", "dob", "panno", "address", "cityname", "districtname", "statename",
        "pincode", "profileImg"},
       true, Names::kQuery, "userid", &A::UpdateProfile},
      {"/api/User/bank_details", verb::get, {"userid"}, {}, {}, true, Names::kQuery, "userid", &A::Bank, Lane::kInPlace},
      {"/api/User/UpdateBankDetails", verb::post, {"userid"}, {},
       {"AccountNumber", "HolderName", "IFSC", "BankName", "BranchName"}, true, Names::kQuery, "userid", &A::UpdateBank},
      // Named by login id or by internal id (the bank screen sends the latter); checked in the handler.
      {"/api/AccountAPI/Update_Password", verb::post, {"userid", "oldpassword", "password"}, {}, {}, true,
       Names::kNobody, "", &A::UpdatePassword, Lane::kHash, nullptr, true},
      {"/api/BankTransferDetails/getwalletbalance", verb::get, {"userid"}, {}, {}, true, Names::kQuery, "userid", &A::Wallet, Lane::kInPlace},
      {"/api/BankTransferDetails/Withdral_click", verb::post, {}, {}, {"userid", "requestAmt"}, true, Names::kForm,
       "userid", &A::Withdraw},
      {kDocuments[0].path, verb::post, {}, {}, {"userid", "image"}, true, Names::kForm, "userid", &A::Upload},
      {kDocuments[1].path, verb::post, {}, {}, {"userid", "image"}, true, Names::kForm, "userid", &A::Upload},
      {kDocuments[2].path, verb::post, {}, {}, {"userid", "image"}, true, Names::kForm, "userid", &A::Upload},
      {kDocuments[3].path, verb::post, {}, {}, {"userid", "image"}, true, Names::kForm, "userid", &A::Upload},
      {"/api/Activation/activateEpinList", verb::get, {"userid"}, {}, {}, true, Names::kQuery, "userid", &A::EpinList, Lane::kInPlace},
      {"/api/Activation/Activation_History", verb::get, {"userid"}, {}, {}, true, Names::kQuery, "userid",
       &A::ActivationHistory, Lane::kInPlace},
      {"/api/Funds/DisplayFundsTransferByAdmin", verb::get, {"userid"}, {}, {}, true, Names::kQuery, "userid",
       &A::FundTransfers, Lane::kInPlace},
      {"/api/BankTransferDetails/WithdrawlHistoryList", verb::get, {"userid"}, {}, {}, true, Names::kQuery, "userid",
       &A::WithdrawalHistory, Lane::kInPlace},
      {"/api/MyTeam/BindDirectMembers", verb::get, {"userid"}, {"record"}, {}, true, Names::kQuery, "userid",
       &A::DirectMembers, Lane::kInPlace},
      {"/api/MyTeam/GetLeft", verb::get, {"userid"}, {"searchTerm", "pageIndex"}, {}, true, Names::kQuery, "userid",
       &A::Downline},
      {"/api/MyTeam/GameDetails", verb::get, {"userid"}, {"record"}, {}, true, Names::kQuery, "userid", &A::Games, Lane::kInPlace},
      {"/api/MyTeam/LevelCountList", verb::get, {"userid"}, {}, {}, true, Names::kQuery, "userid", &A::LevelCounts},
      {"/api/MyTeam/LevelIncome", verb::get, {"userid"}, {}, {}, true, Names::kQuery, "userid", &A::LevelIncome},
      {"/api/Funds/BindEwelate", verb::get, {"userid"}, {}, {}, true, Names::kQuery, "userid", &A::EwalletBalance, Lane::kInPlace},
      // Names no member: the session's member orders the pins.
      {"/api/Funds/CalculateAmountByPin", verb::post, {}, {}, {"noofpin", "planid"}, true, Names::kNobody, "",
       &A::GeneratePins},
      {"/api/HelpDesk/helpDesk", verb::get, {"userid"}, {}, {}, true, Names::kQuery, "userid", &A::HelpDesk, Lane::kInPlace},
      {"/api/HelpDesk/HelpDeskPost", verb::post, {}, {}, {"query", "file_name", "uid"}, true, Names::kForm, "uid",
       &A::HelpDeskPost},
  };
  return routes;
}

// Compares the exact path without its query; case matters and a trailing slash makes it a
// different path.
const Api::Route* FindRoute(std::string_view path) {
  for (const auto& r : Routes()) if (path == r.path) return &r;
  return nullptr;
}

}  // namespace

// The guard and both limiters count in milliseconds, as NowMs does, so settings in seconds are
// multiplied by 1000: a window of 60 s becomes 60000. LoginGuardConfig is filled by position, and
// its neighbouring numbers would swap without a compile error.
Api::Api(League& league, const AccountConfig& config)
    : league_(league),
      reports_(league),
      config_(config),
      login_guard_(LoginGuardConfig{config.security.login_max_failures_member,
                                    config.security.login_backoff_seconds * 1000,
                                    config.security.login_backoff_max_seconds * 1000,
                                    config.security.login_max_failures_address,
                                    config.security.login_address_interval_ms,
                                    config.security.login_address_max_delay_ms,
                                    config.security.login_window_seconds * 1000}),
      registrations_(config.security.register_max_per_address, config.security.register_window_seconds * 1000),
      tickets_(config.security.ticket_max_per_member, config.security.ticket_window_seconds * 1000),
      pages_(league) {}

// The steady clock does not jump when the system time is set, so back-offs and windows keep their
// length. Its values mean something only relative to each other; ticket expiry uses NowSeconds
// instead.
std::int64_t Api::NowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

HttpResponse Api::Busy() {
  auto res = Text("The server is busy; try again in a moment", http::status::service_unavailable);
  // Retry-After counts in seconds.
  res.set(http::field::retry_after, "1");
  return res;
}

void Api::LogRequest(const HttpRequest& req, const std::string& peer, const HttpResponse& res,
                     std::chrono::steady_clock::time_point start) {
  // Client errors of the 4xx range stay at debug level; only server failures are raised to
  // warnings.
  auto level = res.result_int() >= 500 ? spdlog::level::warn : spdlog::level::debug;
  // The line's pieces cost allocations: build them only when the line is written.
  if (!spdlog::should_log(level)) return;
  auto micros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
  // The query is redacted because login, registration and password change may carry their
  // passwords in it.
  spdlog::log(level, "{} {} {} -> {} in {} us", peer, std::string(req.method_string()),
              ludo::server::RedactQuery(SV(req.target())), res.result_int(), micros);
}

// Runs admission and work on the calling thread and logs the result. The request is copied into
// shared ownership because the closures made by Admit keep hold of it. The admission's delay is
// not applied on this path.
HttpResponse Api::Handle(const HttpRequest& req, const std::string& peer) {
  auto start = std::chrono::steady_clock::now();
  Admission a = Admit(std::make_shared<const HttpRequest>(req), peer);
  // Declared outside the condition so that the object, when made, stays alive while a.work() runs
  // below.
  std::optional<InPlaceReads> in_place;
  if (!a.answer && a.lane == Lane::kInPlace) in_place.emplace();
  // An admission has either an answer or work, so work is called only when there is no answer.
  HttpResponse res = a.answer ? std::move(*a.answer) : a.work();
  LogRequest(req, peer, res, start);
  return res;
}

// The first check that fails answers at once, in this order: table report, web pages, API secret,
// path, method, fields, gate. Reports and web pages come first because they do not carry the
// SecretKey header that the rest requires.
Admission Api::Admit(std::shared_ptr<const HttpRequest> request, const std::string& peer) {
  const HttpRequest& req = *request;
  // Wraps a finished answer; such an admission has no work to queue.
  auto now = [](HttpResponse res) {
    Admission a;
    a.answer = std::move(res);
    return a;
  };
  if (SV(req.target()) == kTableReportPath) {
    // The game server's report: its own secret, checked here; the store work on the store lane.
    if (config_.security.report_secret.empty() || !SecretEquals(SV(req["ReportSecret"]), config_.security.report_secret)) {
      return now(Text("Missing or wrong ReportSecret", http::status::unauthorized));
    }
    if (req.method() != verb::post) return now(Text("Method not allowed", http::status::method_not_allowed));
    Admission a;
    a.lane = Lane::kStore;
    // This work does not pass through Run, so it catches its own exceptions, and a store failure
    // here gives 500 rather than 503. The captured request pointer keeps the body alive; this is a
    // bare pointer, so the Api must outlive queued work.
    a.work = [this, request] {
      try {
        return TableReport(*request);
      } catch (const std::exception& e) {
        spdlog::error("failure on {}: {}", kTableReportPath, e.what());
        return Text("Internal error", http::status::internal_server_error);
      }
    };
    return a;
  }
  // With no '?' find returns npos, and substr then takes the whole target.
  if (web::WebPages::Serves(SV(req.target()).substr(0, SV(req.target()).find('?')))) {
    Admission a;
    bool posts = req.method() == verb::post;
    a.lane = posts ? Lane::kHash : Lane::kStore;
    // The limiter is asked last, so just posts to /join use up an attempt. It is the same limiter
    // as in LimitRegistration: an address has one allowance for the web page and the API together.
    if (posts && SV(req.target()).starts_with("/join") &&
        !registrations_.TryTake(ClientAddress(peer, SV(req["X-Forwarded-For"]), config_.security.trusted_proxies), NowMs())) {
      return now(Answer(http::status::too_many_requests,
                        "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>Too many registrations</title></head>"
                        "<body><p>Sorry, too many registrations from your address; try again later</p></body></html>\n",
                        "text/html; charset=utf-8"));
    }
    a.work = [this, request] {
      try {
        return pages_.Handle(*request);
      } catch (const std::exception& e) {
        spdlog::error("failure on {}: {}", ludo::server::RedactQuery(SV(request->target())), e.what());
        return Text("Internal error", http::status::internal_server_error);
      }
    };
    return a;
  }
  // Everything below needs this header, the health path included. It is checked before the path
  // lookup, so a caller without the secret gets the same 401 for known and unknown paths. An empty
  // configured secret refuses all.
  if (!SecretEquals(SV(req["SecretKey"]), config_.server.api_secret) ||
      config_.server.api_secret.empty()) {
    return now(Text("Missing or wrong SecretKey", http::status::unauthorized));
  }
  std::string_view target = SV(req.target());
  auto qmark = target.find('?');
  std::string_view path = target.substr(0, qmark);
  const Route* route = FindRoute(path);
  if (!route) return now(Text("No such path", http::status::not_found));
  if (req.method() != route->method) {
    auto res = Text("Method not allowed", http::status::method_not_allowed);
    res.set(http::field::allow, route->method == verb::get ? "GET" : "POST");
    return now(std::move(res));
  }

  std::string error;
  std::string client =
      ClientAddress(peer, SV(req["X-Forwarded-For"]), config_.security.trusted_proxies);
  auto call = std::make_shared<Call>(Call{request, std::move(client), *route, {}, {}, std::nullopt, {}});
  // The case without '?' is handled apart because npos + 1 wraps to 0, and the path itself would
  // then be parsed as a query.
  auto query = ParseFields(qmark == std::string_view::npos ? std::string_view() : target.substr(qmark + 1), false, &error);
  if (!query) return now(Text("Malformed query: " + error, http::status::bad_request));
  call->query = std::move(*query);
  std::string_view type = SV(req[http::field::content_type]);
  bool form_type = type.starts_with("application/x-www-form-urlencoded");
  // With an empty body such a route falls to the other branch and must have its keys in the query.
  if (route->body_or_query && !req.body().empty()) {
    // The keys come in the body; the query must then be empty.
    if (!form_type) return now(Text("The body must be application/x-www-form-urlencoded", http::status::bad_request));
    // Refusing a mix means that no key can arrive twice with different values.
    if (!call->query.empty()) return now(Text("Send the fields in the query or in the body, not in both",
                                              http::status::bad_request));
    auto form = ParseFields(req.body(), true, &error);
    if (!form) return now(Text("Malformed form: " + error, http::status::bad_request));
    // Body fields are stored as query fields, so gates and handlers read them with Q whichever way
    // they were sent.
    call->query = std::move(*form);
    if (auto bad = CheckKeys(call->query, route->query_required, route->query_optional, "form field")) {
      return now(Text(*bad, http::status::bad_request));
    }
  } else {
    if (auto bad = CheckKeys(call->query, route->query_required, route->query_optional, "query key")) {
      return now(Text(*bad, http::status::bad_request));
    }
    // On these routes both places are checked: the query against its own lists and the body
    // against form_required, with no optional form fields.
    if (!route->form_required.empty()) {
      if (!form_type) return now(Text("The body must be application/x-www-form-urlencoded", http::status::bad_request));
      auto form = ParseFields(req.body(), true, &error);
      if (!form) return now(Text("Malformed form: " + error, http::status::bad_request));
      call->form = std::move(*form);
      if (auto bad = CheckKeys(call->form, route->form_required, {}, "form field")) {
        return now(Text(*bad, http::status::bad_request));
      }
    } else if (!req.body().empty()) {
      return now(Text("This path takes no body", http::status::bad_request));
    }
  }
  // Answered right here without the store or a lane, so it shows that the process responds, not
  // that the store works.
  if (route->handler == &Api::Health) return now(Health(*call));
  // The gate comes after the field checks: it reads fields with Q, and a malformed request should
  // not use up a login or registration attempt.
  if (route->gate) {
    if (auto refused = (this->*(route->gate))(*call)) return now(std::move(*refused));
  }
  Admission a;
  a.lane = route->lane;
  a.delay = call->delay;
  // Work stays in place only if the setting allows it, the store can read that way and there is
  // nothing to wait for. With io_thread_reads off, for example, a wallet request moves to the
  // store lane.
  if (a.lane == Lane::kInPlace && (!config_.server.io_thread_reads || !league_.store().ReadsInPlace() ||
                                   a.delay.count() > 0)) {
    a.lane = Lane::kStore;
  }
  a.work = [this, call] { return Run(*call); };
  return a;
}

// The body of the queued work. Standard exceptions become answers here, so handlers may let them
// through.
HttpResponse Api::Run(Call& call) {
  const HttpRequest& req = call.req();
  try {
    const Route* route = &call.route;
    if (route->member) {
      std::string_view auth = SV(req[http::field::authorization]);
      constexpr std::string_view kBearer = "Bearer ";
      if (!auth.starts_with(kBearer)) return Text("Missing Authorization: Bearer token", http::status::unauthorized);
      // Cuts the 7 characters of the prefix, so "Bearer abc" leaves "abc". The token is kept in
      // the call because the password change passes it on.
      call.token = std::string(auth.substr(kBearer.size()));
      call.member = league_.Authenticate(call.token);
      if (!call.member) return Text("The session token is unknown or expired", http::status::unauthorized);
      // A valid session may act only for its own member, so the id named in the request has to
      // match. Handlers afterwards use member->id rather than the request's text. Routes with
      // kNobody skip this and must check for themselves any member they are given.
      if (route->names != Names::kNobody) {
        const std::string& named = route->names == Names::kQuery ? call.Q(route->name_key) : call.F(route->name_key);
        if (!SecretEquals(named, call.member->login_id)) {
          return Text("The session token belongs to another member", http::status::unauthorized);
        }
      }
    }
    return (this->*(route->handler))(call);
  } catch (const StoreError& e) {
    spdlog::error("store failure on {}: {}", ludo::server::RedactQuery(SV(req.target())), e.what());
    // An unavailable store gives 503, since trying again may help; other store errors give 500.
    // The details go to the log, while the client gets a fixed text.
    return e.kind() == StoreError::Kind::kUnavailable ? Text("The store is unavailable", http::status::service_unavailable)
                                                      : Text("Internal error", http::status::internal_server_error);
  } catch (const std::exception& e) {
    spdlog::error("failure on {}: {}", ludo::server::RedactQuery(SV(req.target())), e.what());
    return Text("Internal error", http::status::internal_server_error);
  }
}

// Claims an attempt for this login id and address before any password is hashed. A login that is
// let through has to be settled later, which Login does.
std::optional<HttpResponse> Api::ReserveLogin(Call& c) {
  LoginVerdict v = login_guard_.Reserve(c.Q("userid"), c.client, NowMs());
  switch (v.kind) {
    case LoginVerdict::Kind::kGo:
      // The login goes ahead but slowed: Admit copies this delay into the admission.
      c.delay = std::chrono::milliseconds(v.wait_ms);
      return std::nullopt;
    case LoginVerdict::Kind::kBackOff: {
      // Rounds up, so 1 ms reads as 1 second and 1500 ms as 2. From 120 s on the wait is given in
      // minutes, again rounded up: 119 s stays "119 seconds", 120 s is "2 minutes" and 150 s is "3
      // minutes".
      std::int64_t seconds = (v.wait_ms + 999) / 1000;
      std::string wait = seconds >= 120 ? std::to_string((seconds + 59) / 60) + " minutes" : std::to_string(seconds) + " seconds";
      // Sent in the form of an ordinary failed login, so the client can show the message like a
      // wrong password.
      return SuccessAnswer({false, "Too many failed logins; try again in " + wait});
    }
    case LoginVerdict::Kind::kBusy:
      break;
  }
  // Reached for kBusy alone, the limit per address. Unlike the back-off it has a real error
  // status, with the wait rounded up to whole seconds.
  auto res = Text("Too many logins from your address at once; try again in a moment", http::status::too_many_requests);
  res.set(http::field::retry_after, std::to_string((v.wait_ms + 999) / 1000));
  return res;
}

// The attempt is taken before the registration is tried and is not given back if the league then
// refuses it, for instance over a bad field.
std::optional<HttpResponse> Api::LimitRegistration(Call& c) {
  if (registrations_.TryTake(c.client, NowMs())) return std::nullopt;
  return SuccessAnswer({false, "Sorry, too many registrations from your address; try again later"});
}

HttpResponse Api::Health(Call&) { return JsonAnswer(Json{{"status", "ok"}}); }

HttpResponse Api::Login(Call& c) {
  const std::string& id = c.Q("userid");
  std::string token;
  Outcome o;
  try {
    o = league_.Login(id, c.Q("password"), &token);
  } catch (...) {
    // The reservation made by ReserveLogin must be closed on this way out too. It is settled as
    // not successful, and the exception goes on to Run, which picks the status.
    login_guard_.Settle(id, c.client, false, NowMs());
    throw;
  }
  login_guard_.Settle(id, c.client, o.ok, NowMs());
  if (!o.ok) return SuccessAnswer(o);
  return JsonAnswer(Json{{"success", "true"}, {"message", o.message}, {"token", token}});
}

HttpResponse Api::Register(Call& c) {
  // All values are strings given by position, so a changed order would compile and store them in
  // the wrong fields.
  RegisterInput in{c.Q("username"), c.Q("sponser_id"), c.Q("firstname"), c.Q("lastname"),
                   c.Q("password"), c.Q("email"), c.Q("mobile")};
  Registered r;
  Outcome o = league_.Register(in, &r);
  if (!o.ok) return SuccessAnswer(o);
  // The new member's starting state is written out as constants: amount 0 and both flags false.
  // Here uid is text and the flags are real booleans, unlike "success".
  return JsonAnswer(Json{{"success", "true"},
                         {"message", o.message},
                         {"Data", Json{{"uid", std::to_string(r.uid)}, {"userid", r.login_id}, {"firstname", r.firstname},
                                       {"amount", 0.0}, {"email", r.email}, {"IsActive", false}, {"IsSponser", false}}}});
}

HttpResponse Api::GameBegin(Call& c) {
  std::string pool;
  Outcome o = league_.GameBegin(c.member->id, &pool);
  Json answer{{"success", o.ok ? "true" : "false"}, {"message", o.message}, {"pool", pool}};
  if (o.ok) {
    // The game server's login password: a short-lived signed word for this member and pool.
    auto ticket = IssueTicket(config_.security.match_ticket_secret,
                              {c.member->login_id, pool, NowSeconds() + config_.security.match_ticket_lifetime_seconds});
    if (!ticket) spdlog::warn("Game_Begin for {}: no ticket (ticket_secret_file is not set)", c.member->login_id);
    // The key is present on each successful begin. Without a configured secret it is empty and the
    // begin still stands, as the league has already accepted it.
    answer["ticket"] = ticket.value_or("");
  }
  return JsonAnswer(answer);
}

// Takes the game server's report of a table that was dealt or is over. No member session is
// involved; Admit has already checked the report secret.
HttpResponse Api::TableReport(const HttpRequest& req) {
  // With exceptions turned off, bad JSON yields a value that is not an object, so it ends in the
  // same 400 as a wrong shape.
  Json body = Json::parse(req.body(), nullptr, false);
  // Appends the list under key to out and tells whether it is well formed: an array of at most 4
  // non-empty strings. An empty array passes.
  auto texts = [&](const char* key, std::vector<std::string>* out) {
    if (!body.is_object() || !body.contains(key) || !body[key].is_array() || body[key].size() > 4) return false;
    for (const Json& v : body[key]) {
      if (!v.is_string() || v.get<std::string>().empty()) return false;
      out->push_back(v.get<std::string>());
    }
    return true;
  };
  std::vector<std::string> members, order;
  // The order matters: contains must come before body[key], because operator[] on a mutable object
  // would insert a missing key.
  if (!body.is_object() || !body.contains("table") || !body["table"].is_string() || !body.contains("pool") ||
      !body["pool"].is_string() || !texts("members", &members) || !texts("order", &order) ||
      !body.contains("state") || !body["state"].is_string() ||
      (body["state"] != "dealt" && body["state"] != "over")) {
    return Text("The body must be {table, pool, state (dealt or over), members, order} with members and order "
                "lists of login ids",
                http::status::bad_request);
  }
  const std::string table = body["table"].get<std::string>();
  if (table.empty() || table.size() > static_cast<std::size_t>(config_.league.text_max)) {
    return Text("The table id must have 1 to " + std::to_string(config_.league.text_max) + " bytes", http::status::bad_request);
  }
  int recorded = 0;
  // A dealt table is only marked; pool and order must be present but are not used. The answer's
  // key differs too: "marked" here, "recorded" for a finished table.
  if (body["state"] == "dealt") {
    league_.MarkTableDealt(table, members, &recorded);
    return JsonAnswer(Json{{"marked", recorded}});
  }
  league_.RecordTable(table, body["pool"].get<std::string>(), members, order, &recorded);
  return JsonAnswer(Json{{"recorded", recorded}});
}

HttpResponse Api::GameResult(Call& c) {
  const std::string &status = c.Q("status"), &game = c.Q("Gamestatus");
  // Both fields state the result and must agree: "1" with "Winner" or "2" with "Loser". A mixed
  // pair such as "1" with "Loser" gets a 400 and changes nothing.
  bool winner = status == "1" && game == "Winner";
  if (!winner && !(status == "2" && game == "Loser")) {
    return Text("status and Gamestatus must be 1 and Winner, or 2 and Loser", http::status::bad_request);
  }
  Outcome o = league_.GameResult(c.member->id, winner, c.Q("tableno"));
  return JsonAnswer(Json{{"success", o.ok ? "true" : "false"}, {"message", o.message}});
}

HttpResponse Api::Dashboard(Call& c) {
  // This report arrives as finished JSON text. Passing it through JsonAnswer would quote it as one
  // string.
  return Answer(http::status::ok, reports_.Dashboard(c.member->id), kJsonType);
}
HttpResponse Api::Profile(Call& c) { return JsonAnswer(reports_.Profile(c.member->id)); }

HttpResponse Api::UpdateProfile(Call& c) {
  // Twelve strings by position: their order has to follow the fields of ProfileInput, and the
  // compiler would not notice a swap.
  ProfileInput in{c.F("email"), c.F("aadharno"), c.F("mobile"), c.F("name"), c.F("dob"), c.F("panno"),
                  c.F("address"), c.F("cityname"), c.F("districtname"), c.F("statename"), c.F("pincode"),
                  c.F("profileImg")};
  return SuccessAnswer(league_.UpdateProfile(c.member->id, in));
}

HttpResponse Api::Bank(Call& c) { return JsonAnswer(reports_.Bank(c.member->id)); }

HttpResponse Api::UpdateBank(Call& c) {
  // Filled by position as well, in the field order of BankInput.
  BankInput in{c.F("AccountNumber"), c.F("HolderName"), c.F("IFSC"), c.F("BankName"), c.F("BranchName")};
  return SuccessAnswer(league_.UpdateBank(c.member->id, in));
}

HttpResponse Api::UpdatePassword(Call& c) {
  // The member may be named by login id or by internal id; either way it must be the session's. The
  // bank screen sends an id that a plain login leaves empty: then the session names the member.
  const std::string& named = c.Q("userid");
  // For member 42 the accepted values are empty, the login id and "42"; "042" is refused because
  // the internal id is compared as text.
  if (!named.empty() && !SecretEquals(named, c.member->login_id) && named != std::to_string(c.member->id)) {
    return Text("The session token belongs to another member", http::status::unauthorized);
  }
  // Success and refusal both go out as plain text with status 200; only the message tells them
  // apart.
  return Text(league_.ChangePassword(c.member->id, c.Q("oldpassword"), c.Q("password"), c.token).message);
}

HttpResponse Api::Wallet(Call& c) { return JsonAnswer(reports_.Wallet(c.member->id)); }

HttpResponse Api::Withdraw(Call& c) {
  // At most ten digits, so up to 9999999999. "100.50" and "-5" end in the 400 below, while "0"
  // passes and is left to the league to judge.
  auto amount = Digits(c.F("requestAmt"), 10);
  if (!amount) return Text("Sorry, requestAmt must be a whole number of rupees", http::status::bad_request);
  std::int64_t id = 0;
  Outcome o = league_.Withdraw(c.member->id, *amount, &id);
  // A refusal is plain text and an accepted withdrawal is JSON, both with status 200, so the
  // client has to tell them apart by the content type or body.
  if (!o.ok) return Text(o.message);
  return JsonAnswer(reports_.AcceptedWithdrawal(c.member->id));
}

HttpResponse Api::Upload(Call& c) {
  const Document* doc = nullptr;
  // Four routes share this handler, and the path decides which document it is. doc is set because
  // those routes take their paths from kDocuments; a route to Upload with any other path would
  // leave it null for the code below.
  for (const auto& d : kDocuments) if (c.route.path == std::string_view(d.path)) doc = &d;
  const auto& l = config_.league;
  PngInfo info;
  // The picture is checked before anything is stored, and info receives the size and dimensions
  // that the error text and the stored record use.
  switch (CheckPngBase64(c.F("image"), static_cast<std::size_t>(l.document_max_bytes),
                         static_cast<std::uint32_t>(l.document_max_side), &info)) {
    case PngVerdict::kBadBase64: return Text("The image is not valid Base64", http::status::bad_request);
    case PngVerdict::kNotPng: return Text("The image is not a PNG picture", http::status::bad_request);
    case PngVerdict::kTooLarge:
      return Text("The image is larger than " + std::to_string(l.document_max_bytes) + " bytes",
                  http::status::payload_too_large);
    case PngVerdict::kTooWide:
      return Text("The image is " + std::to_string(info.width) + " by " + std::to_string(info.height) +
                      " pixels; at most " + std::to_string(l.document_max_side) + " by " +
                      std::to_string(l.document_max_side) + " is taken",
                  http::status::bad_request);
    case PngVerdict::kOk: break;
  }
  // The image is handed over as the Base64 text the client sent, with the measured size beside it.
  league_.StoreDocument(c.member->id, doc->kind, c.F("image"), static_cast<std::int64_t>(info.bytes), info.width,
                        info.height);
  return Text(std::string(doc->title) + " uploaded successfully");
}

HttpResponse Api::EpinList(Call& c) { return JsonAnswer(reports_.EpinList(c.member->id)); }
HttpResponse Api::ActivationHistory(Call& c) { return JsonAnswer(reports_.ActivationHistory(c.member->id)); }
HttpResponse Api::FundTransfers(Call& c) { return JsonAnswer(reports_.FundTransfers(c.member->id)); }
HttpResponse Api::WithdrawalHistory(Call& c) { return JsonAnswer(reports_.Withdrawals(c.member->id)); }

HttpResponse Api::DirectMembers(Call& c) {
  // An absent or empty record means page 1; "0" or "abc" gets a 400.
  auto page = Page(c.QOr("record"));
  if (!page) return Text("record must be a page number", http::status::bad_request);
  return JsonAnswer(reports_.DirectMembers(c.member->id, *page));
}

HttpResponse Api::Downline(Call& c) {
  auto page = Page(c.QOr("pageIndex"));
  if (!page) return Text("pageIndex must be a page number", http::status::bad_request);
  // Without a searchTerm the report is given an empty one.
  return JsonAnswer(reports_.Downline(c.member->id, c.QOr("searchTerm"), *page));
}

HttpResponse Api::Games(Call& c) {
  auto page = Page(c.QOr("record"));
  if (!page) return Text("record must be a page number", http::status::bad_request);
  return JsonAnswer(reports_.Games(c.member->id, *page));
}

HttpResponse Api::LevelCounts(Call& c) { return JsonAnswer(reports_.LevelCounts(c.member->id)); }
HttpResponse Api::LevelIncome(Call& c) { return JsonAnswer(reports_.LevelIncome(c.member->id)); }
HttpResponse Api::EwalletBalance(Call& c) { return JsonAnswer(reports_.EwalletBalance(c.member->id)); }

HttpResponse Api::GeneratePins(Call& c) {
  // The client shows "msg" whatever the status, so malformed counts get a readable 400 too.
  auto count = Digits(c.F("noofpin"), 6);
  // If both numbers are malformed, the message below speaks of the pin count.
  auto plan = Digits(c.F("planid"), 9);
  if (!count || !plan) {
    // The answer has to show a balance even when nothing is bought, so it is read here. The
    // conversion to std::string throws unless the report holds "netbalance" as text.
    std::string balance = reports_.EwalletBalance(c.member->id)["netbalance"];
    return JsonAnswer(Json{{"msg", !count ? "Sorry, the number of pins should be a whole number"
                                          : "Sorry, planid should be a whole number"},
                           {"netbalance", balance}},
                      http::status::bad_request);
  }
  std::string netbalance;
  // The league fills in the balance and the message. Bought or refused, the status is 200 and
  // "msg" tells the result.
  Outcome o = league_.BuyPins(c.member->id, *count, *plan, &netbalance);
  return JsonAnswer(Json{{"msg", o.message}, {"netbalance", netbalance}});
}

HttpResponse Api::HelpDesk(Call& c) { return JsonAnswer(reports_.HelpDesk(c.member->id)); }

HttpResponse Api::HelpDeskPost(Call& c) {
  // Counted per login id, not per address. It sits in the handler rather than in a gate because
  // gates run before Run has authenticated the member.
  if (!tickets_.TryTake(c.member->login_id, NowMs())) {
    return Text("Sorry, you have sent " + std::to_string(config_.security.ticket_max_per_member) +
                " queries lately; try again later");
  }
  return Text(league_.OpenTicket(c.member->id, c.F("query"), c.F("file_name")).message);
}

}  // namespace ludo::account
