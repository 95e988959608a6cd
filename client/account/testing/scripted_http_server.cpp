/*
 * Answers HTTP requests on a thread of its own. The constructor opens the listening socket and
 * starts Serve, which accepts one connection after another and hands each to Answer; that reads
 * the request, records it, asks the handler and writes the reply. The test's thread and the
 * server's share the handler, the record and the stop flag, all under mutex_.
 */
#include "client/account/testing/scripted_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace ludo::testing {
namespace {

std::string Lower(std::string text) {
  // Taken as unsigned char because std::tolower is undefined for negative values other than EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

// Reads until `end` appears or the peer closes; false on failure.
bool ReadMore(int socket, std::string* data) {
  char buffer[4096];
  // One recv of up to 4096 bytes per call; the callers loop until they have enough. A result of 0
  // means the peer closed.
  ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
  if (n <= 0) return false;
  data->append(buffer, static_cast<std::size_t>(n));
  return true;
}

}  // namespace

std::string FormDecode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      // In "a%20b" the % at index 1 has two characters after it, so the three become one space; a
      // % with fewer than two after it is copied as it is.
      out.push_back(' ');
    } else if (text[i] == '%' && i + 2 < text.size()) {
      out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

ScriptedHttpServer::ScriptedHttpServer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  int yes = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname below reads back which one.
  address.sin_port = 0;
  ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(listener_, 16);
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

ScriptedHttpServer::~ScriptedHttpServer() {
  {
    // The lock is released before join, or Serve could never take it to see the flag.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  thread_.join();
  ::close(listener_);
}

std::string ScriptedHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void ScriptedHttpServer::SetHandler(Handler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

std::vector<ScriptedHttpServer::Received> ScriptedHttpServer::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

void ScriptedHttpServer::Serve() {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    pollfd waiting{listener_, POLLIN, 0};
    // The 20 ms limit brings an idle server back to the stop check, so the destructor's join can
    // end.
    if (::poll(&waiting, 1, 20) <= 0) continue;
    int socket = ::accept(listener_, nullptr, nullptr);
    if (socket < 0) continue;
    Answer(socket);
    ::close(socket);
  }
}

void ScriptedHttpServer::Answer(int socket) {
  std::string data;
  std::size_t head_end;
  while ((head_end = data.find("\r\n\r\n")) == std::string::npos) {
    if (!ReadMore(socket, &data)) return;
  }
  Received got;
  std::istringstream head(data.substr(0, head_end));
  std::string line;
  std::getline(head, line);
  std::istringstream first(line);
  first >> got.method >> got.target;
  while (std::getline(head, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    got.headers[Lower(line.substr(0, colon))] = value;
  }
  std::size_t length = 0;
  if (auto it = got.headers.find("content-length"); it != got.headers.end()) length = std::stoul(it->second);
  // The 4 is the length of the "\r\n\r\n" after the head; part of the body may already have come
  // with it.
  while (data.size() < head_end + 4 + length) {
    if (!ReadMore(socket, &data)) return;
  }
  got.body = data.substr(head_end + 4, length);

  Handler handler;
  {
    // The handler is copied and then called outside the lock, so it may itself use SetHandler or
    // received().
    std::lock_guard lock(mutex_);
    received_.push_back(got);
    handler = handler_;
  }
  Reply reply = handler ? handler(got) : Reply{};
  std::string answer = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
                       "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(reply.body.size()) +
                       "\r\nConnection: close\r\n\r\n" + reply.body;
  std::size_t sent = 0;
  while (sent < answer.size()) {
    // send may take only part of the data, hence the loop; MSG_NOSIGNAL turns a closed peer into
    // an error instead of SIGPIPE.
    ssize_t n = ::send(socket, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace ludo::testing
