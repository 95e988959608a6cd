/*
 * Runs a real account server as a child process on a throwaway database and gives end-to-end tests
 * several ways to reach it: HTTP calls, raw bytes, idle sockets, the admin program and direct
 * store access. A League writes its secrets and configuration into a temporary folder, starts the
 * server and learns the port from a file, and the request helpers then call that port. Restart
 * keeps the folder, configuration and database, so stored state carries over while the port may
 * change. PostgreSQL leagues share one cluster per process but get a database each.
 */
#include "server/account/tests/e2e/harness.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/write.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <gtest/gtest.h>
#include <pqxx/pqxx>
#include <sodium.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "server/account/http/form.h"
#include "server/account/png_check.h"
#include "server/account/tests/png_fixture.h"

namespace ludo::account::e2e {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

using ludo::testing::ChildProcess;
using ludo::testing::ReadWholeFile;

// The temporary stream is flushed and closed at the end of the statement, so the text has left
// this process before a child is started to read it.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string MakeTempDir() {
  std::string folder = ludo::testing::MakeTempFolder("ludo-account-e2e");
  if (folder.empty()) throw std::runtime_error("mkdtemp failed");
  return folder;
}

// The environment variable wins over the path compiled in through the macro of the same name.
std::string SourceDir() {
  if (const char* d = std::getenv("LUDO_ACCOUNT_SOURCE_DIR")) return d;
  return LUDO_ACCOUNT_SOURCE_DIR;
}

// The PostgreSQL cluster for this test process: LUDO_TEST_PG when set, else one started here through
// tools/pg-cluster.sh and stopped when the process ends.
class Cluster {
 public:
  // The function-local static starts the cluster on the first call only, so a run that uses just
  // SQLite never starts one. Initialisation is thread-safe, and the destructor runs at normal
  // process exit.
  static const std::string& Url() {
    static Cluster cluster;
    return cluster.url_;
  }

 private:
  Cluster() {
    // An empty variable counts as unset. Returning here leaves dir_ empty, which tells the
    // destructor that the cluster is not ours to stop.
    if (const char* url = std::getenv("LUDO_TEST_PG"); url && *url) {
      url_ = url;
      return;
    }
    dir_ = MakeTempDir();
    auto r = RunProgram({SourceDir() + "/tools/pg-cluster.sh", "start", dir_});
    if (r.exit_code != 0) throw std::runtime_error("pg-cluster.sh start failed: " + r.err);
    // The script's first output line is the URL. Without a newline, find gives npos and substr
    // takes the whole output.
    url_ = r.out.substr(0, r.out.find('\n'));
  }
  ~Cluster() {
    if (dir_.empty()) return;
    RunProgram({SourceDir() + "/tools/pg-cluster.sh", "stop", dir_});
    RunProgram({"rm", "-rf", dir_});
  }
  std::string url_, dir_;
};

// Returns the admin URL with its database name replaced: ".../postgres?a=b" becomes
// ".../ludo_e2e_<16 hex digits>?a=b". The last slash of the admin URL must therefore be the one
// before the database name.
std::string FreshPostgresDatabase() {
  const std::string& admin = Cluster::Url();
  unsigned char bytes[8];
  randombytes_buf(bytes, sizeof bytes);
  // Eight bytes give 16 hex digits, plus one char for the terminating NUL.
  char hex[17];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  std::string name = std::string("ludo_e2e_") + hex;
  {
    pqxx::connection c(admin);
    // PostgreSQL refuses CREATE DATABASE inside a transaction block, so the statement must run
    // without one.
    pqxx::nontransaction n(c);
    n.exec("CREATE DATABASE " + name);
  }
  auto slash = admin.rfind('/');
  auto query = admin.find('?', slash);
  return admin.substr(0, slash + 1) + name + (query == std::string::npos ? "" : admin.substr(query));
}

// Drops the database that FreshPostgresDatabase made for `url`, so that a cluster kept across many
// test runs does not fill the disk with finished tests' databases.
void DropPostgresDatabase(const std::string& url) {
  const auto slash = url.rfind('/');
  const auto query = url.find('?', slash);
  const std::string name = url.substr(slash + 1, query == std::string::npos ? std::string::npos : query - slash - 1);
  // Only names with the prefix given by FreshPostgresDatabase are dropped, so a URL for another
  // database is left alone.
  if (name.rfind("ludo_e2e_", 0) != 0) return;
  try {
    pqxx::connection c(Cluster::Url());
    pqxx::nontransaction n(c);
    // FORCE ends sessions still connected to the database, which would otherwise make the drop
    // fail. An error becomes a test failure, not an exception, because the caller is a destructor.
    n.exec("DROP DATABASE IF EXISTS " + c.quote_name(name) + " WITH (FORCE)");
  } catch (const std::exception& e) {
    ADD_FAILURE() << "could not drop the test database " << name << ": " << e.what();
  }
}

}  // namespace

