/*
 * Turns the polled HttpClient into one blocking call: a client made for this request is polled
 * about every millisecond until it has the answer or the time is up.
 */
#include "tests/support/http_exchange.h"

#include <chrono>
#include <memory>
#include <thread>

#include "platform/curl/curl_http_client.h"

namespace ludo::testing {

std::optional<HttpResponse> Exchange(HttpRequest request, double seconds) {
  std::unique_ptr<HttpClient> http = NewCurlHttpClient();
  const HttpRequestId id = http->Start(std::move(request));
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    http->Poll();
    if (auto answer = http->Take(id)) return answer;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  http->Cancel(id);
  return std::nullopt;
}

}  // namespace ludo::testing
