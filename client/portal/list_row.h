// ListRow: the base of every row class of the portal's lists. A row is a set of text columns
// (LabelledText: the value as the server sent it, mirrored into its label when there is one). Rows
// are copies of a template or made by a list that keeps only the rows in view, so a row copies with
// its object and its columns point at the copy's own labels (RemapReferences). A row class lists its
// columns once, in Columns(), and the base does the remapping.
#pragma once

#include <vector>

#include "client/portal/portal_requests.h"
#include "engine/component.h"

namespace ludo {

class ListRow : public Component {
 public:
  // Every column of the row, in the row's column order.
  virtual std::vector<LabelledText*> Columns() = 0;
  void RemapReferences(const CloneMap& map) override;
};

}  // namespace ludo
