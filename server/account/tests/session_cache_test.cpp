/*
 * Checks when cached sessions are served, forgotten and evicted. The tests pass the time in as
 * plain seconds, so no test has to wait. Each Put also hands over a generation number, which ties
 * the entry to the moment its data was read.
 */
#include "server/account/session_cache.h"

#include <gtest/gtest.h>

namespace ludo::account {
namespace {

// Id 1 gives the login id LD100001.
CachedSession Of(std::int64_t id) { return {id, "LD" + std::to_string(100000 + id), "Name", true}; }

TEST(SessionCache, ServesUntilTheSessionExpiresOrItsMaxAgePasses) {
  SessionCache cache(30, 10);
  // The earlier limit wins: "a" ends at 1000 + 30 = 1030, not 1100, while "b" ends at 1010. The
  // end itself is already too late, so 1029 finds "a" and 1030 does not.
  cache.Put("a", Of(1), /*session_expires_at=*/1100, /*now=*/1000, cache.Generation());  // max age first
  cache.Put("b", Of(2), 1010, 1000, cache.Generation());                               // the session first
  ASSERT_TRUE(cache.Find("a", 1000));
  EXPECT_EQ(cache.Find("a", 1029)->login_id, "LD100001");
  EXPECT_TRUE(cache.Find("b", 1009));
  EXPECT_FALSE(cache.Find("b", 1010));
  EXPECT_FALSE(cache.Find("a", 1030));
  EXPECT_FALSE(cache.Find("c", 1000));
  EXPECT_EQ(cache.size(), 0u);  // expired entries are dropped when met
}

TEST(SessionCache, ForgettingAMemberKeepsOnlyTheNamedSession) {
  SessionCache cache(30, 10);
  for (const char* d : {"a1", "a2", "a3"}) cache.Put(d, Of(1), 2000, 1000, cache.Generation());
  cache.Put("b1", Of(2), 2000, 1000, cache.Generation());
  cache.ForgetMember(1, "a2");
  EXPECT_FALSE(cache.Find("a1", 1000));
  EXPECT_TRUE(cache.Find("a2", 1000));
  EXPECT_FALSE(cache.Find("a3", 1000));
  EXPECT_TRUE(cache.Find("b1", 1000));
  // Without a named session, the member's remaining one goes too.
  cache.ForgetMember(1);
  EXPECT_FALSE(cache.Find("a2", 1000));
}

TEST(SessionCache, AReadThatRacedWithAForgetIsNotKept) {
  SessionCache cache(30, 10);
  // The generation must be taken before the store is read; taken afterwards, it would hide the
  // forget in between.
  std::uint64_t before = cache.Generation();  // a store read starts ...
  cache.ForgetMember(1);                      // ... the member's sessions end meanwhile ...
  cache.Put("a", Of(1), 2000, 1000, before);  // ... and what it read is stale
  EXPECT_FALSE(cache.Find("a", 1000));
  cache.Put("a", Of(1), 2000, 1000, cache.Generation());
  EXPECT_TRUE(cache.Find("a", 1000));
}

TEST(SessionCache, StaysWithinItsCapacityAndCanBeOff) {
  SessionCache cache(30, 3);
  cache.Put("old", Of(1), 1005, 1000, cache.Generation());
  cache.Put("b", Of(2), 2000, 1000, cache.Generation());
  cache.Put("c", Of(3), 2000, 1000, cache.Generation());
  // At 1010 "old" is past its 1005, while "b" and "c" last until 1030, so dropping one entry is
  // enough.
  cache.Put("d", Of(4), 2000, 1010, cache.Generation());  // full: the expired one goes
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_TRUE(cache.Find("b", 1010));
  cache.Put("e", Of(5), 2000, 1010, cache.Generation());  // full of live ones: emptied first
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_TRUE(cache.Find("e", 1010));

  // A maximum age of 0 turns the cache off.
  SessionCache off(0, 10);
  off.Put("a", Of(1), 2000, 1000, off.Generation());
  EXPECT_FALSE(off.Find("a", 1000));
}

}  // namespace
}  // namespace ludo::account
