/*
 * Rebuilds the payload from the keyed lists at each call, so changes to the lists take effect at
 * the next Fire.
 */
#include "client/realtime/mono_extension_request.h"

#include "client/realtime/sfs.h"

namespace ludo {

const DataObject& MonoExtensionRequest::obj() {
  DataObject built;
  for (const auto& e : bools) built.PutBool(e.key, e.val);
  for (const auto& e : ints) built.PutInt(e.key, e.val);
  for (const auto& e : doubles) built.PutDouble(e.key, e.val);
  for (const auto& e : strings) built.PutText(e.key, e.val);
  for (const auto& e : intArrays) built.PutIntArray(e.key, e.val);
  for (const auto& e : doubleArrays) built.PutDoubleArray(e.key, e.val);
  for (const auto& e : stringArrays) built.PutTextArray(e.key, e.val);
  // The returned reference points into _obj, so the next call to obj() changes what it shows.
  _obj = std::move(built);
  return *_obj;
}

void MonoExtensionRequest::Fire() { SFS::CallExtension(key, obj(), nullptr, nullptr); }

}  // namespace ludo
