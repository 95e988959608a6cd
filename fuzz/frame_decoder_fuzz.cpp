// libFuzzer target: the game server's decoder of client frames, and the data-object conversion
// behind it. Any input must give a clean accept or a reason, never a crash, leak or undefined
// behaviour; an accepted frame's data objects must convert and re-encode.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <google/protobuf/stubs/logging.h>

#include "proto/data_codec.h"
#include "proto/frame_codec.h"

namespace {

void Exercise(const ludo::wire::DataObject& params) {
  ludo::DataObject object = ludo::codec::FromWire(params);
  ludo::wire::DataObject again;
  ludo::codec::ToWire(object, &again);
  (void)ludo::DataValue(object).ToText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (google::protobuf::SetLogHandler(nullptr), true);
  (void)quiet;
  ludo::codec::Limits limits;
  ludo::wire::ClientMessage message;
  std::string error;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (!ludo::codec::DecodeClientFrame(bytes, limits, &message, &error)) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  if (message.has_extension()) Exercise(message.extension().params());
  if (message.has_public_message()) Exercise(message.public_message().params());
  for (const auto& var : message.set_user_variables().variables()) {
    (void)ludo::codec::FromWire(var.value()).ToText();
  }
  return 0;
}
