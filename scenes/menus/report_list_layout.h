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
};

inline constexpr float kLineHeight = 34;
inline constexpr float kCardPadding = 10;
inline constexpr float kMargin = 20;

inline std::size_t Shown(std::span<const Column> columns) {
  return static_cast<std::size_t>(std::count_if(columns.begin(), columns.end(), [](const Column& c) { return c.name; }));
}

inline float CardHeight(std::size_t shown, int perLine) {
  const std::size_t lines = (shown + perLine - 1) / perLine;
  return static_cast<float>(lines) * kLineHeight + 2 * kCardPadding;
}

// Places one label per shown column in a grid inside `parent` (a card or the header); the result has
// one entry per column, null for a column without a label.
inline std::vector<Text*> Grid(GameObject& parent, std::span<const Column> columns, int perLine, bool captions) {
  const float width = (720 - 2 * kMargin - 2 * kCardPadding) / static_cast<float>(perLine);
  std::vector<Text*> labels;
  std::size_t slot = 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (!columns[i].name) {
      labels.push_back(nullptr);
      continue;
    }
    const float x = kCardPadding + static_cast<float>(slot % perLine) * width;
    const float y = kCardPadding + static_cast<float>(slot / perLine) * kLineHeight;
    const bool first = slot++ == 0;
    const std::string name = captions ? std::string(columns[i].name) + "Caption" : columns[i].name;
    Text* label = MakeLabel(&parent, name, captions ? columns[i].caption : "", {0, 0}, {width - 6, kLineHeight - 4},
                            captions ? 18 : 22, captions ? PortalLayout::kCaptionInk : PortalLayout::kInk);
    PortalLayout::PlaceAt(&label->gameObject(), x, y, width - 6, kLineHeight - 4);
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
  const float cardHeight = CardHeight(Shown(columns), perLine);

  GameObject* header = GameObject::Create("ListHeader", &screen);
  PortalLayout::PlaceAt(header, kMargin, top, 720 - 2 * kMargin, cardHeight);
  Grid(*header, columns, perLine, /*captions=*/true);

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
    std::vector<Text*> labels = Grid(row, kept, perLine, /*captions=*/false);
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
