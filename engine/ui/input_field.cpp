/*
 * Edits and draws a line of UTF-8 text. Typing and erasing go through SetText, which applies the
 * limit and reports changes; focus is held by the runtime's input, so the field asks there whether
 * it has it.
 */
#include "engine/ui/input_field.h"

#include "engine/game_object.h"
#include "engine/runtime.h"

namespace ludo {
namespace {

std::size_t CountChars(std::string_view s) {
  std::size_t n = 0;
  // Continuation bytes have the form 10xxxxxx, so counting the other bytes counts characters.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Cuts `s` after `limit` UTF-8 characters.
std::string CutChars(std::string s, std::size_t limit) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The cut falls where the first character over the limit starts, never inside one. With limit
    // 1, a two-byte character followed by "b" is cut at index 2.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && n++ == limit) {
      s.resize(i);
      break;
    }
  }
  return s;
}

}  // namespace

InputField::~InputField() {
  // Input holds a pointer to the focused field, which would dangle once the field is gone.
  if (auto* runtime = Runtime::Current(); runtime && runtime->input().focused() == this) {
    runtime->input().SetFocus(nullptr);
  }
}

void InputField::OnDisable() {
  if (auto* runtime = Runtime::Current(); runtime && runtime->input().focused() == this) {
    runtime->input().SetFocus(nullptr);
  }
}

void InputField::SetText(std::string text) {
  if (characterLimit > 0) text = CutChars(std::move(text), static_cast<std::size_t>(characterLimit));
  // Text that is unchanged after the cut raises no event, as when typing into a full field.
  if (text == text_) return;
  text_ = std::move(text);
  onValueChanged.Invoke(text_);
}

bool InputField::isFocused() const {
  auto* runtime = Runtime::Current();
  return runtime && runtime->input().focused() == this;
}

void InputField::Focus() {
  if (auto* runtime = Runtime::Current(); runtime && !readOnly && isActiveAndEnabled()) {
    runtime->input().SetFocus(this);
  }
}

void InputField::Type(std::string_view text) {
  if (readOnly) return;
  SetText(text_ + std::string(text));
}

void InputField::Backspace() {
  if (readOnly || text_.empty()) return;
  // Steps back over continuation bytes to the start of the last character, so a three-byte
  // character goes as a whole.
  std::string t = text_;
  std::size_t i = t.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) --i;
  t.resize(i);
  SetText(std::move(t));
}

void InputField::Submit() { onSubmit.Invoke(text_); }

void InputField::Draw(Renderer& renderer) const {
  Rect rect = gameObject().transform().WorldRect();
  rect.x += 14;
  rect.width -= 28;
  const bool focused = isFocused();
  std::string_view shown = text_;
  if (password || focused) {
    // Built in a buffer kept from frame to frame: drawing a steady field allocates nothing.
    if (password) {
      // One star per character, not per byte.
      shown_.assign(CountChars(text_), '*');
    } else {
      shown_.assign(text_);
    }
    if (focused) shown_ += '|';
    shown = shown_;
  }
  // A focused field contains at least the cursor, so the placeholder appears only without focus.
  if (shown.empty()) {
    Color faded = color;
    faded.a *= 0.45f;
    renderer.DrawText(placeholder, rect, fontSize, faded, TextAlign::kLeft, false);
    return;
  }
  renderer.DrawText(shown, rect, fontSize, color, TextAlign::kLeft, false);
}

}  // namespace ludo
