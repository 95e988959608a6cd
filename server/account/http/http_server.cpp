#include "server/account/http/http_server.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <spdlog/spdlog.h>

#include <array>
#include <cstring>
#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ludo::account {
namespace {

namespace beast = boost::beast;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// Each event loop is run by one thread only, so a connection needs no strand: its handlers already run
// one at a time. The executor type is named (not type-erased) so that no call goes through
// `any_io_executor`'s indirections.
using LoopExecutor = net::io_context::executor_type;
using LoopSocket = net::basic_stream_socket<tcp, LoopExecutor>;
using LoopStream = beast::basic_stream<tcp, LoopExecutor, beast::unlimited_rate_policy>;

std::string_view SV(beast::string_view s) { return {s.data(), s.size()}; }

HttpResponse PlainAnswer(http::status status, const std::string& text) {
  HttpResponse res{status, 11};
  res.set(http::field::content_type, "text/plain; charset=utf-8");
  res.body() = text;
  return res;
}

// Counts the open connections; shared by the listener and its sessions.
struct ConnectionCount {
  std::atomic<std::size_t> open{0};
};

// Whether a Transfer-Encoding header delimits the body in a way this server reads: exactly "chunked".
bool AcceptableTransferEncoding(std::string_view value) {
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  return beast::iequals(beast::string_view(value.data(), value.size()), "chunked");
}

// The status line and the header fields of `res` with the blank line after them, as Beast's
// serializer writes them (a string body, its length already set): one piece of text, so an answer
// leaves in one write of two buffers, without the serializer's per-field buffer sequences.
std::string WireHead(const HttpResponse& res) {
  std::string head;
  head.reserve(160);
  head += "HTTP/1.1 ";
  head += std::to_string(res.result_int());
  head += ' ';
  head.append(SV(res.reason()));
  head += "\r\n";
  for (const auto& field : res) {
    head.append(SV(field.name_string()));
    head += ": ";
    head.append(SV(field.value()));
    head += "\r\n";
  }
  head += "\r\n";
  return head;
}

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(LoopSocket socket, const HttpLimits& limits, const HttpHandler& handler,
          std::shared_ptr<ConnectionCount> count)
      : stream_(std::move(socket)), limits_(limits), handler_(handler), count_(std::move(count)) {
    beast::error_code ec;
    auto endpoint = stream_.socket().remote_endpoint(ec);
    peer_ = ec ? std::string("unknown") : endpoint.address().to_string();
  }
  ~Session() { --count_->open; }

