// MonoExtensionRequest: one scene-configured extension command. Its payload is typed in the scene
// design as lists of keyed values; Fire() sends it to the current room without callbacks.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "base/data_object.h"

namespace ludo {

class MonoExtensionRequest : public Component {
 public:
  struct BoolValue { std::string key; bool val = false; };
  struct IntValue { std::string key; int val = 0; };
  struct DoubleValue { std::string key; double val = 0; };
  struct StringValue { std::string key; std::string val; };
  struct IntArray { std::string key; std::vector<int> val; };
  struct DoubleArray { std::string key; std::vector<double> val; };
  struct StringArray { std::string key; std::vector<std::string> val; };

  std::string key;  // the command name
  std::vector<BoolValue> bools;
  std::vector<IntValue> ints;
  std::vector<DoubleValue> doubles;
  std::vector<StringValue> strings;
  std::vector<IntArray> intArrays;
  std::vector<DoubleArray> doubleArrays;
  std::vector<StringArray> stringArrays;
  std::optional<DataObject> _obj;  // the payload built last

  // Builds a fresh payload from the lists (flags, ints, doubles, texts, int arrays, double arrays,
  // text arrays, each list in order; a repeated key keeps the later value), keeps it in _obj and
  // returns it.
  const DataObject& obj();
  void Fire();
};

}  // namespace ludo
