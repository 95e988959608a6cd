/*
 * Adds the row's button, which Columns() leaves out, to the base row's reference remapping.
 */
#include "client/portal/report_rows.h"

#include "engine/game_object.h"
#include "engine/ui/button.h"

namespace ludo {

void ActivateEPinItemList::RemapReferences(const CloneMap& map) {
  ListRow::RemapReferences(map);
  activateButton = map.Map(activateButton);
}

}  // namespace ludo
