#include "engine/transform.h"

#include "engine/game_object.h"

namespace ludo {

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

Vec2 Transform::ParentSize() const {
  if (Transform* p = parent()) return p->LocalSize();
  return {kCanvasWidth, kCanvasHeight};
}

Vec2 Transform::LocalSize() const {
  Vec2 span = ParentSize();
  return {span.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, span.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Vec2 Transform::AnchorPoint() const {
  Vec2 size = ParentSize();
  // The parent's local frame has its origin at the parent's pivot; the canvas has it top-left.
  Vec2 parent_pivot = parent() ? parent()->pivot : Vec2{0, 0};
  Vec2 min{-parent_pivot.x * size.x, -parent_pivot.y * size.y};
  Vec2 at{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x, anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
  return {min.x + size.x * at.x, min.y + size.y * at.y};
}

Vec3 Transform::lossyScale() const {
  Vec3 scale = localScale;
  for (Transform* p = parent(); p; p = p->parent()) scale = Vec3::Scale(scale, p->localScale);
  return scale;
}

Vec3 Transform::position() const {
  Vec2 anchor = AnchorPoint();
  Vec3 local{anchor.x + localPosition.x, anchor.y + localPosition.y, localPosition.z};
  Transform* p = parent();
  if (!p) return local;
  Vec3 origin = p->position();
  Vec3 scale = p->lossyScale();
  return {origin.x + local.x * scale.x, origin.y + local.y * scale.y, origin.z + local.z};
}

void Transform::SetPosition(Vec3 world) {
  Vec2 anchor = AnchorPoint();
  Transform* p = parent();
  Vec3 origin = p ? p->position() : Vec3{};
  Vec3 scale = p ? p->lossyScale() : Vec3{1, 1, 1};
  auto safe_div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  localPosition = {safe_div(world.x - origin.x, scale.x) - anchor.x, safe_div(world.y - origin.y, scale.y) - anchor.y,
                   world.z - origin.z};
}

Vec3 Transform::eulerAngles() const {
  Vec3 angles = localEulerAngles;
  for (Transform* p = parent(); p; p = p->parent()) angles = angles + p->localEulerAngles;
  return angles;
}

void Transform::SetEulerAngles(Vec3 world) {
  Transform* p = parent();
  localEulerAngles = p ? world - p->eulerAngles() : world;
}

Rect Transform::WorldRect() const {
  Vec3 at = position();
  Vec3 scale = lossyScale();
  Vec2 size = LocalSize();
  float w = size.x * scale.x;
  float h = size.y * scale.y;
  return {at.x - pivot.x * w, at.y - pivot.y * h, w, h};
}

void Transform::Stretch(float margin) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  sizeDelta = {-2 * margin, -2 * margin};
  localPosition = {0, 0, localPosition.z};
}

void Transform::Place(Vec2 anchor, Vec2 size, Vec2 offset) {
  anchorMin = anchorMax = anchor;
  pivot = {0.5f, 0.5f};
  sizeDelta = size;
  localPosition = {offset.x, offset.y, localPosition.z};
}

}  // namespace ludo
