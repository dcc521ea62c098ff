// Kendall's tau scalar functions, called by name as other native code calls
// them.
#include <cmath>

#include <gtest/gtest.h>
#include <R.h>
#include <Rmath.h>

#include "rhost.h"
#include "velmora/velmora.h"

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
    for (double d : draws) EXPECT_EQ(d, xkendall(unif_rand(), 10));
    PutRNGstate();
}
