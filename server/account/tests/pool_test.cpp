/*
 * Checks lending and replacement in a pool of one connection. The factory numbers what it makes,
 * so the value read through a lease tells whether a connection was reused or made anew.
 */
#include "server/account/store/pool.h"

#include <gtest/gtest.h>

namespace ludo::account {
namespace {

TEST(Pool, AMovedLeaseGivesItsConnectionBackOnce) {
  int made = 0;
  Pool<int> pool(1, [&] { return std::make_unique<int>(++made); });
  {
    auto first = pool.Acquire();
    auto moved = std::move(first);
    EXPECT_EQ(*moved, 1);
    EXPECT_FALSE(pool.TryAcquire()) << "the one connection is lent out";
  }
  // Both leases have ended here, yet only one connection may be on loan afterwards.
  auto again = pool.TryAcquire();
  ASSERT_TRUE(again);
  EXPECT_EQ(**again, 1);
  EXPECT_FALSE(pool.TryAcquire()) << "a pool of one never lends two connections";
  EXPECT_EQ(made, 1);
}

TEST(Pool, ADiscardedConnectionIsReplaced) {
  int made = 0;
  Pool<int> pool(1, [&] { return std::make_unique<int>(++made); });
  {
    auto lease = pool.Acquire();
    lease.Discard();
  }
  auto next = pool.TryAcquire();
  ASSERT_TRUE(next);
  // The value 2 shows that the factory ran again.
  EXPECT_EQ(**next, 2);
}

}  // namespace
}  // namespace ludo::account
