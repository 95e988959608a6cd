// ludo-account-server: the league's HTTP API.
#include <CLI/CLI.hpp>
#include <boost/asio/signal_set.hpp>
#include <spdlog/spdlog.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <thread>

#include "common/settings.h"
#include "server/account/api.h"
#include "server/account/config.h"
#include "server/account/crypto.h"
#include "server/account/work/dispatcher.h"
#include "server/account/work/worker_pool.h"
#include "server/common/logging.h"

namespace {

// Blocks SIGINT and SIGTERM in the calling thread, so they stay pending for sigwait instead of
// ending the process. Threads started later inherit the mask. The returned set is the one the
// waiting thread passes to sigwait.
sigset_t BlockStopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  return set;
}

}  // namespace

// Exit codes: 2 for a bad command line, settings or API secret; 1 when libsodium, the store, the
// migration or listening fails; 0 for --help and after a stop by signal.
int main(int argc, char** argv) {
  CLI::App app{"ludo-account-server: the Ludo league's account API over HTTP"};
  std::string config_file, listen, store, secret_file, port_file, log_level;
  int threads = 0;
  app.add_option("--config", config_file, "settings file of key = value lines (env LUDO_ACCOUNT_* wins)");
  app.add_option("--listen", listen, "HOST:PORT to listen on (port 0 picks a free one); setting listen");
  app.add_option("--store", store, "sqlite:PATH or postgresql://...; setting store");
  app.add_option("--secret-file", secret_file, "file holding the API secret; setting api_secret_file");
  app.add_option("--threads", threads, "I/O threads; setting threads");
  app.add_option("--log-level", log_level, "trace, debug, info, warn, error or off; setting log_level");
  app.add_option("--port-file", port_file, "write the bound port to this file once listening");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help answers 0; a command line that does not parse is a usage error: 2, as documented.
    return app.exit(e) == 0 ? 0 : 2;
  }

  ludo::Settings settings("LUDO_ACCOUNT_");
  std::string error;
  if (!config_file.empty() && !settings.LoadFile(config_file, &error)) {
    std::fprintf(stderr, "ludo-account-server: %s\n", error.c_str());
    return 2;
  }
  // An empty string means the option was not given. The options are set after the file is loaded
  // and before LoadAccountConfig reads the settings, so they can replace the file's values.
  if (!listen.empty()) settings.Set("listen", listen);
  if (!store.empty()) settings.Set("store", store);
  if (!secret_file.empty()) {
    settings.Set("api_secret_file", secret_file);
  }
  // 0 stands for "not given"; zero and negative numbers leave the configured value alone.
  if (threads > 0) settings.Set("threads", std::to_string(threads));
  if (!log_level.empty()) settings.Set("log_level", log_level);
  auto config = ludo::account::LoadAccountConfig(settings, &error);
  if (!config) {
    std::fprintf(stderr, "ludo-account-server: %s\n", error.c_str());
    return 2;
  }
  // A secret file named on the command line wins over a secret set in the file.
  if (!secret_file.empty()) {
    auto text = ludo::ReadSecretFile(secret_file);
    if (!text) {
      std::fprintf(stderr, "ludo-account-server: cannot read the secret file %s\n", secret_file.c_str());
      return 2;
    }
    config->server.api_secret = *text;
    // CheckApiSecret answers with the reason for a refusal, so an empty string means the secret is
    // accepted.
    if (std::string why = ludo::account::CheckApiSecret(*text); !why.empty()) {
      std::fprintf(stderr, "ludo-account-server: %s\n", why.c_str());
      return 2;
    }
  }
  // Catches the case where no source supplied a secret; the message names the environment variable
  // as well.
  if (config->server.api_secret.empty()) {
    std::fprintf(stderr, "ludo-account-server: no API secret (set api_secret_file, --secret-file or %s)\n",
                 settings.EnvName("api_secret").c_str());
    return 2;
  }
  if (!ludo::account::InitCrypto()) {
    std::fprintf(stderr, "ludo-account-server: libsodium failed to start\n");
    return 1;
  }
  // Errors before this point go to stderr, because the log level is known only once the
  // configuration has been read. Later ones go through spdlog.
  ludo::server::InitLogging("account", config->server.log_level);

  ludo::account::StoreOptions options;
  options.pool_size = config->server.store_pool_size;
  options.sqlite_synchronous = config->server.sqlite_synchronous;
  auto opened = ludo::account::OpenStore(config->server.store, options, &error);
  if (!opened) {
    spdlog::critical("{}", error);
    return 1;
  }
  try {
    // The schema is migrated before the league, the API and the listener exist, so no request can
    // meet an older schema.
    int version = opened->Migrate();
    spdlog::info("store {} at schema version {}", opened->Backend(), version);
  } catch (const std::exception& e) {
    spdlog::critical("schema migration failed: {}", e.what());
    return 1;
  }

  ludo::account::League league(*opened, *config);
  ludo::account::Api api(league, *config);
  // Hashing and store calls run on these workers, never on the I/O threads; each lane's queue is
  // bounded and a full one is answered 503 at once.
  ludo::account::WorkerPool hash_lane(config->server.hash_workers, static_cast<std::size_t>(config->server.hash_queue));
  ludo::account::WorkerPool store_lane(config->server.store_workers, static_cast<std::size_t>(config->server.store_queue));
  ludo::account::Dispatcher dispatcher(api, hash_lane, store_lane);
  ludo::account::HttpLimits limits;
  limits.max_body_bytes = static_cast<std::size_t>(config->server.max_body_bytes);
  limits.max_connections = static_cast<std::size_t>(config->server.max_connections);
  // The handler holds the dispatcher by reference, so the dispatcher must outlive the server.
  // Declaring it first ensures this, as locals are destroyed in reverse order.
  ludo::account::HttpServer server(config->server.listen_host, config->server.listen_port, limits,
                                   [&dispatcher](auto req, const auto& peer, auto reply) {
                                     dispatcher(std::move(req), peer, std::move(reply));
                                   });
  sigset_t stop_signals = BlockStopSignals();  // before any thread starts, so all of them inherit it
  // Comes before the waiter thread is created: returning from main with a joinable std::thread
  // still alive would terminate the process.
  if (!server.Listen(&error)) {
    spdlog::critical("{}", error);
    return 1;
  }
  spdlog::info("listening on {}:{} with {} I/O threads, {} hashing and {} store workers", config->server.listen_host,
               server.port(), config->server.threads, config->server.hash_workers, config->server.store_workers);
  if (!port_file.empty()) {
    // Written under a temporary name and then renamed, so a reader polling for the file never
    // finds it half written: `port` is filled as `port.tmp` first. The inner braces close the
    // stream before the rename. server.port() is the bound port, also when port 0 was asked for.
    std::string tmp = port_file + ".tmp";
    { std::ofstream(tmp) << server.port() << "\n"; }
    std::rename(tmp.c_str(), port_file.c_str());
  }
  // Sleeps until one of the blocked signals arrives and then stops the server from outside the I/O
  // threads. sigwait takes the signal as an ordinary return, so logging and Stop run in normal
  // thread context, not in a signal handler.
  std::thread waiter([&] {
    int sig = 0;
    sigwait(&stop_signals, &sig);
    spdlog::info("signal {}: stopping", sig);
    server.Stop();
  });
  // Keeps the main thread here while the server runs. The join after it keeps `server` and
  // `stop_signals` alive until the waiter, which captured them by reference, is done.
  server.Run(config->server.threads);
  waiter.join();
  // Before the server's sockets go: running work ends, queued work is dropped with its connections.
  hash_lane.Shutdown();
  store_lane.Shutdown();
  return 0;
}
