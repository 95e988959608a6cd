/*
 * Drives a browser process over two pipes with NUL-ended JSON messages. Send writes a numbered
 * command and WaitFor reads until the answer with that number comes, queueing the events that
 * arrive in between; WaitForEvent looks through that queue before it reads on. Navigate, Type,
 * ClickAndWaitForLoad, Evaluate and ScreenshotPng are built from these steps. Commands are sent
 * one at a time, each answered before the next, and the object has no locking, so it belongs to
 * one thread.
 */
#include "tests/support/headless_chromium.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "tests/support/child_process.h"

extern char** environ;

namespace ludo::testing {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Bounds the wait for one message: each ReadMessage starts a new deadline, so a command with many
// events before its answer may take longer in all. The error text in ReadMessage spells out the 30
// s separately.
constexpr auto kWaitLimit = std::chrono::seconds(30);

// A close-on-exec copy of `fd` numbered 10 or above (so it cannot be 3 or 4 in the child), with
// the original closed.
int HighFd(int fd) {
  int high = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
  ::close(fd);
  return high;
}

}  // namespace

HeadlessChromium::HeadlessChromium() {
  profile_ = MakeTempFolder("ludo-chromium");
  if (profile_.empty()) throw std::runtime_error("no temporary folder for the browser profile");
  try {
    Start();
  } catch (...) {
    Stop();  // the destructor does not run for an object whose constructor threw
    throw;
  }
}

void HeadlessChromium::Start() {
  int commands[2], answers[2];
  if (::pipe(commands) != 0 || ::pipe(answers) != 0) throw std::runtime_error("pipe failed");
  // The high numbers keep the two dup2 actions below from overwriting a descriptor that is still
  // needed. Close-on-exec keeps these copies out of the browser, while the ones dup2 makes at 3
  // and 4 stay open there.
  for (int* fd : {&commands[0], &commands[1], &answers[0], &answers[1]}) *fd = HighFd(*fd);

  const char* program = std::getenv("LUDO_CHROMIUM");
  std::vector<std::string> argv = {
      program && *program ? program : "chromium",
      "--headless", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run",
      "--no-default-browser-check", "--disable-extensions", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--disable-default-apps", "--mute-audio",
      "--remote-debugging-pipe", "--user-data-dir=" + profile_, "about:blank"};
  // Holds pointers into the strings of `argv`, which must stay unchanged until the spawn.
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  std::string log = profile_ + "/chromium.log";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Comes after the log is opened as descriptor 1, so that standard error goes to the same file.
  // ReadMessage quotes that file when the browser closes its pipe.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_adddup2(&actions, commands[0], 3);
  posix_spawn_file_actions_adddup2(&actions, answers[1], 4);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);  // its own group: its helpers end with it
  // 0 makes the child's own pid the group's number, which is why Stop can signal -pid_.
  posix_spawnattr_setpgroup(&attr, 0);
  int rc = posix_spawnp(&pid_, args[0], &actions, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  ::close(commands[0]);
  ::close(answers[1]);
  // Stored before `rc` is looked at, so that Stop closes them after a failed start too.
  to_browser_ = commands[1];
  from_browser_ = answers[0];
  if (rc != 0) {
    // A failed spawn leaves the pid unspecified, and Stop must not signal a group by it.
    pid_ = -1;
    throw std::runtime_error("cannot start " + argv[0] + " (install the chromium package)");
  }
  ::signal(SIGPIPE, SIG_IGN);  // a browser that died shows as a failed write, not a dead test

  // These two go to the browser itself, as there is no page session yet. With `flatten` the page
  // shares this pipe, and its commands are told apart by the sessionId that Send adds.
  json target = Send("Target.createTarget", {{"url", "about:blank"}}, false);
  json attached = Send("Target.attachToTarget", {{"targetId", target["targetId"]}, {"flatten", true}}, false);
  session_ = attached["sessionId"];
  // The browser reports events of a domain once it is enabled: Page for the load event that
  // Navigate waits for, Network for the requests that Note records.
  Call("Page.enable");
  Call("Network.enable");
}

