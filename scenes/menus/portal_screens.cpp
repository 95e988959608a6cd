#include "scenes/menus/portal_screens.h"

namespace ludo {

// Each builder lives in its own <screen>_screen.cpp.
void BuildDashboardScreen(GameObject& screen);

namespace {

constexpr const char* kGroups[] = {"Account", "Team", "Pins", "Funds", "Support"};

constexpr PortalScreen kScreens[] = {
    {"Dashboard", "Dashboard", "Account", &BuildDashboardScreen},
    {"Profile", "Profile", "Account", nullptr},
    {"Documents", "Documents", "Account", nullptr},
    {"BankDetails", "Bank & Password", "Account", nullptr},
    {"Wallet", "Income Wallet", "Account", nullptr},
    {"DirectMembers", "Direct Members", "Team", nullptr},
    {"Downline", "Downline", "Team", nullptr},
    {"LevelCount", "Level Count", "Team", nullptr},
    {"LevelIncome", "Level Income", "Team", nullptr},
    {"GameHistory", "Game History", "Team", nullptr},
    {"EpinList", "E-Pins", "Pins", nullptr},
    {"PinGeneration", "Generate Pins", "Pins", nullptr},
    {"ActivateId", "Activate ID", "Pins", nullptr},
    {"ActivationHistory", "Activation History", "Pins", nullptr},
    {"FundTransfers", "Fund Transfers", "Funds", nullptr},
    {"Withdrawals", "Withdrawals", "Funds", nullptr},
    {"HelpDesk", "Help Desk", "Support", nullptr},
};

}  // namespace

std::span<const PortalScreen> PortalScreens() { return kScreens; }
std::span<const char* const> PortalGroups() { return kGroups; }

}  // namespace ludo
