/*
 * Derives world position, scale and size from anchors, pivots and local values along the parent
 * chain, and converts world targets back into local values. Positions and rectangles go through
 * GetWorld, which recomputes on each call unless a LayoutPass is open; during a pass the first
 * result is reused until the pass ends. A local value changed inside a pass can therefore leave
 * stale world values in the transform and its descendants.
 */
#include "engine/transform.h"

#include "engine/game_object.h"

namespace ludo {

std::uint64_t LayoutPass::open_ = 0;
std::uint64_t LayoutPass::last_ = 0;
int LayoutPass::depth_ = 0;

LayoutPass::LayoutPass() {
  // Only the outermost pass takes a new number, and numbers are not reused, so a cache filled in
  // pass 1 no longer matches once pass 2 opens.
  if (depth_++ == 0) open_ = ++last_;
}

LayoutPass::~LayoutPass() {
  if (--depth_ == 0) open_ = 0;
}

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

Vec2 Transform::SizeIn(Vec2 span) const {
  return {span.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, span.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

// Blends the anchors by this transform's own pivot, then shifts by the parent's: in a 200 wide
// parent with pivot 0.5, an anchor at 0.75 gives -100 + 150 = 50.
Vec2 Transform::AnchorIn(Vec2 size, Vec2 parent_pivot) const {
  // The parent's local frame has its origin at the parent's pivot; the canvas has it top-left.
  Vec2 min{-parent_pivot.x * size.x, -parent_pivot.y * size.y};
  Vec2 at{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x, anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
  return {min.x + size.x * at.x, min.y + size.y * at.y};
}

void Transform::ComputeWorld() const {
  const Transform* p = parent();
  World& w = cached_;
  if (!p) {
    const Vec2 canvas{kCanvasWidth, kCanvasHeight};
    Vec2 anchor = AnchorIn(canvas, {0, 0});
    w.position = {anchor.x + localPosition.x, anchor.y + localPosition.y, localPosition.z};
    w.scale = localScale;
    w.size = SizeIn(canvas);
    return;
  }
  const World& up = p->GetWorld();
  Vec2 anchor = AnchorIn(up.size, p->pivot);
  Vec3 local{anchor.x + localPosition.x, anchor.y + localPosition.y, localPosition.z};
  w.position = {up.position.x + local.x * up.scale.x, up.position.y + local.y * up.scale.y, up.position.z + local.z};
  w.scale = Vec3::Scale(localScale, up.scale);
  w.size = SizeIn(up.size);
}

const Transform::World& Transform::GetWorld() const {
  if (LayoutPass::open_ == 0 || cached_pass_ != LayoutPass::open_) {
    ComputeWorld();
    cached_pass_ = LayoutPass::open_;
  }
  return cached_;
}

// Outside a pass, a size or a scale follows its own chain only, without the positions.
Vec2 Transform::LocalSize() const {
  if (LayoutPass::open_ != 0) return GetWorld().size;
  const Transform* p = parent();
  return SizeIn(p ? p->LocalSize() : Vec2{kCanvasWidth, kCanvasHeight});
}

Vec3 Transform::lossyScale() const {
  if (LayoutPass::open_ != 0) return GetWorld().scale;
  const Transform* p = parent();
  return p ? Vec3::Scale(localScale, p->lossyScale()) : localScale;
}

Vec3 Transform::position() const { return GetWorld().position; }

void Transform::SetPosition(Vec3 world) {
  Transform* p = parent();
  const World up = p ? p->GetWorld() : World{{}, {1, 1, 1}, {kCanvasWidth, kCanvasHeight}};
  Vec2 anchor = AnchorIn(up.size, p ? p->pivot : Vec2{0, 0});
  // This inverts ComputeWorld. Where the parent's scale is 0 no local value can reach the target,
  // so the quotient becomes 0 and the division is avoided.
  auto safe_div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  localPosition = {safe_div(world.x - up.position.x, up.scale.x) - anchor.x,
                   safe_div(world.y - up.position.y, up.scale.y) - anchor.y, world.z - up.position.z};
}

Vec3 Transform::eulerAngles() const {
  Vec3 angles = localEulerAngles;
  for (Transform* p = parent(); p; p = p->parent()) angles = angles + p->localEulerAngles;
  return angles;
}

void Transform::SetEulerAngles(Vec3 world) {
  Transform* p = parent();
  // Angles add along the chain, so subtraction inverts them: parent at 30, wanted 90, local 60.
  localEulerAngles = p ? world - p->eulerAngles() : world;
}

Rect Transform::WorldRect() const {
  const World& w = GetWorld();
  float width = w.size.x * w.scale.x;
  float height = w.size.y * w.scale.y;
  return {w.position.x - pivot.x * width, w.position.y - pivot.y * height, width, height};
}

void Transform::Stretch(float margin) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  // The margin comes off both sides: 10 in a 300 wide parent leaves 280.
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
