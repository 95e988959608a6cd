// game_load: the game server under 2,000 clients in rooms of four, each looping "set a user
// variable, send an extension echo", and a bare Beast WebSocket echo server under the same load as
// the ceiling of the stack. Loopback only; each run lasts a few seconds.
//
//   game_load [--clients 2000] [--room-size 4] [--seconds 5] [--threads 4] [--server PATH]
//   game_load --tables [--clients 2000] [--seconds 5] [--threads 4]
//   game_load --rate 1 [--clients 2000] ...   open load: Poisson arrivals, 1 round a second a client
//   game_load --idle [--clients 2000]         memory per idle connection of both servers
//
// With --tables the clients are headless members playing whole four-seat tables in the Ludo zone
// as fast as the rules allow (the server on its one network thread): turns per second and the
// round trip of "DiceNumber", from the request to the rolled value.
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>
#include <boost/asio/io_context.hpp>

#include "bench/game/echo_server.h"
#include "bench/game/load_client.h"
#include "bench/game/table_bot.h"
#include "common/ticket.h"

// Handed to posix_spawn so the servers inherit this process's environment.
extern char** environ;

namespace ludo::bench {
namespace {

// The defaults mean "not started": callers take a port of 0 or less as a failed start.
struct Process {
  pid_t pid = -1;
  int port = 0;
};

// Cores the servers are pinned to (`taskset -c` list); empty: not pinned.
std::string g_server_cpus;
// The game server's `network_threads` setting.
int g_server_threads = 1;

// Starts a server with its standard output on a pipe and blocks until its first line arrives,
// which gives the port it listens on. That line also tells the caller that the server is ready for
// connections.
Process Spawn(std::vector<std::string> args) {
  // taskset replaces itself with the command it is given, so the pid stays that of the server and
  // the later signals and memory readings reach the right process.
  if (!g_server_cpus.empty()) args.insert(args.begin(), {"/usr/bin/taskset", "-c", g_server_cpus});
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child the pipe's write end becomes standard output, and the read end, which only the
  // parent uses, is closed.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // The pointers refer to the strings in args, so args must not change until the spawn is done.
  // The list has to end with a null pointer.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Process p;
  if (posix_spawn(&p.pid, args[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) p.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its own write end: while it stayed open, fgets would never see end of
  // file and would hang if the child exited without printing.
  close(out[1]);
  FILE* f = fdopen(out[0], "r");
  char line[256] = {};
  if (p.pid > 0 && std::fgets(line, sizeof line, f)) {
    std::string text = line;
    p.port = std::atoi(text.c_str() + text.rfind(':') + 1);
  }
  std::fclose(f);
  // With pinning, three taskset arguments come first, so the server's path is at index 3.
  if (p.pid > 0) std::fprintf(stderr, "started %s: pid %d\n", args[g_server_cpus.empty() ? 0 : 3].c_str(), p.pid);
  return p;
}

// Pins this process (before it starts threads) to a taskset-style list such as "11-14" or "11,13".
bool PinSelf(const std::string& list) {
  // Collects the cores of all parts before applying them, so a malformed list changes nothing.
  // "11-14" sets cores 11 to 14, and "11,13" is read as two parts of one core each.
  cpu_set_t set;
  CPU_ZERO(&set);
  std::size_t at = 0;
  while (at < list.size()) {
    std::size_t end = list.find(',', at);
    if (end == std::string::npos) end = list.size();
    std::string part = list.substr(at, end - at);
    std::size_t dash = part.find('-');
    char* rest = nullptr;
    long first = std::strtol(part.c_str(), &rest, 10);
    long last = dash == std::string::npos ? first : std::strtol(part.c_str() + dash + 1, nullptr, 10);
    // Rejects a part that does not start with a number, a range that runs backwards such as
    // "14-11", and cores that do not fit into the set.
    if (rest == part.c_str() || first < 0 || last < first || last >= CPU_SETSIZE) return false;
    for (long c = first; c <= last; ++c) CPU_SET(static_cast<int>(c), &set);
    // Steps over the comma. After the last part this lands beyond the end of the list, which ends
    // the loop.
    at = end + 1;
  }
  // Pid 0 means the calling thread; threads created later inherit its mask, which is why this must
  // run before any pool exists.
  return sched_setaffinity(0, sizeof set, &set) == 0;
}

// Returns the resident memory of a process in kB, or 0 when its status file cannot be read or has
// no such entry.
long RssKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  while (in >> key) {
    if (key == "VmRSS:") {
      long kb = 0;
      in >> kb;
      return kb;
    }
    // Drops the rest of the line, so the next read gets the key that starts the following line and
    // not a value.
    in.ignore(1 << 12, '\n');
  }
  return 0;
}

struct Result {
  double round_trips_per_s = 0;
  double frames_in_per_s = 0;
  double p50_us = 0;
  double p99_us = 0;
  double p999_us = 0;
  double kb_per_connection = 0;
  int failed = 0;
};

// main fills this by position, so the order of the fields matters: swapping two of the ints would
// still compile and quietly mix up the settings.
struct LoadOptions {
  int clients = 2000;
  int room_size = 4;
  int seconds = 5;
  int threads = 4;
  double rate = 0;  // rounds per second per client under open load; 0: closed loop
  bool idle = false;
};

// Runs one whole measurement against a started server: connect the clients, wait for their setup,
// warm up, open the measuring window, shut down and evaluate. The caller starts and stops the
// server.
Result RunLoad(const Process& server, bool game, const LoadOptions& options) {
  const int clients = options.clients, seconds = options.seconds, threads = options.threads;
  LoadShared shared;
  shared.port = server.port;
  shared.game_protocol = game;
  shared.room_size = options.room_size;
  shared.rate = options.rate;
  shared.idle = options.idle;
  // Read before the first connection, so that the growth seen after setup can be put down to the
  // clients: 20,000 kB more with 2,000 clients is 10 KiB each.
  long rss_before = RssKb(server.pid);
  boost::asio::io_context ioc(threads);
  std::vector<std::shared_ptr<LoadClient>> all;
  // The clients start before the threads do, because run() returns at once when the io_context has
  // no work; the pending connects keep it busy.
  for (int i = 0; i < clients; ++i) {
    all.push_back(std::make_shared<LoadClient>(ioc, i, shared));
    all.back()->Start();
  }
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) pool.emplace_back([&ioc] { ioc.run(); });
  auto setup_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Ends as soon as each client has reported ready or failed. The deadline keeps a client that
  // gets no answer from blocking the run forever.
  while (shared.ready + shared.failed < clients && std::chrono::steady_clock::now() < setup_deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // warm up
  Result r;
  r.kb_per_connection = static_cast<double>(RssKb(server.pid) - rss_before) / clients;
  shared.measuring = !options.idle;
  auto t0 = std::chrono::steady_clock::now();
  if (!options.idle) std::this_thread::sleep_for(std::chrono::seconds(seconds));
  shared.measuring = false;
  // The rates are divided by the time that really passed, as the sleep may last longer than asked.
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // stop is set before the io_context is halted, so clients start no new rounds and the ones under
  // way get 200 ms to finish.
  shared.stop = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ioc.stop();
  // The sample vectors have no lock; they may be read only after the threads that fill them have
  // ended.
  for (auto& t : pool) t.join();
  std::vector<std::uint32_t> samples;
  for (auto& c : all) samples.insert(samples.end(), c->samples().begin(), c->samples().end());
  std::sort(samples.begin(), samples.end());
  r.round_trips_per_s = static_cast<double>(shared.round_trips) / elapsed;
  r.frames_in_per_s = static_cast<double>(shared.frames_in) / elapsed;
  if (!samples.empty()) {
    // Percentiles are taken by index from the sorted samples: with 1,000 of them p50 is at 500,
    // p99 at 990 and p999 at 999. Without samples the values stay 0.
    r.p50_us = samples[samples.size() / 2];
    r.p99_us = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    r.p999_us = samples[std::min(samples.size() - 1, samples.size() * 999 / 1000)];
  }
  r.failed = shared.failed + (clients - shared.ready - shared.failed);
  return r;
}

// Whole tables: `clients` bots (a multiple of four) in one pool of the Ludo zone.
int RunTables(const std::string& server_bin, int clients, int seconds, int threads) {
  // mkdtemp writes the generated name over the X characters, so it needs a writable array and not
  // a string literal.
  char dir_template[] = "/tmp/ludo-table-bench.XXXXXX";
  std::string dir = mkdtemp(dir_template);
  const std::string secret = "bench-ticket-secret-0123456789abcdef0123456789abcdef0123456789";
  // The server reads from this file the same secret that IssueTicket gets below; if the two
  // differed, the bots' tickets would not match it.
  std::ofstream(dir + "/ticket_secret") << secret << "\n";
  std::ofstream config(dir + "/game.conf");
  config << "zones = LudoGame\nzone.LudoGame.extension = ludo\nticket_secret_file = " << dir
         << "/ticket_secret\nrequests_per_second = 1000000\nrequest_burst = 1000000\nlog_level = warn\nnetwork_threads = "
         << g_server_threads << "\n";
  // Closing flushes the settings to disk before the server is started and reads them.
  config.close();
  // Port 0 lets the system pick a free port, which Spawn then learns from the server's output.
  auto server = Spawn({server_bin, "--config", dir + "/game.conf", "--listen", "127.0.0.1:0"});
  if (server.port <= 0) {
    std::fprintf(stderr, "cannot start %s\n", server_bin.c_str());
    return 1;
  }
  TableShared shared;
  shared.port = server.port;
  long rss_before = RssKb(server.pid);
  // Held by pointer so it can be destroyed at a chosen point, before the server is stopped. shared
  // is declared earlier and so outlives the handlers and bots that refer to it.
  auto ioc = std::make_unique<boost::asio::io_context>(threads);
  std::vector<std::shared_ptr<TableBot>> bots;
  // An hour from now, well beyond the setup limit of 60 s plus a short run.
  auto expiry = static_cast<std::int64_t>(std::time(nullptr)) + 3600;
  for (int i = 0; i < clients; ++i) {
    std::string name = "bot" + std::to_string(i);
    bots.push_back(std::make_shared<TableBot>(*ioc, name, IssueTicket(secret, {name, "bench", expiry}).value(), shared));
    bots.back()->Start();
  }
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) pool.emplace_back([&ioc] { ioc->run(); });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (shared.seated + shared.failed < clients && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  double kb = static_cast<double>(RssKb(server.pid) - rss_before) / clients;
  shared.measuring = true;
  auto t0 = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  shared.measuring = false;
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::uint64_t over = shared.tables_over;
  shared.stop = true;
  ioc->stop();
  for (auto& t : pool) t.join();
  std::vector<std::uint32_t> samples;
  for (auto& b : bots) samples.insert(samples.end(), b->samples().begin(), b->samples().end());
  bots.clear();  // their connections (held by pending handlers too) close before the server stops
  ioc.reset();
  kill(server.pid, SIGTERM);
  waitpid(server.pid, nullptr, 0);
  std::sort(samples.begin(), samples.end());
  // Samples are in microseconds and printed in milliseconds: 2500 becomes 2.5.
  double p50 = samples.empty() ? 0 : samples[samples.size() / 2] / 1000.0;
  double p99 = samples.empty() ? 0 : samples[std::min(samples.size() - 1, samples.size() * 99 / 100)] / 1000.0;
  std::printf("%d members at %d tables, %d s, %d load threads, loopback, network_threads %d, server cores %s\n",
              clients, clients / 4, seconds, threads, g_server_threads,
              g_server_cpus.empty() ? "any" : g_server_cpus.c_str());
  std::printf("turns/s %9.0f | DiceNumber p50 %7.2f ms | p99 %7.2f ms | tables finished %llu | %.1f KiB/member | "
              "seated %d | failed %d\n",
              static_cast<double>(shared.throws) / elapsed, p50, p99, static_cast<unsigned long long>(over), kb,
              shared.seated.load(), shared.failed.load());
  std::filesystem::remove_all(dir);
  // Success needs both conditions: a bot that neither failed nor got a seat before the deadline
  // also makes the run fail.
  return shared.failed == 0 && shared.seated == clients ? 0 : 1;
}

void Print(const char* name, const Result& r) {
  // Each round trip is two requests in; messages per second counts both directions.
  std::printf(
      "%-22s round trips/s %9.0f | requests/s %9.0f | frames out/s %9.0f | p50 %7.2f ms | p99 %7.2f ms | "
      "p999 %7.2f ms | %.2f KiB/connection | failed %d\n",
      name, r.round_trips_per_s, 2 * r.round_trips_per_s, r.frames_in_per_s, r.p50_us / 1000, r.p99_us / 1000,
      r.p999_us / 1000, r.kb_per_connection, r.failed);
}

}  // namespace
}  // namespace ludo::bench

int main(int argc, char** argv) {
  CLI::App app{"game_load: the game server and a bare Beast echo server under the same load"};
  int clients = 2000, room_size = 4, seconds = 5, threads = 4;
  double rate = 0;
  bool echo_server = false, tables = false, idle = false;
  std::string server_bin;
  app.add_option("--clients", clients);
  app.add_option("--room-size", room_size);
  app.add_option("--seconds", seconds);
  app.add_option("--threads", threads, "load generator threads");
  app.add_option("--server", server_bin, "path of ludo-game-server (default: beside this program)");
  app.add_flag("--echo-server", echo_server, "run as the bare echo server (used by the bench itself)");
  app.add_flag("--tables", tables, "whole four-seat Ludo tables instead of the echo loop");
  app.add_option("--rate", rate, "open load: each client starts rounds at Poisson arrivals, this many a second");
  app.add_flag("--idle", idle, "only set the clients up and measure the servers' memory per idle connection");
  std::string load_cpus;
  // This and --server-threads write straight into the globals that Spawn and the config writers
  // read, so parsing has to come before both.
  app.add_option("--server-cpus", ludo::bench::g_server_cpus, "pin both servers to these cores (taskset list)");
  app.add_option("--load-cpus", load_cpus, "pin the load generator to these cores (taskset list)");
  app.add_option("--server-threads", ludo::bench::g_server_threads, "the game server's network_threads setting");
  CLI11_PARSE(app, argc, argv);
  // The bench starts itself with this flag to get its second server. The call never returns, so
  // nothing below runs in that child.
  if (echo_server) ludo::bench::RunEchoServer(0);
  if (!load_cpus.empty() && !ludo::bench::PinSelf(load_cpus)) {
    std::fprintf(stderr, "--load-cpus: not a list of cores: %s\n", load_cpus.c_str());
    return 2;
  }

  // Each connection takes a file descriptor, and 2,000 clients exceed the usual soft limit of
  // 1024. The soft limit is raised to the hard one before the servers are spawned, because they
  // inherit it.
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);

