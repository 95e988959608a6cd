/*
 * Holds the static tables that decide which screens the portal has, in what order, and under which
 * side-menu group. The scene walks the screen table to create one object per entry and calls the
 * entry's builder with it, while the group table gives the order of the menu's groups. The two are
 * linked by the group text alone, so the spellings must agree.
 */
#include "scenes/menus/portal_screens.h"

namespace ludo {

// Each builder lives in its own <screen>_screen.cpp.
void BuildDashboardScreen(GameObject& screen);
// These declarations stand in for headers, so a builder whose name, namespace or parameters differ
// from its line here shows up as a link error.
void BuildProfileScreen(GameObject& screen);
void BuildBankScreen(GameObject& screen);
void BuildPasswordScreen(GameObject& screen);
void BuildWalletScreen(GameObject& screen);
void BuildDocumentsScreen(GameObject& screen);
void BuildDirectMembersScreen(GameObject& screen);
void BuildDownlineScreen(GameObject& screen);
void BuildLevelCountScreen(GameObject& screen);
void BuildLevelIncomeScreen(GameObject& screen);
void BuildGameHistoryScreen(GameObject& screen);
void BuildEpinListScreen(GameObject& screen);
void BuildPinGenerationScreen(GameObject& screen);
void BuildActivateIdScreen(GameObject& screen);
void BuildActivationHistoryScreen(GameObject& screen);
void BuildFundTransfersScreen(GameObject& screen);
void BuildWithdrawalsScreen(GameObject& screen);
void BuildHelpDeskScreen(GameObject& screen);

namespace {

// A screen whose group is not in this list belongs to no menu group, and the compiler does not
// notice.
constexpr const char* kGroups[] = {"Account", "Team", "Pins", "Funds", "Support"};

// Order matters: it sets both the child order of the screen objects and the order of the menu
// entries. Names must be unique, as objects are found by path, and one must equal
// kFirstPortalScreen for the portal to open there.
constexpr PortalScreen kScreens[] = {
    {"Dashboard", "Dashboard", "Account", &BuildDashboardScreen},
    {"Profile", "Profile", "Account", &BuildProfileScreen},
    {"Documents", "Documents", "Account", &BuildDocumentsScreen},
    {"BankDetails", "Bank & Password", "Account", &BuildBankScreen},
    {"Password", "Change Password", "Account", &BuildPasswordScreen},
    {"Wallet", "Income Wallet", "Account", &BuildWalletScreen},
    {"DirectMembers", "Direct Members", "Team", &BuildDirectMembersScreen},
    {"Downline", "Downline", "Team", &BuildDownlineScreen},
    {"LevelCount", "Level Count", "Team", &BuildLevelCountScreen},
    {"LevelIncome", "Level Income", "Team", &BuildLevelIncomeScreen},
    {"GameHistory", "Game History", "Team", &BuildGameHistoryScreen},
    {"EpinList", "E-Pins", "Pins", &BuildEpinListScreen},
    {"PinGeneration", "Generate Pins", "Pins", &BuildPinGenerationScreen},
    {"ActivateId", "Activate ID", "Pins", &BuildActivateIdScreen},
    {"ActivationHistory", "Activation History", "Pins", &BuildActivationHistoryScreen},
    {"FundTransfers", "Fund Transfers", "Funds", &BuildFundTransfersScreen},
    {"Withdrawals", "Withdrawals", "Funds", &BuildWithdrawalsScreen},
    {"HelpDesk", "Help Desk", "Support", &BuildHelpDeskScreen},
};

}  // namespace

// Returns a view of the static table, not a copy, so entries keep their addresses between calls
// and may be held for the whole run.
std::span<const PortalScreen> PortalScreens() { return kScreens; }
std::span<const char* const> PortalGroups() { return kGroups; }

}  // namespace ludo
