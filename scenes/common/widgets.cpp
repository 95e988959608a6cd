/*
 * Builds the screens' shared widgets as game objects whose components are filled in before the
 * builder returns. Each builder creates an object, places or stretches it, and adds the components
 * that make it visible or usable. Apart from the screen root, all of them attach to the parent
 * they are given. Callers get back the part they are likely to adjust or wire: the object for
 * screens and panels, the component for labels, buttons and fields.
 */
#include "scenes/common/widgets.h"

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace ludo {

GameObject* MakeScreen(const std::string& name, Color background) {
  GameObject* root = GameObject::Create(name);
  root->transform().Stretch();
  root->AddComponent<Image>()->color = background;
  return root;
}

GameObject* MakePanel(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 size, Color color) {
  GameObject* panel = GameObject::Create(name, parent);
  panel->transform().Place(anchor, size);
  auto* image = panel->AddComponent<Image>();
  image->shape = Image::Shape::kRoundedRect;
  image->cornerRadius = 24;
  image->color = color;
  return panel;
}

Text* MakeLabel(GameObject* parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 size,
                float font_size, Color color) {
  GameObject* object = GameObject::Create(name, parent);
  object->transform().Place(anchor, size);
  auto* label = object->AddComponent<Text>();
  label->text = text;
  label->fontSize = font_size;
  label->color = color;
  return label;
}

Button* MakeButton(GameObject* parent, const std::string& name, const std::string& caption, Vec2 anchor, Vec2 size,
                   Color color) {
  GameObject* object = GameObject::Create(name, parent);
  object->transform().Place(anchor, size);
  auto* image = object->AddComponent<Image>();
  image->shape = Image::Shape::kRoundedRect;
  // The corner radius follows the height, so buttons of different sizes keep the same look: a
  // height of 90 gives 30.
  image->cornerRadius = size.y / 3;
  image->color = color;
  // The lobby finds this child by the name "Text" to change a caption later, so a rename here must
  // be matched there.
  GameObject* label = GameObject::Create("Text", object);
  label->transform().Stretch(6);
  auto* text = label->AddComponent<Text>();
  text->text = caption;
  text->fontSize = 30;
  text->bold = true;
  text->color = Theme::kButtonText;
  return object->AddComponent<Button>();
}

InputField* MakeField(GameObject* parent, const std::string& name, const std::string& placeholder, Vec2 anchor,
                      Vec2 size, bool password) {
  GameObject* object = GameObject::Create(name, parent);
  object->transform().Place(anchor, size);
  auto* back = object->AddComponent<Image>();
  back->shape = Image::Shape::kRoundedRect;
  back->cornerRadius = 12;
  back->color = Color::White();
  auto* field = object->AddComponent<InputField>();
  field->placeholder = placeholder;
  field->password = password;
  return field;
}

}  // namespace ludo
