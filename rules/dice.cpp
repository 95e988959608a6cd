#include "rules/dice.h"

namespace ludo::rules {

// SeededDice is defined in its header so that callers holding one can have its draws inlined.

}  // namespace ludo::rules
