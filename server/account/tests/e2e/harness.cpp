#include "server/account/tests/e2e/harness.h"

#include <unistd.h>

#include <boost/asio/connect.hpp>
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

namespace ludo::account::e2e {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

using ludo::testing::ChildProcess;
using ludo::testing::ReadWholeFile;

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string MakeTempDir() {
  std::string folder = ludo::testing::MakeTempFolder("ludo-account-e2e");
  if (folder.empty()) throw std::runtime_error("mkdtemp failed");
  return folder;
}

std::string SourceDir() {
  if (const char* d = std::getenv("LUDO_ACCOUNT_SOURCE_DIR")) return d;
  return LUDO_ACCOUNT_SOURCE_DIR;
}

// The PostgreSQL cluster for this test process: LUDO_TEST_PG when set, else one started here through
// tools/pg-cluster.sh and stopped when the process ends.
class Cluster {
 public:
  static const std::string& Url() {
    static Cluster cluster;
    return cluster.url_;
  }

 private:
  Cluster() {
    if (const char* url = std::getenv("LUDO_TEST_PG"); url && *url) {
      url_ = url;
      return;
    }
    dir_ = MakeTempDir();
    auto r = RunProgram({SourceDir() + "/tools/pg-cluster.sh", "start", dir_});
    if (r.exit_code != 0) throw std::runtime_error("pg-cluster.sh start failed: " + r.err);
    url_ = r.out.substr(0, r.out.find('\n'));
  }
  ~Cluster() {
    if (dir_.empty()) return;
    RunProgram({SourceDir() + "/tools/pg-cluster.sh", "stop", dir_});
    RunProgram({"rm", "-rf", dir_});
  }
  std::string url_, dir_;
};

std::string FreshPostgresDatabase() {
  const std::string& admin = Cluster::Url();
  unsigned char bytes[8];
  randombytes_buf(bytes, sizeof bytes);
  char hex[17];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  std::string name = std::string("ludo_e2e_") + hex;
  {
    pqxx::connection c(admin);
    pqxx::nontransaction n(c);
    n.exec("CREATE DATABASE " + name);
  }
  auto slash = admin.rfind('/');
  auto query = admin.find('?', slash);
  return admin.substr(0, slash + 1) + name + (query == std::string::npos ? "" : admin.substr(query));
}

}  // namespace

std::string BackendName(Backend b) { return b == Backend::kSqlite ? "sqlite" : "postgres"; }

nlohmann::json HttpResult::Json() const { return nlohmann::json::parse(body); }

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
    for (const auto& [k, v] : headers) req.set(k, v);
    req.body() = body;
    if (method == "POST" || !body.empty()) req.prepare_payload();
    http::write(stream, req);
    beast::flat_buffer buffer;
    std::optional<http::response_parser<http::string_body>> parser;
    do {  // an interim "100 Continue" comes before the answer
      parser.emplace();
      parser->body_limit(64 << 20);
      http::read(stream, buffer, *parser);
      result.interim = parser->get().result_int() == 100 || result.interim;
    } while (parser->get().result_int() == 100);
    auto& res = parser->get();
    result.status = res.result_int();
    result.body = res.body();
    result.content_type = std::string(res[http::field::content_type]);
    result.set_cookie = std::string(res[http::field::set_cookie]);
    beast::error_code ec;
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
  std::map<std::string, std::string> settings = {
      {"store", store_},
      {"api_secret_file", dir_ + "/secret"},
      {"listen", "127.0.0.1:0"},
      {"password_opslimit", "1"},
      {"password_memlimit", "8192"},
      {"log_level", "debug"},
      {"threads", "8"},
      {"referral_url_prefix", "https://league.invalid/join?sponsor="},
  };
  for (auto& [k, v] : extra) settings[k] = v;
  std::string text;
  for (auto& [k, v] : settings) text += k + " = " + v + "\n";
  config_ = dir_ + "/account.conf";
  WriteFile(config_, text);
  Start();
}

League::~League() {
  // A clean stop, so that a sanitizer build of the server reports what it found (leaks included).
  Stop();
  std::string log = ServerLog();
  for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"}) {
    if (log.find(report) != std::string::npos) ADD_FAILURE() << "the server reported: " << log;
  }
  direct_.reset();
  RunProgram({"rm", "-rf", dir_});
}

