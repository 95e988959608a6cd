/*
 * Request() fixes an answer and queues it; Poll() releases one answer per call, oldest first, and
 * only then updates the set that IsGranted() reads.
 */
#include "platform/fake/fake_permissions.h"

namespace ludo {

bool FakePermissions::IsGranted(std::string_view permission) const {
  return granted_.contains(permission);
}

void FakePermissions::Request(std::string_view permission) {
  requests_.emplace_back(permission);
  // The answer is stored now, so a later SetAnswer() leaves waiting requests unchanged.
  pending_.push_back(PermissionResult{std::string(permission), answer_});
}

std::optional<PermissionResult> FakePermissions::Poll() {
  if (pending_.empty()) return std::nullopt;
  PermissionResult result = std::move(pending_.front());
  pending_.pop_front();
  // A denial does not take away a permission that is already held.
  if (result.answer == PermissionAnswer::kGranted) granted_.insert(result.permission);
  return result;
}

void FakePermissions::SetGranted(std::string_view permission, bool granted) {
  if (granted) {
    granted_.emplace(permission);
  } else if (auto it = granted_.find(permission); it != granted_.end()) {
    granted_.erase(it);
  }
}

}  // namespace ludo
