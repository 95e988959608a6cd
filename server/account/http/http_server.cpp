#include "server/account/http/http_server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <spdlog/spdlog.h>

#include <array>
#include <optional>
#include <thread>
#include <vector>

namespace ludo::account {
namespace {

namespace beast = boost::beast;
namespace net = boost::asio;
using tcp = net::ip::tcp;

HttpResponse PlainAnswer(http::status status, const std::string& text) {
  HttpResponse res{status, 11};
  res.set(http::field::content_type, "text/plain; charset=utf-8");
  res.body() = text;
  return res;
}

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, const HttpLimits& limits, const HttpHandler& handler)
      : stream_(std::move(socket)), limits_(limits), handler_(handler) {
    beast::error_code ec;
    auto endpoint = stream_.socket().remote_endpoint(ec);
    peer_ = ec ? std::string("unknown") : endpoint.address().to_string();
  }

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
    auto expect = parser_->get()[http::field::expect];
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

    HttpRequest req = parser_->release();
    HttpResponse res;
    try {
      res = handler_(req, peer_);
    } catch (const std::exception& e) {
      spdlog::error("handler failed: {}", e.what());
      res = PlainAnswer(http::status::internal_server_error, "Internal error");
    }
    Send(std::move(res), req.keep_alive(), false);
  }

  // `drain`: the request was refused before its body was read; after the answer, read and drop what
  // the client still sends (bounded), so that closing does not reset the connection under its answer.
  void Send(HttpResponse res, bool keep_alive, bool drain) {
    res.version(11);
    res.keep_alive(keep_alive);
    res.prepare_payload();
    response_ = std::make_shared<HttpResponse>(std::move(res));
    stream_.expires_after(std::chrono::seconds(limits_.read_timeout_seconds));
    http::async_write(stream_, *response_, [self = shared_from_this(), keep_alive, drain](beast::error_code ec, std::size_t) {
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

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::shared_ptr<HttpResponse> response_;
  std::shared_ptr<http::response<http::empty_body>> continue_;
  std::array<char, 16384> scratch_{};
  std::size_t drained_ = 0;
  const HttpLimits& limits_;
  const HttpHandler& handler_;
  std::string peer_;
};

}  // namespace

struct HttpServer::Impl {
  std::string host;
  std::uint16_t port;
  HttpLimits limits;
  HttpHandler handler;
  net::io_context ioc;
  tcp::acceptor acceptor{net::make_strand(ioc)};

  void Accept() {
    acceptor.async_accept(net::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
      if (ec == net::error::operation_aborted) return;
      if (!ec) {
        beast::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        std::make_shared<Session>(std::move(socket), limits, handler)->Start();
      } else {
        spdlog::warn("accept failed: {}", ec.message());
      }
      if (acceptor.is_open()) Accept();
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
  std::vector<std::thread> pool;
  for (int i = 1; i < threads; ++i) pool.emplace_back([this] { impl_->ioc.run(); });
  impl_->ioc.run();
  for (auto& t : pool) t.join();
}

void HttpServer::Stop() {
  net::post(impl_->acceptor.get_executor(), [this] {
    beast::error_code ec;
    impl_->acceptor.close(ec);
    impl_->ioc.stop();
  });
}

}  // namespace ludo::account
