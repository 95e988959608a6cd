// FakePermissions: Permissions whose member answers as the test says.
//
// Nothing is held at first. Each Request() is recorded and answered at the next Poll() with the
// configured answer (kGranted unless set); a kGranted answer also makes the permission held.
#pragma once

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "platform/permissions.h"

namespace ludo {

class FakePermissions : public Permissions {
 public:
  bool IsGranted(std::string_view permission) const override;
  void Request(std::string_view permission) override;
  std::optional<PermissionResult> Poll() override;

  void SetGranted(std::string_view permission, bool granted);
  // The answer given to every later request.
  void SetAnswer(PermissionAnswer answer) { answer_ = answer; }
  const std::vector<std::string>& requests() const { return requests_; }

 private:
  std::set<std::string, std::less<>> granted_;
  PermissionAnswer answer_ = PermissionAnswer::kGranted;
  std::vector<std::string> requests_;
  std::deque<PermissionResult> pending_;
};

}  // namespace ludo
