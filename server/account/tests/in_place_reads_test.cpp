// Reads on threads that must not wait (InPlaceReads): the SQLite store gives such a thread a
// connection of its own, so its reads never wait for the pool, and refuses it write transactions.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <thread>

#include "server/account/store/sqlite/sqlite_store.h"
#include "server/account/store/store.h"

namespace ludo::account {
namespace {

namespace fs = std::filesystem;

class InPlaceReadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ludo-in-place-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A store of one pooled connection with a table `t (n)`.
  std::unique_ptr<Store> Open(const std::string& file) {
    StoreOptions options;
    options.pool_size = 1;
    auto store = OpenSqliteStore((dir_ / file).string(), options);
    store->Run(TxKind::kWrite, [](Tx& tx) { tx.Exec("CREATE TABLE IF NOT EXISTS t (n INTEGER NOT NULL)"); });
    return store;
  }

  static std::int64_t Count(Store& store) {
    std::int64_t n = -1;
    store.Run(TxKind::kRead, [&](Tx& tx) { n = tx.Exec("SELECT COUNT(*) FROM t").rows.at(0).Int(0); });
    return n;
  }

  fs::path dir_;
};

TEST_F(InPlaceReadsTest, ReadsSeeWhatWorkersCommitAndWritesAreRefused) {
  auto store = Open("a.sqlite3");
  ASSERT_TRUE(store->ReadsInPlace());
  EXPECT_FALSE(InPlaceReads::Active());
  {
    InPlaceReads in_place;
    EXPECT_TRUE(InPlaceReads::Active());
    EXPECT_EQ(Count(*store), 0);
    // A worker commits between two reads of this thread's own connection: the next read sees it.
    std::thread([&] { store->Run(TxKind::kWrite, [](Tx& tx) { tx.Exec("INSERT INTO t (n) VALUES (1)"); }); }).join();
    EXPECT_EQ(Count(*store), 1);
    try {
      store->Run(TxKind::kWrite, [](Tx& tx) { tx.Exec("INSERT INTO t (n) VALUES (2)"); });
      ADD_FAILURE() << "a write ran on a thread that must not wait";
    } catch (const StoreError& e) {
      EXPECT_EQ(e.kind(), StoreError::Kind::kOther) << e.what();
    }
    {
      InPlaceReads nested;
      EXPECT_EQ(Count(*store), 1);
    }
    EXPECT_TRUE(InPlaceReads::Active()) << "the outer scope still holds";
  }
  EXPECT_FALSE(InPlaceReads::Active());
  EXPECT_EQ(Count(*store), 1) << "the refused write left nothing";
  store->Run(TxKind::kWrite, [](Tx& tx) { tx.Exec("INSERT INTO t (n) VALUES (3)"); });
  EXPECT_EQ(Count(*store), 2) << "outside the scope writes run as before";
}

TEST_F(InPlaceReadsTest, AReadDoesNotWaitForThePool) {
  auto store = Open("a.sqlite3");
  // A worker holds the pool's only connection in a write transaction until told to end it.
  std::promise<void> holding, release;
  std::thread writer([&] {
    store->Run(TxKind::kWrite, [&](Tx& tx) {
      tx.Exec("INSERT INTO t (n) VALUES (1)");
      holding.set_value();
      release.get_future().wait();
    });
  });
  holding.get_future().wait();
  auto read = std::async(std::launch::async, [&] {
    InPlaceReads in_place;
    return Count(*store);
  });
  // Waiting on the pool would never end while the writer holds it: bound the wait, then free it.
  bool done = read.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  release.set_value();
  writer.join();
  ASSERT_TRUE(done) << "the in-place read waited for the pooled connection";
  EXPECT_EQ(read.get(), 0) << "it read the last committed state, not the open write";
  EXPECT_EQ(Count(*store), 1);
}

TEST_F(InPlaceReadsTest, AThreadsConnectionBelongsToOneStore) {
  auto first = Open("a.sqlite3");
  first->Run(TxKind::kWrite, [](Tx& tx) { tx.Exec("INSERT INTO t (n) VALUES (1)"); });
  {
    InPlaceReads in_place;
    EXPECT_EQ(Count(*first), 1);  // this thread now has a connection to a.sqlite3
  }
  first.reset();
  // A new store, perhaps at the same address: the thread's old connection must not serve it.
  auto second = Open("b.sqlite3");
  InPlaceReads in_place;
  EXPECT_EQ(Count(*second), 0);
}

// A single-statement read runs without BEGIN and COMMIT, in place or on a worker, and only one statement.
TEST_F(InPlaceReadsTest, ASingleStatementReadRunsOneStatement) {
  auto store = Open("a.sqlite3");
  store->Run(TxKind::kWrite, [](Tx& tx) { tx.Exec("INSERT INTO t (n) VALUES (1)"); });
  for (bool in_place : {false, true}) {
    std::optional<InPlaceReads> scope;
    if (in_place) scope.emplace();
    std::int64_t n = 0;
    store->Run(TxKind::kReadStatement, [&](Tx& tx) { n = tx.Exec("SELECT COUNT(*) FROM t").rows.at(0).Int(0); });
    EXPECT_EQ(n, 1) << in_place;
    try {
      store->Run(TxKind::kReadStatement, [](Tx& tx) {
        tx.Exec("SELECT 1");
        tx.Exec("SELECT 2");
      });
      ADD_FAILURE() << "a second statement ran, in place: " << in_place;
    } catch (const StoreError& e) {
      EXPECT_EQ(e.kind(), StoreError::Kind::kOther) << e.what();
    }
  }
  // Nothing was left open: a write still goes through.
  store->Run(TxKind::kWrite, [](Tx& tx) { tx.Exec("INSERT INTO t (n) VALUES (2)"); });
  EXPECT_EQ(Count(*store), 2);
}

}  // namespace
}  // namespace ludo::account
