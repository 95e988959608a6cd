// account_soak: many clients at once against a running ludo-account-server, for a while: members
// registering, wrong-password logins, help-desk tickets and dashboard reads, and one probe timing
// /health. Prints the probe's latencies, the server's peak memory (from /proc), the answers by kind
// and status, and writes what was acknowledged (new login ids, ticket numbers) to files, so that the
// caller can check the store still holds every one of them.
//
//   account_soak --port P --secret-file F --sponsor ID --member ID --password-file F --pid PID
//                [--seconds 60] [--registrars 8] [--guessers 8] [--ticketers 4] [--readers 16]
//                [--acked-members FILE] [--acked-tickets FILE]
//
// Every client sends "X-Forwarded-For" with an address of its own (start the server with
// trusted_proxies = 127.0.0.1), as members behind a TLS proxy would arrive.
#include <CLI/CLI.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// The settings of one run. The secret and the password are filled from the first lines of their
// files after parsing, so that they don't appear on the command line.
struct Options {
  int port = 0;
  std::string secret, sponsor, member, password;
  int pid = 0;
  int seconds = 60, registrars = 8, guessers = 8, ticketers = 4, readers = 16;
  std::string acked_members = "acked-members.txt", acked_tickets = "acked-tickets.txt";
};

// Gives the first line without its newline, or an empty string when the file can't be opened.
std::string ReadLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// Percent-encodes a form or query value byte by byte, leaving only letters, digits and - . _ ~ as
// they are. A space becomes %20 and @, which is 0x40, becomes %40.
std::string Encode(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because a negative char would be undefined for isalnum and would give a negative
  // index into the hex digits.
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') out += static_cast<char>(c);
    else { out += '%'; out += hex[c >> 4]; out += hex[c & 15]; }
  }
  return out;
}

// One keep-alive connection that reconnects after a failure or a close.
class Client {
 public:
  Client(int port, std::string secret, std::string address)
      : port_(port), secret_(std::move(secret)), address_(std::move(address)) {}

  // Status (0 when the transfer failed) and body.
  std::pair<int, std::string> Call(http::verb method, const std::string& target, const std::string& body = {},
                                   const std::string& token = {}) {
    // A kept connection may have been closed by the server since the last call, which shows only
    // when it is used. The second attempt therefore opens a new one, and after two failures the
    // caller gets status 0.
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        if (!stream_) {
          stream_.emplace(ioc_);
          stream_->connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port_)));
        }
        http::request<http::string_body> req{method, target, 11};
        req.set(http::field::host, "127.0.0.1");
        req.set("SecretKey", secret_);
        req.set("X-Forwarded-For", address_);
        if (!token.empty()) req.set(http::field::authorization, "Bearer " + token);
        if (method == http::verb::post) req.set(http::field::content_type, "application/x-www-form-urlencoded");
        req.body() = body;
        // Sets the Content-Length from the body, so it must come after the body is assigned.
        req.prepare_payload();
        stream_->expires_after(std::chrono::seconds(60));
        http::write(*stream_, req);
        http::response<http::string_body> res;
        http::read(*stream_, buffer_, res);
        // The server asked to close, so the stream is dropped now and the next call connects
        // again.
        if (!res.keep_alive()) stream_.reset();
        return {res.result_int(), res.body()};
      } catch (const std::exception&) {
        stream_.reset();
        // Bytes left from the broken connection would otherwise be parsed as the start of the next
        // response.
        buffer_.clear();
      }
    }
    return {0, {}};
  }

  // Changes only the header of later requests; the open connection stays in use.
  void set_address(std::string address) { address_ = std::move(address); }

 private:
  int port_;
  std::string secret_, address_;
  // Declared before the stream so that it is destroyed after it, as the stream needs its context.
  net::io_context ioc_;
  std::optional<beast::tcp_stream> stream_;
  // Kept between calls because a read may take in more bytes than the one response needs.
  beast::flat_buffer buffer_;
};

// A plain text search, not a JSON parser: it finds a string value written without a space after
// the colon and stops at the next quote. A missing key, or a bare number or flag, gives an empty
// string.
std::string Field(const std::string& json, const std::string& key) {
  auto k = json.find("\"" + key + "\":\"");
  if (k == std::string::npos) return {};
  // Skips the key, its two quotes, the colon and the opening quote: for "token" that is 5 + 4 = 9
  // characters.
  k += key.size() + 4;
  return json.substr(k, json.find('"', k) - k);
}

