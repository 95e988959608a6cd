/*
 * Runs the five account end-to-end fixtures against SQLite, each instantiated with just
 * Backend::kSqlite and named through BackendName.
 */
#include "server/account/tests/e2e/account_e2e.h"

namespace ludo::account::e2e {
INSTANTIATE_TEST_SUITE_P(Sqlite, AccountE2E, ::testing::Values(Backend::kSqlite),
                         [](const auto& info) { return BackendName(info.param); });
INSTANTIATE_TEST_SUITE_P(Sqlite, AccountE2EThrottle, ::testing::Values(Backend::kSqlite),
                         [](const auto& info) { return BackendName(info.param); });
INSTANTIATE_TEST_SUITE_P(Sqlite, AccountE2ELimits, ::testing::Values(Backend::kSqlite),
                         [](const auto& info) { return BackendName(info.param); });
INSTANTIATE_TEST_SUITE_P(Sqlite, AccountE2ESlowHash, ::testing::Values(Backend::kSqlite),
                         [](const auto& info) { return BackendName(info.param); });
INSTANTIATE_TEST_SUITE_P(Sqlite, AccountE2EBusy, ::testing::Values(Backend::kSqlite),
                         [](const auto& info) { return BackendName(info.param); });
}  // namespace ludo::account::e2e
