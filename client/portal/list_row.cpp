/*
 * Passes each column's label pointer through the clone map and leaves the column's value alone.
 */
#include "client/portal/list_row.h"

#include "engine/game_object.h"
#include "engine/ui/text.h"

namespace ludo {

void ListRow::RemapReferences(const CloneMap& map) {
  for (LabelledText* column : Columns()) column->label = map.Map(column->label);
}

}  // namespace ludo
