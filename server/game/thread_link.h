// The hand-offs between the network threads and the world's thread, when the server runs several
// network threads.
//
// The network threads read, decode, check and write; the world (users, rooms, extensions) lives on
// one thread of its own, so that its handlers need no lock. Requests go up to the world and frames
// come down to the connections in batches: what one thread hands over during one pass of its event
// loop is published with one lock and at most one wake-up of the other side, never one per message.
// Each connection's requests reach the world in the order they were read, and each connection's
// frames leave in the order the world sent them.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>

#include "proto/realtime.pb.h"
#include "server/game/ids.h"

namespace ludo::game {

class WebSocketSession;
class NetworkLoop;

class ThreadLink {
 public:
  // What goes up: a request of a connection, or the news that it ended.
  struct Up {
    std::shared_ptr<WebSocketSession> session;
    wire::ClientMessage message;
    bool ended = false;
    std::size_t lane = 0;  // set by ToWorld
  };
  // What comes down: a frame for a connection, or an order to close it with `reason` (a
  // policy-violation close frame).
  struct Down {
    enum class Kind { kFrame, kClose };
    std::shared_ptr<WebSocketSession> session;
    Frame frame;
    Kind kind = Kind::kFrame;
    std::string reason;
  };

  // `world` is the world's event loop; `loops` the network threads' loops (they outlive the link).
  ThreadLink(boost::asio::io_context& world, std::vector<NetworkLoop*> loops);

  // On network thread `loop`: hands `item` to the world.
  void ToWorld(std::size_t loop, Up item);
  // On the world's thread: hands `item` to the network thread `loop`.
  void ToConnection(std::size_t loop, Down item);

 private:
  // Per network thread: what it has gathered this pass, and what the world has for it.
  struct Lane {
    NetworkLoop* loop = nullptr;
    std::vector<Up> gathered;        // network thread only
    bool publish_posted = false;     // network thread only
    std::vector<Down> for_world;     // world thread only: gathered this pass
    // Sessions whose requests the world has served, handed back so that a session is only ever
    // let go (and so destroyed) on its own thread.
    std::vector<std::shared_ptr<WebSocketSession>> served;  // world thread only
    std::mutex mutex;                // guards `inbox`, `released` and `drain_posted`
    std::vector<Down> inbox;
    std::vector<std::shared_ptr<WebSocketSession>> released;
    bool drain_posted = false;
    std::vector<Down> draining;      // network thread only
    std::vector<std::shared_ptr<WebSocketSession>> releasing;  // network thread only
  };

  void PublishUp(Lane& lane);       // network thread
  void DrainUp();                   // world thread
  void PublishDown();               // world thread
  void DrainDown(Lane& lane);       // network thread

  boost::asio::io_context& world_;
  std::vector<std::unique_ptr<Lane>> lanes_;
  std::mutex up_mutex_;             // guards `up_` and `up_drain_posted_`
  std::vector<Up> up_;
  bool up_drain_posted_ = false;
  std::vector<Up> up_draining_;     // world thread only
  bool down_publish_posted_ = false;  // world thread only
};

}  // namespace ludo::game
