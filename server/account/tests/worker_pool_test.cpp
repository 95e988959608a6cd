#include "server/account/work/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>

namespace ludo::account {
namespace {

TEST(WorkerPool, AFullQueueRefusesAtOnceAndQueuedTasksRunLater) {
  std::promise<void> release, last;
  std::shared_future<void> gate = release.get_future().share();
  std::latch started(1);
  std::atomic<int> ran{0};
  WorkerPool pool(1, 2);  // declared last: its workers are joined before what they use goes
  ASSERT_TRUE(pool.TrySubmit([&] {
    started.count_down();
    gate.wait();
    ++ran;
  }));
  started.wait();  // the only worker is busy now
  EXPECT_TRUE(pool.TrySubmit([&] { ++ran; }));
  EXPECT_TRUE(pool.TrySubmit([&] { ++ran; }));
  EXPECT_FALSE(pool.TrySubmit([&] { ++ran; })) << "two wait already";
  EXPECT_EQ(pool.Queued(), 2u);
  release.set_value();
  // Once the queue drains, submissions are taken again.
  while (!pool.TrySubmit([&] { last.set_value(); })) {
  }
  last.get_future().wait();
  EXPECT_EQ(ran.load(), 3);
}

TEST(WorkerPool, ShutdownDropsQueuedTasksAndRefusesNewOnes) {
  auto pool = std::make_unique<WorkerPool>(1, 8);
  std::promise<void> release;
  std::latch started(1);
  auto held = std::make_shared<int>(7);
  std::weak_ptr<int> watch = held;
  ASSERT_TRUE(pool->TrySubmit([&] {
    started.count_down();
    release.get_future().wait();
  }));
  started.wait();
  ASSERT_TRUE(pool->TrySubmit([held] { FAIL() << "a dropped task ran"; }));
  held.reset();
  std::thread stopper([&] { pool->Shutdown(); });
  // Refusals start in the same step that drops the queue; only then may the running task end.
  while (pool->Accepting()) std::this_thread::yield();
  release.set_value();
  stopper.join();
  EXPECT_TRUE(watch.expired()) << "the dropped task released what it held";
  EXPECT_FALSE(pool->TrySubmit([] {}));
}

TEST(WorkerPool, DelayedTasksNeverTakeThePlacesOfDueOnes) {
  std::promise<void> release;
  std::shared_future<void> gate = release.get_future().share();
  std::latch started(1);
  WorkerPool pool(1, 2);  // declared last: its workers are joined before what they use goes
  ASSERT_TRUE(pool.TrySubmit([&] {
    started.count_down();
    gate.wait();
  }));
  started.wait();
  EXPECT_TRUE(pool.TrySubmit([] {}, std::chrono::hours(1)));
  EXPECT_TRUE(pool.TrySubmit([] {}, std::chrono::hours(1)));
  EXPECT_FALSE(pool.TrySubmit([] {}, std::chrono::hours(1))) << "two wait for their time already";
  EXPECT_TRUE(pool.TrySubmit([] {})) << "due work has places of its own";
  EXPECT_TRUE(pool.TrySubmit([] {}));
  EXPECT_FALSE(pool.TrySubmit([] {}));
  release.set_value();
}

TEST(WorkerPool, ADueTaskIsNotHeldUpByADelayedOne) {
  std::promise<void> quick;
  WorkerPool pool(1, 8);
  ASSERT_TRUE(pool.TrySubmit([] {}, std::chrono::hours(1)));
  ASSERT_TRUE(pool.TrySubmit([&] { quick.set_value(); }));
  EXPECT_EQ(quick.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_EQ(pool.Queued(), 1u);
}

TEST(WorkerPool, WorkersWaitingForOneDelayedTaskSurviveItsBeingTaken) {
  // Every idle worker waits for the same delayed task; when it falls due one takes it and frees its
  // queue entry while the others are still waking from their wait (AddressSanitizer watches this).
  WorkerPool pool(4, 8);
  for (int i = 0; i < 100; ++i) {
    std::promise<void> ran;
    ASSERT_TRUE(pool.TrySubmit([&] { ran.set_value(); }, std::chrono::milliseconds(1)));
    ASSERT_EQ(ran.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
  }
}

}  // namespace
}  // namespace ludo::account