std::string BackendName(Backend b) { return b == Backend::kSqlite ? "sqlite" : "postgres"; }

// Throws when the body is not JSON, which includes the empty body left by a call that could not
// connect.
nlohmann::json HttpResult::Json() const { return nlohmann::json::parse(body); }

// Opens a new connection for each call, so no connection state passes between requests. Exceptions
// while connecting, writing or reading do not reach the caller: they show as status 0.
HttpResult HttpCall(std::uint16_t port, const std::string& method, const std::string& target,
                    const std::vector<std::pair<std::string, std::string>>& headers, const std::string& body) {
  HttpResult result;
  try {
    net::io_context ioc;
    beast::tcp_stream stream(ioc);
    stream.expires_after(std::chrono::seconds(60));
    stream.connect(net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
    http::request<http::string_body> req{http::string_to_verb(method), target, 11};
    req.set(http::field::host, "127.0.0.1");
    // set replaces a field of the same name, so a caller can override Host, and the last of two
    // equal names wins.
    for (const auto& [k, v] : headers) req.set(k, v);
    req.body() = body;
    // An empty POST still gets "Content-Length: 0", while a GET without a body goes out with no
    // payload header.
    if (method == "POST" || !body.empty()) req.prepare_payload();
    http::write(stream, req);
    // The buffer outlives the loop because one read may take in the interim answer and the start
    // of the final one; the leftover bytes must reach the next parser.
    beast::flat_buffer buffer;
    std::optional<http::response_parser<http::string_body>> parser;
    do {  // an interim "100 Continue" comes before the answer
      // A parser handles a single message, so each pass needs a new one.
      parser.emplace();
      // 64 << 20 is 64 MiB; a larger body makes the read throw and the call return status 0.
      parser->body_limit(64 << 20);
      http::read(stream, buffer, *parser);
      // Once true it stays true: a 100 followed by a 200 gives interim = true and status 200.
      result.interim = parser->get().result_int() == 100 || result.interim;
    } while (parser->get().result_int() == 100);
    auto& res = parser->get();
    result.status = res.result_int();
    result.body = res.body();
    result.content_type = std::string(res[http::field::content_type]);
    result.set_cookie = std::string(res[http::field::set_cookie]);
    beast::error_code ec;
    // Passing ec keeps shutdown from throwing, so a peer that has already closed does not turn a
    // complete answer into status 0.
    stream.socket().shutdown(net::ip::tcp::socket::shutdown_both, ec);
  } catch (const std::exception&) {
    result.status = 0;
  }
  return result;
}

League::League(Backend backend, std::map<std::string, std::string> extra) : backend_(backend) {
  dir_ = MakeTempDir();
  store_ = backend == Backend::kSqlite ? "sqlite:" + dir_ + "/account.sqlite3" : FreshPostgresDatabase();
  WriteFile(dir_ + "/secret", kSecret);
  WriteFile(dir_ + "/ticket_secret", kTicketSecret);
  WriteFile(dir_ + "/report_secret", kReportSecret);
  // Port 0 in "listen" lets the system pick a free port, so several servers can run side by side;
  // Start reads the chosen one from the port file.
  std::map<std::string, std::string> settings = {
      {"store", store_},
      {"api_secret_file", dir_ + "/secret"},
      {"ticket_secret_file", dir_ + "/ticket_secret"},
      {"report_secret_file", dir_ + "/report_secret"},
      {"listen", "127.0.0.1:0"},
      {"password_opslimit", "1"},
      {"password_memlimit", "8192"},
      {"log_level", "debug"},
      {"threads", "8"},
      {"referral_url_prefix", "https://league.invalid/join?sponsor="},
      // Every test registers its members from one address; the tests of the limit lower it.
      {"register_max_per_address", "100000"},
  };
  // Runs after the defaults, so a test can replace any of them, the store included, or add new
  // keys.
  for (auto& [k, v] : extra) settings[k] = v;
  std::string text;
  for (auto& [k, v] : settings) text += k + " = " + v + "\n";
  config_ = dir_ + "/account.conf";
  WriteFile(config_, text);
  Start();
}

// The order matters: the server is stopped before its log is searched, and the database and folder
// go only after both the server and this process's own store are finished with them.
League::~League() {
  // A clean stop, so that a sanitizer build of the server reports what it found (leaks included).
  Stop();
  std::string log = ServerLog();
  for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"}) {
    if (log.find(report) != std::string::npos) ADD_FAILURE() << "the server reported: " << log;
  }
  // Releases the store opened by store() before its database or SQLite file is removed.
  direct_.reset();
  if (backend_ == Backend::kPostgres) DropPostgresDatabase(store_);
  RunProgram({"rm", "-rf", dir_});
  // Each test's database goes with it, so a long-lived cluster does not fill the disk.
  if (backend_ == Backend::kPostgres) {
    try {
      pqxx::connection admin(Cluster::Url());
      pqxx::nontransaction n(admin);
      n.exec("DROP DATABASE IF EXISTS " + store_.substr(store_.rfind('/') + 1, store_.find('?', store_.rfind('/')) -
                                                                                   store_.rfind('/') - 1) + " WITH (FORCE)");
    } catch (const std::exception& e) {
      ADD_FAILURE() << "cannot drop the test database: " << e.what();
    }
  }
}

