#include "client/automation/driver.h"

#include <fnmatch.h>

#include <charconv>
#include <map>
#include <sstream>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace ludo {
namespace {

constexpr double kDefaultWait = 10;

struct Verb {
  int min_args;
  int max_args;
  bool rest_of_line;  // the last argument takes the rest of the line
};

const std::map<std::string, Verb, std::less<>>& Verbs() {
  static const std::map<std::string, Verb, std::less<>> verbs = {
      {"wait-scene", {1, 2, false}},   {"wait-visible", {1, 2, false}}, {"wait-text", {2, 2, true}},
      {"click", {1, 1, false}},        {"type", {2, 2, true}},          {"expect-text", {2, 2, true}},
      {"expect-visible", {1, 1, false}}, {"expect-hidden", {1, 1, false}}, {"advance", {1, 1, false}},
      {"screenshot", {1, 1, false}},   {"dump", {0, 0, false}},       {"try-click", {1, 1, false}},
      {"repeat", {1, 3, false}},       {"end", {0, 0, false}},
  };
  return verbs;
}

std::optional<double> ParseSeconds(const std::string& text) {
  double value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size() || value < 0) return std::nullopt;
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

// An object by path from the roots of the current and persistent scenes, active or not.
GameObject* FindAny(Runtime& runtime, const std::string& path) {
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
  if (auto text = ShownText(object); text && object.GetComponent<Text>()) out << " \"" << *text << "\"";
  if (auto* field = object.GetComponent<InputField>()) out << " [field" << (field->password ? ", password" : "") << "]";
  if (auto* button = object.GetComponent<Button>()) out << (button->interactable ? " [button]" : " [button, off]");
  out << "\n";
  for (const auto& child : object.children()) DumpTree(*child, depth + 1, out);
}

}  // namespace

Driver::Driver(Runtime& runtime, Screenshot screenshot, std::ostream& out)
    : runtime_(runtime), screenshot_(std::move(screenshot)), out_(out) {}

