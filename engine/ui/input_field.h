// InputField: an editable line of text. A click focuses it (unless read-only); typed text goes to the
// focused field; Enter submits. It draws its text (or the placeholder when empty) over its rectangle;
// a password field shows one '*' per character.
#pragma once

#include <string>

#include "engine/event.h"
#include "engine/ui/graphic.h"

namespace ludo {

class InputField : public Copyable<InputField, Graphic> {
 public:
  InputField() { color = Color::Black(); }
  ~InputField() override;

  std::string placeholder;
  bool readOnly = false;
  bool password = false;
  int characterLimit = 0;  // 0: no limit (counted in characters)
  float fontSize = 30;

  const std::string& text() const { return text_; }
  // Sets the text (cut at the limit) and raises onValueChanged when it changed.
  void SetText(std::string text);
  bool isFocused() const;
  void Focus();
  // Appends typed UTF-8 text; ignored when read-only.
  void Type(std::string_view text);
  void Backspace();
  void Submit();

  Event<const std::string&> onValueChanged;
  Event<const std::string&> onSubmit;

  void Draw(Renderer& renderer) const override;

 protected:
  void OnDisable() override;

 private:
  std::string text_;
  mutable std::string shown_;  // what Draw shows, when it differs from text_
};

}  // namespace ludo
