// Kendall's tau scalar functions, called by name as other native code calls
// them, and the cache of exact tables behind the R functions.
#include <cmath>

#include <gtest/gtest.h>
#include <R.h>
#include <Rmath.h>

#include "rhost.h"
#include "velmora/velmora.h"

extern "C" {
// R's pending-interrupt flag, set by hand below to imitate a user interrupt.
LibExtern int R_interrupts_pending;
}

// The six orderings of three items give tau -1, -1/3, 1/3 and 1 with counts 1, 2, 2 and 1. The
// lower tail includes its point, 5/6 at 1/3, and the upper tail excludes it, leaving 1/6.
TEST(Kendall, ThreeItemsAreExactFractions) {
    EXPECT_EQ(pkendall(3, 1.0 / 3), 5.0 / 6);
    EXPECT_EQ(fkendall(3, 1.0 / 3), 1.0 / 3);
    EXPECT_EQ(qkendall(3, 1.0 / 3), 1.0 / 6);
    EXPECT_EQ(pkendall(3, -1.0 / 3), 0.5);
    EXPECT_DOUBLE_EQ(xkendall(0.5, 3), -1.0 / 3);
    EXPECT_EQ(pkendall(3, 1), 1.0);
}

TEST(Kendall, InvalidArgumentsAreNA) {
    EXPECT_TRUE(ISNA(pkendall(1, 0)));
    EXPECT_TRUE(ISNA(fkendall(5, 1 + 1e-12)));
    EXPECT_TRUE(ISNA(qkendall(5, R_NaN)));
    EXPECT_TRUE(ISNA(xkendall(0, 5)));
    EXPECT_TRUE(ISNA(xkendall(1, 5)));
    // Tau 1 has probability 1/120 for five items, so any probability above 119/120 maps to it.
    EXPECT_EQ(xkendall(0.99999, 5), 1.0);
    EXPECT_TRUE(ISNA(fourthkendall(3)));
    EXPECT_TRUE(std::isfinite(fourthkendall(4)));
}

TEST(Kendall, VariatesInvertOneUniformEach) {
    double draws[4];
    rhost::setSeed(11);
    rkendall(draws, 4, 10);
    rhost::setSeed(11);
    GetRNGstate();
    // An extra draw per variate would shift the stream and break every later comparison.
    for (double d : draws) EXPECT_EQ(d, xkendall(unif_rand(), 10));
    PutRNGstate();
}

namespace {

// Every slot is empty or holds a complete table of its n.
void expectConsistent() {
    const KendallCache* cache = KendallCacheGlobal;
    if (!cache) return;
    for (const KendallTable& t : cache->slot) {
        if (t.items == 0) continue;
        EXPECT_EQ(t.pairs, static_cast<long long>(t.items) * (t.items - 1) / 2);
        // ASSERT leaves only this helper, before the null array is read.
        ASSERT_NE(t.lower, nullptr);
        EXPECT_EQ(t.lower[t.pairs], 1.0);
        // Index 0 is a single ordering out of n!, hence the log probability -ln n!.
        EXPECT_NEAR(t.logPoint[0], -std::lgamma(t.items + 1.0), 1e-12 * std::lgamma(t.items + 1.0));
    }
}

// Reads the slots directly, because a kendallTable call would build a missing table and change
// which one is oldest. Returns -1 when n or the whole cache is absent.
int slotOf(int n) {
    const KendallCache* cache = KendallCacheGlobal;
    if (!cache) return -1;
    for (int i = 0; i < kendallCacheSlots; ++i)
        if (cache->slot[i].items == n) return i;
    return -1;
}

}  // namespace

TEST(Kendall, TablesAreCachedAndTheLeastRecentlyUsedReplaced) {
    // Tables left by other tests would change which slot is replaced.
    releaseKendallCache();
    const KendallTable* five = kendallTable(5, nullptr);
    EXPECT_EQ(five->items, 5);
    EXPECT_EQ(five->point[2], 9.0 / 120);
    EXPECT_EQ(five->lower[7], 106.0 / 120);  // counts 1 4 9 15 20 22 20 15 9 4 1
    // A matching table passed in comes back itself, and a lookup with null finds the same one.
    EXPECT_EQ(kendallTable(5, five), five);
    EXPECT_EQ(kendallTable(5, nullptr), five);
    // Four slots: 5, 6, 7, 8; using 5 again makes 6 the oldest, which 9 replaces.
    for (int n = 6; n <= 8; ++n) kendallTable(n, nullptr);
    kendallTable(5, nullptr);
    kendallTable(9, nullptr);
    EXPECT_GE(slotOf(5), 0);
    EXPECT_EQ(slotOf(6), -1);
    EXPECT_GE(slotOf(7), 0);
    EXPECT_GE(slotOf(9), 0);
    expectConsistent();
    releaseKendallCache();
    EXPECT_EQ(KendallCacheGlobal, nullptr);
}

TEST(Kendall, AnInterruptedBuildLeavesTheCacheConsistent) {
    releaseKendallCache();
    // A finished table that must survive the interrupted build.
    kendallTable(10, nullptr);
    R_interrupts_pending = 1;
    int n = 600;
    // R_ToplevelExec catches the jump out of the build and returns false. The lambda can't
    // capture, so n travels through the data pointer.
    bool completed = R_ToplevelExec([](void* data) { kendallTable(*static_cast<int*>(data), nullptr); }, &n);
    // Cleared so that a leftover flag can't interrupt the rebuild below.
    R_interrupts_pending = 0;
    EXPECT_FALSE(completed);
    EXPECT_EQ(slotOf(600), -1);
    EXPECT_GE(slotOf(10), 0);
    expectConsistent();
    // The next lookup builds it.
    const KendallTable* t = kendallTable(600, nullptr);
    EXPECT_EQ(t->items, 600);
    // 1/600! underflows a double, so only the log table can hold this value.
    EXPECT_NEAR(t->logLower[0], -std::lgamma(601.0), 1e-13 * std::lgamma(601.0));
    expectConsistent();
    releaseKendallCache();
}
