// The game server: its network loop, the listener and the shared state, put together.
//
// `Create` binds the listening socket at once (so the port is known before `Run`). `Run` serves on
// the calling thread until the server has stopped. With `network_threads` above 1, `Run` also
// starts that many network threads, which read and write the connections (dealt to them in turn),
// while the calling thread runs the world (users, rooms, extensions, their timers); see
// thread_link.h. With 1, the calling thread does everything. `Stop` may be called from any thread, or comes
// from SIGINT/SIGTERM once `HandleSignals` was called: it stops accepting, closes every connection
// with the reason "server shutting down", destroys the extensions and returns from `Run` when the
// connections are gone or the grace time is over.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>

#include "server/game/extension.h"
#include "server/game/game_config.h"
#include "server/game/listener.h"
#include "server/game/network_loop.h"
#include "server/game/session_registry.h"
#include "server/game/thread_link.h"
#include "server/game/world.h"

namespace ludo::game {

class GameServer {
 public:
  // nullptr with `error` set when the settings name an unknown extension or the address is unusable.
  // `timers` (tests: a manual clock) runs the extensions' timers; real time when null.
  static std::unique_ptr<GameServer> Create(const GameConfig& config, const ExtensionRegistry& registry,
                                            std::string* error, std::unique_ptr<TimerService> timers = nullptr);
  ~GameServer();

  std::uint16_t port() const { return listener_->port(); }
  void HandleSignals();
  void Run();
  void Stop();
  // Runs `fn` on the world's thread (tests step a manual clock this way). Any thread may call it.
  void Post(std::function<void()> fn);

 private:
  // One of several network threads: its own event loop, kept running until the server stops.
  struct NetworkThread {
    std::unique_ptr<boost::asio::io_context> ioc;
    std::unique_ptr<NetworkLoop> loop;
    std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> work;
    std::thread thread;
  };

  explicit GameServer(const GameConfig& config);
  void BeginShutdown();
  // Every connection is gone or the grace time is over: `Run` returns.
  void Finish();

  GameConfig config_;
  // The world's loop (and the listener's); with one network thread also the connections'.
  std::unique_ptr<boost::asio::io_context> ioc_;
  std::unique_ptr<NetworkLoop> loop_;                    // one network thread: the loop on `ioc_`
  std::vector<std::unique_ptr<NetworkThread>> threads_;  // several network threads
  std::unique_ptr<ThreadLink> link_;                     // several network threads
  std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> world_work_;
  SessionRegistry registry_;
  std::unique_ptr<World> world_;
  std::unique_ptr<ServerContext> context_;
  std::shared_ptr<Listener> listener_;
  std::unique_ptr<boost::asio::signal_set> signals_;
  std::unique_ptr<boost::asio::steady_timer> grace_;
  bool stopping_ = false;
};

}  // namespace ludo::game