  // The real path of this program is needed twice: to find the game server in the same directory
  // and to start the echo server from the same binary.
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  if (server_bin.empty()) server_bin = std::filesystem::path(self).parent_path() / "ludo-game-server";
  // Tables need four players, so the remainder is dropped: 2002 clients become 2000.
  if (tables) return ludo::bench::RunTables(server_bin, clients - clients % 4, seconds, threads);
  char dir_template[] = "/tmp/ludo-game-bench.XXXXXX";
  std::string dir = mkdtemp(dir_template);
  std::ofstream config(dir + "/game.conf");
  config << "zones = LudoGame\nzone.LudoGame.extension = test\nzone.LudoGame.room_max_users = " << room_size
         << "\nzone.LudoGame.room_max_spectators = 0\nzone.LudoGame.rooms = ";
  // Rounds up so the last, partly filled room exists too: 2001 clients in rooms of 4 give 2004 / 4
  // = 501 rooms, room0 to room500, and client 2000 joins room500. The names must match those that
  // LoadClient::Join builds.
  int rooms = (clients + room_size - 1) / room_size;
  for (int i = 0; i < rooms; ++i) config << (i ? ", room" : "room") << i;
  config << "\nrequests_per_second = 1000000\nrequest_burst = 1000000\nlog_level = warn\nnetwork_threads = "
         << ludo::bench::g_server_threads << "\n";
  config.close();

