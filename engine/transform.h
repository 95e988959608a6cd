// Transform: where an object sits, relative to its parent's rectangle.
//
// Every object is a rectangle laid out in its parent like a UI element: its anchors are fractions of
// the parent's rectangle (0,0 top-left, 1,1 bottom-right), its pivot a fraction of its own rectangle,
// `localPosition` the offset of its pivot from the anchor point in the parent's units, and `sizeDelta`
// what its size adds to the anchor span. Root objects are laid out in the 720 x 1280 canvas. World
// values are derived on demand (one step per ancestor; inside a `LayoutPass` once per object); scale
// multiplies down the tree; rotation angles add up and do not move children (the board and the
// screens are laid out unrotated).
#pragma once

#include <cstdint>

#include "engine/math.h"

namespace ludo {

class GameObject;

class Transform {
 public:
  static constexpr float kCanvasWidth = 720;
  static constexpr float kCanvasHeight = 1280;

  explicit Transform(GameObject* owner) : owner_(owner) {}

  Vec3 localPosition;
  Vec3 localEulerAngles;
  Vec3 localScale{1, 1, 1};
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta;

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

  // World position of the pivot, in canvas units (z adds up along the tree).
  Vec3 position() const;
  void SetPosition(Vec3 world);
  Vec3 eulerAngles() const;
  void SetEulerAngles(Vec3 world);
  Vec3 lossyScale() const;

  // Size in the object's own units, and the rectangle it covers on the canvas.
  Vec2 LocalSize() const;
  Rect WorldRect() const;

  // Layout helpers. Fill the parent, with a margin in the parent's units.
  void Stretch(float margin = 0);
  // Anchor at a point of the parent (fractions), with this size, centred there plus an offset.
  void Place(Vec2 anchor, Vec2 size, Vec2 offset = {});

 private:
  friend class GameObject;
  // What the world values of a transform derive from: its pivot's world position, its lossy scale
  // and its own size.
  struct World {
    Vec3 position;
    Vec3 scale;
    Vec2 size;
  };
  // Computed into `cached_`, which stays valid for the open LayoutPass (outside one, until the next
  // call on this transform).
  const World& GetWorld() const;
  void ComputeWorld() const;
  // The own size, and the anchor reference point in the parent's local frame (origin at the
  // parent's pivot), in a parent of size `parent_size` whose pivot is `parent_pivot`.
  Vec2 SizeIn(Vec2 parent_size) const;
  Vec2 AnchorIn(Vec2 parent_size, Vec2 parent_pivot) const;
  GameObject* owner_;
  mutable World cached_;
  mutable std::uint64_t cached_pass_ = 0;  // the LayoutPass `cached_` belongs to; 0: none
};

// While a LayoutPass lives, each transform's world values are computed once and remembered, so a walk
// from the roots down costs one step per object instead of one per ancestor. Nothing may change a
// transform or the tree while a pass is open: the draw and hit-test walks, which only read, open one.
// Passes nest (an inner one shares the outer); one thread only.
class LayoutPass {
 public:
  LayoutPass();
  ~LayoutPass();
  LayoutPass(const LayoutPass&) = delete;
  LayoutPass& operator=(const LayoutPass&) = delete;

 private:
  friend class Transform;
  static std::uint64_t open_;  // the open pass's number; 0 when none is open
  static std::uint64_t last_;
  static int depth_;
};

}  // namespace ludo
