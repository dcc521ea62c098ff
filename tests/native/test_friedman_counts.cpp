// The exact counts behind the R functions' Friedman and Spearman tables, as
// other native code sees them: each design's total is (r!)^(n - 1), its
// levels are those of the stored table, and each count over the total
// agrees with the stored upper tails (which carry the rounding of their
// total through log-gamma and of frequencies beyond 2^53 in double).
#include <cmath>

#include <gtest/gtest.h>

#include "velmora/velmora.h"

namespace {

// (r!)^(n - 1) in 128 bits, as high and low words.
void total(int r, int n, uint64_t* hi, uint64_t* lo) {
    unsigned __int128 f = 1, t = 1;
    for (int i = 2; i <= r; ++i) f *= i;
    for (int b = 1; b < n; ++b) t *= f;
    *hi = static_cast<uint64_t>(t >> 64);
    *lo = static_cast<uint64_t>(t);
}

long double wide(const uint64_t (&c)[2]) {
    return static_cast<long double>(c[0]) * 18446744073709551616.0L + static_cast<long double>(c[1]);
}

unsigned __int128 exact(const uint64_t (&c)[2]) {
    return static_cast<unsigned __int128>(c[0]) << 64 | c[1];
}

const FriedmanTableRef* stored(int r, int n) {
    if (n == 2) return &FriedmanTablesN2[r - 3];
    if (r == 3) return &FriedmanTablesR3[n - 3];
    if (r == 4) return &FriedmanTablesR4[n - 3];
    return &FriedmanTablesR5[n - 3];
}

}  // namespace

TEST(FriedmanCounts, TotalsLevelsAndTailsOfEveryStoredDesign) {
    for (const FriedmanCountTable& t : FriedmanCountTables) {
        SCOPED_TRACE(testing::Message() << "r = " << t.r << ", n = " << t.n);
        uint64_t hi, lo;
        total(t.r, t.n, &hi, &lo);
        int m = t.levelCount;
        EXPECT_EQ(t.below[m - 1][0], hi);
        EXPECT_EQ(t.below[m - 1][1], lo);
        const FriedmanTableRef* s = stored(t.r, t.n);
        ASSERT_EQ(*s->count, m);
        long double all = wide(t.below[m - 1]);
        for (int i = 0; i < m; ++i) {
            EXPECT_EQ(t.levels[i], s->entry[i].value);
            if (i > 0) {
                // Strictly increasing: every level is attained.
                EXPECT_TRUE(t.below[i][0] > t.below[i - 1][0] ||
                            (t.below[i][0] == t.below[i - 1][0] && t.below[i][1] > t.below[i - 1][1]));
            }
            long double atLeast = i == 0 ? all : all - wide(t.below[i - 1]);
            double tail = static_cast<double>(atLeast / all);
            EXPECT_NEAR(s->entry[i].upperTail, tail, 1e-10);
        }
        // One configuration in (r!)^(n - 1) at the largest value.
        EXPECT_TRUE(exact(t.below[m - 1]) - exact(t.below[m - 2]) == 1);
    }
}