void League::Start() {
  std::string port_file = dir_ + "/port";
  // A port file left by an earlier run would be read at once and give the old port.
  unlink(port_file.c_str());
  std::string server = BinDir() + "/ludo-account-server";
  std::string log = dir_ + "/server.log";
  // The launcher's words come first, so a non-empty launcher is the program that runs and gets the
  // server's command line as arguments.
  std::vector<std::string> argv = launcher_;
  for (const std::string& arg : {server, std::string("--config"), config_, std::string("--port-file"), port_file}) {
    argv.push_back(arg);
  }
  // Appending keeps the output of earlier runs, so after a Restart the destructor's search still
  // covers them all.
  server_ = std::make_unique<ChildProcess>(argv, ChildProcess::Options{.stdout_file = log, .stderr_file = log, .append = true});
  if (!server_->started()) throw std::runtime_error("cannot start " + server);
  // 3000 rounds of 10 ms give the server at least 30 seconds to write its port.
  for (int i = 0; i < 3000; ++i) {
    std::string text = ReadWholeFile(port_file);
    if (!text.empty()) {
      // stoi stops at the first non-digit, so "40123\n" gives 40123.
      port_ = static_cast<std::uint16_t>(std::stoi(text));
      return;
    }
    // A server that dies early fails the test at once, with its log, instead of using up the whole
    // wait.
    if (!Alive()) throw std::runtime_error("the server exited: " + ServerLog());
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  throw std::runtime_error("the server did not start: " + ServerLog());
}

// The launcher stays in force for this start and is replaced at the next Restart; an empty one
// runs the server directly.
void League::Restart(std::vector<std::string> launcher) {
  Stop();
  launcher_ = std::move(launcher);
  Start();
}

bool League::Alive() { return server_ && server_->Running(); }

void League::Kill() {
  if (server_) server_->Kill();
}

// Stop and Kill both keep the server_ object, so the destructor's Stop may call Terminate on a
// child that Kill was already used on.
void League::Stop() {
  if (server_) server_->Terminate();
}

std::string League::ServerLog() const { return ReadWholeFile(dir_ + "/server.log"); }

// Uses the server's own configuration file, so both programs work on the same store. A failure is
// left for the caller to see in the result.
ProgramResult League::Admin(std::vector<std::string> args) {
  std::vector<std::string> argv = {BinDir() + "/ludo-account-admin", "--config", config_};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv);
}

std::string League::CreateRoot(const std::string& name, const std::string& password) {
  WriteFile(dir_ + "/rootpw", password + "\n");
  auto r = Admin({"create-root", "--name", name, "--password-file", dir_ + "/rootpw"});
  if (r.exit_code != 0) throw std::runtime_error("create-root failed: " + r.err);
  std::string out = r.out;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  // Returns the last line of the output once trailing newlines are gone: "made\nR1\n" is cut to
  // "made\nR1", the newline is at 4, and substr(5) gives "R1". Output of one line is returned
  // whole.
  return out.substr(out.rfind('\n') == std::string::npos ? 0 : out.rfind('\n') + 1);
}

// An empty token leaves out the Authorization header, which lets a test make the call without
// logging in.
HttpResult League::Get(const std::string& target, const std::string& token) {
  std::vector<std::pair<std::string, std::string>> h = {{"SecretKey", kSecret}};
  if (!token.empty()) h.emplace_back("Authorization", "Bearer " + token);
  return HttpCall(port_, "GET", target, h);
}

// The body stays empty, so parameters travel in the target's query string; PostForm carries them
// in the body instead.
HttpResult League::Post(const std::string& target, const std::string& token) {
  std::vector<std::pair<std::string, std::string>> h = {{"SecretKey", kSecret},
                                                        {"Content-Type", "application/x-www-form-urlencoded"}};
  if (!token.empty()) h.emplace_back("Authorization", "Bearer " + token);
  return HttpCall(port_, "POST", target, h);
}

