// The layer between a connection's WebSocket stream and its TCP stream that puts every write in
// one order.
//
// Two writers share a connection: Beast's WebSocket stream (the handshake answer, pings, pongs and
// close frames) and the session, which frames its queued messages itself and sends a whole batch
// of them with one gathered write. Each write is done whole (a write Beast hands down is completed
// only when all of its bytes are out), and a write waits while another is under way, so the bytes
// of two writes never interleave on the wire. Everything runs on the connection's one executor.
// Reads and writes go to the socket itself: the TCP stream's own time-outs are not used here (the
// WebSocket stream and the network loop time the connection), so their per-operation work is saved.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include <boost/asio/async_result.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/role.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/teardown.hpp>

namespace ludo::game {

class OrderedWriteStream {
 public:
  using next_layer_type = boost::beast::tcp_stream;
  using executor_type = next_layer_type::executor_type;

  explicit OrderedWriteStream(next_layer_type&& stream) : stream_(std::move(stream)) {}

  executor_type get_executor() noexcept { return stream_.get_executor(); }
  next_layer_type& next_layer() noexcept { return stream_; }
  const next_layer_type& next_layer() const noexcept { return stream_; }

  template <class MutableBuffers, class Handler>
  auto async_read_some(const MutableBuffers& buffers, Handler&& handler) {
    return stream_.socket().async_read_some(buffers, std::forward<Handler>(handler));
  }

  // Beast's writes: queued in turn and always completed whole.
  template <class ConstBuffers, class Handler>
  auto async_write_some(const ConstBuffers& buffers, Handler&& handler) {
    return boost::asio::async_initiate<Handler, void(boost::beast::error_code, std::size_t)>(
        [this](auto done, const ConstBuffers& data) {
          auto held = std::make_shared<decltype(done)>(std::move(done));
          Write(data, [held](boost::beast::error_code ec, std::size_t bytes) {
            auto handler = std::move(*held);
            handler(ec, bytes);
          });
        },
        handler, buffers);
  }

  // Writes all of `buffers` once no other write is under way, then calls `done(ec, bytes)` (never
  // from inside this call). The memory behind `buffers` must stay valid until then; `done` must be
  // copyable.
  template <class ConstBuffers, class Done>
  void Write(const ConstBuffers& buffers, Done done) {
    if (busy_) {
      waiting_.push_back([this, buffers, done = std::move(done)]() mutable { Start(buffers, std::move(done)); });
      return;
    }
    Start(buffers, std::move(done));
  }

 private:
  template <class ConstBuffers, class Done>
  void Start(const ConstBuffers& buffers, Done done) {
    busy_ = true;
    boost::asio::async_write(stream_.socket(), buffers,
                             [this, done = std::move(done)](boost::beast::error_code ec, std::size_t bytes) mutable {
                               busy_ = false;
                               if (!waiting_.empty()) {
                                 auto next = std::move(waiting_.front());
                                 waiting_.pop_front();
                                 next();
                               }
                               done(ec, bytes);
                             });
  }

  next_layer_type stream_;
  bool busy_ = false;
  std::deque<std::function<void()>> waiting_;
};

// How Beast's WebSocket stream ends the connection beneath this layer.
inline void teardown(boost::beast::role_type role, OrderedWriteStream& stream, boost::beast::error_code& ec) {
  using boost::beast::teardown;
  teardown(role, stream.next_layer(), ec);
}

template <class TeardownHandler>
void async_teardown(boost::beast::role_type role, OrderedWriteStream& stream, TeardownHandler&& handler) {
  using boost::beast::async_teardown;
  async_teardown(role, stream.next_layer(), std::forward<TeardownHandler>(handler));
}

}  // namespace ludo::game
