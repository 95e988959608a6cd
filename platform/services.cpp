/*
 * Holds the one Services value in a function-local static, built on first use; Install swaps it
 * and hands back the previous value.
 */
#include "platform/services.h"

#include <utility>

namespace ludo {
namespace {
Services& Installed() {
  static Services services;
  return services;
}
}  // namespace

const Services& Services::Get() { return Installed(); }

Services Services::Install(const Services& services) { return std::exchange(Installed(), services); }

}  // namespace ludo
