#include "platform/curl/curl_http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <string_view>

#include "platform/url_origin.h"

namespace ludo {
namespace {

constexpr int kMaxRedirects = 10;

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool SameNameNoCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != text.npos; }

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

struct Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string received;
  char error_buffer[CURL_ERROR_SIZE] = {};
  std::optional<HttpResponse> answer;  // set when the transfer has ended
  bool announced = false;              // the answer has been seen by a Poll()
  std::string url;                     // the address of the current hop
  int redirects = 0;                   // hops followed so far

  ~Transfer() { Release(nullptr); }

  // Frees the curl handles, taking the easy handle out of `multi` first when it is in one.
  void Release(CURLM* multi) {
    if (easy) {
      if (multi) curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
      easy = nullptr;
    }
    curl_slist_free_all(headers);
    headers = nullptr;
  }
};

class CurlHttpClient : public HttpClient {
 public:
  CurlHttpClient() {
    InitCurlOnce();
    multi_ = curl_multi_init();
  }

  ~CurlHttpClient() override {
    for (auto& [id, transfer] : transfers_) transfer->Release(multi_);
    transfers_.clear();
    if (multi_) curl_multi_cleanup(multi_);
  }

  HttpRequestId Start(HttpRequest request) override {
    HttpRequestId id = next_id_++;
    auto transfer = std::make_unique<Transfer>();
    std::string problem = Setup(request, transfer.get());
    if (problem.empty() && curl_multi_add_handle(multi_, transfer->easy) != CURLM_OK) {
      problem = "the transfer could not be started";
    }
    if (!problem.empty()) {
      transfer->Release(nullptr);
      HttpResponse failed;
      failed.transfer_failed = true;
      failed.error = problem;
      transfer->answer = std::move(failed);
    }
    transfers_.emplace(id, std::move(transfer));
    return id;
  }

  void Poll() override {
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* transfer = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
      if (transfer) Finish(transfer, message->data.result);
    }
    for (auto& [id, transfer] : transfers_) {
      if (transfer->answer) transfer->announced = true;
    }
  }

  std::optional<HttpResponse> Take(HttpRequestId id) override {
    auto it = transfers_.find(id);
    if (it == transfers_.end() || !it->second->announced) return std::nullopt;
    std::optional<HttpResponse> answer = std::move(it->second->answer);
    transfers_.erase(it);
    return answer;
  }

  void Cancel(HttpRequestId id) override {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    it->second->Release(multi_);
    transfers_.erase(it);
  }

  int Outstanding() const override { return static_cast<int>(transfers_.size()); }

 private:
  // Prepares the easy handle; returns why the request cannot be sent, or an empty text.
  std::string Setup(const HttpRequest& request, Transfer* transfer) {
    bool has_content_type = false;
    for (const auto& header : request.headers) {
      if (header.name.empty() || HasLineBreak(header.name) || HasLineBreak(header.value) ||
          header.name.find(':') != std::string::npos) {
        return "malformed request header";
      }
      has_content_type = has_content_type || SameNameNoCase(header.name, "Content-Type");
      // "Name;" is curl's way of sending a header with an empty value.
      std::string line = header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
      transfer->headers = curl_slist_append(transfer->headers, line.c_str());
    }
    if (request.method == HttpMethod::kPost && !has_content_type) {
      if (HasLineBreak(request.content_type)) return "malformed content type";
      // Without a content type, "Content-Type:" stops curl from sending its form default.
      std::string line = "Content-Type:";
      if (!request.content_type.empty()) line += " " + request.content_type;
      transfer->headers = curl_slist_append(transfer->headers, line.c_str());
    }
    // Large bodies go out at once instead of waiting for "100 Continue".
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");

    CURL* easy = curl_easy_init();
    if (!easy) return "out of memory";
    transfer->easy = easy;
    transfer->url = UrlAsSent(request.url);
    curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, hop by hop, and only within the origin the request was made for:
    // its headers (the API secret, a session token) must never reach another host or go out over
    // plain http after https.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->received);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error_buffer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer);
    if (request.method == HttpMethod::kPost) {
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(request.body.size()));
      curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.data());
    }
    return {};
  }

  // Follows a redirect answer within the same origin; returns false when there is none to follow.
  // `refused` gets why a redirect elsewhere was not followed.
  bool FollowRedirect(Transfer* transfer, long status, std::string* refused) {
    if (status != 301 && status != 302 && status != 303 && status != 307 && status != 308) return false;
    char* location = nullptr;
    curl_easy_getinfo(transfer->easy, CURLINFO_REDIRECT_URL, &location);
    if (!location || !*location) return false;
    std::string next = location;
    if (!SameOrigin(transfer->url, next)) {
      *refused = "a redirect to another origin was not followed (" + UrlOrigin(next) + ")";
      return false;
    }
    if (++transfer->redirects > kMaxRedirects) {
      *refused = "too many redirects";
      return false;
    }
    curl_multi_remove_handle(multi_, transfer->easy);
    transfer->url = next;
    transfer->received.clear();
    curl_easy_setopt(transfer->easy, CURLOPT_URL, transfer->url.c_str());
    long method_is_post = 0;
    char* method = nullptr;
    curl_easy_getinfo(transfer->easy, CURLINFO_EFFECTIVE_METHOD, &method);
    method_is_post = method && std::string_view(method) == "POST";
    // As browsers do: 303 always, 301 and 302 after a POST, go on as a GET without the body.
    if (status == 303 || (method_is_post && (status == 301 || status == 302))) {
      curl_easy_setopt(transfer->easy, CURLOPT_HTTPGET, 1L);
    }
    return curl_multi_add_handle(multi_, transfer->easy) == CURLM_OK;
  }

  void Finish(Transfer* transfer, CURLcode result) {
    HttpResponse response;
    long status = 0;
    curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
    std::string refused;
    if (result == CURLE_OK && FollowRedirect(transfer, status, &refused)) return;
    response.status = static_cast<int>(status);
    response.body = std::move(transfer->received);
    if (result != CURLE_OK) {
      response.transfer_failed = true;
      response.error = transfer->error_buffer[0] ? transfer->error_buffer : curl_easy_strerror(result);
    } else if (!refused.empty()) {
      response.transfer_failed = true;
      response.error = refused;
    } else if (status >= 400) {
      response.status_error = true;
      response.error = "HTTP status " + std::to_string(status);
    }
    transfer->answer = std::move(response);
    transfer->Release(multi_);
  }

  CURLM* multi_ = nullptr;
  HttpRequestId next_id_ = 1;
  std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace

std::unique_ptr<HttpClient> NewCurlHttpClient() { return std::make_unique<CurlHttpClient>(); }

}  // namespace ludo