HeadlessChromium::~HeadlessChromium() { Stop(); }

// Each part is reset once it is released, so a second call finds nothing to do and a half-finished
// Start can be undone. The browser is killed and reaped before its profile is removed, so that it
// no longer writes there.
void HeadlessChromium::Stop() {
  if (to_browser_ >= 0) ::close(to_browser_);
  if (from_browser_ >= 0) ::close(from_browser_);
  to_browser_ = from_browser_ = -1;
  if (pid_ > 0) {
    ::kill(-pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  if (!profile_.empty()) RunProgram({"rm", "-rf", profile_});
  profile_.clear();
}

json HeadlessChromium::Call(const std::string& method, const json& params) { return Send(method, params, true); }

json HeadlessChromium::Send(const std::string& method, const json& params, bool to_page) {
  int id = next_id_++;
  json message = {{"id", id}, {"method", method}, {"params", params}};
  if (to_page) message["sessionId"] = session_;
  std::string text = message.dump();
  // The NUL ends the message; dump() escapes control characters, so none occurs inside it.
  text.push_back('\0');
  // A pipe may take a long command in pieces, so the rest is sent until all of it is written.
  for (std::size_t sent = 0; sent < text.size();) {
    ssize_t n = ::write(to_browser_, text.data() + sent, text.size() - sent);
    if (n <= 0) throw std::runtime_error("the browser stopped taking commands (" + method + ")");
    sent += static_cast<std::size_t>(n);
  }
  json answer = WaitFor(id);
  if (answer.contains("error")) throw std::runtime_error(method + " failed: " + answer["error"].dump());
  return answer.value("result", json::object());
}

json HeadlessChromium::WaitFor(int id) {
  for (;;) {
    json message = ReadMessage("the answer to command " + std::to_string(id));
    if (message.contains("id")) {
      if (message["id"] == id) return message;
      // An answer to some other command has nobody waiting for it and is dropped.
      continue;
    }
    Note(message);
    // Kept because an event can come before the answer: a page may finish loading before
    // Page.navigate is answered.
    pending_events_.push_back(std::move(message));
  }
}

// Called once for each event as it is read from the pipe, not again when it leaves the queue, so a
// request is listed once.
void HeadlessChromium::Note(const json& event) {
  if (event.value("method", "") == "Network.requestWillBeSent") urls_.push_back(event["params"]["request"]["url"]);
}

void HeadlessChromium::WaitForEvent(const std::string& method) {
  for (auto it = pending_events_.begin(); it != pending_events_.end(); ++it) {
    if (it->value("method", "") == method) {
      // Drops the match and all before it but keeps what came later: from A, load, B a wait for
      // load leaves B.
      pending_events_.erase(pending_events_.begin(), it + 1);
      return;
    }
  }
  pending_events_.clear();
  for (;;) {
    json message = ReadMessage("the event " + method);
    if (message.contains("id")) continue;
    Note(message);
    if (message.value("method", "") == method) return;
  }
}

json HeadlessChromium::ReadMessage(const std::string& waiting_for) {
  auto deadline = Clock::now() + kWaitLimit;
  for (;;) {
    // A read can end inside a message or bring several. What follows the first NUL stays in
    // buffer_ for the next call, and a message already complete is returned without touching the
    // pipe.
    auto end = buffer_.find('\0');
    if (end != std::string::npos) {
      json message = json::parse(buffer_.substr(0, end));
      buffer_.erase(0, end + 1);
      return message;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) throw std::runtime_error("the browser gave no " + waiting_for + " within 30 s");
    pollfd p{from_browser_, POLLIN, 0};
    // A time-out or an interrupting signal goes back to the deadline check, which decides whether
    // to give up.
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char chunk[65536];
    ssize_t n = ::read(from_browser_, chunk, sizeof chunk);
    if (n <= 0) {
      throw std::runtime_error("the browser closed its pipe while the test waited for " + waiting_for + "; its log:\n" +
                               ReadWholeFile(profile_ + "/chromium.log"));
    }
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }
}

void HeadlessChromium::Navigate(const std::string& url) {
  // Forgets the load event of an earlier page, which would otherwise end the wait below at once.
  pending_events_.clear();
  json result = Call("Page.navigate", {{"url", url}});
  if (result.contains("errorText")) throw std::runtime_error("navigation to " + url + " failed: " + result.dump());
  WaitForEvent("Page.loadEventFired");
}

void HeadlessChromium::Type(const std::string& css, const std::string& text) {
  // dump() turns the selector into a quoted script string, with the quotes inside it escaped. The
  // script answers true only if the element really took the focus; a disabled field ends in the
  // error below.
  json found = Evaluate("(() => { const e = document.querySelector(" + json(css).dump() +
                        "); if (!e) return false; e.focus(); e.select(); return document.activeElement === e; })()");
  if (found != true) throw std::runtime_error("no field " + css + " to type into");
  // With the old text selected, typing replaces it, as a member's keyboard would.
  Call("Input.insertText", {{"text", text}});
}

void HeadlessChromium::ClickAndWaitForLoad(const std::string& css) {
  // Scrolls first and measures afterwards, because mouse events take coordinates within the
  // visible part of the page. An element at left 100, 80 wide, is clicked at x 140.
  json box = Evaluate("(() => { const e = document.querySelector(" + json(css).dump() +
                      "); if (!e) return null; e.scrollIntoView(); const r = e.getBoundingClientRect(); "
                      "return [r.left + r.width / 2, r.top + r.height / 2]; })()");
  if (!box.is_array()) throw std::runtime_error("nothing to click at " + css);
  // Cleared before the click, not after it, since the new page's load event can arrive while the
  // mouse commands are still being answered. A click that loads no page ends in a time-out.
  pending_events_.clear();
  for (const char* type : {"mouseMoved", "mousePressed", "mouseReleased"}) {
    json params = {{"type", type}, {"x", box[0]}, {"y", box[1]}, {"button", "left"}, {"clickCount", 1}};
    if (std::string(type) == "mouseMoved") params["button"] = "none";
    Call("Input.dispatchMouseEvent", params);
  }
  WaitForEvent("Page.loadEventFired");
}

json HeadlessChromium::Evaluate(const std::string& expression) {
  json result = Call("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}});
  if (result.contains("exceptionDetails")) {
    throw std::runtime_error("evaluating " + expression + " failed: " + result["exceptionDetails"].dump());
  }
  // An expression that yields undefined has no "value" and becomes JSON null.
  return result["result"].value("value", json());
}

std::string HeadlessChromium::Text(const std::string& css) {
  json text = Evaluate("(() => { const e = document.querySelector(" + json(css).dump() +
                       "); return e ? e.textContent : ''; })()");
  return text.is_string() ? text.get<std::string>() : std::string();
}

std::string HeadlessChromium::ScreenshotPng() {
  std::string b64 = Call("Page.captureScreenshot", {{"format", "png"}})["data"];
  std::string out;
  int bits = 0;
  unsigned value = 0;
  // Decodes base64: each character adds six bits, and a byte is taken off the top once eight are
  // there. "iVBO" has the values 34, 21, 1, 14; after two of them 12 bits are held, and 2197 >> 4
  // is 0x89, the first byte of a PNG. The next two give 'P' and 'N'. Bits already used shift out
  // of `value` or are masked off.
  for (char c : b64) {
    int v = c >= 'A' && c <= 'Z' ? c - 'A' : c >= 'a' && c <= 'z' ? c - 'a' + 26 : c >= '0' && c <= '9' ? c - '0' + 52
            : c == '+' ? 62 : c == '/' ? 63 : -1;
    // Skips the '=' padding, which carries no bits.
    if (v < 0) continue;
    value = (value << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((value >> bits) & 0xff));
    }
  }
  return out;
}

}  // namespace ludo::testing