HttpResult League::PostForm(const std::string& target, const std::string& form, const std::string& token) {
  std::vector<std::pair<std::string, std::string>> h = {{"SecretKey", kSecret},
                                                        {"Cache-Control", "no-cache"},
                                                        {"Content-Type", "application/x-www-form-urlencoded"}};
  if (!token.empty()) h.emplace_back("Authorization", "Bearer " + token);
  return HttpCall(port_, "POST", target, h, form);
}

// The connection still comes from loopback; only the X-Forwarded-For header names the given
// client.
HttpResult League::PostFrom(const std::string& client, const std::string& target) {
  return HttpCall(port_, "POST", target,
                  {{"SecretKey", kSecret}, {"Content-Type", "application/x-www-form-urlencoded"}, {"X-Forwarded-For", client}});
}

// Returns the new user id, or an empty string when the status is not 200 or "success" is not the
// string "true". The other fields are fixed, so every member shares one email and mobile number.
// The spelling "sponser_id" is part of the request and must stay as it is.
std::string League::Register(const std::string& sponsor, const std::string& username, const std::string& password) {
  auto r = Post("/api/AccountAPI/User_Register?username=" + UrlEncode(username) + "&sponser_id=" + UrlEncode(sponsor) +
                "&firstname=First&lastname=Last&password=" + UrlEncode(password) + "&email=m@example.invalid&mobile=9000000000");
  if (r.status != 200) return "";
  auto j = r.Json();
  if (j.value("success", "") != "true") return "";
  return j["Data"]["userid"].get<std::string>();
}

// Fails with an empty string just as Register does, but reads the token from the top level of the
// answer, not from "Data".
std::string League::Login(const std::string& login_id, const std::string& password) {
  auto r = Post("/api/AccountAPI?userid=" + UrlEncode(login_id) + "&password=" + UrlEncode(password));
  if (r.status != 200) return "";
  auto j = r.Json();
  if (j.value("success", "") != "true") return "";
  return j["token"].get<std::string>();
}

// Opens the server's database from the test process on first use and keeps it for later calls. A
// failed open throws and leaves direct_ null, so the next call tries again.
Store& League::store() {
  if (!direct_) {
    std::string error;
    StoreOptions options;
    options.pool_size = 2;
    direct_ = OpenStore(store_, options, &error);
    if (!direct_) throw std::runtime_error(error);
  }
  return *direct_;
}

// The query must return at least one row with the number in its first column; with no rows, at(0)
// throws.
std::int64_t League::Count(const std::string& sql) {
  std::int64_t n = 0;
  store().Run(TxKind::kRead, [&](Tx& tx) { n = tx.Exec(sql).rows.at(0).Int(0); });
  return n;
}

std::string FormValue(const std::string& text) { return UrlEncode(text); }

// Sends the bytes exactly as given, so a test can send requests that an HTTP library would not
// build. If connecting or writing fails, the result is empty and closed stays false.
std::string RawExchange(std::uint16_t port, const std::string& bytes, bool* closed, int seconds) {
  std::string got;
  *closed = false;
  try {
    net::io_context ioc;
    beast::tcp_stream stream(ioc);
    stream.expires_after(std::chrono::seconds(seconds));
    stream.connect(net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
    net::write(stream.socket(), net::buffer(bytes));
    char buf[4096];
    for (;;) {
      beast::error_code ec;
      std::size_t n = stream.socket().read_some(net::buffer(buf), ec);
      got.append(buf, n);
      // The loop ends only on an error. End of stream or a reset means the server ended the
      // connection and sets closed; other errors leave it false, and the bytes read so far are
      // still returned.
      if (ec) {
        *closed = ec == net::error::eof || ec == net::error::connection_reset;
        break;
      }
    }
  } catch (const std::exception&) {
  }
  return got;
}

// Opens connections and sends nothing on them. It stops at the first failure, such as running out
// of descriptors, so fewer than count may be held.
IdleConnections::IdleConnections(std::uint16_t port, int count) {
  for (int i = 0; i < count; ++i) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) break;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      ::close(fd);
      break;
    }
    fds_.push_back(fd);
  }
}

IdleConnections::~IdleConnections() { CloseAll(); }

void IdleConnections::CloseAll() {
  for (int fd : fds_) ::close(fd);
  // Clearing the list makes a second call harmless: the destructor calls CloseAll again, and
  // closing an old number twice could hit a descriptor reused since.
  fds_.clear();
}

std::string PngBase64(int width, int height, std::size_t padding) {
  return ludo::account::testing::Base64(ludo::account::testing::PngFile({width, height, padding}));
}

}  // namespace ludo::account::e2e
