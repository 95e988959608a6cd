/*
 * Keeps a column's stored string and its label in step, and repoints a copied row's columns at its
 * own labels.
 */
#include "client/portal/row_column.h"

#include "engine/game_object.h"
#include "engine/ui/text.h"

namespace ludo {

void RowColumn::set(const std::string& value) {
  value_ = value;
  if (label) label->text = value;
}

void ListRow::RemapReferences(const CloneMap& map) {
  for (RowColumn* column : Columns()) column->label = map.Map(column->label);
}

}  // namespace ludo