  void Start() { net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->Read(); }); }

 private:
  void Read() {
    parser_.emplace();
    parser_->body_limit(limits_.max_body_bytes);
    parser_->header_limit(static_cast<std::uint32_t>(limits_.max_header_bytes));
    stream_.expires_after(std::chrono::seconds(limits_.read_timeout_seconds));
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
  }

  void OnHeader(beast::error_code ec) {
    if (ec) return OnRead(ec);
    const auto& header = parser_->get();
    auto te = header.find(http::field::transfer_encoding);
    if (te != header.end() && !AcceptableTransferEncoding(SV(te->value()))) {
      return Send(PlainAnswer(http::status::bad_request, "Transfer-Encoding other than chunked is not accepted"),
                  false, true);
    }
    auto expect = header[http::field::expect];
    if (!beast::iequals(expect, "100-continue")) return ReadBody();
    // A client that waits for leave to send its body gets it at once.
    continue_ = std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
    http::async_write(stream_, *continue_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      self->continue_.reset();
      if (ec) return self->Close();
      self->ReadBody();
    });
  }

  void ReadBody() {
    // A request without a body (most GETs) is complete with its header: no second read operation.
    if (parser_->is_done()) return OnRead({});
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
  }

  void OnRead(beast::error_code ec) {
    if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == net::error::operation_aborted ||
        ec == net::error::connection_reset || ec == net::error::eof) {
      return Close();
    }
    if (ec == http::error::body_limit) {
      return Send(PlainAnswer(http::status::payload_too_large, "The request body is larger than " +
                                                                   std::to_string(limits_.max_body_bytes) + " bytes"),
                  false, true);
    }
    if (ec == http::error::header_limit) {
      return Send(PlainAnswer(http::status::request_header_fields_too_large, "The request headers are too large"),
                  false, true);
    }
    if (ec) return Send(PlainAnswer(http::status::bad_request, "Malformed HTTP request"), false, true);

    auto req = std::make_shared<const HttpRequest>(parser_->release());
    bool keep_alive = req->keep_alive();
    // The answer may come from another thread: it is sent from this session's loop. Posted even when
    // given on that loop's thread, so the answers to the requests of one pass of the loop leave
    // together after it, and the client is woken once for several of them rather than once each.
    HttpReply reply = [self = shared_from_this(), keep_alive](HttpResponse res) {
      net::post(self->stream_.get_executor(), [self, keep_alive, res = std::move(res)]() mutable {
        self->Send(std::move(res), keep_alive, false);
      });
    };
    try {
      handler_(std::move(req), peer_, reply);
    } catch (const std::exception& e) {
      spdlog::error("handler failed: {}", e.what());
      reply(PlainAnswer(http::status::internal_server_error, "Internal error"));
    }
  }

  // `drain`: the request was refused before its body was read; after the answer, read and drop what
  // the client still sends (bounded), so that closing does not reset the connection under its answer.
  void Send(HttpResponse res, bool keep_alive, bool drain) {
    res.version(11);
    res.keep_alive(keep_alive);
    res.prepare_payload();
    response_ = std::make_shared<HttpResponse>(std::move(res));
    head_ = WireHead(*response_);
    stream_.expires_after(std::chrono::seconds(limits_.read_timeout_seconds));
    const std::array<net::const_buffer, 2> wire{net::buffer(head_), net::buffer(response_->body())};
    net::async_write(stream_, wire, [self = shared_from_this(), keep_alive, drain](beast::error_code ec, std::size_t) {
      self->response_.reset();
      if (!ec && drain) {
        beast::error_code ignored;
        self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        self->stream_.expires_after(std::chrono::seconds(5));
        return self->Drain();
      }
      if (ec || !keep_alive) return self->Close();
      self->Read();
    });
  }

  void Drain() {
    if (drained_ > (64u << 20)) return Close();
    stream_.async_read_some(net::buffer(scratch_), [self = shared_from_this()](beast::error_code ec, std::size_t n) {
      self->drained_ += n;
      if (ec) return self->Close();
      self->Drain();
    });
  }

  void Close() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    stream_.socket().close(ec);
  }

  LoopStream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::shared_ptr<HttpResponse> response_;
  std::string head_;  // the status line and headers of response_, as they go on the wire
  std::shared_ptr<http::response<http::empty_body>> continue_;
  std::array<char, 16384> scratch_{};
  std::size_t drained_ = 0;
  const HttpLimits& limits_;
  const HttpHandler& handler_;
  std::shared_ptr<ConnectionCount> count_;
  std::string peer_;
};

// Answers a connection over the cap with 503 and closes it, without a session.
void RefuseConnection(LoopSocket socket) {
  struct Refusal {
    LoopSocket socket;
    std::string text;
  };
  const std::string body = "The server has too many connections";
  auto r = std::make_shared<Refusal>(Refusal{std::move(socket),
                                             "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=utf-8\r\n"
                                             "Connection: close\r\nRetry-After: 1\r\nContent-Length: " +
                                                 std::to_string(body.size()) + "\r\n\r\n" + body});
  net::async_write(r->socket, net::buffer(r->text), [r](beast::error_code, std::size_t) {
    beast::error_code ec;
    r->socket.shutdown(tcp::socket::shutdown_both, ec);
    r->socket.close(ec);
  });
}

}  // namespace

struct HttpServer::Impl {
  std::string host;
  std::uint16_t port;
  HttpLimits limits;
  HttpHandler handler;
  // The first event loop: the listener's, and one of those that carry connections. Run() adds one
  // loop per further I/O thread; each accepted connection goes to the next loop in turn and stays
  // there, so a connection's work never crosses threads and the loops share no queue.
  net::io_context ioc{1};
  std::vector<std::unique_ptr<net::io_context>> loops;
  std::vector<net::executor_work_guard<net::io_context::executor_type>> keep_running;
  std::size_t next_loop = 0;  // touched by the listener's handlers only
  net::basic_socket_acceptor<tcp, LoopExecutor> acceptor{ioc.get_executor()};
  std::shared_ptr<ConnectionCount> count = std::make_shared<ConnectionCount>();
  net::basic_waitable_timer<std::chrono::steady_clock, net::wait_traits<std::chrono::steady_clock>, LoopExecutor>
      backoff{ioc.get_executor()};
  int backoff_ms = 0;             // 0: accepting normally; else the wait before the next try
  std::uint64_t failed_accepts = 0;  // in the current episode
  // When the last episode ended: a failure soon after continues it (descriptors freed by closing
  // connections on other threads come back a few at a time) rather than opening a new one.
  std::chrono::steady_clock::time_point episode_ended{};

