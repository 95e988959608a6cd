// The account server's settings, read once from ludo::Settings (env prefix LUDO_ACCOUNT_).
//
// Money is held in paise (hundredths of a rupee) everywhere inside; settings name whole rupees, rates
// are in basis points (1 bp = 0.01 %).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/settings.h"

namespace ludo::account {

// A package: the price of its e-pin and the amount on which level income is paid.
struct Plan {
  std::int64_t id = 0;
  std::string name;
  std::int64_t amount = 0;  // paise
  std::string pool;         // the matchmaking pool of its members
};

struct LeagueConfig {
  std::vector<Plan> plans;
  std::vector<std::int64_t> level_rates_bp;   // level 1 first, at most ten
  std::int64_t withdraw_min = 20000;           // paise
  std::int64_t tds_bp = 500;
  std::int64_t admin_charge_bp = 1000;
  std::int64_t max_pins_per_order = 100;
  std::string login_id_prefix = "LD";
  std::string referral_url_prefix;             // hreferral = prefix + login id; empty gives no link
  std::int64_t username_min = 5;
  std::int64_t password_min = 6;
  std::int64_t text_max = 200;                 // longest free-text field, in bytes
  std::int64_t query_max = 2000;               // longest help-desk query, in bytes
  std::int64_t document_max_bytes = 1572864;   // largest PNG upload, decoded (a 512x512 RGBA PNG fits)
  std::int64_t document_max_side = 512;
  std::int64_t page_size = 100;                // entries per page of the paged reports
  std::int64_t list_max = 200;                 // entries of an unpaged list answer: the newest ones
  std::int64_t match_open_seconds = 7200;      // an open match not reported within this is expired

  const Plan* FindPlan(std::int64_t id) const;
};

struct SecurityConfig {
  std::uint64_t password_opslimit = 2;         // crypto_pwhash_OPSLIMIT_INTERACTIVE
  std::size_t password_memlimit = 67108864;    // crypto_pwhash_MEMLIMIT_INTERACTIVE
  std::int64_t token_lifetime_seconds = 86400;
  std::int64_t session_cache_seconds = 30;     // how long a checked session is trusted from memory; 0: never
  std::int64_t login_max_failures_member = 5;  // per (login id, address), then a growing back-off
  std::int64_t login_backoff_seconds = 30;     // the first back-off, doubled at each further failure
  std::int64_t login_backoff_max_seconds = 900;
  std::int64_t login_max_failures_address = 100;  // from one address, then its logins are slowed
  std::int64_t login_address_interval_ms = 1000;  // a slowed address: one attempt per interval
  std::int64_t login_address_max_delay_ms = 30000;
  std::int64_t login_window_seconds = 900;     // failures older than this are forgotten
  std::vector<std::string> trusted_proxies;    // peers whose X-Forwarded-For names the client
  std::int64_t register_max_per_address = 20;  // registrations per client address ...
  std::int64_t register_window_seconds = 3600; // ... within this window
  std::int64_t ticket_max_per_member = 10;     // help-desk tickets per member ...
  std::int64_t ticket_window_seconds = 86400;  // ... within this window
  // Match tickets (common/ticket.h), signed with the line of ticket_secret_file; none when unset.
  std::string match_ticket_secret;
  std::int64_t match_ticket_lifetime_seconds = 600;
  // The game server's secret for its table reports (report_secret_file); reports refused when unset.
  std::string report_secret;
};

struct ServerConfig {
  std::string listen_host = "127.0.0.1";
  std::uint16_t listen_port = 8080;
  int threads = 4;
  std::string store = "sqlite:ludo-account.sqlite3";
  std::string api_secret;  // required; no built-in value
  std::int64_t max_body_bytes = 4194304;
  std::string log_level = "info";
  int store_pool_size = 10;
  int hash_workers = 2;                        // threads that hash passwords (password_memlimit each)
  int hash_queue = 64;                         // hashing requests waiting; past this: 503
  int store_workers = 8;                       // threads that run store calls
  int store_queue = 512;                       // store requests waiting; past this: 503
  // A member's short reads (the dashboard and the member's own lists) run on the I/O thread that read
  // the request, on a store connection of that thread's own, when the store allows it (SQLite); else,
  // and always with PostgreSQL, they go to the store workers like everything else.
  bool io_thread_reads = true;
  std::int64_t max_connections = 1000;         // open connections; one more is answered 503
  std::string sqlite_synchronous = "FULL";
};

struct AccountConfig {
  ServerConfig server;
  SecurityConfig security;
  LeagueConfig league;
};

// Reads every setting (see docs/account-api.md for the list). Returns nullopt and sets `error` on a
// malformed value. The API secret is taken from `api_secret`, or read from the file `api_secret_file`;
// one shorter than kMinSecretLength is refused.
constexpr std::size_t kMinSecretLength = 28;

// Why `secret` cannot serve as the API secret, or an empty text when it can.
std::string CheckApiSecret(const std::string& secret);

std::optional<AccountConfig> LoadAccountConfig(const Settings& settings, std::string* error);

// "1:Starter:1000, 2:Silver:2500" -> plans (rupees to paise). Returns false on a malformed list.
bool ParsePlans(const std::string& text, std::vector<Plan>* plans);

// "HOST:PORT" -> host and port. Returns false when malformed.
bool ParseListen(const std::string& text, std::string* host, std::uint16_t* port);

}  // namespace ludo::account
