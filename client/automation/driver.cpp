/*
 * Runs a text script of steps against the running client, at most one step per Tick. Load parses
 * the text into steps_ and pairs each repeat with its end; Tick then takes the step at next_, lets
 * Loop move the position for repeat and end, and has Run call the method from the Verbs table for
 * the rest. A step method returns true when the step is over, passed or failed, and false to be
 * called again on the next Tick. Waiting steps share one start time, which Tick clears between
 * steps.
 */
#include "client/automation/driver.h"

#include <fnmatch.h>

#include <charconv>
#include <map>
#include <sstream>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace ludo {
namespace {

constexpr double kDefaultWait = 10;

// The whole text must be a number: "1.5" gives 1.5, while "1.5s" and an empty text give nothing.
std::optional<double> ParseNumber(const std::string& text) {
  double value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> ParseSeconds(const std::string& text) {
  std::optional<double> value = ParseNumber(text);
  if (value && *value < 0) return std::nullopt;
  return value;
}

// What a member reads on an object: its label, the label of its "Text" child, or its field's text.
std::optional<std::string> ShownText(const GameObject& object) {
  if (auto* text = object.GetComponent<Text>()) return text->text;
  if (auto* field = object.GetComponent<InputField>()) return field->text();
  if (GameObject* child = object.FindChild("Text")) {
    if (auto* text = child->GetComponent<Text>()) return text->text;
  }
  return std::nullopt;
}

std::string Describe(const GameObject* object) {
  if (!object) return "no such object";
  return object->activeInHierarchy() ? "an active object" : "an inactive object";
}

// The first active object along `path`, trying every same-named sibling at each step.
GameObject* FindActiveBelow(GameObject& object, std::string_view path) {
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (const auto& child : object.children()) {
    if (child->name() != head || child->destroyed() || !child->activeInHierarchy()) continue;
    if (slash == std::string_view::npos) return child.get();
    // A branch without a match doesn't end the search: the loop goes on with the next sibling of
    // the same name.
    if (GameObject* found = FindActiveBelow(*child, path.substr(slash + 1))) return found;
  }
  return nullptr;
}

GameObject* FindActive(const std::string& path) {
  Runtime* runtime = Runtime::Current();
  if (!runtime) return nullptr;
  auto slash = path.find('/');
  for (Scene* scene : {&runtime->scenes().active(), &runtime->scenes().persistent()}) {
    GameObject* root = scene->FindRoot(path.substr(0, slash));
    if (!root || !root->activeInHierarchy()) continue;
    if (slash == std::string::npos) return root;
    if (GameObject* found = FindActiveBelow(*root, std::string_view(path).substr(slash + 1))) return found;
  }
  return nullptr;
}

// An object by path from the roots of the current and persistent scenes: an active one when there is
// one (so a shown toast wins over the hidden toasts before it), otherwise the first, active or not.
GameObject* FindAny(Runtime& runtime, const std::string& path) {
  if (GameObject* shown = FindActive(path)) return shown;
  auto slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (Scene* scene : {&runtime.scenes().active(), &runtime.scenes().persistent()}) {
    GameObject* root = scene->FindRoot(head);
    if (!root) continue;
    if (slash == std::string::npos) return root;
    if (GameObject* found = root->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

// Every object matching a path whose segments may hold wildcards, in the order the screen draws them.
void Match(GameObject& object, const std::vector<std::string>& segments, std::size_t depth,
           std::vector<GameObject*>& out) {
  // Each pattern is matched against one object's name, so "*" stands for a single level. A
  // destroyed object is left out with all its children.
  if (fnmatch(segments[depth].c_str(), object.name().c_str(), 0) != 0 || object.destroyed()) return;
  if (depth + 1 == segments.size()) {
    out.push_back(&object);
    return;
  }
  for (const auto& child : object.children()) Match(*child, segments, depth + 1, out);
}

std::vector<GameObject*> FindMatching(Runtime& runtime, const std::string& path) {
  std::vector<std::string> segments;
  std::istringstream parts(path);
  for (std::string segment; std::getline(parts, segment, '/');) segments.push_back(segment);
  std::vector<GameObject*> out;
  // An empty path has no segments, and Match reads segments[0] without a check.
  if (segments.empty()) return out;
  for (Scene* scene : {&runtime.scenes().active(), &runtime.scenes().persistent()}) {
    for (const auto& root : scene->roots()) Match(*root, segments, 0, out);
  }
  return out;
}

// The first active, interactable button among the objects matching `path`; null when none.
Button* FirstClickable(Runtime& runtime, const std::string& path) {
  for (GameObject* object : FindMatching(runtime, path)) {
    auto* button = object->GetComponent<Button>();
    if (button && button->isActiveAndEnabled() && button->interactable) return button;
  }
  return nullptr;
}

void DumpTree(const GameObject& object, int depth, std::ostringstream& out) {
  out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << object.name();
  if (!object.activeSelf()) out << " (hidden)";
  // ShownText would also find a child's label or a field's text, so the object must have a Text of
  // its own; a child prints its label on its own line.
  if (auto text = ShownText(object); text && object.GetComponent<Text>()) out << " \"" << *text << "\"";
  if (auto* field = object.GetComponent<InputField>()) out << " [field" << (field->password ? ", password" : "") << "]";
  if (auto* button = object.GetComponent<Button>()) out << (button->interactable ? " [button]" : " [button, off]");
  out << "\n";
  for (const auto& child : object.children()) DumpTree(*child, depth + 1, out);
}

}  // namespace

Driver::Driver(Runtime& runtime, ScreenshotFn screenshot, std::ostream& out)
    : runtime_(runtime), screenshot_(std::move(screenshot)), out_(out) {}

// Works in two passes: the first turns lines into steps and checks their arguments, the second
// links repeat and end. The first error found stops it.
bool Driver::Load(const std::string& text, std::string* error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // A CRLF line end leaves a '\r' that would become part of a rest-of-line text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    Step step;
    step.line = number;
    step.source = line;
    if (!(words >> step.verb) || step.verb[0] == '#') continue;
    auto verb = Verbs().find(step.verb);
    if (verb == Verbs().end()) {
      if (error) *error = "line " + std::to_string(number) + ": unknown step '" + step.verb + "'";
      return false;
    }
    std::string word;
    while (static_cast<int>(step.args.size()) < verb->second.max_args) {
      // The last argument of such a verb is the rest of the line, spaces included: "type Form/Name
      // two words" gives "Form/Name" and "two words".
      if (verb->second.rest_of_line && static_cast<int>(step.args.size()) == verb->second.max_args - 1) {
        std::string rest;
        std::getline(words >> std::ws, rest);
        // An empty rest still counts as an argument at the end of the line, so "expect-text Title"
        // expects an empty label.
        if (!rest.empty() || words.eof()) step.args.push_back(rest);
        break;
      }
      if (!(words >> word)) break;
      step.args.push_back(word);
    }
    if (static_cast<int>(step.args.size()) < verb->second.min_args) {
      if (error) *error = "line " + std::to_string(number) + ": '" + step.verb + "' needs more arguments";
      return false;
    }
    if (step.verb == "repeat") {
      // Checked here because Loop dereferences the parsed count unchecked. Two arguments are
      // refused, as until-visible needs a path.
      bool ok = ParseSeconds(step.args[0]).has_value() &&
                (step.args.size() == 1 || (step.args.size() == 3 && step.args[1] == "until-visible"));
      if (!ok) {
        if (error) *error = "line " + std::to_string(number) + ": expected 'repeat N [until-visible PATH]'";
        return false;
      }
    }
    steps_.push_back(std::move(step));
  }
  // Pair each repeat with its end.
  std::vector<std::size_t> open;
  // open is a stack, so an end closes the innermost repeat: with repeats at 0 and 1 and ends at 3
  // and 4, 3 pairs with 1 and 4 with 0.
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    if (steps_[i].verb == "repeat") open.push_back(i);
    if (steps_[i].verb != "end") continue;
    if (open.empty()) {
      if (error) *error = "line " + std::to_string(steps_[i].line) + ": 'end' without 'repeat'";
      return false;
    }
    steps_[i].jump = open.back();
    steps_[open.back()].jump = i;
    open.pop_back();
  }
  if (!open.empty()) {
    if (error) *error = "line " + std::to_string(steps_[open.back()].line) + ": 'repeat' without 'end'";
    return false;
  }
  return true;
}

// Each entry of loops_ holds a repeat's index and its turns left, the innermost last. For "repeat
// 2" the count goes from 2 to 1 to 0 as the body is entered, and the third arrival leaves the loop
// after two turns.
void Driver::Loop(const Step& step) {
  const std::size_t index = next_;
  if (step.verb == "end") {
    next_ = step.jump;  // back to the repeat, which decides
    return;
  }
  // An entry for this index on top means control came back from the end; otherwise the loop is
  // entered anew.
  if (loops_.empty() || loops_.back().first != index) {
    // The cast drops a fraction, so 2.9 gives two turns.
    loops_.push_back({index, static_cast<long>(*ParseSeconds(step.args[0]))});
  }
  bool done = loops_.back().second <= 0;
  // The object is looked for before a turn, the first included, so the body is skipped when it is
  // already visible.
  if (!done && step.args.size() == 3) {
    GameObject* object = FindAny(runtime_, step.args[2]);
    done = object && object->activeInHierarchy();
  }
  if (done) {
    // Removed so that an outer loop that comes here again starts with a full count.
    loops_.pop_back();
    next_ = step.jump + 1;
    return;
  }
  --loops_.back().second;
  ++next_;
}

void Driver::Fail(const Step& step, const std::string& expected, const std::string& found) {
  failed_ = true;
  std::ostringstream text;
  text << "step failed at line " << step.line << ": " << step.source << "\n  expected: " << expected
       << "\n  found:    " << found;
  failure_ = text.str();
  out_ << failure_ << std::endl;
}

// The first call for a step only starts the clocks, so even a limit of 0 seconds gets a second
// look. After that both game time and real time must run out: with a 10 s limit, 10 game seconds
// passed in 1 real second are not enough.
bool Driver::WaitExpired(double seconds) {
  if (!wait_game_start_) {
    wait_game_start_ = runtime_.time().game_time;
    wait_wall_start_ = std::chrono::steady_clock::now();
    return false;
  }
  double game = runtime_.time().game_time - *wait_game_start_;
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wait_wall_start_).count();
  return game >= seconds && wall >= seconds;
}

void Driver::Tick() {
  if (finished()) return;
  const Step& step = steps_[next_];
  if (step.verb == "repeat" || step.verb == "end") {
    Loop(step);
    return;
  }
  if (Run(step)) {
    // Cleared before the next step, which would otherwise inherit the time already waited.
    wait_game_start_.reset();
    ++next_;
  }
}

// Each row gives the fewest and most arguments, whether the last one takes the rest of the line,
// and the method. Load parses by this table and Run calls through it. The null methods are never
// called, as Tick sends those verbs to Loop.
const std::map<std::string, Driver::Verb, std::less<>>& Driver::Verbs() {
  static const std::map<std::string, Verb, std::less<>> verbs = {
      {"wait-scene", {1, 2, false, &Driver::WaitScene}},
      {"wait-visible", {1, 2, false, &Driver::WaitVisible}},
      {"wait-text", {2, 2, true, &Driver::WaitText}},
      {"click", {1, 1, false, &Driver::Click}},
      {"try-click", {1, 1, false, &Driver::TryClick}},
      {"type", {2, 2, true, &Driver::Type}},
      {"expect-text", {2, 2, true, &Driver::ExpectText}},
      {"expect-visible", {1, 1, false, &Driver::ExpectVisibility}},
      {"expect-hidden", {1, 1, false, &Driver::ExpectVisibility}},
      {"advance", {1, 1, false, &Driver::Advance}},
      {"screenshot", {1, 1, false, &Driver::Screenshot}},
      {"drag", {2, 2, false, &Driver::Drag}},
      {"scroll", {2, 2, false, &Driver::Drag}},
      {"dump", {0, 0, false, &Driver::DumpStep}},
      {"repeat", {1, 3, false, nullptr}},  // flow control: see Loop
      {"end", {0, 0, false, nullptr}},
  };
  return verbs;
}

// find cannot fail here, because Load refuses verbs that aren't in the table.
bool Driver::Run(const Step& step) { return (this->*Verbs().find(step.verb)->second.run)(step); }

std::optional<double> Driver::SecondsArg(const Step& step, std::size_t i) {
  if (step.args.size() <= i) return kDefaultWait;
  auto seconds = ParseSeconds(step.args[i]);
  // The failure is recorded here, so on nullopt the caller only has to return true.
  if (!seconds) Fail(step, "a number of seconds", step.args[i]);
  return seconds;
}

bool Driver::WaitScene(const Step& step) {
  auto seconds = SecondsArg(step, 1);
  if (!seconds) return true;
  const std::string& current = runtime_.scenes().active().name();
  // With another load pending the scene is about to be replaced, so its name alone isn't enough.
  if (current == step.args[0] && !runtime_.scenes().pending()) return true;
  if (WaitExpired(*seconds)) Fail(step, "scene " + step.args[0], "scene " + current);
  // False while the wait goes on, true once Fail has run, which lets Tick leave the step.
  return failed_;
}

bool Driver::WaitVisible(const Step& step) {
  auto seconds = SecondsArg(step, 1);
  if (!seconds) return true;
  GameObject* object = FindAny(runtime_, step.args[0]);
  if (object && object->activeInHierarchy()) return true;
  if (WaitExpired(*seconds)) Fail(step, step.args[0] + " visible", Describe(object));
  return failed_;
}

bool Driver::WaitText(const Step& step) {
  GameObject* object = FindAny(runtime_, step.args[0]);
  auto shown = object ? ShownText(*object) : std::nullopt;
  if (shown && *shown == step.args[1]) return true;
  // Uses the default limit, since everything after the path is the text to wait for.
  if (WaitExpired(kDefaultWait)) {
    Fail(step, "\"" + step.args[1] + "\"", shown ? "\"" + *shown + "\"" : Describe(object) + " without a label");
  }
  return failed_;
}

bool Driver::TryClick(const Step& step) {
  if (Button* button = FirstClickable(runtime_, step.args[0])) button->Click();
  return true;
}

bool Driver::Click(const Step& step) {
  const std::string& path = step.args[0];
  // Only "*" or "?" makes the path a pattern here; another path is looked up as written.
  if (path.find_first_of("*?") != std::string::npos) {
    Button* button = FirstClickable(runtime_, path);
    if (!button) return Fail(step, "an active, interactable button matching " + path, "none"), true;
    button->Click();
    return true;
  }
  GameObject* object = GameObject::Find(path);
  auto* button = object ? object->GetComponent<Button>() : nullptr;
  auto* field = object ? object->GetComponent<InputField>() : nullptr;
  // An editable field takes the click as focus, even when a button sits on the same object.
  if (field && !field->readOnly) {
    field->Focus();
    return true;
  }
  // FindAny also sees inactive objects, so the message can tell a hidden one from a missing one.
  if (!button) return Fail(step, "an active button at " + path, Describe(FindAny(runtime_, path))), true;
  if (!button->Click()) Fail(step, "an interactable button", "a button that is not interactable");
  return true;
}

bool Driver::Type(const Step& step) {
  GameObject* object = GameObject::Find(step.args[0]);
  auto* field = object ? object->GetComponent<InputField>() : nullptr;
  if (!field) return Fail(step, "an active text field at " + step.args[0], Describe(FindAny(runtime_, step.args[0]))), true;
  if (field->readOnly) return Fail(step, "an editable field", "a read-only field"), true;
  field->Focus();
  field->SetText(step.args[1]);
  return true;
}

// Judged once, in the Tick that reaches it; wait-text is the step that waits.
bool Driver::ExpectText(const Step& step) {
  GameObject* object = FindAny(runtime_, step.args[0]);
  auto shown = object ? ShownText(*object) : std::nullopt;
  if (!shown) return Fail(step, "a label at " + step.args[0], Describe(object)), true;
  if (*shown != step.args[1]) Fail(step, "\"" + step.args[1] + "\"", "\"" + *shown + "\"");
  return true;
}

bool Driver::ExpectVisibility(const Step& step) {
  const bool want_visible = step.verb == "expect-visible";
  GameObject* object = FindAny(runtime_, step.args[0]);
  // A missing object counts as hidden, so expect-hidden passes for it too.
  const bool visible = object && object->activeInHierarchy();
  if (visible != want_visible) Fail(step, step.args[0] + (want_visible ? " visible" : " hidden"), Describe(object));
  return true;
}

bool Driver::Advance(const Step& step) {
  auto seconds = ParseSeconds(step.args[0]);
  if (!seconds) return Fail(step, "a number of seconds", step.args[0]), true;
  // Only the game clock counts here, unlike in WaitExpired.
  if (!wait_game_start_) wait_game_start_ = runtime_.time().game_time;
  // The 1e-9 absorbs rounding: ten frames of 0.1 s can add up to 0.9999999999999999, which would
  // otherwise cost "advance 1" an eleventh frame.
  return runtime_.time().game_time - *wait_game_start_ + 1e-9 >= *seconds;
}

bool Driver::Drag(const Step& step) {
  GameObject* object = GameObject::Find(step.args[0]);
  if (!object) return Fail(step, "an active object at " + step.args[0], Describe(FindAny(runtime_, step.args[0]))), true;
  // ParseNumber and not ParseSeconds, as a negative distance moves the other way.
  auto distance = ParseNumber(step.args[1]);
  if (!distance) return Fail(step, "a distance in canvas units", step.args[1]), true;
  const Vec2 from = object->transform().WorldRect().Center();
  const float dy = static_cast<float>(*distance);
  Input& input = runtime_.input();
  using Kind = InputEvent::Kind;
  if (step.verb == "scroll") {
    input.Push({Kind::kWheel, from, {}, Vec2{0, dy}});
    return true;
  }
  // Pressed at the centre, moved in even steps, released where the pointer ended: as a finger would.
  constexpr int kMoves = 8;
  input.Push({Kind::kPointerDown, from, {}});
  // For a distance of 80 the moves stop at 10, 20 and so on up to 80 from the centre; the press,
  // the moves and the release are all queued within one Tick.
  for (int i = 1; i <= kMoves; ++i) input.Push({Kind::kPointerMove, Vec2{from.x, from.y + dy * i / kMoves}, {}});
  input.Push({Kind::kPointerUp, Vec2{from.x, from.y + dy}, {}});
  return true;
}

bool Driver::Screenshot(const Step& step) {
  // An empty string from the callback means success; anything else becomes the failure's "found"
  // text.
  std::string error = screenshot_ ? screenshot_(step.args[0]) : "this client cannot take screenshots";
  if (!error.empty()) Fail(step, "a PNG written to " + step.args[0], error);
  return true;
}

bool Driver::DumpStep(const Step&) {
  out_ << Dump(runtime_) << std::flush;
  return true;
}

std::string Driver::Dump(Runtime& runtime) {
  std::ostringstream out;
  out << "scene " << runtime.scenes().active().name() << "\n";
  for (Scene* scene : {&runtime.scenes().active(), &runtime.scenes().persistent()}) {
    // Roots start at depth 1, so they stand two spaces in below the scene line.
    for (const auto& root : scene->roots()) DumpTree(*root, 1, out);
  }
  return out.str();
}

}  // namespace ludo