// Counts answers from all threads under one mutex. The final report reads the map without locking,
// which needs the workers joined first.
struct Tally {
  std::mutex mutex;
  std::map<std::string, std::map<int, long>> counts;  // kind -> status -> answers
  void Add(const std::string& kind, int status) {
    std::lock_guard lock(mutex);
    ++counts[kind][status];
  }
};

long RssKiB(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    // For a line such as "VmRSS:   20480 kB", stol skips the blanks and stops at the unit, giving
    // 20480. If the process is gone, the function returns 0, which can't lower a recorded peak.
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// Takes a copy because it sorts. With 200 samples, 0.5 picks index 100, and 1.0 would pick 200, so
// it is limited to 199, the largest sample.
double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::string secret_file, password_file;
  CLI::App app{"account_soak: many clients at once against a running account server"};
  app.add_option("--port", o.port)->required();
  app.add_option("--secret-file", secret_file)->required();
  app.add_option("--sponsor", o.sponsor)->required();
  app.add_option("--member", o.member)->required();
  app.add_option("--password-file", password_file)->required();
  app.add_option("--pid", o.pid)->required();
  app.add_option("--seconds", o.seconds);
  app.add_option("--registrars", o.registrars);
  app.add_option("--guessers", o.guessers);
  app.add_option("--ticketers", o.ticketers);
  app.add_option("--readers", o.readers);
  app.add_option("--acked-members", o.acked_members);
  app.add_option("--acked-tickets", o.acked_tickets);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 prints the help or the error itself; asking for help exits with 0, a bad command line
    // with 2.
    return app.exit(e) == 0 ? 0 : 2;
  }
  o.secret = ReadLine(secret_file);
  o.password = ReadLine(password_file);

  std::string token;
  {
    // One login before the load starts gives the token that the ticket and dashboard threads
    // share. The block ends this client's connection before the run.
    Client login(o.port, o.secret, "192.0.2.1");
    auto [status, body] = login.Call(http::verb::post, "/api/AccountAPI",
                                     "userid=" + Encode(o.member) + "&password=" + Encode(o.password));
    token = Field(body, "token");
    if (token.empty()) {
      std::fprintf(stderr, "account_soak: the member's login failed (%d): %s\n", status, body.c_str());
      return 1;
    }
  }

  const auto end = Clock::now() + std::chrono::seconds(o.seconds);
  std::atomic<bool> stop{false};
  Tally tally;
  std::mutex acked_mutex;
  std::vector<std::string> acked_members, acked_tickets;
  std::vector<std::thread> threads;
  std::atomic<unsigned> address_seq{0};
  auto next_address = [&] {
    // The atomic counter gives each caller a different number, spread over the last three parts of
    // the address: 258 ends in 1 and 2. Values repeat only after 2^24 calls.
    unsigned n = ++address_seq;
    return "10." + std::to_string((n >> 16) & 255) + "." + std::to_string((n >> 8) & 255) + "." + std::to_string(n & 255);
  };

  for (int i = 0; i < o.registrars; ++i) {
    // The index is copied because the loop changes it while the thread runs. The other captures
    // are references to locals of main, which outlive the threads because main joins them.
    threads.emplace_back([&, i] {
      Client c(o.port, o.secret, next_address());
      for (int n = 0; !stop; ++n) {
        c.set_address(next_address());  // a new member, a new client
        // Thread and round number together keep names distinct within a run, such as soak3x17; a
        // second run uses the same names again.
        std::string name = "soak" + std::to_string(i) + "x" + std::to_string(n);
        auto [status, body] = c.Call(http::verb::post, "/api/AccountAPI/User_Register",
                                     "username=" + name + "&sponser_id=" + Encode(o.sponsor) + "&firstname=Soak&lastname=" +
                                         "&password=soak-pass-" + std::to_string(n) + "&email=&mobile=");
        tally.Add("register", status);
        // Only a clear success is recorded, since the caller later expects each listed id in the
        // store. Other answers still appear in the tally.
        if (status == 200 && Field(body, "success") == "true") {
          std::lock_guard lock(acked_mutex);
          acked_members.push_back(Field(body, "userid"));
        }
      }
    });
  }
  for (int i = 0; i < o.guessers; ++i) {
    threads.emplace_back([&, i] {
      Client c(o.port, o.secret, next_address());
      for (int n = 0; !stop; ++n) {
        // Each thread has its own range of 100000 guesses: thread 2 at round 4 sends wrong200004.
        auto [status, body] = c.Call(http::verb::post, "/api/AccountAPI",
                                     "userid=" + Encode(o.member) + "&password=wrong" + std::to_string(i * 100000 + n));
        // Sorted by the message rather than the status, so that refusals for too many tries are
        // counted apart from plain wrong passwords.
        tally.Add(Field(body, "message").rfind("Too many", 0) == 0 ? "login-backed-off" : "login-wrong", status);
        // Moves to a new address after seven tries, at rounds 6, 13 and so on, so both repeated
        // tries from one address and tries spread over many are exercised.
        if (n % 7 == 6) c.set_address(next_address());
      }
    });
  }
  for (int i = 0; i < o.ticketers; ++i) {
    threads.emplace_back([&, i] {
      Client c(o.port, o.secret, next_address());
      for (int n = 0; !stop; ++n) {
        auto [status, body] = c.Call(http::verb::post, "/api/HelpDesk/HelpDeskPost",
                                     "query=soak+question+" + std::to_string(i) + "-" + std::to_string(n) +
                                         "&file_name=&uid=" + Encode(o.member), token);
        const std::string prefix = "Your query has been submitted as ticket ";
        tally.Add(body.rfind(prefix, 0) == 0 ? "ticket" : "ticket-refused", status);
        // The text after the prefix is taken as the ticket number, so a change to the server's
        // wording would make every ticket count as refused.
        if (status == 200 && body.rfind(prefix, 0) == 0) {
          std::lock_guard lock(acked_mutex);
          acked_tickets.push_back(body.substr(prefix.size()));
        }
      }
    });
  }
  for (int i = 0; i < o.readers; ++i) {
    threads.emplace_back([&] {
      Client c(o.port, o.secret, next_address());
      while (!stop) {
        auto [status, body] = c.Call(http::verb::get, "/api/Dashboard/Details?userid=" + Encode(o.member), {}, token);
        tally.Add("dashboard", status);
      }
    });
  }

  std::vector<double> health_ms;
  long peak_kib = 0, start_kib = RssKiB(o.pid);
  {
    Client probe(o.port, o.secret, "192.0.2.2");
    // Memory is sampled on a schedule of its own, about four times a second, while probes run more
    // often.
    auto next_sample = Clock::now();
    while (Clock::now() < end) {
      auto t0 = Clock::now();
      // Calls run one after another on this thread, so a slow answer delays the next probe and the
      // end of the run.
      auto [status, body] = probe.Call(http::verb::get, "/health");
      health_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      tally.Add("health", status);
      if (Clock::now() >= next_sample) {
        peak_kib = std::max(peak_kib, RssKiB(o.pid));
        // Steps from the planned time, not from now, so small delays don't add up; after a long
        // probe the missed samples follow one per round.
        next_sample += std::chrono::milliseconds(250);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  // Workers check the flag only between calls, so each finishes its current request and records
  // the answer before the join returns.
  stop = true;
  for (auto& t : threads) t.join();
  peak_kib = std::max(peak_kib, RssKiB(o.pid));

  // No lock is needed from here on, as the threads that filled the lists have ended. An existing
  // file is replaced, even when nothing was acknowledged.
  std::ofstream(o.acked_members) << [&] {
    std::string s;
    for (const auto& m : acked_members) s += m + "\n";
    return s;
  }();
  std::ofstream(o.acked_tickets) << [&] {
    std::string s;
    for (const auto& t : acked_tickets) s += t + "\n";
    return s;
  }();

  std::printf("soak: %d s, %d registering, %d guessing, %d posting tickets, %d reading dashboards\n", o.seconds,
              o.registrars, o.guessers, o.ticketers, o.readers);
  std::printf("/health: %zu probes, p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", health_ms.size(),
              Percentile(health_ms, 0.5), Percentile(health_ms, 0.99), Percentile(health_ms, 1.0));
  std::printf("server memory: %ld MiB at the start, peak %ld MiB\n", start_kib / 1024, peak_kib / 1024);
  // The maps print kinds by name and statuses by number; status 0 stands for calls that failed
  // both attempts.
  for (const auto& [kind, statuses] : tally.counts) {
    std::printf("%-17s", kind.c_str());
    for (const auto& [status, count] : statuses) std::printf("  %d: %ld", status, count);
    std::printf("\n");
  }
  std::printf("acknowledged: %zu registrations, %zu tickets\n", acked_members.size(), acked_tickets.size());
  return 0;
}
