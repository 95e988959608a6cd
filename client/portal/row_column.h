// RowColumn and ListRow: the text columns of a list row.
//
// A column is a string property with an optional label: setting it stores the string and, when the
// label is present, writes the same string into it; reading returns the stored string. Values are
// shown exactly as given (no trimming, no formatting; an empty value shows as empty text).
//
// ListRow is the base of every row class. Rows are copies of a template, so a row copies with its
// object and its columns point at the copy's own labels (RemapReferences). A row class lists its
// columns once, in Columns(), and the base does the remapping.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"

namespace ludo {

class Text;

class RowColumn {
 public:
  Text* label = nullptr;  // may be null: the value is then only stored

  const std::string& get() const { return value_; }
  void set(const std::string& value);

 private:
  std::string value_;
};

class ListRow : public Component {
 public:
  // Every column of the row, in the row's column order.
  virtual std::vector<RowColumn*> Columns() = 0;
  void RemapReferences(const CloneMap& map) override;
};

}  // namespace ludo
