// One WebSocket connection to the game server, driven by an io_context that its owner polls.
//
// The link resolves, connects, does the WebSocket handshake, then reads frames until the
// connection ends, and writes queued frames one at a time. It never calls its owner: everything it
// has to say waits in its notes (`TakeNotes`) until the owner asks. A link is used once; a new
// connection gets a new link.
#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

namespace ludo::ws {

struct LinkOptions {
  std::chrono::milliseconds connect_timeout{10000};  // resolve + connect + WebSocket handshake
  // Silence this long ends the connection (kClosed "unknown"): the server is pinged after half of
  // it, and any frame, its pong included, counts. Short enough that a dead connection is noticed well
  // within the time the game server keeps a member's seat (20 s by default).
  std::chrono::milliseconds idle_timeout{10000};
  std::size_t max_frame_bytes = 16u << 20;
};

class WsLink : public std::enable_shared_from_this<WsLink> {
 public:
  struct Note {
    enum Kind {
      kOpen,    // the WebSocket is open
      kFrame,   // one binary frame in `data`
      kFailed,  // the connection could not be opened; `data` says why
      kClosed,  // an open connection ended; `data` is the reason
    };
    Kind kind;
    std::string data;
  };

  WsLink(boost::asio::io_context& ioc, LinkOptions options);

  void Start(const std::string& host, int port);
  // Queues a frame; dropped unless the link is open.
  void Send(std::string frame);
  // Closes the connection on our side: kClosed "manual" (or kFailed "connection cancelled" while
  // still connecting) follows.
  void Close();
  bool open() const { return state_ == State::kOpen; }
  // The connection has ended (or could not be opened); its note says how.
  bool finished() const { return state_ == State::kDone; }

  std::deque<Note> TakeNotes() { return std::exchange(notes_, {}); }

 private:
  enum class State { kIdle, kConnecting, kOpen, kClosing, kDone };

  void OnResolve(boost::beast::error_code ec, boost::asio::ip::tcp::resolver::results_type results);
  void OnConnect(boost::beast::error_code ec, const boost::asio::ip::tcp::endpoint& endpoint);
  void OnHandshake(boost::beast::error_code ec);
  void DoRead();
  void OnRead(boost::beast::error_code ec, std::size_t bytes);
  void DoWrite();
  void OnWrite(boost::beast::error_code ec, std::size_t bytes);
  // Ends the link once, with the note that says how.
  void Finish(boost::beast::error_code ec);

  LinkOptions options_;
  boost::asio::ip::tcp::resolver resolver_;
  boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
  boost::asio::steady_timer deadline_;
  boost::beast::flat_buffer buffer_;
  std::deque<std::string> outbox_;
  std::deque<Note> notes_;
  std::string host_header_;
  State state_ = State::kIdle;
  bool writing_ = false;
  bool manual_ = false;
  bool timed_out_ = false;
};

}  // namespace ludo::ws
