/*
 * Runs one HTTP request as a routine: start it, wait until the client hands over the answer, pass
 * it out. InFlight owns the started request, so its destructor cleans up however the routine ends.
 */
#include "client/account/transfer.h"

#include <optional>
#include <utility>

#include "client/account/session_refusal.h"
#include "platform/services.h"

namespace ludo {
namespace {

// Cancels the transfer unless its answer was taken: a routine destroyed while it waits leaves
// nothing behind in the client.
class InFlight {
 public:
  InFlight(HttpClient* http, HttpRequestId id) : http_(http), id_(id) {}
  ~InFlight() {
    if (!answer_) http_->Cancel(id_);
  }
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;

  bool Ended() {
    // Take is asked only until an answer is kept, so a kept answer is never overwritten.
    if (!answer_) answer_ = http_->Take(id_);
    return answer_.has_value();
  }
  HttpResponse TakeAnswer() { return std::move(*answer_); }

 private:
  HttpClient* http_;
  HttpRequestId id_;
  std::optional<HttpResponse> answer_;
};

}  // namespace

Routine Transfer(HttpRequest request, HttpResponse* out) {
  HttpClient* http = Services::Get().http;
  if (!http) {
    co_await NextFrame{};
    *out = HttpResponse{};
    out->transfer_failed = true;
    out->error = "no HTTP client is installed";
    co_return;
  }
  // Read before the request is moved into Start, after which its headers can't be relied on.
  const bool carriedToken = CarriesSessionToken(request);
  InFlight transfer(http, http->Start(std::move(request)));
  co_await WaitUntil{[&transfer] { return transfer.Ended(); }};
  *out = transfer.TakeAnswer();
  MarkSessionRefusal(carriedToken, out);
}

}  // namespace ludo
