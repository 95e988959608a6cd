// The layout every report list of the portal shares: a header line of column captions, then a
// scrolling list of cards, one per entry. A card holds the row class's columns as labels named
// after their column (so a script reads "List/Content/Row0/EPin"), `perLine` to a line, captions in
// the header in the same places. Only the rows in view exist, so a thousand entries scroll as
// lightly as ten.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "client/portal/scroll_list.h"
#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "scenes/common/widgets.h"
#include "scenes/menus/portal_layout.h"

namespace ludo::ReportListLayout {

struct Column {
  const char* name;     // the label's object name; null for a column the design shows no label for
  const char* caption;  // its caption in the header
  int span = 1;         // how many of a line's slots it takes (a column that does not fit starts a line)
};

inline constexpr float kLineHeight = 34;
inline constexpr float kCardPadding = 10;
inline constexpr float kMargin = 20;

// The slot each shown column starts at, lines of `perLine` slots; the total number of lines last.
inline std::vector<int> Slots(std::span<const Column> columns, int perLine, int* lines) {
  std::vector<int> starts;
  int slot = 0;
  for (const Column& c : columns) {
    if (!c.name) {
      starts.push_back(-1);
      continue;
    }
    const int span = std::clamp(c.span, 1, perLine);
    if (slot % perLine + span > perLine) slot += perLine - slot % perLine;
    starts.push_back(slot);
    slot += span;
  }
  *lines = (slot + perLine - 1) / perLine;
  return starts;
}

inline float CardHeight(std::span<const Column> columns, int perLine) {
  int lines = 0;
  Slots(columns, perLine, &lines);
  return static_cast<float>(lines) * kLineHeight + 2 * kCardPadding;
}

// Places one label per shown column in a grid inside `parent` (a row or the header), starting
// `left` from its left edge; the result has one entry per column, null for a column without a label.
inline std::vector<Text*> Grid(GameObject& parent, std::span<const Column> columns, int perLine, bool captions,
                               float left) {
  const float width = (720 - 2 * kMargin - 2 * kCardPadding) / static_cast<float>(perLine);
  std::vector<Text*> labels;
  int lines = 0;
  const std::vector<int> starts = Slots(columns, perLine, &lines);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (starts[i] < 0) {
      labels.push_back(nullptr);
      continue;
    }
    const float x = left + kCardPadding + static_cast<float>(starts[i] % perLine) * width;
    const float y = kCardPadding + static_cast<float>(starts[i] / perLine) * kLineHeight;
    const bool first = starts[i] == 0;
    const float w = width * static_cast<float>(std::clamp(columns[i].span, 1, perLine));
    const std::string name = captions ? std::string(columns[i].name) + "Caption" : columns[i].name;
    Text* label = MakeLabel(&parent, name, captions ? columns[i].caption : "", {0, 0}, {w - 6, kLineHeight - 4},
                            captions ? 16 : 19, captions ? PortalLayout::kCaptionInk : PortalLayout::kInk);
    PortalLayout::PlaceAt(&label->gameObject(), x, y, w - 6, kLineHeight - 4);
    label->alignment = TextAlign::kLeft;
    label->bold = !captions && first;
    labels.push_back(label);
  }
  return labels;
}

// Lays out the report list of `Screen` (a ReportListScreen) on `screen` from `top` down to
// `bottom`: the controller, the header "ListHeader" and the list "List". The columns are given in
// the row class's column order. Returns the controller.
template <typename Screen>
Screen* Build(GameObject& screen, std::span<const Column> columns, int perLine, float top,
              float bottom = PortalLayout::kScreenHeight - 20) {
  using Row = typename Screen::Row;
  auto* controller = screen.AddComponent<Screen>();
  const float cardHeight = CardHeight(columns, perLine);

  GameObject* header = GameObject::Create("ListHeader", &screen);
  PortalLayout::PlaceAt(header, kMargin, top, 720 - 2 * kMargin, cardHeight);
  Grid(*header, columns, perLine, /*captions=*/true, /*left=*/0);

  ScrollList* list = PortalLayout::List(screen, "List", top + cardHeight, bottom, cardHeight);
  std::vector<Column> kept(columns.begin(), columns.end());
  list->makeRow = [kept, perLine](GameObject& row) {
    GameObject* card = GameObject::Create("Card", &row);
    PortalLayout::PlaceAt(card, kMargin, 0, 720 - 2 * kMargin, row.transform().sizeDelta.y);
    auto* back = card->AddComponent<Image>();
    back->color = Color::White();
    back->shape = Image::Shape::kRoundedRect;
    back->cornerRadius = 10;
    back->raycastTarget = false;
    auto* item = row.AddComponent<Row>();
    // The labels are the row's own children (a script reads "Row0/EPin"), over the card.
    std::vector<Text*> labels = Grid(row, kept, perLine, /*captions=*/false, /*left=*/kMargin);
    std::vector<LabelledText*> cells = item->Columns();
    for (std::size_t i = 0; i < std::min(cells.size(), labels.size()); ++i) cells[i]->label = labels[i];
  };
  list->bindRow = [controller](GameObject& row, int index) {
    controller->BindRow(row, static_cast<std::size_t>(index));
  };
  controller->parent = [list](std::size_t count) { list->SetCount(static_cast<int>(count)); };
  return controller;
}

}  // namespace ludo::ReportListLayout
