#include "scenes/menus/portal_screens.h"

namespace ludo {

// Each builder lives in its own <screen>_screen.cpp.
void BuildDashboardScreen(GameObject& screen);
void BuildProfileScreen(GameObject& screen);
void BuildBankScreen(GameObject& screen);
void BuildPasswordScreen(GameObject& screen);
void BuildWalletScreen(GameObject& screen);

namespace {

constexpr const char* kGroups[] = {"Account", "Team", "Pins", "Funds", "Support"};

constexpr PortalScreen kScreens[] = {
    {"Dashboard", "Dashboard", "Account", &BuildDashboardScreen},
    {"Profile", "Profile", "Account", &BuildProfileScreen},
    {"Documents", "Documents", "Account", nullptr},
    {"BankDetails", "Bank & Password", "Account", &BuildBankScreen},
    {"Password", "Change Password", "Account", &BuildPasswordScreen},
    {"Wallet", "Income Wallet", "Account", &BuildWalletScreen},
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
