// Raw connections for tests that misbehave on purpose: plain TCP bytes, or a bare WebSocket that
// sends whatever the test gives it and reports how the server closed it.
#pragma once

#include <string>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "proto/frame_codec.h"
#include "proto/realtime.pb.h"

namespace ludo::game::testing {

namespace net = boost::asio;
namespace websocket = boost::beast::websocket;

// Sends `bytes` on a fresh TCP connection and returns everything the server answers until it closes.
inline std::string RawExchange(int port, const std::string& bytes) {
  net::io_context ioc;
  net::ip::tcp::socket socket(ioc);
  socket.connect({net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
  net::write(socket, net::buffer(bytes));
  std::string answer;
  boost::system::error_code ec;
  net::read(socket, net::dynamic_buffer(answer), ec);
  return answer;
}

class RawWebSocket {
 public:
  // Opens the WebSocket and reads the server's Welcome.
  explicit RawWebSocket(int port) : ws_(ioc_) {
    ws_.next_layer().connect({net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
    ws_.handshake("127.0.0.1", "/");
    ws_.binary(true);
    wire::ServerMessage welcome = Read();
    welcomed_ = welcome.has_welcome();
  }

  bool welcomed() const { return welcomed_; }
  net::ip::tcp::socket& socket() { return ws_.next_layer(); }

  void SendBinary(const std::string& bytes) {
    ws_.binary(true);
    boost::system::error_code ec;
    ws_.write(net::buffer(bytes), ec);
  }
  void SendText(const std::string& text) {
    ws_.text(true);
    boost::system::error_code ec;
    ws_.write(net::buffer(text), ec);
  }
  void Send(const wire::ClientMessage& m) { SendBinary(codec::EncodeFrame(m)); }

  void Login(const std::string& name, const std::string& zone) {
    wire::ClientMessage m;
    m.mutable_login()->set_user_name(name);
    m.mutable_login()->set_zone(zone);
    Send(m);
    Read();  // LoginOk
  }

  // The next frame; an empty message when the connection ended.
  wire::ServerMessage Read() {
    boost::beast::flat_buffer buffer;
    boost::system::error_code ec;
    ws_.read(buffer, ec);
    wire::ServerMessage m;
    if (!ec) m.ParseFromString(boost::beast::buffers_to_string(buffer.data()));
    return m;
  }

  // Reads (and drops) frames until the server closes; returns "CODE reason", or "error: ..." when
  // the connection ended without a close frame.
  std::string ReadUntilClosed() {
    while (true) {
      boost::beast::flat_buffer buffer;
      boost::system::error_code ec;
      ws_.read(buffer, ec);
      if (ec == websocket::error::closed) {
        return std::to_string(ws_.reason().code) + " " + std::string(ws_.reason().reason.c_str());
      }
      if (ec) return "error: " + ec.message();
    }
  }

 private:
  net::io_context ioc_;
  websocket::stream<net::ip::tcp::socket> ws_;
  bool welcomed_ = false;
};

}  // namespace ludo::game::testing
