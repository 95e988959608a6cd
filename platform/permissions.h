// Permissions: runtime permissions of the device, checked and requested by name.
//
// A request is answered later: Poll() (called once a frame on the main thread) hands over each answer
// once. On a platform without runtime permissions every permission counts as held and every request
// is answered kGranted. Not thread-safe.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ludo {

inline constexpr std::string_view kReadExternalStoragePermission =
    "android.permission.READ_EXTERNAL_STORAGE";

enum class PermissionAnswer {
  kGranted,
  kDenied,         // refused this time; asking again may show the dialog again
  kDeniedForGood,  // refused with "don't ask again"; only the system settings can change it
};

struct PermissionResult {
  std::string permission;
  PermissionAnswer answer = PermissionAnswer::kDenied;
};

class Permissions {
 public:
  virtual ~Permissions() = default;

  // Whether `permission` is held right now.
  virtual bool IsGranted(std::string_view permission) const = 0;

  // Asks the member for `permission`; the answer arrives through Poll(). Asking for several
  // permissions queues one answer each, in order.
  virtual void Request(std::string_view permission) = 0;

  // The next answer to a request, or nullopt when none has arrived.
  virtual std::optional<PermissionResult> Poll() = 0;
};

}  // namespace ludo
