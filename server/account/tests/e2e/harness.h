// End-to-end harness for the account server: a fresh store per test (SQLite in a temporary folder or
// a new database in the throwaway PostgreSQL cluster), the real ludo-account-server process on a free
// loopback port, the real ludo-account-admin, and a small blocking HTTP client.
#pragma once

#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/account/store/store.h"
#include "tests/support/child_process.h"

namespace ludo::account::e2e {

enum class Backend { kSqlite, kPostgres };
std::string BackendName(Backend b);
inline void PrintTo(Backend b, std::ostream* os) { *os << BackendName(b); }

struct HttpResult {
  int status = 0;       // 0: the transfer failed
  std::string body;
  std::string content_type;
  std::string set_cookie;  // the Set-Cookie header, when there is one
  bool interim = false;  // a "100 Continue" came first
  nlohmann::json Json() const;  // parsed body (throws on malformed JSON)
};

// One request on a new connection. `headers` are added as given.
HttpResult HttpCall(std::uint16_t port, const std::string& method, const std::string& target,
                    const std::vector<std::pair<std::string, std::string>>& headers, const std::string& body = {});

// Programs run to their end, and the folder with the built ones (LUDO_BIN_DIR).
using ludo::testing::BinDir;
using ludo::testing::ProgramResult;
using ludo::testing::RunProgram;

// A private store and a running server over it.
class League {
 public:
  static constexpr const char* kSecret = "QWERTYUIOPASDFGHJKLZXCVBNM12";
  // The match-ticket and table-report secrets (ticket_secret_file, report_secret_file).
  static constexpr const char* kTicketSecret = "5f1c0ae7b2d94e6a8c3b1f0e9d7a6c5b4e3f2a1d0c9b8a7f6e5d4c3b2a1f0e9d";
  static constexpr const char* kReportSecret = "a0b1c2d3e4f5a6b7c8d9e0f1a2b3c4d5e6f7a8b9c0d1e2f3a4b5c6d7e8f9a0b1";

  explicit League(Backend backend, std::map<std::string, std::string> extra_settings = {});
  ~League();

  Backend backend() const { return backend_; }
  const std::string& store_spec() const { return store_; }
  const std::string& dir() const { return dir_; }
  std::uint16_t port() const { return port_; }

  // Server process control. `launcher` goes before the server's command line (a shell that lowers a
  // limit, say); it is kept for later starts.
  void Start();
  void Restart(std::vector<std::string> launcher);
  void Kill();          // SIGKILL, no clean-up
  void Stop();          // SIGTERM and wait
  bool Alive();
  std::string ServerLog() const;

  // Admin tool with this store and settings.
  ProgramResult Admin(std::vector<std::string> args);
  // create-root; returns the login id (the last line of its output).
  std::string CreateRoot(const std::string& name, const std::string& password);

  // Requests with the right secret. `token` adds "Authorization: Bearer".
  HttpResult Get(const std::string& target, const std::string& token = {});
  HttpResult Post(const std::string& target, const std::string& token = {});
  HttpResult PostForm(const std::string& target, const std::string& form, const std::string& token = {});
  // A query post as if forwarded by a proxy for `client` ("X-Forwarded-For").
  HttpResult PostFrom(const std::string& client, const std::string& target);

  // Registration under `sponsor`; returns the new login id ("" on refusal).
  std::string Register(const std::string& sponsor, const std::string& username, const std::string& password);
  // Login; returns the token ("" on refusal).
  std::string Login(const std::string& login_id, const std::string& password);

  // Direct access to the store, for checks of what the server wrote.
  Store& store();
  std::int64_t Count(const std::string& sql);

 private:
  Backend backend_;
  std::string dir_, store_, config_;
  std::uint16_t port_ = 0;
  std::vector<std::string> launcher_;
  std::unique_ptr<ludo::testing::ChildProcess> server_;
  std::unique_ptr<Store> direct_;
};

// Builds a real PNG (8-bit RGBA, stored deflate) of the given size, as standard Base64; `padding`
// bytes of a text chunk make it larger without more pixels.
std::string PngBase64(int width, int height, std::size_t padding = 0);

// Form encoding of one value (application/x-www-form-urlencoded).
std::string FormValue(const std::string& text);

// A raw connection: writes `bytes` as they are, then reads until the server closes the connection
// (or `seconds` pass). Returns all that was read; `closed` tells whether the server closed it.
std::string RawExchange(std::uint16_t port, const std::string& bytes, bool* closed, int seconds = 10);

// Open, idle connections to the server (closed when destroyed).
class IdleConnections {
 public:
  IdleConnections(std::uint16_t port, int count);
  ~IdleConnections();
  int open() const { return static_cast<int>(fds_.size()); }
  void CloseAll();

 private:
  std::vector<int> fds_;
};

}  // namespace ludo::account::e2e
