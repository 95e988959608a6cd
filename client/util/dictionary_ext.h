// DictionaryExt::SetOrAdd: replace the value of an existing key, otherwise add the pair.
//
// Works on any map with insert_or_assign (std::map, std::unordered_map).
#pragma once

#include <utility>

namespace ludo::DictionaryExt {

template <typename Map, typename Key, typename Value>
void SetOrAdd(Map& dict, Key&& key, Value&& val) {
  dict.insert_or_assign(std::forward<Key>(key), std::forward<Value>(val));
}

}  // namespace ludo::DictionaryExt
