/*
 * Delivers table reports over HTTP from a background thread. Report puts an entry in the queue and
 * wakes Run, which takes entries in order, turns each into JSON and lets Send make one request at
 * a time; the status that comes back decides between done, another try and giving up. The mutex
 * guards the queue and the stop flag, while the address and the secret are set before the thread
 * starts and only read afterwards.
 */
#include "server/game/ludo/table_report.h"

#include <chrono>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace ludo::online {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

std::string TableReportJson(const TableReport& r) {
  return nlohmann::json{{"table", r.table}, {"pool", r.pool}, {"state", r.state}, {"members", r.members}, {"order", r.order}}.dump();
}

bool HttpTableReporter::ParseUrl(const std::string& url, std::string* host, std::string* port, std::string* prefix) {
  constexpr std::string_view kScheme = "http://";
  if (!url.starts_with(kScheme)) return false;
  // After the scheme, "host:8080/base/" is split into host "host", port "8080" and prefix "/base";
  // without a colon the port is 80. Trailing slashes are cut because Send appends a path that
  // begins with one.
  std::string rest = url.substr(kScheme.size());
  auto slash = rest.find('/');
  std::string authority = rest.substr(0, slash);
  *prefix = slash == std::string::npos ? "" : rest.substr(slash);
  while (!prefix->empty() && prefix->back() == '/') prefix->pop_back();
  auto colon = authority.rfind(':');
  if (colon == std::string::npos) {
    *host = authority;
    *port = "80";
  } else {
    *host = authority.substr(0, colon);
    *port = authority.substr(colon + 1);
  }
  // Rejects an empty host or port and any port with a character other than a digit. The three
  // outputs may already have been changed when this returns false.
  return !host->empty() && !port->empty() && port->find_first_not_of("0123456789") == std::string::npos;
}

HttpTableReporter::HttpTableReporter(std::string base_url, std::string secret) : secret_(std::move(secret)) {
  valid_ = ParseUrl(base_url, &host_, &port_, &prefix_);
  if (!valid_) spdlog::error("account_base_url is not an http://HOST:PORT address; tables will not be reported");
  // Started last, because Run may read the address and valid_ at once.
  thread_ = std::thread([this] { Run(); });
}

HttpTableReporter::~HttpTableReporter() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so that Run cannot miss it between testing its condition and going to
    // sleep. The join below then waits for a request already under way.
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void HttpTableReporter::Report(TableReport report) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(report));
  }
  wake_.notify_all();
}

void HttpTableReporter::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    // Stopping is tested before the queue, so waiting reports are logged and not sent.
    if (stopping_) {
      for (const TableReport& r : queue_) spdlog::warn("table {}: report not sent, the server is stopping", r.table);
      return;
    }
    // The report leaves the queue before its first try and lives only in this local, so it is not
    // queued again if the tries fail.
    TableReport report = std::move(queue_.front());
    queue_.pop_front();
    std::string body = TableReportJson(report);
    bool done = false;
    for (int attempt = 1; attempt <= 3 && !done && !stopping_; ++attempt) {
      // The lock is released for the request so that Report can add to the queue meanwhile. It is
      // taken again before the loop reads stopping_.
      lock.unlock();
      // An unusable address counts as status 0, so such a report goes through the same tries and
      // is logged as undelivered.
      int status = valid_ ? Send(body) : 0;
      lock.lock();
      if (status >= 200 && status < 300) {
        spdlog::info("table {}: reported to the account server ({})", report.table, report.state);
        done = true;
      } else if (status >= 400 && status < 500) {
        spdlog::error("table {}: the account server refused the report ({})", report.table, status);
        done = true;
      } else if (attempt < 3) {
        // Waits one second after the first try and two after the second, with none after the
        // third. The wait gives up the lock, and stopping cuts it short.
        wake_.wait_for(lock, std::chrono::seconds(attempt), [this] { return stopping_; });
      }
    }
    if (!done) spdlog::error("table {}: the report could not be delivered; its result is lost", report.table);
  }
}

int HttpTableReporter::Send(const std::string& body) {
  net::io_context ioc;
  beast::tcp_stream stream(ioc);
  http::request<http::string_body> req{http::verb::post, prefix_ + "/api/GameServer/TableReport", 11};
  req.set(http::field::host, host_);
  req.set(http::field::content_type, "application/json");
  req.set("ReportSecret", secret_);
  req.body() = body;
  // Sets the content length from the body, so it has to come after the body is filled in.
  req.prepare_payload();
  beast::flat_buffer buffer;
  http::response<http::string_body> res;
  beast::error_code failure;
  // Keeps the first error for the log and tells the calling handler whether to stop the chain.
  auto fail = [&](beast::error_code ec) {
    if (ec && !failure) failure = ec;
    return static_cast<bool>(ec);
  };
  net::ip::tcp::resolver resolver(ioc);
  // One deadline covers connecting, writing and reading together; it is not renewed between the
  // steps.
  stream.expires_after(std::chrono::seconds(10));
  resolver.async_resolve(host_, port_, [&](beast::error_code ec, net::ip::tcp::resolver::results_type results) {
    if (fail(ec)) return;
    stream.async_connect(results, [&](beast::error_code ec2, const net::ip::tcp::endpoint&) {
      if (fail(ec2)) return;
      http::async_write(stream, req, [&](beast::error_code ec3, std::size_t) {
        if (fail(ec3)) return;
        http::async_read(stream, buffer, res, [&](beast::error_code ec4, std::size_t) { fail(ec4); });
      });
    });
  });
  // Blocks until the chain has ended. The handlers hold references to this function's locals,
  // which is sound only because nothing returns before then.
  ioc.run();
  beast::error_code ignored;
  stream.socket().shutdown(net::ip::tcp::socket::shutdown_both, ignored);
  // Run takes 0 as no answer, which no real HTTP status can be confused with.
  if (failure) {
    spdlog::warn("table report to {}:{} failed: {}", host_, port_, failure.message());
    return 0;
  }
  return static_cast<int>(res.result_int());
}

}  // namespace ludo::online
