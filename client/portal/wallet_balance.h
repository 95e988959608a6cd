// WalletBalance: one line with the member's wallet balance, for screens outside the portal (the
// lobby). Each time it is shown it sends the dashboard request (GetUserDetail::Request) and writes
// "Wallet: " + the answer's `NetIncome`, as the server sent it, into `label`. Until the answer has
// come the label reads "Wallet: ..."; when the request fails or the answer has no `income`, it reads
// "Wallet: --" and nothing else changes. A refused session goes the way every account answer does.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/routine.h"

namespace ludo {

class Text;

class WalletBalance : public Component {
 public:
  static constexpr const char* kRoutineName = "GetWalletLine";
  static constexpr const char* kWaiting = "Wallet: ...";
  static constexpr const char* kUnknown = "Wallet: --";

  std::string SecretKey;
  Text* label = nullptr;

 protected:
  void OnEnable() override;

 private:
  Routine Load();
  void Show(const std::string& text);
};

}  // namespace ludo
