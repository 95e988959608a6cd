// The income wallet: its three figures, each in a label of its own, and a withdrawal request.
#include "client/portal/income_wallet_summary.h"
#include "engine/game_object.h"
#include "scenes/menus/portal_layout.h"

namespace ludo {

void BuildWalletScreen(GameObject& screen) {
  auto* wallet = screen.AddComponent<IncomeWalletSummary>();
  float y = PortalLayout::kContentTop;
  const float step = PortalLayout::kRowHeight;
  wallet->totalIncome.label = PortalLayout::ValueRow(screen, "TotalIncome", "Total income", y);
  wallet->netIncome.label = PortalLayout::ValueRow(screen, "NetIncome", "Net income", y += step);
  wallet->totalWithdraw.label = PortalLayout::ValueRow(screen, "TotalWithdraw", "Total withdrawn", y += step);
  wallet->withdrawalAmountText = PortalLayout::FieldRow(screen, "Amount", "Amount (rupees)", y += step + 40);
  wallet->withdrawButton = PortalLayout::WideButton(screen, "WithdrawButton", "Withdraw", y += step + 20);
}

}  // namespace ludo