  net::io_context& NextLoop() {
    std::size_t i = next_loop++ % (loops.size() + 1);
    return i == 0 ? ioc : *loops[i - 1];
  }

  void Accept() {
    acceptor.async_accept(NextLoop(), [this](beast::error_code ec, LoopSocket socket) {
      if (ec == net::error::operation_aborted || !acceptor.is_open()) return;
      if (ec) return AcceptFailed(ec);
      if (backoff_ms) {
        spdlog::info("accepting connections again after {} failed accepts", failed_accepts);
        backoff_ms = 0;
        failed_accepts = 0;
        episode_ended = std::chrono::steady_clock::now();
      }
      if (count->open.load() >= limits.max_connections) {
        RefuseConnection(std::move(socket));
      } else {
        beast::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        ++count->open;
        std::make_shared<Session>(std::move(socket), limits, handler, count)->Start();
      }
      Accept();
    });
  }

  // Descriptors exhausted and the like: wait before trying again, so the loop does not spin.
  void AcceptFailed(const beast::error_code& ec) {
    ++failed_accepts;
    if (!backoff_ms) {
      if (std::chrono::steady_clock::now() - episode_ended > std::chrono::seconds(1)) {
        // The errno's text (accept fails with system errors), without a call through the category.
        spdlog::warn("accept failed: {}; waiting before accepting again", std::strerror(ec.value()));
      }
      backoff_ms = 10;
    } else {
      backoff_ms = std::min(1000, backoff_ms * 2);
    }
    backoff.expires_after(std::chrono::milliseconds(backoff_ms));
    backoff.async_wait([this](beast::error_code wait_ec) {
      if (wait_ec || !acceptor.is_open()) return;
      Accept();
    });
  }
};

HttpServer::HttpServer(std::string host, std::uint16_t port, HttpLimits limits, HttpHandler handler)
    : impl_(new Impl{std::move(host), port, limits, std::move(handler)}) {}

HttpServer::~HttpServer() = default;

bool HttpServer::Listen(std::string* error) {
  beast::error_code ec;
  auto address = net::ip::make_address(impl_->host, ec);
  if (ec) {
    // A host name: resolve it (localhost and the like).
    tcp::resolver resolver(impl_->ioc);
    auto results = resolver.resolve(impl_->host, std::to_string(impl_->port), ec);
    if (ec || results.empty()) {
      *error = "cannot resolve " + impl_->host;
      return false;
    }
    address = results.begin()->endpoint().address();
  }
  tcp::endpoint endpoint(address, impl_->port);
  auto& a = impl_->acceptor;
  if (a.open(endpoint.protocol(), ec) || a.set_option(net::socket_base::reuse_address(true), ec) ||
      a.bind(endpoint, ec) || a.listen(net::socket_base::max_listen_connections, ec)) {
    *error = "cannot listen on " + impl_->host + ":" + std::to_string(impl_->port) + ": " + ec.message();
    return false;
  }
  impl_->Accept();
  return true;
}

std::uint16_t HttpServer::port() const {
  beast::error_code ec;
  auto endpoint = impl_->acceptor.local_endpoint(ec);
  return ec ? 0 : endpoint.port();
}

void HttpServer::Run(int threads) {
  for (int i = 1; i < threads; ++i) {
    impl_->loops.push_back(std::make_unique<net::io_context>(1));
    impl_->keep_running.push_back(net::make_work_guard(*impl_->loops.back()));
  }
  std::vector<std::thread> pool;
  for (auto& loop : impl_->loops) pool.emplace_back([&loop] { loop->run(); });
  impl_->ioc.run();
  for (auto& t : pool) t.join();
}

void HttpServer::Stop() {
  net::post(impl_->acceptor.get_executor(), [this] {
    beast::error_code ec;
    impl_->acceptor.close(ec);
    impl_->backoff.cancel();
    impl_->keep_running.clear();
    for (auto& loop : impl_->loops) loop->stop();
    impl_->ioc.stop();
  });
}

std::size_t HttpServer::connections() const { return impl_->count->open.load(); }

}  // namespace ludo::account
