/*
 * Recycles a small pool of row objects over a list of entries that may be far longer. SetCount is
 * the way in: it builds the content object if needed, clamps the offset, grows the pool and
 * rebinds; scrolling only changes the offset and lays out again. rows_ and bound_ run in parallel,
 * slot for slot. The pool grows but never shrinks, and slots without an entry are switched off,
 * not destroyed.
 */
#include "client/portal/scroll_list.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/game_object.h"
#include "engine/ui/clip_rect.h"
#include "engine/ui/image.h"

namespace ludo {

void ScrollList::Awake() { EnsureBuilt(); }

void ScrollList::EnsureBuilt() {
  if (content_) return;
  GameObject& self = gameObject();
  if (!self.GetComponent<Image>()) {
    // Presses on the gaps between rows still land on the list, so they drag it too.
    self.AddComponent<Image>()->color = Color::Rgb(0, 0, 0, 0);
  }
  self.AddComponent<ClipBegin>();
  content_ = GameObject::Create("Content", &self);
  content_->transform().Stretch();
  GameObject* end = GameObject::Create("ClipEnd", &self);
  end->AddComponent<ClipEnd>();
}

float ScrollList::ViewportHeight() const { return gameObject().transform().LocalSize().y; }

float ScrollList::maxOffset() const {
  // No spacing follows the last row: 1000 entries at pitch 100 and spacing 10 are 99990 high.
  const float content = count_ > 0 ? static_cast<float>(count_) * Pitch() - spacing : 0;
  return std::max(0.0f, content - ViewportHeight());
}

void ScrollList::EnsureRows() {
  if (!content_ || Pitch() <= 0) return;
  // A view of 500 at pitch 100 holds five rows, but scrolled by 50 it shows parts of six.
  const std::size_t wanted = static_cast<std::size_t>(std::ceil(ViewportHeight() / Pitch())) + 1;
  while (rows_.size() < wanted) {
    GameObject* row = GameObject::Create("Row", content_);
    Transform& t = row->transform();
    t.anchorMin = {0, 0};
    t.anchorMax = {1, 0};
    t.pivot = {0.5f, 0};
    t.sizeDelta = {0, rowHeight};
    if (makeRow) makeRow(*row);
    row->SetActive(false);
    rows_.push_back(row);
    bound_.push_back(-1);
  }
}

void ScrollList::SetCount(int count) {
  EnsureBuilt();
  count_ = std::max(0, count);
  offset_ = std::clamp(offset_, 0.0f, maxOffset());
  EnsureRows();
  Layout(true);
}

void ScrollList::ScrollTo(float offset) {
  const float clamped = std::clamp(offset, 0.0f, maxOffset());
  if (clamped == offset_) return;
  offset_ = clamped;
  Layout(false);
}

void ScrollList::ScrollToIndex(int index) { ScrollTo(static_cast<float>(std::max(0, index)) * Pitch()); }

GameObject* ScrollList::RowFor(int index) const {
  for (std::size_t k = 0; k < rows_.size(); ++k) {
    if (bound_[k] == index && rows_[k]->activeSelf()) return rows_[k];
  }
  return nullptr;
}

void ScrollList::Layout(bool rebindAll) {
  if (rows_.empty()) return;
  const int first = static_cast<int>(std::floor(offset_ / Pitch()));
  const int n = static_cast<int>(rows_.size());
  // Entry i always lives in row object i % n, so a scroll by one row rebinds one object.
  for (int k = 0; k < n; ++k) {
    // Picks the one index from first to first + n - 1 whose remainder by n is k. With n = 6 and
    // first = 7, slot 1 gets 7 and slot 0 gets 7 + 5 = 12. Adding n keeps the remainder from going
    // negative.
    const int index = first + ((k - first % n) + n) % n;
    GameObject* row = rows_[k];
    if (index >= count_) {
      row->SetActive(false);
      bound_[k] = -1;
      continue;
    }
    row->transform().localPosition = {0, static_cast<float>(index) * Pitch() - offset_, 0};
    if (rebindAll || bound_[k] != index) {
      bound_[k] = index;
      row->set_name("Row" + std::to_string(index));
      if (bindRow) bindRow(*row, index);
    }
    row->SetActive(true);
  }
}

}  // namespace ludo
