// HeadlessChromium: Debian's chromium, started headless by a test and driven as a member's browser
// would be, over the DevTools protocol on a pipe (--remote-debugging-pipe: commands go to its file
// descriptor 3, answers and events come from its descriptor 4, one JSON message per NUL-ended
// chunk). One page is opened and attached at start; every command goes to it.
//
// Typing goes through Input.insertText into the focused field and clicks through mouse events at
// the element's centre, so the page itself needs no script. Every request the page makes is
// recorded. Waits are bounded by a wall-clock limit (a browser is outside the test's clock); a
// failure or a time-out throws std::runtime_error with what was waited for. The browser, with its
// whole process group, ends with the object.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ludo::testing {

class HeadlessChromium {
 public:
  // Starts the browser (from PATH, or LUDO_CHROMIUM) with a fresh profile in a temporary folder.
  // Throws when it cannot be started or does not answer.
  HeadlessChromium();
  ~HeadlessChromium();
  HeadlessChromium(const HeadlessChromium&) = delete;
  HeadlessChromium& operator=(const HeadlessChromium&) = delete;

  // Sends one command to the page and returns its result; throws on an error answer.
  nlohmann::json Call(const std::string& method, const nlohmann::json& params = nlohmann::json::object());

  // Opens `url` in the page and waits until it has loaded.
  void Navigate(const std::string& url);
  // Focuses the element that `css` selects and types `text` into it (after clearing it).
  void Type(const std::string& css, const std::string& text);
  // Clicks the element that `css` selects with the mouse and waits for the page it leads to.
  void ClickAndWaitForLoad(const std::string& css);
  // The value of a JavaScript expression evaluated in the page (the test's reading glass; the
  // page's own scripts may be switched off).
  nlohmann::json Evaluate(const std::string& expression);
  // The page's text content of the element `css` selects; "" when there is none.
  std::string Text(const std::string& css);
  // Every URL the page has requested so far.
  const std::vector<std::string>& requested_urls() const { return urls_; }
  // The page as a PNG picture.
  std::string ScreenshotPng();

 private:
  void Start();
  void Stop();  // ends the browser and removes its profile; safe to call more than once
  nlohmann::json Send(const std::string& method, const nlohmann::json& params, bool to_page);
  nlohmann::json WaitFor(int id);
  void WaitForEvent(const std::string& method);
  nlohmann::json ReadMessage(const std::string& waiting_for);
  void Note(const nlohmann::json& event);

  pid_t pid_ = -1;
  int to_browser_ = -1, from_browser_ = -1;
  std::string profile_, buffer_, session_;
  int next_id_ = 1;
  std::vector<nlohmann::json> pending_events_;
  std::vector<std::string> urls_;
};

}  // namespace ludo::testing
