/*
 * Places the portal's rows, notes, buttons and lists on a fixed canvas 720 units wide. Each helper
 * creates its widget under the screen object, then PlaceAt replaces the widget's initial placement
 * with a top-left position and an absolute size. Callers choose y and advance it themselves, as
 * nothing here remembers the previous row.
 */
#include "scenes/menus/portal_layout.h"

#include "client/portal/scroll_list.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "scenes/common/widgets.h"

namespace ludo::PortalLayout {
namespace {

constexpr float kMargin = 30;
constexpr float kCaptionWidth = 270;
// The value column starts at 30 + 270 + 10 = 310 and is 720 - 310 - 30 = 380 wide, so widening the
// captions narrows the values by the same amount.
constexpr float kValueX = kMargin + kCaptionWidth + 10;
constexpr float kValueWidth = 720 - kValueX - kMargin;

// The zero position given to MakeLabel is a placeholder that PlaceAt overwrites. Alignment is set
// to left here, and a caller wanting another must set it afterwards.
Text* Label(GameObject& parent, const std::string& name, const std::string& text, float x, float y, float w, float h,
            float size, Color color) {
  Text* label = MakeLabel(&parent, name, text, {0, 0}, {w, h}, size, color);
  PlaceAt(&label->gameObject(), x, y, w, h);
  label->alignment = TextAlign::kLeft;
  return label;
}

}  // namespace

void PlaceAt(GameObject* object, float x, float y, float w, float h) {
  Transform& t = object->transform();
  // With both anchors on one point the object does not stretch with its parent, so sizeDelta is
  // its actual size.
  t.anchorMin = t.anchorMax = {0, 0};
  t.pivot = {0, 0};
  t.localPosition = {x, y, 0};
  t.sizeDelta = {w, h};
}

Text* ValueRow(GameObject& screen, const std::string& name, const std::string& caption, float y) {
  // Rows are 60 apart but 52 high, which leaves a gap of 8 between neighbours.
  Label(screen, name + "Caption", caption, kMargin, y, kCaptionWidth, kRowHeight - 8, 26, kCaptionInk);
  Text* value = Label(screen, name, "", kValueX, y, kValueWidth, kRowHeight - 8, 26, kInk);
  value->bold = true;
  return value;
}

InputField* FieldRow(GameObject& screen, const std::string& name, const std::string& caption, float y,
                     bool password) {
  Label(screen, name + "Caption", caption, kMargin, y, kCaptionWidth, kRowHeight - 8, 26, kCaptionInk);
  InputField* field = MakeField(&screen, name, "", {0, 0}, {kValueWidth, kRowHeight - 8}, password);
  PlaceAt(&field->gameObject(), kValueX, y, kValueWidth, kRowHeight - 8);
  field->fontSize = 26;
  // The background is recoloured just if the field has an Image on its own object.
  if (auto* back = field->gameObject().GetComponent<Image>()) back->color = Color::Rgb(255, 255, 255);
  return field;
}

Text* Note(GameObject& screen, const std::string& name, const std::string& text, float y, float height) {
  Text* label = Label(screen, name, text, kMargin, y, 720 - 2 * kMargin, height, 26, kCaptionInk);
  // Replaces the left alignment that Label has just set.
  label->alignment = TextAlign::kCenter;
  return label;
}

Button* WideButton(GameObject& screen, const std::string& name, const std::string& caption, float y, float width) {
  Button* button = MakeButton(&screen, name, caption, {0, 0}, {width, 84});
  // Equal space on both sides: the default width of 420 gives x = 150, and 300 gives 210.
  PlaceAt(&button->gameObject(), (720 - width) / 2, y, width, 84);
  return button;
}

ScrollList* List(GameObject& screen, const std::string& name, float top, float bottom, float rowHeight) {
  GameObject* object = GameObject::Create(name, &screen);
  // Takes two edges, not a height, so bottom must be greater than top: 90 to 1170 gives a list
  // 1080 high.
  PlaceAt(object, 0, top, 720, bottom - top);
  auto* list = object->AddComponent<ScrollList>();
  list->rowHeight = rowHeight;
  return list;
}

}  // namespace ludo::PortalLayout
