/*
 * Answers permission requests through a queue: Request() appends a grant and Poll() hands out one
 * answer per call, oldest first.
 */
#include "platform/desktop/desktop_permissions.h"

#include <deque>

namespace ludo {
namespace {

class DesktopPermissions : public Permissions {
 public:
  bool IsGranted(std::string_view) const override { return true; }

  void Request(std::string_view permission) override {
    // Repeated requests for the same permission are not merged; each gets its own answer.
    answers_.push_back(PermissionResult{std::string(permission), PermissionAnswer::kGranted});
  }

  std::optional<PermissionResult> Poll() override {
    if (answers_.empty()) return std::nullopt;
    PermissionResult result = std::move(answers_.front());
    answers_.pop_front();
    return result;
  }

 private:
  std::deque<PermissionResult> answers_;
};

}  // namespace

std::unique_ptr<Permissions> NewDesktopPermissions() {
  return std::make_unique<DesktopPermissions>();
}

}  // namespace ludo
