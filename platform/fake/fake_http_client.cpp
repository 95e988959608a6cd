/*
 * Imitates transfers without a network. Start() records the request and opens a transfer, Poll()
 * gives waiting transfers their queued answers, and Take() hands an answer over and forgets the
 * transfer. The record of what was sent is separate and outlives it.
 */
#include "platform/fake/fake_http_client.h"

#include <utility>

namespace ludo {

HttpResponse FakeHttpClient::Answer(int status, std::string body) {
  HttpResponse response;
  response.status = status;
  response.body = std::move(body);
  // For example, 404 sets the flag and the error "HTTP status 404", while 302 sets neither.
  response.status_error = status >= 400;
  if (response.status_error) response.error = "HTTP status " + std::to_string(status);
  return response;
}

HttpResponse FakeHttpClient::TransferFailure(std::string error) {
  HttpResponse response;
  response.transfer_failed = true;
  response.error = std::move(error);
  return response;
}

void FakeHttpClient::QueueAnswer(HttpResponse response) { ordered_.push_back(std::move(response)); }

void FakeHttpClient::QueueAnswerFor(std::string url, HttpResponse response) {
  by_url_[std::move(url)].push_back(std::move(response));
}

HttpRequestId FakeHttpClient::Start(HttpRequest request) {
  HttpRequestId id = next_id_++;
  transfers_[id] = Transfer{request.url, std::nullopt};
  // The address is read before the request is moved away on the next line.
  std::string wire = UrlAsSent(request.url);
  sent_.push_back(Sent{id, std::move(request), std::move(wire), false});
  return id;
}

std::optional<HttpResponse> FakeHttpClient::NextAnswerFor(const std::string& url) {
  auto take_from = [](std::deque<HttpResponse>& queue) {
    HttpResponse response = std::move(queue.front());
    queue.pop_front();
    return response;
  };
  // A used-up queue stays in the map, so finding the key is not enough.
  if (auto it = by_url_.find(url); it != by_url_.end() && !it->second.empty()) {
    return take_from(it->second);
  }
  std::string without_query = url.substr(0, url.find('?'));
  if (auto it = by_url_.find(without_query); it != by_url_.end() && !it->second.empty()) {
    return take_from(it->second);
  }
  if (!ordered_.empty()) return take_from(ordered_);
  return std::nullopt;
}

void FakeHttpClient::Poll() {
  for (auto& [id, transfer] : transfers_) {
    // Ids grow, so older transfers choose first from the ordered queue. One that is already
    // answered must not use up a second answer.
    if (!transfer.answer) transfer.answer = NextAnswerFor(transfer.url);
  }
}

std::optional<HttpResponse> FakeHttpClient::Take(HttpRequestId id) {
  auto it = transfers_.find(id);
  if (it == transfers_.end() || !it->second.answer) return std::nullopt;
  // Moved out first, because erasing destroys the transfer that holds it.
  std::optional<HttpResponse> answer = std::move(it->second.answer);
  transfers_.erase(it);
  return answer;
}

void FakeHttpClient::Cancel(HttpRequestId id) {
  // An unknown or already taken id changes nothing, so a finished request is never marked
  // cancelled. An answer already given to the transfer is dropped with it.
  if (transfers_.erase(id) == 0) return;
  for (auto& sent : sent_) {
    if (sent.id == id) sent.cancelled = true;
  }
}

}  // namespace ludo
