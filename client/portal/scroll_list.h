// ScrollList: a vertical list of `count` rows of one height inside its object's rectangle (the
// viewport), scrolled by dragging and by the wheel.
//
// Only the rows in view exist: the list keeps as many row objects as the viewport can show at once
// (plus one), places each where its entry lies and hands it to `bindRow` when it comes to show
// another entry. So a list of a thousand entries costs what a screenful costs, however it is
// scrolled. Rows are children of "<list>/Content", named "Row<entry index>"; `makeRow` builds a row's
// inside once, `bindRow` fills it with an entry. Drawing is clipped to the viewport.
//
// The offset (how far the content is scrolled, 0 at the top) stays between 0 and maxOffset(). The
// list needs its size before SetCount (it is laid out in its parent); the callbacks must be set
// before the first SetCount.
#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/ui/drag_handler.h"

namespace ludo {

class GameObject;

class ScrollList : public Component, public DragHandler {
 public:
  float rowHeight = 96;
  float spacing = 8;
  std::function<void(GameObject& row)> makeRow;
  std::function<void(GameObject& row, int index)> bindRow;

  // Shows `count` entries (0 or more), every row in view bound again; the offset is kept when it
  // still fits, otherwise pulled back to the end.
  void SetCount(int count);
  int count() const { return count_; }

  float offset() const { return offset_; }
  float maxOffset() const;
  void ScrollTo(float offset);
  // Scrolls so entry `index` stands at the top (or as near as the end allows).
  void ScrollToIndex(int index);

  // The row object showing entry `index`, or null when that entry is not in view (nor the one spare
  // row just past it).
  GameObject* RowFor(int index) const;
  // How many row objects exist (what a screenful needs, not the entry count).
  std::size_t rowObjects() const { return rows_.size(); }

  void OnDrag(Vec2 delta) override { ScrollTo(offset_ - delta.y); }
  void OnScroll(Vec2 delta) override { ScrollTo(offset_ - delta.y); }

 protected:
  void Awake() override;

 private:
  float Pitch() const { return rowHeight + spacing; }
  float ViewportHeight() const;
  // Makes the content object and the clip (at Awake, or at the first SetCount on a hidden list).
  void EnsureBuilt();
  void EnsureRows();
  void Layout(bool rebindAll);

  GameObject* content_ = nullptr;
  std::vector<GameObject*> rows_;
  std::vector<int> bound_;  // the entry each row object shows; -1 for none
  int count_ = 0;
  float offset_ = 0;
};

}  // namespace ludo
