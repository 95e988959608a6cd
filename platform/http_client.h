// HttpClient: GET and POST transfers that run beside the frame loop and are collected between frames.
//
// The main loop calls Poll() once a frame; Poll() advances every transfer without waiting and never
// blocks. Start() only queues a transfer and returns its id at once. When a transfer has ended,
// successfully or not, Take(id) hands its answer over exactly once. Several transfers may be in flight
// together. Redirects are followed within the origin of the request only (a redirect elsewhere ends the
// transfer with transfer_failed); the client sets no time limit of its own. http and https only.
//
// Not thread-safe: one thread (the main thread) owns the client and calls every method.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ludo {

enum class HttpMethod { kGet, kPost };

struct HttpHeader {
  std::string name;   // e.g. "SecretKey"
  std::string value;  // sent as it is
};

struct HttpRequest {
  HttpMethod method = HttpMethod::kGet;
  // The address as the caller built it. Before sending, the bytes a URL cannot carry are
  // percent-encoded (see UrlAsSent); everything else, "&", "=", "/" and ":" included, goes out as is.
  std::string url;
  std::vector<HttpHeader> headers;  // in order; a "Content-Type" here wins over content_type
  std::string body;                 // POST only: the raw bytes sent, possibly empty
  std::string content_type;         // POST only: sent as Content-Type unless a header names one
};

struct HttpResponse {
  int status = 0;         // the final status code after redirects; 0 when no answer arrived
  std::string body;       // the body bytes as received; read them as UTF-8 text or through bytes()
  bool transfer_failed = false;  // no complete answer: no connection, unknown host, broken transfer
  bool status_error = false;     // an answer arrived with status 400 or more
  std::string error;             // what went wrong when either flag is set; empty otherwise

  std::span<const std::uint8_t> bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
  }
};

// Names a transfer from Start() until it has been taken or cancelled. 0 is never a valid id.
using HttpRequestId = std::uint64_t;

class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // Queues the transfer and returns its id. A request that cannot even be set up (an empty URL, a
  // scheme other than http or https) still gets an id; it ends at the next Poll() with
  // transfer_failed and the reason in error.
  virtual HttpRequestId Start(HttpRequest request) = 0;

  // Advances every transfer as far as it can go without waiting. Called once a frame.
  virtual void Poll() = 0;

  // The answer of an ended transfer, handed over once and then forgotten. nullopt while the transfer
  // is still running, and for an id that is unknown, already taken or cancelled.
  virtual std::optional<HttpResponse> Take(HttpRequestId id) = 0;

  // Drops the transfer (aborting it when it is still running) and its answer; Take(id) will never
  // return it. Unknown ids are ignored.
  virtual void Cancel(HttpRequestId id) = 0;

  // Transfers started and neither taken nor cancelled (running or waiting to be taken).
  virtual int Outstanding() const = 0;
};

// Percent-encodes the bytes a URL cannot carry: controls, space (as %20), bytes of 128 and above, and
// '"' '<' '>' '\' '^' '`' '{' '|' '}'. Every other character is left as it is, '%' included, so a
// value goes into a query unescaped apart from what the URL could not hold.
std::string PercentEncodeQueryValue(std::string_view value);

// The address as HttpClient implementations put it on the wire: PercentEncodeQueryValue applied to
// the whole URL (it leaves the scheme, host, path and separators untouched).
std::string UrlAsSent(std::string_view url);

// An application/x-www-form-urlencoded body of the pairs in order: name=value joined by '&'; letters,
// digits and "-._~" as they are, a space as '+', every other byte as %XX. An empty value is "name=".
std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace ludo
