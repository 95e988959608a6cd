/*
 * Turns text settings into one typed configuration, or refuses them with a message.
 * LoadAccountConfig drives the rest: it passes the listen address, the plan list and the API
 * secret to the checks above it, and reads numbers through a local helper that tests the range of
 * a value that is set. Some failures return at once, while others only fill a local error text
 * that is tested at the very end. The result is built locally, so the caller gets either a whole
 * configuration or none.
 */
#include "server/account/config.h"

#include "server/account/guard/client_address.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>
#include <thread>

namespace ludo::account {
namespace {

std::string Trim(std::string s) {
  auto b = s.find_first_not_of(" \t");
  auto e = s.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Accepts only text that is a number from end to end: from_chars stops at the first foreign
// character, so "12x" leaves ptr short of end and fails. A leading plus sign or space fails too,
// as does a value too big for 64 bits.
bool ToInt(const std::string& text, std::int64_t* out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *out);
  return !text.empty() && ec == std::errc() && ptr == end;
}

// Empty text gives no parts and a trailing separator adds none, because getline then finds nothing
// more to read. An empty part at the front or in the middle is kept, so "a,,b" gives three parts;
// the comma lists parsed in this file refuse such a part.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, sep)) parts.push_back(Trim(part));
  return parts;
}

}  // namespace

// The pointer leads into `plans` and is valid only as long as that vector is neither changed nor
// destroyed. If two plans share an id, the one listed first is found.
const Plan* LeagueConfig::FindPlan(std::int64_t id) const {
  for (const Plan& p : plans) if (p.id == id) return &p;
  return nullptr;
}

// On false, `plans` may still hold the entries that came before the bad one, so it is to be used
// only after true.
bool ParsePlans(const std::string& text, std::vector<Plan>* plans) {
  plans->clear();
  for (const std::string& entry : Split(text, ',')) {
    auto fields = Split(entry, ':');
    if (fields.size() != 3 && fields.size() != 4) return false;
    Plan plan;
    std::int64_t rupees = 0;
    if (!ToInt(fields[0], &plan.id) || plan.id <= 0 || fields[1].empty() || !ToInt(fields[2], &rupees) || rupees <= 0) return false;
    plan.name = fields[1];
    // "2:Silver:2500" is stored as 250000 paise. With the fourth field absent or blank, the plan's
    // name "Silver" also becomes its pool.
    plan.amount = rupees * 100;
    plan.pool = fields.size() == 4 && !fields[3].empty() ? fields[3] : plan.name;
    plans->push_back(plan);
  }
  return !plans->empty();
}

bool ParseListen(const std::string& text, std::string* host, std::uint16_t* port) {
  // The last colon divides host from port, so a host may hold colons itself: "[x:y]:8080" gives
  // port 8080 and, once the brackets are taken off, host "x:y".
  auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::int64_t p = 0;
  // The port is parsed into a wide integer so that 65536 is refused here instead of wrapping to 0
  // in the cast below. Port 0 itself is accepted.
  if (!ToInt(text.substr(colon + 1), &p) || p < 0 || p > 65535) return false;
  *host = text.substr(0, colon);
  if (host->size() > 2 && host->front() == '[' && host->back() == ']') *host = host->substr(1, host->size() - 2);
  *port = static_cast<std::uint16_t>(p);
  return true;
}

std::string CheckApiSecret(const std::string& secret) {
  if (secret.size() < kMinSecretLength) {
    return "the API secret has " + std::to_string(secret.size()) + " characters; at least " +
           std::to_string(kMinSecretLength) + " are needed (the client's key is 28 digits and capital letters)";
  }
  return {};
}