  std::printf("%d clients, rooms of %d, %d s each, %d load threads, loopback, game server network_threads %d, "
              "server cores %s, load %s\n",
              clients, room_size, seconds, threads, ludo::bench::g_server_threads,
              ludo::bench::g_server_cpus.empty() ? "any" : ludo::bench::g_server_cpus.c_str(),
              load_cpus.empty() ? "any" : load_cpus.c_str());
  auto game = ludo::bench::Spawn({server_bin, "--config", dir + "/game.conf", "--listen", "127.0.0.1:0"});
  if (game.port <= 0) {
    std::fprintf(stderr, "cannot start %s\n", server_bin.c_str());
    return 1;
  }
  const ludo::bench::LoadOptions options{clients, room_size, seconds, threads, rate, idle};
  if (rate > 0) std::printf("open load: %.2f rounds (%.2f requests) per second per client\n", rate, 2 * rate);
  auto game_result = ludo::bench::RunLoad(game, true, options);
  kill(game.pid, SIGTERM);
  // Waiting reaps the child and makes sure the game server is gone before the echo run begins, so
  // the two never compete for the cores.
  waitpid(game.pid, nullptr, 0);

  auto echo = ludo::bench::Spawn({self, "--echo-server"});
  auto echo_result = ludo::bench::RunLoad(echo, false, options);
  kill(echo.pid, SIGKILL);
  waitpid(echo.pid, nullptr, 0);
  std::filesystem::remove_all(dir);

  ludo::bench::Print("ludo-game-server", game_result);
  ludo::bench::Print("bare Beast echo", echo_result);
  // Guards the division, and leaves the ratio out of idle runs, where no round trips are counted.
  // A result of 0.50 means the game server managed half the echo server's rate.
  if (echo_result.round_trips_per_s > 0) {
    std::printf("ratio (game / echo round trips): %.2f\n", game_result.round_trips_per_s / echo_result.round_trips_per_s);
  }
  return game_result.failed == 0 && echo_result.failed == 0 ? 0 : 1;
}
