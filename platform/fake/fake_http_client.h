// FakeHttpClient: an HttpClient that answers from a script, for tests.
//
// Tests queue answers, either for a URL or for whatever request comes next, and read back what was
// sent. A transfer is answered at the first Poll() after it was started for which an answer is
// queued; until then it stays in flight, as a slow server's would. An answer queued for a URL is
// preferred over the ordered queue.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/http_client.h"

namespace ludo {

class FakeHttpClient : public HttpClient {
 public:
  struct Sent {
    HttpRequestId id = 0;
    HttpRequest request;      // as the caller gave it
    std::string url_as_sent;  // the address a real client would put on the wire
    bool cancelled = false;
  };

  // An answer with `status` and `body`; status_error is set for 400 and more.
  static HttpResponse Answer(int status, std::string body);
  // A transfer that never got an answer (no connection).
  static HttpResponse TransferFailure(std::string error);

  // Answers the next request, of any URL, that has no URL-specific answer waiting.
  void QueueAnswer(HttpResponse response);
  // Answers the next request for `url`: an exact match, or, when `url` holds no '?', any request
  // whose address before its '?' is `url`. Several answers for one URL are used in order.
  void QueueAnswerFor(std::string url, HttpResponse response);

  // Everything started, in order, cancelled transfers included.
  const std::vector<Sent>& sent() const { return sent_; }
  // The last request started; nullptr before the first.
  const Sent* LastSent() const { return sent_.empty() ? nullptr : &sent_.back(); }

  HttpRequestId Start(HttpRequest request) override;
  void Poll() override;
  std::optional<HttpResponse> Take(HttpRequestId id) override;
  void Cancel(HttpRequestId id) override;
  int Outstanding() const override { return static_cast<int>(transfers_.size()); }

 private:
  struct Transfer {
    std::string url;
    std::optional<HttpResponse> answer;  // set once the transfer has ended
  };

  std::optional<HttpResponse> NextAnswerFor(const std::string& url);

  HttpRequestId next_id_ = 1;
  std::vector<Sent> sent_;
  std::map<HttpRequestId, Transfer> transfers_;  // in start order (ids grow)
  std::deque<HttpResponse> ordered_;
  std::map<std::string, std::deque<HttpResponse>> by_url_;
};

}  // namespace ludo
