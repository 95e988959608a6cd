// uNumber: a number bound to any number of text labels, with an optional counting animation.
//
// Promises:
//  - set_value(v) stores v and shows it. Showing v writes to every present label of textComps:
//    "" when displayEmptyIfZero is set and v is 0, otherwise
//    prefix + FormattedString::FromDouble(v, formatWithCommas, formatWithK) + suffix.
//  - InterpolateValue(val, from, duration) stores val as the value, stops a count that runs, and
//    starts a new one on the routine host (CommonMono) that shows from + (value - from) * t /
//    duration each frame while the elapsed real time t is below duration (not clamped: the last
//    partial frame may pass the value slightly), then the value exactly, and clears cr. The first
//    step runs inside the call and shows `from`; a duration of 0 or less shows the value at once.
//  - The count measures real time and ends with the scene (its host goes with it).
//  - Destroying a uNumber stops its count. Not copyable: the count refers to this object.
// Labels are not owned; a label must outlive the uNumber that shows to it, or be removed first.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/routine.h"

namespace ludo {

class Text;

class uNumber {
 public:
  uNumber() = default;
  ~uNumber();
  uNumber(const uNumber&) = delete;
  uNumber& operator=(const uNumber&) = delete;

  double value() const { return m_value; }
  void set_value(double v);
  void InterpolateValue(double val, double from, float duration);

  bool formatWithCommas = false;
  bool formatWithK = false;
  bool displayEmptyIfZero = false;
  std::string prefix;
  std::string suffix;
  std::vector<Text*> textComps;  // entries may be null
  RoutineHandle cr;              // the running count

 private:
  void Show(double v);
  Routine Count(double from, float duration);

  double m_value = 0;
};

}  // namespace ludo
