// One client's WebSocket connection: the read loop, the bounded send queue and the close.
//
// Every binary frame is decoded and checked (proto/frame_codec.h), counted against the
// connection's request budget and dispatched (request_handlers.h). A frame that breaks the
// protocol closes this connection with a close frame whose reason text says why; the shared state
// hears of it as a lost connection, and nobody else is disturbed. Frames to the client wait in a
// queue bounded in bytes: a client that does not read fast enough is dropped when it overflows,
// without a close handshake, and no other client ever waits for it. What is queued during one pass
// of the event loop leaves in one gathered write (the session frames its messages itself; see
// ordered_write_stream.h for how that stays in order with Beast's control frames). The read
// buffer grows to what arrives and gives memory back after a large message. Idle connections are
// pinged and closed after the idle time-out: the network loop's one idle timer looks at every
// connection four times per time-out; a connection that heard nothing (no frame, no pong) at two
// looks in a row is pinged, and one silent at four is dropped.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "server/game/network_loop.h"
#include "server/game/ordered_write_stream.h"
#include "server/game/peer.h"
#include "server/game/request_handlers.h"
#include "server/game/server_context.h"
#include "server/game/token_bucket.h"

namespace ludo::game {

class WebSocketSession : public std::enable_shared_from_this<WebSocketSession>,
                         public Peer,
                         public Closable,
                         public Flushable,
                         public IdleWatched {
 public:
  WebSocketSession(boost::beast::tcp_stream&& stream, ServerContext& context, NetworkLoop& loop);
  ~WebSocketSession() override;

  // Completes the WebSocket handshake for `request`, sends Welcome and starts reading.
  void Run(boost::beast::http::request<boost::beast::http::string_body> request);

  // Peer: called where the world runs (with several network threads, on the world's thread).
  void Send(Frame frame) override;
  void Kick(std::string reason) override;
  // Any thread: the connection closes on its own thread.
  void CloseForShutdown() override;
  // On the connection's thread.
  void Flush() override;
  void OnIdleTick() override;

  // With several network threads (see thread_link.h). On the connection's thread: queue a frame the
  // world sent; close as the world asked.
  void Queue(Frame frame);
  void CloseFromWorld(std::string reason);
  // On the world's thread: serve a request read on this connection; learn that it ended.
  void ServeOnWorld(const wire::ClientMessage& message);
  void EndOnWorld();

 private:
  void OnAccept(boost::beast::error_code ec);
  void DoRead();
  void OnRead(boost::beast::error_code ec, std::size_t bytes);
  void OnWrite(boost::beast::error_code ec, std::size_t bytes);
  // Leaves the shared state, then sends a close frame with `code` and `reason`.
  void Close(boost::beast::websocket::close_code code, std::string reason);
  // Leaves the shared state and drops the TCP connection at once.
  void Drop(const char* why);
  // The connection is done with the world: its user leaves (directly, or by telling the world's
  // thread). Once only.
  void Detach();

  boost::beast::websocket::stream<OrderedWriteStream> ws_;
  boost::beast::flat_buffer buffer_;
  ServerContext& context_;
  NetworkLoop& loop_;
  Connection connection_;  // where the world runs only
  bool world_ended_ = false;  // where the world runs only: requests from now on are not served
  bool end_told_ = false;     // the world's thread was told that this connection ended
  TokenBucket budget_;
  std::vector<Frame> queue_;    // waiting for the next write
  std::vector<Frame> batch_;    // being written
  std::vector<std::array<unsigned char, 10>> headers_;  // the WebSocket header of each in `batch_`
  std::vector<boost::asio::const_buffer> gather_;       // headers and payloads of `batch_`, in turn
  std::size_t queued_bytes_ = 0;                        // of `queue_` and `batch_`
  std::string remote_;
  bool registered_ = false;
  bool open_ = false;     // handshake done, not closing
  bool writing_ = false;
  bool flush_posted_ = false;
  bool heard_ = false;    // a frame came in since the last idle tick
  int silent_ticks_ = 0;  // idle ticks in a row without a frame
  bool ping_pending_ = false;
};

}  // namespace ludo::game
