/*
 * Turns input events into presses, drags, clicks, scrolls and typing. HitTest finds the topmost
 * raycast target by walking the draw order, and the helpers climb from it towards the root to find
 * a button, field or drag handler. DispatchInput takes the events strictly in order and keeps the
 * gesture's state in the runtime's Input, so a press, its moves and its release may arrive in
 * different calls. A press that became a drag ends with OnEndDrag and never reaches the click
 * code.
 */
#include "engine/ui/pointer_dispatch.h"

#include <cmath>

#include "engine/draw_order.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/drag_handler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"

namespace ludo {
namespace {

// The search starts at the object itself, so its own component wins over an ancestor's; a null
// object gives null.
template <typename T>
T* NearestUp(GameObject* object) {
  for (GameObject* o = object; o; o = o->parent()) {
    if (auto* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

// DragHandler is an interface beside Component, hence the dynamic_cast. A disabled handler is
// passed over and the climb goes on.
DragHandler* HandlerAt(Runtime& runtime, Vec2 point) {
  for (GameObject* o = HitTest(runtime, point); o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (auto* handler = dynamic_cast<DragHandler*>(c.get()); handler && c->isActiveAndEnabled()) return handler;
    }
  }
  return nullptr;
}

float Distance(Vec2 a, Vec2 b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

GameObject* HitTest(Runtime& runtime, Vec2 point) {
  GameObject* top = nullptr;
  LayoutPass layout;
  VisitInDrawOrder(runtime, [&top, point](GameObject& object) {
    for (const auto& c : object.components()) {
      // This test guards the unchecked static_cast below: a component whose draws() is true must
      // derive from Graphic.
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
    // Read anew for each event, so text that follows a click in the same batch goes to the field
    // just focused.
    InputField* focused = input.focused();
    switch (e.kind) {
      case InputEvent::Kind::kPointerDown:
        input.pressed = HitTest(runtime, e.position);
        if (input.pressed) {
          if (auto* button = NearestUp<Button>(input.pressed)) button->SetPressed(true);
        }
        input.held = true;
        input.dragging = false;
        input.pressPosition = input.lastPosition = e.position;
        break;
      case InputEvent::Kind::kPointerMove: {
        if (!input.held) break;
        // A drag starts from the press point, so what is dragged follows the pointer exactly.
        if (!input.dragging && Distance(e.position, input.pressPosition) > DragHandler::kDragThreshold) {
          input.dragging = true;
          // Moves below the threshold have already advanced lastPosition; going back to the press
          // point puts them into the first step.
          input.lastPosition = input.pressPosition;
        }
        const Vec2 step{e.position.x - input.lastPosition.x, e.position.y - input.lastPosition.y};
        input.lastPosition = e.position;
        if (!input.dragging) break;
        // The handler under the press point: the list stays where it is while its rows move.
        if (DragHandler* handler = HandlerAt(runtime, input.pressPosition)) handler->OnDrag(step);
        break;
      }
      case InputEvent::Kind::kWheel:
        if (DragHandler* handler = HandlerAt(runtime, e.position)) handler->OnScroll(e.delta);
        break;
      case InputEvent::Kind::kPointerUp: {
        const bool dragged = std::exchange(input.dragging, false);
        input.held = false;
        GameObject* hit = HitTest(runtime, e.position);
        GameObject* pressed = std::exchange(input.pressed, nullptr);
        // The press feedback ends before the click, so what the click does to the button stays.
        Button::ReleaseHeld();
        if (dragged) {
          if (DragHandler* handler = HandlerAt(runtime, input.pressPosition)) handler->OnEndDrag();
          break;
        }
        // A release over nothing, or over another object than the pressed one, neither clicks nor
        // changes the focus.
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