std::optional<AccountConfig> LoadAccountConfig(const Settings& s, std::string* error) {
  AccountConfig c;
  std::string err;
  // A value out of range does not stop the load: the message goes into `err`, the fallback stands
  // in, and the test of `err` before the final return refuses the whole configuration. A later
  // range error replaces an earlier one, so one message is reported. The fallback itself is not
  // checked against the range.
  auto integer = [&](const char* key, std::int64_t fallback, std::int64_t min, std::int64_t max) -> std::int64_t {
    auto v = s.GetInt(key, &err);
    if (!v) return fallback;
    if (*v < min || *v > max) {
      err = std::string("setting ") + key + " is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")";
      return fallback;
    }
    return *v;
  };

  if (!ParseListen(s.GetOr("listen", "127.0.0.1:8080"), &c.server.listen_host, &c.server.listen_port)) {
    if (error) *error = "setting listen must be HOST:PORT";
    return std::nullopt;
  }
  // hardware_concurrency may return 0 when the count is unknown, so the figure is raised to at
  // least 2. The cap of 16 applies only to the default; an explicit setting may go up to 256.
  int cores = static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
  c.server.threads = static_cast<int>(integer("threads", std::min(cores, 16), 1, 256));
  c.server.store = s.GetOr("store", c.server.store);
  // A directly given secret wins, and the file is then not even read.
  if (auto secret = s.Get("api_secret")) {
    c.server.api_secret = *secret;
  } else if (auto file = s.Get("api_secret_file")) {
    auto text = ReadSecretFile(*file);
    if (!text) {
      if (error) *error = "cannot read the API secret file " + *file;
      return std::nullopt;
    }
    c.server.api_secret = *text;
  }
  // The length rule applies only to a secret that is present; one that was never set stays empty
  // and does not fail the load here.
  if (!c.server.api_secret.empty()) {
    if (std::string why = CheckApiSecret(c.server.api_secret); !why.empty()) {
      if (error) *error = why;
      return std::nullopt;
    }
  }
  c.server.max_body_bytes = integer("max_body_bytes", c.server.max_body_bytes, 1024, 64 << 20);
  c.server.log_level = s.GetOr("log_level", c.server.log_level);
  c.server.hash_workers = static_cast<int>(integer("hash_workers", c.server.hash_workers, 1, 64));
  c.server.hash_queue = static_cast<int>(integer("hash_queue", c.server.hash_queue, 1, 100000));
  c.server.store_workers = static_cast<int>(integer("store_workers", c.server.store_workers, 1, 256));
  c.server.store_queue = static_cast<int>(integer("store_queue", c.server.store_queue, 1, 1000000));
  c.server.max_connections = integer("max_connections", c.server.max_connections, 1, 1000000);
  // The default follows the two worker counts, so it must be computed after both are read: 8 store
  // workers and 2 hash workers give 10. Even their largest values, 256 and 64, add up to 320 and
  // stay below the limit of 512.
  c.server.store_pool_size = static_cast<int>(
      integer("store_pool_size", c.server.store_workers + c.server.hash_workers, 1, 512));
  std::string io_reads = s.GetOr("io_thread_reads", "on");
  if (io_reads != "on" && io_reads != "off") {
    if (error) *error = "setting io_thread_reads must be on or off";
    return std::nullopt;
  }
  c.server.io_thread_reads = io_reads == "on";
  c.server.sqlite_synchronous = s.GetOr("sqlite_synchronous", c.server.sqlite_synchronous);
  if (c.server.sqlite_synchronous != "FULL" && c.server.sqlite_synchronous != "NORMAL") {
    if (error) *error = "setting sqlite_synchronous must be FULL or NORMAL";
    return std::nullopt;
  }

  c.security.password_opslimit = static_cast<std::uint64_t>(integer("password_opslimit", 2, 1, 1000));
  // The upper bound is 4 GiB, which needs the 64-bit constant because the shift would overflow an
  // int.
  c.security.password_memlimit = static_cast<std::size_t>(integer("password_memlimit", 67108864, 8192, std::int64_t{1} << 32));
  c.security.token_lifetime_seconds = integer("token_lifetime_seconds", c.security.token_lifetime_seconds, 1, 365LL * 86400);
  c.security.session_cache_seconds = integer("session_cache_seconds", c.security.session_cache_seconds, 0, 3600);
  c.security.login_max_failures_member = integer("login_max_failures_member", c.security.login_max_failures_member, 1, 1000000);
  c.security.login_max_failures_address = integer("login_max_failures_address", c.security.login_max_failures_address, 1, 1000000);
  c.security.login_window_seconds = integer("login_window_seconds", c.security.login_window_seconds, 1, 86400);
  c.security.login_backoff_seconds = integer("login_backoff_seconds", c.security.login_backoff_seconds, 1, 86400);
  // The lower bound is the first back-off read just above, so these two lines must keep their
  // order. A configured maximum smaller than that first back-off is refused.
  c.security.login_backoff_max_seconds =
      integer("login_backoff_max_seconds", c.security.login_backoff_max_seconds, c.security.login_backoff_seconds, 86400);
  c.security.login_address_interval_ms = integer("login_address_interval_ms", c.security.login_address_interval_ms, 0, 60000);
  c.security.login_address_max_delay_ms =
      integer("login_address_max_delay_ms", c.security.login_address_max_delay_ms, 0, 600000);
  // An empty setting yields no entries and so no proxies. Addresses are kept as they are spelled,
  // and ClientAddress later compares them as text, so the spelling must match the one it meets.
  for (const std::string& proxy : Split(s.GetOr("trusted_proxies", ""), ',')) {
    if (!IsIpAddress(proxy)) {
      err = "setting trusted_proxies must be a comma-separated list of IP addresses";
      break;
    }
    c.security.trusted_proxies.push_back(proxy);
  }
  c.security.register_max_per_address = integer("register_max_per_address", c.security.register_max_per_address, 1, 1000000);
  c.security.register_window_seconds = integer("register_window_seconds", c.security.register_window_seconds, 1, 30 * 86400);
  c.security.ticket_max_per_member = integer("ticket_max_per_member", c.security.ticket_max_per_member, 1, 1000000);
  c.security.ticket_window_seconds = integer("ticket_window_seconds", c.security.ticket_window_seconds, 1, 30 * 86400);
  c.security.match_ticket_lifetime_seconds = integer("match_ticket_lifetime_seconds", c.security.match_ticket_lifetime_seconds, 10, 86400);
  // Both secrets are optional: an unset or empty setting leaves the field empty. Once a file is
  // named, though, it must be readable and not empty, or the load fails at once.
  for (auto [key, out] : {std::pair{"ticket_secret_file", &c.security.match_ticket_secret},
                          std::pair{"report_secret_file", &c.security.report_secret}}) {
    auto file = s.Get(key);
    if (!file || file->empty()) continue;
    auto text = ReadSecretFile(*file);
    if (!text || text->empty()) {
      if (error) *error = std::string("cannot read the secret file of setting ") + key + ": " + *file;
      return std::nullopt;
    }
    *out = *text;
  }

  LeagueConfig& l = c.league;
  if (!ParsePlans(s.GetOr("plans", "1:Starter:1000,2:Silver:2500,3:Gold:5000"), &l.plans)) {
    if (error) *error = "setting plans must read ID:NAME:RUPEES[:POOL], ...";
    return std::nullopt;
  }
  // The size is tested before the push, so the eleventh rate is the one refused. A rate of 1000
  // means 10 %, and the first entry belongs to level 1.
  for (const std::string& rate : Split(s.GetOr("level_rates_bp", "1000,500,300,200,100,100,50,50,50,50"), ',')) {
    std::int64_t bp = 0;
    if (!ToInt(rate, &bp) || bp < 0 || bp > 10000 || l.level_rates_bp.size() >= 10) {
      if (error) *error = "setting level_rates_bp must be at most ten basis-point rates from 0 to 10000";
      return std::nullopt;
    }
    l.level_rates_bp.push_back(bp);
  }
  // The setting, its default and its range are in rupees, and the product is in paise: 200 becomes
  // 20000, the same as the struct's own default.
  l.withdraw_min = integer("withdraw_min", 200, 1, 100000000) * 100;
  l.tds_bp = integer("tds_bp", l.tds_bp, 0, 10000);
  l.admin_charge_bp = integer("admin_charge_bp", l.admin_charge_bp, 0, 10000);
  // Each rate alone may reach 10000, so the sum needs its own test; the defaults give 500 + 1000 =
  // 1500, or 15 %.
  if (l.tds_bp + l.admin_charge_bp > 10000) err = "tds_bp and admin_charge_bp together exceed 10000";
  l.max_pins_per_order = integer("max_pins_per_order", l.max_pins_per_order, 1, 10000);
  l.login_id_prefix = s.GetOr("login_id_prefix", l.login_id_prefix);
  l.referral_url_prefix = s.GetOr("referral_url_prefix", l.referral_url_prefix);
  l.username_min = integer("username_min", l.username_min, 1, 100);
  l.password_min = integer("password_min", l.password_min, 1, 100);
  l.text_max = integer("text_max", l.text_max, 16, 100000);
  l.query_max = integer("query_max", l.query_max, 16, 100000);
  l.document_max_bytes = integer("document_max_bytes", l.document_max_bytes, 1024, 64 << 20);
  l.document_max_side = integer("document_max_side", l.document_max_side, 1, 100000);
  l.page_size = integer("page_size", l.page_size, 1, 100000);
  l.list_max = integer("list_max", l.list_max, 1, 10000);
  l.match_open_seconds = integer("match_open_seconds", l.match_open_seconds, 60, 7 * 86400);
  for (char ch : l.login_id_prefix) {
    // The cast matters because isalpha is undefined for a negative char, which a byte above 127
    // can be.
    if (!std::isalpha(static_cast<unsigned char>(ch))) err = "setting login_id_prefix must be letters";
  }
  // Every error that was only noted above is acted on here, so a new check that fills `err` must
  // come before this test.
  if (!err.empty()) {
    if (error) *error = err;
    return std::nullopt;
  }
  return c;
}

}  // namespace ludo::account
