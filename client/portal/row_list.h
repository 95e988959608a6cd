// Rebuilding a list of rows under a container: the steps every list screen of the portal shares.
//
// The container's first child is never touched by a rebuild (the scene may keep a column header
// there); every row after it is a copy of the screen's row template.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/game_object.h"

namespace ludo {

// Removes every child of `container` except the first, from the last one back to the second. A
// container with one child or none is left as it is. Removed rows disappear at once from paths and
// are freed at the end of the frame.
void RemoveRowsAfterFirst(GameObject& container);

// Copies `rowTemplate` as the last child of `container`, keeping the template's own local layout,
// names the copy "Row<number>" (so scripts can address it) and makes it visible. Returns the copy's
// row class `Row`, or null when the copy carries none (the copy stays in the container).
template <typename Row>
Row* AddRow(const GameObject& rowTemplate, GameObject& container, std::size_t number) {
  GameObject* copy = GameObject::Instantiate(rowTemplate, &container);
  if (!copy) return nullptr;
  copy->set_name("Row" + std::to_string(number));
  copy->SetActive(true);
  return copy->GetComponent<Row>();
}

// The decimal text of a row's number: position 0 shows "1".
inline std::string RowNumber(std::size_t position) { return std::to_string(position + 1); }

// Whether `text` holds `part` as an ordinal, case-sensitive substring (an empty part is held by
// every text).
inline bool ContainsOrdinal(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace ludo
