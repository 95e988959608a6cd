// Driver: runs an automation script against the live screens, one step a line, as a member would.
//
// Steps (words separated by spaces; the last argument of `type` and `expect-text` is the rest of the
// line; '#' starts a comment line):
//   wait-scene NAME [SECONDS]        until NAME is the loaded scene (default 10 s)
//   wait-visible PATH [SECONDS]      until PATH is active in the hierarchy
//   wait-text PATH TEXT              until PATH shows TEXT (10 s)
//   click PATH                       clicks the active, interactable button at PATH
//   try-click PATH                   clicks the first active, interactable button matching PATH, if any
//   repeat N [until-visible PATH]    runs the steps up to the matching `end` N times, stopping early
//   end                              once PATH is visible (checked before each pass)
//   type PATH TEXT                   focuses the text field at PATH and sets its text
//   expect-text PATH TEXT            PATH's label (its own Text, its "Text" child, or field) shows TEXT
//   expect-visible PATH / expect-hidden PATH
//   advance SECONDS                  lets SECONDS of game time pass
//   screenshot FILE                  writes a PNG of the current screen
//   dump                             prints the scene tree
//   drag PATH DY                     presses PATH's centre, moves DY canvas units down (up when
//                                    negative) in even steps and releases: a finger's drag
//   scroll PATH DY                   a wheel turn over PATH's centre that moves the content DY
// A path names objects from a scene root: "Lobby/PlayOnlineButton"; in click and try-click a segment
// may hold the wildcards '*' and '?' ("Main/Seats/*/Panel/Dice"). Waits give up when both their
// game-time and their wall-clock allowance are spent, so a fast headless run still waits for a server.
// A failed step reports its line, what was expected and what was found; the program exits non-zero.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace ludo {

class Runtime;
class GameObject;

class Driver {
 public:
  struct Step {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;  // the last one holds the rest of the line for type/expect-text
    std::string source;
    std::size_t jump = 0;  // repeat: the index of its end; end: the index of its repeat
  };
  // Writes a PNG of the current screen to `path`; returns an error text, or empty on success.
  using ScreenshotFn = std::function<std::string(const std::string& path)>;

  Driver(Runtime& runtime, ScreenshotFn screenshot, std::ostream& out);

  // Parses a script; returns false with `error` naming the line for an unknown step or missing
  // arguments. Nothing runs until Tick.
  bool Load(const std::string& text, std::string* error);

  // Called once after every frame: runs the next step, or checks the step being waited on.
  void Tick();
  bool finished() const { return failed_ || next_ >= steps_.size(); }
  bool failed() const { return failed_; }
  const std::string& failure() const { return failure_; }

  // The tree below the scene roots, one object a line with its state and label text.
  static std::string Dump(Runtime& runtime);

 private:
  // A step's arity and its handler. A handler returns false while its wait is not over yet.
  struct Verb {
    int min_args;
    int max_args;
    bool rest_of_line;  // the last argument takes the rest of the line
    bool (Driver::*run)(const Step&);
  };
  static const std::map<std::string, Verb, std::less<>>& Verbs();

  bool Run(const Step& step);
  bool WaitScene(const Step& step);
  bool WaitVisible(const Step& step);
  bool WaitText(const Step& step);
  bool Click(const Step& step);
  bool TryClick(const Step& step);
  bool Type(const Step& step);
  bool ExpectText(const Step& step);
  bool ExpectVisibility(const Step& step);
  bool Advance(const Step& step);
  bool Screenshot(const Step& step);
  // drag PATH DY / scroll PATH DY: a press moved DY canvas units down (up when negative) from PATH's
  // centre, or a wheel turn there that moves the content DY.
  bool Drag(const Step& step);
  bool DumpStep(const Step& step);
  // The seconds in argument `i` (10 when absent); nullopt, with the step failed, when not a number.
  std::optional<double> SecondsArg(const Step& step, std::size_t i);
  // Runs a repeat or end step: moves next_ itself.
  void Loop(const Step& step);
  void Fail(const Step& step, const std::string& expected, const std::string& found);
  bool WaitExpired(double seconds);

  Runtime& runtime_;
  ScreenshotFn screenshot_;
  std::ostream& out_;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  // Running loops, innermost last: the index of the repeat step and the passes left.
  std::vector<std::pair<std::size_t, long>> loops_;
  bool failed_ = false;
  std::string failure_;
  // The running wait: when it began in game time and wall time.
  std::optional<double> wait_game_start_;
  std::chrono::steady_clock::time_point wait_wall_start_;
};

}  // namespace ludo
