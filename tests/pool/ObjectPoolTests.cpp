// ObjectPool: reuse, callbacks, the maximum size and misuse that must not corrupt the pool.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "platform/log/Log.h"
#include "platform/pool/ObjectPool.h"

using namespace Platform;

namespace {

struct Item {
    int Id = 0;
    bool Active = false;
};

// A pool of heap items that records every callback and owns what it destroys.
class PoolFixture : public ::testing::Test {
protected:
    ObjectPool<Item*> MakePool(int capacity = 10, int maxSize = 10000, bool check = true) {
        return ObjectPool<Item*>(
            [this] {
                ++created;
                return new Item{created, false};
            },
            [this](Item*& i) {
                ++gets;
                i->Active = true;
            },
            [this](Item*& i) {
                ++releases;
                i->Active = false;
            },
            [this](Item*& i) {
                ++destroyed;
                delete i;
            },
            check, capacity, maxSize);
    }
    // Deletes what a test still holds or the pool still keeps.
    void Drop(ObjectPool<Item*>& pool, std::vector<Item*>& held) {
        for (Item* i : held) delete i;
        held.clear();
        pool.Clear();
    }
    int created = 0, gets = 0, releases = 0, destroyed = 0;
};

} // namespace

TEST_F(PoolFixture, ReusesReleasedItemsAndRunsCallbacks) {
    ObjectPool<Item*> pool = MakePool();
    Item* a = pool.Get();
    Item* b = pool.Get();
    EXPECT_EQ(created, 2);
    EXPECT_EQ(gets, 2);
    EXPECT_TRUE(a->Active);
    EXPECT_EQ(pool.CountActive(), 2);
    EXPECT_EQ(pool.CountInactive(), 0);
    pool.Release(a);
    EXPECT_FALSE(a->Active);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(pool.CountActive(), 1);
    EXPECT_EQ(pool.CountInactive(), 1);
    Item* again = pool.Get();
    EXPECT_EQ(again, a); // the kept one, not a new one
    EXPECT_EQ(created, 2);
    EXPECT_TRUE(again->Active);
    EXPECT_EQ(pool.CountAll(), 2);
    std::vector<Item*> held{a, b};
    Drop(pool, held);
}

TEST_F(PoolFixture, DefaultsAndTheGameSizes) {
    ObjectPool<Item*> defaults = MakePool();
    EXPECT_EQ(defaults.MaxSize(), 10000);
    EXPECT_EQ((ObjectPool<int>::DefaultCapacity), 10);

    // The game's pools: capacity 30, maximum 60. A burst of 100 comes back: 60 are kept,
    // 40 are destroyed.
    ObjectPool<Item*> pool = MakePool(30, 60);
    std::vector<Item*> out;
    for (int i = 0; i < 100; ++i) out.push_back(pool.Get());
    EXPECT_EQ(pool.CountActive(), 100);
    for (Item* i : out) pool.Release(i);
    out.clear();
    EXPECT_EQ(pool.CountInactive(), 60);
    EXPECT_EQ(pool.CountActive(), 0);
    EXPECT_EQ(destroyed, 40);
    EXPECT_EQ(releases, 100);
    EXPECT_EQ(pool.CountAll(), 60);
    // The next burst is served from the kept items first.
    for (int i = 0; i < 70; ++i) out.push_back(pool.Get());
    EXPECT_EQ(created, 110);
    for (Item* i : out) pool.Release(i);
    EXPECT_EQ(destroyed, 50);
    pool.Clear();
    EXPECT_EQ(destroyed, created); // every item made was destroyed exactly once
    EXPECT_EQ(pool.CountAll(), 0);
}

TEST_F(PoolFixture, DoubleReleaseIsAnErrorNotACorruption) {
    ObjectPool<Item*> pool = MakePool();
    Item* a = pool.Get();
    Item* b = pool.Get();
    pool.Release(a);
    {
        LogCapture log;
        pool.Release(a);
        EXPECT_TRUE(log.Contains("already in the pool", LogLevel::Error));
    }
    EXPECT_EQ(pool.CountInactive(), 1);
    EXPECT_EQ(pool.CountActive(), 1);
    EXPECT_EQ(releases, 1); // no second release callback
    // Two gets hand out two different items (a is not in the pool twice).
    Item* x = pool.Get();
    Item* y = pool.Get();
    EXPECT_NE(x, y);
    std::vector<Item*> held{b, x, y};
    Drop(pool, held);
}

TEST_F(PoolFixture, MisuseIsReportedAndSafe) {
    LogCapture log;
    ObjectPool<Item*> pool = MakePool(10, 0);
    EXPECT_TRUE(log.Contains("maximum size 0 is not positive", LogLevel::Error));
    EXPECT_EQ(pool.MaxSize(), 1);
    pool.Release(nullptr);
    EXPECT_TRUE(log.Contains("empty item", LogLevel::Error));
    // Releasing when nothing is out: dropped, never kept.
    Item stray;
    pool.Release(&stray);
    EXPECT_TRUE(log.Contains("released more items than it handed out", LogLevel::Error));
    EXPECT_EQ(pool.CountInactive(), 0);

    // A create function that gives nothing.
    ObjectPool<Item*> broken([] { return static_cast<Item*>(nullptr); });
    EXPECT_EQ(broken.Get(), nullptr);
    EXPECT_EQ(broken.CountActive(), 0);
    EXPECT_TRUE(log.Contains("gave no item", LogLevel::Error));
}

TEST_F(PoolFixture, ClearDestroysOnlyKeptItemsAndPrewarmFills) {
    ObjectPool<Item*> pool = MakePool(5, 8);
    pool.Prewarm(20); // never past the maximum
    EXPECT_EQ(pool.CountInactive(), 8);
    EXPECT_EQ(created, 8);
    EXPECT_EQ(gets, 0);
    Item* out = pool.Get();
    pool.Clear();
    EXPECT_EQ(destroyed, 7);
    EXPECT_EQ(pool.CountInactive(), 0);
    EXPECT_EQ(pool.CountActive(), 1);
    // The item still out can come back after a clear.
    pool.Release(out);
    EXPECT_EQ(pool.CountInactive(), 1);
    pool.Clear();
    EXPECT_EQ(destroyed, 8);
    EXPECT_EQ(pool.CountAll(), 0);
}

TEST(ObjectPoolTest, HoldsMoveOnlyItems) {
    int destroyed = 0;
    ObjectPool<std::unique_ptr<int>> pool([] { return std::make_unique<int>(5); }, {}, {},
                                          [&](std::unique_ptr<int>&) { ++destroyed; }, true, 2, 1);
    std::unique_ptr<int> a = pool.Get();
    std::unique_ptr<int> b = pool.Get();
    int* raw = a.get();
    pool.Release(std::move(a));
    pool.Release(std::move(b)); // beyond the maximum of 1
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(pool.Get().get(), raw);
}

TEST(ObjectPoolTest, SteadyUseDoesNotGrow) {
    // Value items without collection check: get and release many times, the pool keeps
    // handing out the same few.
    int created = 0;
    ObjectPool<int> pool([&] { return ++created; }, {}, {}, {}, false, 4, 4);
    for (int round = 0; round < 100; ++round) {
        std::vector<int> out;
        for (int i = 0; i < 4; ++i) out.push_back(pool.Get());
        for (int v : out) pool.Release(v);
    }
    EXPECT_EQ(created, 4);
    EXPECT_EQ(pool.CountInactive(), 4);
}
