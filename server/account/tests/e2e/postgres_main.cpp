/*
 * Runs the five account end-to-end fixtures against PostgreSQL by instantiating each with the
 * single value Backend::kPostgres. The lambda turns that value into the last part of each test's
 * name through BackendName, whose result must therefore be unique within a suite and hold only
 * characters GoogleTest accepts.
 */
#include "server/account/tests/e2e/account_e2e.h"

namespace ludo::account::e2e {
INSTANTIATE_TEST_SUITE_P(Postgres, AccountE2E, ::testing::Values(Backend::kPostgres),
                         [](const auto& info) { return BackendName(info.param); });
INSTANTIATE_TEST_SUITE_P(Postgres, AccountE2EThrottle, ::testing::Values(Backend::kPostgres),
                         [](const auto& info) { return BackendName(info.param); });
INSTANTIATE_TEST_SUITE_P(Postgres, AccountE2ELimits, ::testing::Values(Backend::kPostgres),
                         [](const auto& info) { return BackendName(info.param); });
INSTANTIATE_TEST_SUITE_P(Postgres, AccountE2ESlowHash, ::testing::Values(Backend::kPostgres),
                         [](const auto& info) { return BackendName(info.param); });
INSTANTIATE_TEST_SUITE_P(Postgres, AccountE2EBusy, ::testing::Values(Backend::kPostgres),
                         [](const auto& info) { return BackendName(info.param); });
}  // namespace ludo::account::e2e