void League::Start() {
  std::string port_file = dir_ + "/port";
  unlink(port_file.c_str());
  std::string server = BinDir() + "/ludo-account-server";
  std::string log = dir_ + "/server.log";
  server_ = std::make_unique<ChildProcess>(std::vector<std::string>{server, "--config", config_, "--port-file", port_file},
                                           ChildProcess::Options{.stdout_file = log, .stderr_file = log, .append = true});
  if (!server_->started()) throw std::runtime_error("cannot start " + server);
  for (int i = 0; i < 3000; ++i) {
    std::string text = ReadWholeFile(port_file);
    if (!text.empty()) {
      port_ = static_cast<std::uint16_t>(std::stoi(text));
      return;
    }
    if (!Alive()) throw std::runtime_error("the server exited: " + ServerLog());
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  throw std::runtime_error("the server did not start: " + ServerLog());
}

bool League::Alive() { return server_ && server_->Running(); }

void League::Kill() {
  if (server_) server_->Kill();
}

void League::Stop() {
  if (server_) server_->Terminate();
}

std::string League::ServerLog() const { return ReadWholeFile(dir_ + "/server.log"); }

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
  return out.substr(out.rfind('\n') == std::string::npos ? 0 : out.rfind('\n') + 1);
}

HttpResult League::Get(const std::string& target, const std::string& token) {
  std::vector<std::pair<std::string, std::string>> h = {{"SecretKey", kSecret}};
  if (!token.empty()) h.emplace_back("Authorization", "Bearer " + token);
  return HttpCall(port_, "GET", target, h);
}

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

std::string League::Register(const std::string& sponsor, const std::string& username, const std::string& password) {
  auto r = Post("/api/AccountAPI/User_Register?username=" + UrlEncode(username) + "&sponser_id=" + UrlEncode(sponsor) +
                "&firstname=First&lastname=Last&password=" + UrlEncode(password) + "&email=m@example.invalid&mobile=9000000000");
  if (r.status != 200) return "";
  auto j = r.Json();
  if (j.value("success", "") != "true") return "";
  return j["Data"]["userid"].get<std::string>();
}

std::string League::Login(const std::string& login_id, const std::string& password) {
  auto r = Post("/api/AccountAPI?userid=" + UrlEncode(login_id) + "&password=" + UrlEncode(password));
  if (r.status != 200) return "";
  auto j = r.Json();
  if (j.value("success", "") != "true") return "";
  return j["token"].get<std::string>();
}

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

std::int64_t League::Count(const std::string& sql) {
  std::int64_t n = 0;
  store().Run(TxKind::kRead, [&](Tx& tx) { n = tx.Exec(sql).rows.at(0).Int(0); });
  return n;
}

std::string FormValue(const std::string& text) { return UrlEncode(text); }

std::string PngBase64(int width, int height, std::size_t padding) {
  auto be32 = [](std::string& s, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto chunk = [&](std::string& png, const char* type, const std::string& data) {
    be32(png, static_cast<std::uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    be32(png, Crc32(reinterpret_cast<const unsigned char*>(body.data()), body.size()));
  };
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  be32(ihdr, static_cast<std::uint32_t>(width));
  be32(ihdr, static_cast<std::uint32_t>(height));
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);
  chunk(png, "IHDR", ihdr);
  if (padding) chunk(png, "tEXt", "Comment" + std::string(1, '\0') + std::string(padding, 'x'));
  // Raw scanlines (filter 0, then RGBA pixels), in stored (uncompressed) deflate blocks.
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw += '\0';
    for (int x = 0; x < width; ++x) raw += std::string{static_cast<char>(x), static_cast<char>(y), '\x40', '\xff'};
  }
  std::string z = "\x78\x01";
  for (std::size_t pos = 0; pos < raw.size() || raw.empty(); pos += 65535) {
    std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
    bool last = pos + n >= raw.size();
    z += static_cast<char>(last ? 1 : 0);
    z += static_cast<char>(n & 0xff);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xff);
    z += static_cast<char>((~n >> 8) & 0xff);
    z += raw.substr(pos, n);
    if (last) break;
  }
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  be32(z, (b << 16) | a);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", "");
  std::string out(sodium_base64_encoded_len(png.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(png.data()), png.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.pop_back();  // the terminating NUL
  return out;
}

}  // namespace ludo::account::e2e
