#include "engine/ui/pointer_dispatch.h"

#include "engine/draw_order.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"

namespace ludo {
namespace {

template <typename T>
T* NearestUp(GameObject* object) {
  for (GameObject* o = object; o; o = o->parent()) {
    if (auto* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace

GameObject* HitTest(Runtime& runtime, Vec2 point) {
  GameObject* top = nullptr;
  LayoutPass layout;
  VisitInDrawOrder(runtime, [&top, point](GameObject& object) {
    for (const auto& c : object.components()) {
      if (!c->draws()) continue;
      const auto* g = static_cast<const Graphic*>(c.get());
      if (g->isActiveAndEnabled() && g->raycastTarget && g->HitTest(point)) {
        top = &object;  // the last one drawn over the point is on top
        break;
      }
    }
  });
  return top;
}

void DispatchInput(Runtime& runtime, const std::vector<InputEvent>& events) {
  Input& input = runtime.input();
  for (const InputEvent& e : events) {
    InputField* focused = input.focused();
    switch (e.kind) {
      case InputEvent::Kind::kPointerDown:
        input.pressed = HitTest(runtime, e.position);
        break;
      case InputEvent::Kind::kPointerUp: {
        GameObject* hit = HitTest(runtime, e.position);
        GameObject* pressed = std::exchange(input.pressed, nullptr);
        if (!hit || hit != pressed) break;
        if (auto* field = NearestUp<InputField>(hit); field && !field->readOnly) {
          field->Focus();
        } else {
          input.SetFocus(nullptr);
        }
        if (auto* button = NearestUp<Button>(hit)) button->Click();
        break;
      }
      case InputEvent::Kind::kText:
        if (focused) focused->Type(e.text);
        break;
      case InputEvent::Kind::kBackspace:
        if (focused) focused->Backspace();
        break;
      case InputEvent::Kind::kEnter:
        if (focused) focused->Submit();
        break;
      case InputEvent::Kind::kTab:
      case InputEvent::Kind::kEscape:
        input.SetFocus(nullptr);
        break;
    }
  }
}

}  // namespace ludo
