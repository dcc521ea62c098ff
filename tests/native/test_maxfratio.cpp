// The maximum F-ratio's Johnson starting curves and scalar functions, called
// as other native code calls them.
#include <climits>
#include <cmath>

#include <gtest/gtest.h>
#include <Rmath.h>

#include "rhost.h"
#include "velmora/velmora.h"

namespace {

void expectCurve(JohnsonParms p, double gamma, double delta, double xi, double lambda, int type) {
    EXPECT_EQ(p.gamma, gamma);
    EXPECT_EQ(p.delta, delta);
    EXPECT_EQ(p.xi, xi);
    EXPECT_EQ(p.lambda, lambda);
    EXPECT_EQ(p.type, type);
}

}  // namespace

TEST(MaxFratioJohnson, RowFollowsLog2DfAndColumnFollowsKOverThree) {
    expectCurve(GetClosestJohnsonParms(10, 6), -2.043, 1.302, 1.625, 0.872, JohnsonSU);
    expectCurve(GetClosestJohnsonParms(16, 3), 4.014, 1.447, 0.862, 15.467, JohnsonSB);
    expectCurve(GetClosestJohnsonParms(160, 24), -4.428, 3.497, 1.062, 0.277, JohnsonSU);
    expectCurve(GetClosestJohnsonParms(1, 1), -1.019, 0.51, 2.75, 0.915, JohnsonSU);
    // Beyond the table the nearest row and column are used.
    expectCurve(GetClosestJohnsonParms(100000, 1000), -4.428, 3.497, 1.062, 0.277, JohnsonSU);
    // No degrees of freedom (ln df = -Inf or NaN) and no variances: the first row and column.
    expectCurve(GetClosestJohnsonParms(0, 6), -1.0, 0.512, 7.904, 2.941, JohnsonSU);
    expectCurve(GetClosestJohnsonParms(-5, -7), -1.019, 0.51, 2.75, 0.915, JohnsonSU);
    expectCurve(GetClosestJohnsonParms(INT_MIN, INT_MAX), -0.995, 0.512, 21.008, 7.887, JohnsonSU);
    // Edges of the ranges: df 2 / 3 and 90 / 91, k 4 / 5 and 10 / 11.
    EXPECT_EQ(GetClosestJohnsonParms(2, 4).xi, 2.75);
    EXPECT_EQ(GetClosestJohnsonParms(3, 5).xi, 2.919);
    EXPECT_EQ(GetClosestJohnsonParms(90, 10).xi, 0.907);
    EXPECT_EQ(GetClosestJohnsonParms(91, 11).xi, 1.062);
}

TEST(MaxFratioJohnson, TheTwentyEightStartingCurves) {
    // Row after row; row r is picked for df = 2^(r + 1), column c for k = 3(c + 1).
    const JohnsonParms expected[28] = {
        {-1.019, 0.51, 2.75, 0.915, JohnsonSU},
        {-1.0, 0.512, 7.904, 2.941, JohnsonSU},
        {-0.996, 0.512, 14.124, 5.302, JohnsonSU},
        {-0.995, 0.512, 21.008, 7.887, JohnsonSU},
        {-1.542, 0.834, 1.425, 0.616, JohnsonSU},
        {-1.403, 0.857, 2.919, 1.519, JohnsonSU},
        {-1.372, 0.862, 4.317, 2.235, JohnsonSU},
        {-1.358, 0.865, 5.612, 2.858, JohnsonSU},
        {-2.892, 1.252, 0.927, 0.271, JohnsonSU},
        {-2.043, 1.302, 1.625, 0.872, JohnsonSU},
        {-1.931, 1.314, 2.184, 1.175, JohnsonSU},
        {-1.883, 1.319, 2.649, 1.395, JohnsonSU},
        {4.014, 1.447, 0.862, 15.467, JohnsonSB},
        {-3.054, 1.848, 1.127, 0.523, JohnsonSU},
        {-2.712, 1.86, 1.439, 0.705, JohnsonSU},
        {-2.571, 1.862, 1.681, 0.814, JohnsonSU},
        {2.995, 1.509, 0.896, 4.93, JohnsonSB},
        {-5.061, 2.518, 0.884, 0.268, JohnsonSU},
        {-3.699, 2.48, 1.126, 0.457, JohnsonSU},
        {-3.524, 2.497, 1.261, 0.514, JohnsonSU},
        {2.439, 1.528, 0.927, 2.357, JohnsonSB},
        {8.346, 2.888, 0.832, 13.668, JohnsonSB},
        {-6.664, 3.306, 0.907, 0.209, JohnsonSU},
        {-4.496, 3.145, 1.083, 0.348, JohnsonSU},
        {2.326, 1.62, 0.937, 1.515, JohnsonSB},
        {8.411, 3.231, 0.851, 7.635, JohnsonSB},
        {-7.81, 3.947, 0.88, 0.163, JohnsonSU},
        {-4.428, 3.497, 1.062, 0.277, JohnsonSU},
    };
    const int dfs[7] = {2, 4, 8, 16, 32, 64, 128};
    const int ks[4] = {3, 6, 9, 12};
    for (int i = 0; i < 28; ++i) {
        JohnsonParms stored = maxFratioJohnsonTable[i];
        expectCurve(stored, expected[i].gamma, expected[i].delta, expected[i].xi,
                    expected[i].lambda, expected[i].type);
        JohnsonParms picked = GetClosestJohnsonParms(dfs[i / 4], ks[i % 4]);
        expectCurve(picked, expected[i].gamma, expected[i].delta, expected[i].xi,
                    expected[i].lambda, expected[i].type);
    }
}

