/*
 * Renders data objects and client events as text and reads single texts by key. The data-object
 * dump asks ElementTexts whether a value is an array, then lists the elements through
 * GetCollectionDump or prints the value's own text. No state is kept between calls.
 */
#include "client/realtime/sfs_ext.h"

#include <type_traits>
#include <variant>

namespace ludo {
namespace {

// Recognises vector alternatives of a DataValue at compile time, so the visitor below needs no
// list of element types.
template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};

// The texts of the elements of an array value; `is_array` tells whether the value is one.
std::vector<std::string> ElementTexts(const DataValue& value, bool* is_array) {
  std::vector<std::string> out;
  *is_array = false;
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, DataArray>) {
          *is_array = true;
          for (const DataValue& element : v.Values()) out.push_back(element.ToText());
        } else if constexpr (IsVector<T>::value) {
          *is_array = true;
          for (const auto& element : v) {
            using E = typename T::value_type;
            // The cast hands DataValue exactly the element type, which also covers
            // std::vector<bool>, whose iteration may yield a proxy instead of a bool.
            out.push_back(DataValue(static_cast<E>(element)).ToText());
          }
        }
      },
      value.variant());
  return out;
}

}  // namespace

std::string SFSExt::GetDumpFull(const DataObject& dataObject) {
  std::string out;
  for (std::size_t i = 0; i < dataObject.size(); ++i) {
    const DataValue& value = dataObject.ValueAt(i);
    out += "[" + std::string(DataKindName(value.kind())) + "] " + dataObject.Keys()[i] + ": ";
    bool is_array = false;
    std::vector<std::string> elements = ElementTexts(value, &is_array);
    // An empty array adds nothing after "key: "; the elements of a filled one each start on a new
    // line.
    out += is_array ? GetCollectionDump(elements) : value.ToText();
    out += "\n";
  }
  return out;
}

std::string SFSExt::GetDumpFull(const RealtimeEvent& event) {
  std::string out = "\nType: " + std::string(RealtimeEventKindName(event.kind)) + "\nParams: ";
  for (const auto& [name, value] : event.Params()) out += "\n" + name + " " + value;
  return out;
}

std::string SFSExt::GetCollectionDump(const std::vector<std::string>& collection) {
  std::string out;
  for (const std::string& element : collection) out += "\n" + element;
  return out;
}

std::string SFSExt::GetString(const DataObject& dataObject, std::string_view key) {
  if (key.empty() || !dataObject.Contains(key)) return "";
  return dataObject.GetText(key);
}

}  // namespace ludo
