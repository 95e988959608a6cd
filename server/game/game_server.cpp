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
      loop_(std::make_unique<NetworkLoop>(*ioc_, std::chrono::milliseconds(config.idle_timeout_ms))),
      registry_(static_cast<std::size_t>(config.max_connections)) {}

std::unique_ptr<GameServer> GameServer::Create(const GameConfig& config,
                                               const ExtensionRegistry& registry, std::string* error,
                                               std::unique_ptr<TimerService> timers) {
  std::unique_ptr<GameServer> server(new GameServer(config));
  server->world_ = World::Create(*server->ioc_, server->config_, registry, error, std::move(timers));
  if (!server->world_) return nullptr;
  server->context_ =
      std::make_unique<ServerContext>(ServerContext{server->config_, *server->world_, server->registry_});
  boost::system::error_code ec;
  auto address = net::ip::make_address(config.host, ec);
  if (ec) {
    *error = "not an IP address: " + config.host;
    return nullptr;
  }
  server->listener_ = std::make_shared<Listener>(*server->ioc_, *server->context_,
                                                 std::vector<NetworkLoop*>{server->loop_.get()});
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
  loop_->ReleaseTimer();
  ioc_.reset();
  loop_.reset();
  world_.reset();
}

void GameServer::HandleSignals() {
  signals_ = std::make_unique<net::signal_set>(*ioc_, SIGINT, SIGTERM);
  signals_->async_wait([this](boost::system::error_code ec, int signal) {
    if (ec) return;
    spdlog::info("signal {}: shutting down", signal);
    BeginShutdown();
  });
}

void GameServer::Run() { ioc_->run(); }

void GameServer::Stop() {
  net::post(*ioc_, [this] { BeginShutdown(); });
}

void GameServer::Post(std::function<void()> fn) { net::post(*ioc_, std::move(fn)); }

void GameServer::BeginShutdown() {
  if (stopping_) return;
  stopping_ = true;
  if (signals_) {
    boost::system::error_code ignored;
    signals_->cancel(ignored);
  }
  listener_->Stop();
  loop_->Stop();
  registry_.CloseAll();
  world_->Shutdown();
  grace_ = std::make_unique<net::steady_timer>(*ioc_, std::chrono::milliseconds(config_.shutdown_grace_ms));
  grace_->async_wait([this](boost::system::error_code ec) {
    if (ec) return;
    if (registry_.size() > 0) spdlog::warn("{} connections still open after the grace time", registry_.size());
    ioc_->stop();
  });
  // Return early when the last connection is gone before the grace time is over.
  registry_.SetOnEmpty([this] {
    if (grace_) grace_->cancel();
  });
}

}  // namespace ludo::game