TEST(MaxFratio, ScalarFunctionsForKTwoAndInvalidArguments) {
    for (int df : {1, 6, 40}) {
        EXPECT_DOUBLE_EQ(pmaxfratio(3.5, df, 2), 2 * Rf_pf(3.5, df, df, 1, 0) - 1);
        EXPECT_DOUBLE_EQ(xmaxfratio(0.95, df, 2), Rf_qf(0.975, df, df, 1, 0));
        EXPECT_NEAR(qmaxfratio(3.5, df, 2) + pmaxfratio(3.5, df, 2), 1, 1e-15);
    }
    EXPECT_TRUE(ISNA(pmaxfratio(0, 3, 4)));
    EXPECT_TRUE(ISNA(fmaxfratio(2, 0, 4)));
    EXPECT_TRUE(ISNA(qmaxfratio(2, 3, 0)));
    EXPECT_TRUE(ISNA(xmaxfratio(0.5, 161, 4)));
    EXPECT_TRUE(ISNA(xmaxfratio(0.5, 10, 25)));
}

TEST(MaxFratio, SummaryOfInvalidOrUnboundedParametersIsNA) {
    double out[6];
    smaxFratio(0, 4, &out[0], &out[1], &out[2], &out[3], &out[4], &out[5]);
    for (double v : out) EXPECT_TRUE(ISNA(v));
    smaxFratio(161, 4, &out[0], &out[1], &out[2], &out[3], &out[4], &out[5]);
    for (double v : out) EXPECT_TRUE(ISNA(v));
}

TEST(MaxFratio, OneVarianceGivesOne) {
    rhost::setSeed(3);
    double out[4], scratch[1];
    rmaxFratio(out, 4, 5, 1, scratch);
    for (double v : out) EXPECT_EQ(v, 1.0);
}

// Against tools/mpmath-maxfratio.py's values at df 4, k 3: the point whose
// upper tail is 0.1, and the density there.
TEST(MaxFratio, ScalarTailsDensityAndQuantileForKThree) {
    const double x = 10.377057087101385;
    EXPECT_NEAR(pmaxfratio(x, 4, 3) / 0.9000000000000000268315 - 1, 0, 1e-13);
    EXPECT_NEAR(qmaxfratio(x, 4, 3) / 0.09999999999999997316854 - 1, 0, 1e-12);
    EXPECT_NEAR(fmaxfratio(x, 4, 3) / 0.01621244276651019415073 - 1, 0, 1e-12);
    EXPECT_NEAR(xmaxfratio(0.9, 4, 3) / x - 1, 0, 1e-12);
    // The upper tail is its own integral: far out it is not 1 - lower.
    EXPECT_GT(qmaxfratio(1e12, 4, 3), 0);
    EXPECT_LT(qmaxfratio(1e12, 4, 3), 1e-10);
}

// Each call takes its grid from R's transient memory and gives it back.
TEST(MaxFratio, ScalarFunctionsReleaseTheirGrids) {
    const void* before = vmaxget();
    for (int i = 0; i < 50; ++i) {
        pmaxfratio(2 + i, 3 + i, 5);
        fmaxfratio(2 + i, 3 + i, 5);
    }
    EXPECT_EQ(vmaxget(), before);
}