bool Driver::Load(const std::string& text, std::string* error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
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
      if (verb->second.rest_of_line && static_cast<int>(step.args.size()) == verb->second.max_args - 1) {
        std::string rest;
        std::getline(words >> std::ws, rest);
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

void Driver::Loop(const Step& step) {
  const std::size_t index = next_;
  if (step.verb == "end") {
    next_ = step.jump;  // back to the repeat, which decides
    return;
  }
  if (loops_.empty() || loops_.back().first != index) {
    loops_.push_back({index, static_cast<long>(*ParseSeconds(step.args[0]))});
  }
  bool done = loops_.back().second <= 0;
  if (!done && step.args.size() == 3) {
    GameObject* object = FindAny(runtime_, step.args[2]);
    done = object && object->activeInHierarchy();
  }
  if (done) {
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

bool Driver::WaitExpired(const Step& step, double seconds) {
  (void)step;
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
    wait_game_start_.reset();
    ++next_;
  }
}

bool Driver::Run(const Step& step) {
  const std::string& verb = step.verb;
  auto arg = [&](std::size_t i) -> const std::string& { return step.args[i]; };
  auto seconds_arg = [&](std::size_t i) {
    if (step.args.size() <= i) return std::optional<double>(kDefaultWait);
    return ParseSeconds(arg(i));
  };

  if (verb == "wait-scene") {
    auto seconds = seconds_arg(1);
    if (!seconds) return Fail(step, "a number of seconds", arg(1)), true;
    const std::string& current = runtime_.scenes().active().name();
    if (current == arg(0) && !runtime_.scenes().pending()) return true;
    if (WaitExpired(step, *seconds)) Fail(step, "scene " + arg(0), "scene " + current);
    return failed_;
  }
  if (verb == "wait-visible") {
    auto seconds = seconds_arg(1);
    if (!seconds) return Fail(step, "a number of seconds", arg(1)), true;
    GameObject* object = FindAny(runtime_, arg(0));
    if (object && object->activeInHierarchy()) return true;
    if (WaitExpired(step, *seconds)) Fail(step, arg(0) + " visible", Describe(object));
    return failed_;
  }
  if (verb == "wait-text") {
    GameObject* object = FindAny(runtime_, arg(0));
    auto shown = object ? ShownText(*object) : std::nullopt;
    if (shown && *shown == arg(1)) return true;
    if (WaitExpired(step, kDefaultWait)) {
      Fail(step, "\"" + arg(1) + "\"", shown ? "\"" + *shown + "\"" : Describe(object) + " without a label");
    }
    return failed_;
  }
  if (verb == "try-click") {
    if (Button* button = FirstClickable(runtime_, arg(0))) button->Click();
    return true;
  }
  if (verb == "click" && arg(0).find_first_of("*?") != std::string::npos) {
    Button* button = FirstClickable(runtime_, arg(0));
    if (!button) Fail(step, "an active, interactable button matching " + arg(0), "none");
    if (button) button->Click();
    return true;
  }
  if (verb == "click") {
    GameObject* object = GameObject::Find(arg(0));
    auto* button = object ? object->GetComponent<Button>() : nullptr;
    auto* field = object ? object->GetComponent<InputField>() : nullptr;
    if (field && !field->readOnly) {
      field->Focus();
      return true;
    }
    if (!button) return Fail(step, "an active button at " + arg(0), Describe(FindAny(runtime_, arg(0)))), true;
    if (!button->Click()) Fail(step, "an interactable button", "a button that is not interactable");
    return true;
  }
  if (verb == "type") {
    GameObject* object = GameObject::Find(arg(0));
    auto* field = object ? object->GetComponent<InputField>() : nullptr;
    if (!field) return Fail(step, "an active text field at " + arg(0), Describe(FindAny(runtime_, arg(0)))), true;
    if (field->readOnly) return Fail(step, "an editable field", "a read-only field"), true;
    field->Focus();
    field->SetText(arg(1));
    return true;
  }
  if (verb == "expect-text") {
    GameObject* object = FindAny(runtime_, arg(0));
    auto shown = object ? ShownText(*object) : std::nullopt;
    if (!shown) return Fail(step, "a label at " + arg(0), Describe(object)), true;
    if (*shown != arg(1)) Fail(step, "\"" + arg(1) + "\"", "\"" + *shown + "\"");
    return true;
  }
  if (verb == "expect-visible" || verb == "expect-hidden") {
    GameObject* object = FindAny(runtime_, arg(0));
    bool visible = object && object->activeInHierarchy();
    if (visible != (verb == "expect-visible")) {
      Fail(step, arg(0) + (verb == "expect-visible" ? " visible" : " hidden"), Describe(object));
    }
    return true;
  }
  if (verb == "advance") {
    auto seconds = ParseSeconds(arg(0));
    if (!seconds) return Fail(step, "a number of seconds", arg(0)), true;
    if (!wait_game_start_) wait_game_start_ = runtime_.time().game_time;
    return runtime_.time().game_time - *wait_game_start_ + 1e-9 >= *seconds;
  }
  if (verb == "screenshot") {
    std::string error = screenshot_ ? screenshot_(arg(0)) : "this client cannot take screenshots";
    if (!error.empty()) Fail(step, "a PNG written to " + arg(0), error);
    return true;
  }
  if (verb == "dump") {
    out_ << Dump(runtime_) << std::flush;
    return true;
  }
  return true;
}

std::string Driver::Dump(Runtime& runtime) {
  std::ostringstream out;
  out << "scene " << runtime.scenes().active().name() << "\n";
  for (Scene* scene : {&runtime.scenes().active(), &runtime.scenes().persistent()}) {
    for (const auto& root : scene->roots()) DumpTree(*root, 1, out);
  }
  return out.str();
}

}  // namespace ludo
