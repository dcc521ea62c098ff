// The maximum F-ratio's Johnson starting curves and scalar functions, called
// as other native code calls them.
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
    // Edges of the ranges: df 2 / 3 and 90 / 91, k 4 / 5 and 10 / 11.
    EXPECT_EQ(GetClosestJohnsonParms(2, 4).xi, 2.75);
    EXPECT_EQ(GetClosestJohnsonParms(3, 5).xi, 2.919);
    EXPECT_EQ(GetClosestJohnsonParms(90, 10).xi, 0.907);
    EXPECT_EQ(GetClosestJohnsonParms(91, 11).xi, 1.062);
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
