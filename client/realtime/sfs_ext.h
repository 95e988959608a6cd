// SFSExt: the log texts of the realtime session: dumps of data objects and of client events.
//
// Data-object dump: one line per key in key order, "[kind] key: value\n", where an array value is
// the collection dump of its elements. Event dump: "\nType: " + kind + "\nParams: " and then
// "\n" + name + " " + value per parameter, in the event's order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/data_object.h"
#include "platform/realtime_client.h"

namespace ludo {

struct SFSExt {
  static std::string GetDumpFull(const DataObject& dataObject);
  static std::string GetDumpFull(const RealtimeEvent& event);
  // "\n" + each element's text, in order, joined without separators; "" when empty.
  static std::string GetCollectionDump(const std::vector<std::string>& collection);
  // The text under `key`; "" when `key` is empty or absent (or not a text).
  static std::string GetString(const DataObject& dataObject, std::string_view key);
};

}  // namespace ludo
