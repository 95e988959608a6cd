/*
 * Ties the world, the connection registry, the listener and the network loops together and drives
 * them from start to shutdown. With one network thread everything runs on ioc_; with more, each
 * loop has its own io_context and thread, the listener and the world stay on ioc_, and a
 * ThreadLink connects the two sides. A server comes from Create, then Run blocks until shutdown
 * ends. Stop, Post and the signal handler all go through ioc_, so shutdown starts on the thread
 * that runs it.
 */
#include "server/game/game_server.h"

#include <csignal>

#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <spdlog/spdlog.h>

namespace ludo::game {

namespace net = boost::asio;

GameServer::GameServer(const GameConfig& config)
    : config_(config),
      ioc_(std::make_unique<net::io_context>(1)),
      registry_(static_cast<std::size_t>(config.max_connections)) {
  auto idle = std::chrono::milliseconds(config.idle_timeout_ms);
  if (config.network_threads <= 1) {
    loop_ = std::make_unique<NetworkLoop>(*ioc_, idle);
    return;
  }
  std::vector<NetworkLoop*> loops;
  for (std::int64_t i = 0; i < config.network_threads; ++i) {
    auto t = std::make_unique<NetworkThread>();
    t->ioc = std::make_unique<net::io_context>(1);
    t->loop = std::make_unique<NetworkLoop>(*t->ioc, idle);
    loops.push_back(t->loop.get());
    threads_.push_back(std::move(t));
  }
  // The link takes the complete list of loops; each loop then gets the link and its own index in
  // that list.
  link_ = std::make_unique<ThreadLink>(*ioc_, loops);
  for (std::size_t i = 0; i < loops.size(); ++i) loops[i]->SetLink(link_.get(), i);
}

std::unique_ptr<GameServer> GameServer::Create(const GameConfig& config,
                                               const ExtensionRegistry& registry, std::string* error,
                                               std::unique_ptr<TimerService> timers) {
  std::unique_ptr<GameServer> server(new GameServer(config));
  server->world_ = World::Create(*server->ioc_, server->config_, registry, error, std::move(timers));
  if (!server->world_) return nullptr;
  server->context_ =
      std::make_unique<ServerContext>(ServerContext{server->config_, *server->world_, server->registry_});
  // make_address parses numeric addresses and resolves nothing, so a host such as "localhost" is
  // refused here.
  boost::system::error_code ec;
  auto address = net::ip::make_address(config.host, ec);
  if (ec) {
    *error = "not an IP address: " + config.host;
    return nullptr;
  }
  std::vector<NetworkLoop*> loops;
  if (server->loop_) loops.push_back(server->loop_.get());
  for (auto& t : server->threads_) loops.push_back(t->loop.get());
  server->listener_ = std::make_shared<Listener>(*server->ioc_, *server->context_, std::move(loops));
  if (!server->listener_->Open({address, config.port}, error)) return nullptr;
  server->listener_->Run();
  return server;
}

GameServer::~GameServer() {
  // Order matters: the extensions and their timers go first, then every pending handler (and the
  // connections they keep alive) with the network loop, and the shared state last.
  if (world_) world_->Shutdown();
  signals_.reset();
  grace_.reset();
  listener_.reset();
  // With several network threads (all stopped by now): the requests and frames in flight, then
  // each thread's loop with its connections.
  link_.reset();
  for (auto& t : threads_) {
    // The loop outlives its io_context here, and an Asio timer must not, so the timer is released
    // first.
    t->loop->ReleaseTimer();
    t->ioc.reset();
  }
  threads_.clear();
  if (loop_) loop_->ReleaseTimer();
  ioc_.reset();
  loop_.reset();
  world_.reset();
}

void GameServer::HandleSignals() {
  signals_ = std::make_unique<net::signal_set>(*ioc_, SIGINT, SIGTERM);
  signals_->async_wait([this](boost::system::error_code ec, int signal) {
    // Cancelling the signal set also completes this wait, with an error.
    if (ec) return;
    spdlog::info("signal {}: shutting down", signal);
    BeginShutdown();
  });
}

void GameServer::Run() {
  if (threads_.empty()) {
    ioc_->run();
    return;
  }
  // Work guards keep run() from returning when a context has no handler pending. Finish drops this
  // one; those of the network threads go after the world's context has ended.
  world_work_.emplace(ioc_->get_executor());
  for (auto& t : threads_) {
    t->work.emplace(t->ioc->get_executor());
    t->thread = std::thread([ioc = t->ioc.get()] { ioc->run(); });
  }
  ioc_->run();
  // The threads are joined before Run returns, so the destructor frees the loops with nothing
  // running in them.
  for (auto& t : threads_) {
    t->work.reset();
    t->ioc->stop();
    if (t->thread.joinable()) t->thread.join();
  }
}

void GameServer::Finish() {
  if (threads_.empty()) {
    // One thread: the loop returns once the last handler has run.
    if (grace_) grace_->cancel();
    return;
  }
  // Dropping the guard alone would leave run() waiting for the pending grace timer, so the context
  // is stopped as well.
  world_work_.reset();
  ioc_->stop();
}

void GameServer::Stop() {
  net::post(*ioc_, [this] { BeginShutdown(); });
}

void GameServer::Post(std::function<void()> fn) { net::post(*ioc_, std::move(fn)); }

void GameServer::BeginShutdown() {
  // A signal and Stop() can both ask for shutdown; the second request ends here.
  if (stopping_) return;
  stopping_ = true;
  if (signals_) {
    boost::system::error_code ignored;
    // A signal wait still pending would keep a single-threaded run() from returning.
    signals_->cancel(ignored);
  }
  listener_->Stop();
  if (loop_) loop_->Stop();
  // Posted so that each loop is stopped on the thread that runs it.
  for (auto& t : threads_) net::post(*t->ioc, [loop = t->loop.get()] { loop->Stop(); });
  registry_.CloseAll();
  world_->Shutdown();
  grace_ = std::make_unique<net::steady_timer>(*ioc_, std::chrono::milliseconds(config_.shutdown_grace_ms));
  grace_->async_wait([this](boost::system::error_code ec) {
    // Finish cancels the timer on a single thread when the connections close in time, and the
    // forced stop is then skipped.
    if (ec) return;
    if (registry_.size() > 0) spdlog::warn("{} connections still open after the grace time", registry_.size());
    ioc_->stop();
  });
  // Return early when the last connection is gone before the grace time is over (the last one may
  // leave on a network thread).
  registry_.SetOnEmpty([this] { net::post(*ioc_, [this] { Finish(); }); });
}

}  // namespace ludo::game
