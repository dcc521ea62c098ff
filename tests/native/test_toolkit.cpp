// The shared numerical toolkit, called as other native code calls it.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <Rmath.h>

#include "rhost.h"
#include "velmora/velmora.h"

namespace {

int calls = 0;
double constant(double) { ++calls; return 2.5; }
double square(double x) { return x * x; }
double shiftedSquare(double x) { return x * x - 2; }
double twice(double x) { return 2 * x; }
double nanFunction(double) { return R_NaReal; }
double cosine(double x) { return std::cos(x); }
double minusSine(double x) { return -std::sin(x); }
double twoPeaks(double x) { return x == 0 || x == 1 ? 1.0 : 0.0; }

}  // namespace

TEST(Integral, ConstantStopsAtFirstLevelAfterThreeEvaluations) {
    calls = 0;
    EXPECT_DOUBLE_EQ(Integral(1, 3, constant, 1e-8), 5.0);
    EXPECT_EQ(calls, 3);
}

TEST(Integral, ZeroWidthRunsAllLevels) {
    calls = 0;
    EXPECT_EQ(Integral(2, 2, constant, 1e-8), 0.0);
    EXPECT_EQ(calls, 32769);
}

TEST(Integral, PolynomialAndStatisticForm) {
    EXPECT_NEAR(Integral(0, 3, square, 1e-10), 9.0, 1e-12);
    EXPECT_EQ(FindDistributionStatistic(0, 2, cosine), Integral(0, 2, cosine, 0.0001));
}

TEST(NewtonRoot, FindsRootsOnBothScales) {
    EXPECT_NEAR(NewtonRoot(1, 0, shiftedSquare, twice, 1e-12), std::sqrt(2.0), 1e-10);
    EXPECT_NEAR(NewtonRoot(3, 1, shiftedSquare, twice, 1e-12), std::sqrt(2.0), 1e-10);
    EXPECT_NEAR(NewtonRoot(1, 0, cosine, minusSine, 1e-12), M_PI / 2, 1e-10);
}

TEST(NewtonRoot, ReportsTheFixedMessages) {
    // Started at a root whose derivative is 0: the step is 0 / 0.
    EXPECT_EQ(rhost::rErrorOf([] { NewtonRoot(0, 0, square, twice, 1e-8); }),
              "\nInfinite value in NewtonRoot()");
    EXPECT_EQ(rhost::rErrorOf([] { NewtonRoot(1, 0, nanFunction, twice, 1e-8); }),
              "\nInfinite value in NewtonRoot()");
    EXPECT_EQ(rhost::rErrorOf([] { NewtonRoot(1, 0, shiftedSquare, twice, 1e-300); }),
              "\nIteration limit exceeded in NewtonRoot()");
}

TEST(FindDistributionMode, TiesGoToTheLeftmostPoint) {
    EXPECT_EQ(FindDistributionMode(0, 1, twoPeaks), 0.0);
    EXPECT_EQ(FindDistributionMode(0, 1, nanFunction), 0.0);
}

TEST(Loggamma, ExactAndSeriesValues) {
    EXPECT_EQ(loggamma(1), 0.0);
    EXPECT_EQ(loggamma(2), 0.0);
    EXPECT_NEAR(loggamma(0.5), 0.5723649429247001, 1e-12);
    for (double x : {0.1, 3.3, 6.5, 7.0, 50.0, 1e6}) EXPECT_NEAR(loggamma(x), Rf_lgammafn(x), 1e-11 * std::fmax(1, std::fabs(Rf_lgammafn(x))));
}
