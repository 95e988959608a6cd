// Conversion between `ludo::DataObject` and its wire form, with the checks of a data object on the
// wire.
//
// `CheckDataObject` and `CheckDataValue` walk a wire value and refuse the first thing that breaks the
// limits or the schema's rules: more keys than allowed, an empty or too long key, a key twice in one
// object, a text or an array too long, nesting too deep, a byte or short out of its range, a value
// with no kind set. The error text names the fault ("duplicate key 'a'"). The `FromWire` functions
// expect a value that passed the check; on one that did not they still return a well-formed result
// (out-of-range numbers wrap, later duplicates replace earlier ones), never crash.
#pragma once

#include <string>

#include "base/data_object.h"
#include "proto/limits.h"
#include "proto/realtime.pb.h"

namespace ludo::codec {

// `depth` is the nesting level of the value being checked (1 for a top-level object).
bool CheckDataObject(const wire::DataObject& in, const Limits& limits, int depth, std::string* error);
bool CheckDataValue(const wire::DataValue& in, const Limits& limits, int depth, std::string* error);

ludo::DataObject FromWire(const wire::DataObject& in);
ludo::DataValue FromWire(const wire::DataValue& in);

void ToWire(const ludo::DataObject& in, wire::DataObject* out);
void ToWire(const ludo::DataValue& in, wire::DataValue* out);

}  // namespace ludo::codec
