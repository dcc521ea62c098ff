// The shared numerical toolkit, called as other native code calls it, with
// R as the host.
#include <chrono>
#include <cmath>
#include <initializer_list>

#include <gtest/gtest.h>
#include <Rmath.h>

#include "rhost.h"
#include "velmora/velmora.h"

namespace {

int calls = 0;
double target = 0;
double constant(double) { ++calls; return 2.5; }
double square(double x) { return x * x; }
double shiftedSquare(double x) { return x * x - 2; }
double twice(double x) { return 2 * x; }
double nanFunction(double) { return R_NaReal; }
double cosine(double x) { return std::cos(x); }
double minusSine(double x) { return -std::sin(x); }
double twoPeaks(double x) { return x == 0 || x == 1 ? 1.0 : 0.0; }
double normalResidual(double x) { return Rf_pnorm5(x, 0, 1, 1, 0) - target; }
double normalDensity(double x) { return Rf_dnorm4(x, 0, 1, 0); }
double linear(double x) { return x - 3; }
double one(double) { return 1; }

// ln |Gamma(x)| with the sign of Gamma(x): what the shifted series gives
// where Gamma is positive, NaN where it is negative, +Inf at the poles.
double expectedShiftedLogGamma(double x) {
    if (x <= 0 && x == std::floor(x)) return INFINITY;
    int sign;
    double value = Rf_lgammafn_sign(x, &sign);
    return sign > 0 ? value : NAN;
}

}  // namespace

TEST(Integral, ConstantStopsAtFirstLevelAfterThreeEvaluations) {
    calls = 0;
    EXPECT_DOUBLE_EQ(Integral(1, 3, constant, 1e-8), 5.0);
    EXPECT_EQ(calls, 3);
}

TEST(Integral, ZeroValueRunsAllFifteenLevels) {
    calls = 0;
    EXPECT_EQ(Integral(2, 2, constant, 1e-8), 0.0);
    EXPECT_EQ(calls, 32769);
}

TEST(Integral, SmoothIntegrandsAndTheFixedToleranceForm) {
    EXPECT_NEAR(Integral(0, 3, square, 1e-10), 9.0, 1e-12);
    EXPECT_NEAR(Integral(-8, 1.5, normalDensity, 1e-10), Rf_pnorm5(1.5, 0, 1, 1, 0), 1e-10);
    EXPECT_EQ(FindDistributionStatistic(0, 2, cosine), Integral(0, 2, cosine, 0.0001));
}

TEST(NewtonRoot, FindsRootsOnBothScales) {
    EXPECT_NEAR(NewtonRoot(1, 0, shiftedSquare, twice, 1e-12), std::sqrt(2.0), 1e-10);
    EXPECT_NEAR(NewtonRoot(3, 1, shiftedSquare, twice, 1e-12), std::sqrt(2.0), 1e-10);
    EXPECT_NEAR(NewtonRoot(1, 0, cosine, minusSine, 1e-12), M_PI / 2, 1e-10);
    target = 0.975;
    EXPECT_NEAR(NewtonRoot(1, 1, normalResidual, normalDensity, 3e-8), 1.959963984540054, 1e-6);
}

TEST(NewtonRoot, StartAtARootReturnsIt) {
    EXPECT_EQ(NewtonRoot(3, 0, linear, one, 1e-8), 3.0);
}

TEST(NewtonRoot, RootAtZeroConvergesThroughADampedStep) {
    target = 0.5;
    EXPECT_NEAR(NewtonRoot(0.3, 0, normalResidual, normalDensity, 3e-8), 0.0, 1e-12);
}

TEST(NewtonRoot, TinyDampedStepFarFromTheRootIsNotConvergence) {
    // From 5 the first half step lands deep in the left tail where the
    // density vanishes; the shrinking steps used to pass the relative test
    // at -1.48. Now the call returns the root or reports the failure.
    target = 1e-6;
    double root = 0;
    std::string message = rhost::rErrorOf([&] { root = NewtonRoot(5, 0, normalResidual, normalDensity, 3e-8); });
    if (message.empty())
        EXPECT_NEAR(root, Rf_qnorm5(1e-6, 0, 1, 1, 0), 1e-6);
    else
        EXPECT_EQ(message, "\nIteration limit exceeded in NewtonRoot()");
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

TEST(FindDistributionMode, TiesGoToTheLeftmostPointAndNaNGivesZero) {
    EXPECT_EQ(FindDistributionMode(0, 1, twoPeaks), 0.0);
    EXPECT_EQ(FindDistributionMode(-1, 1, nanFunction), 0.0);
    EXPECT_NEAR(FindDistributionMode(-3, 3, normalDensity), 3.0 / 127, 1e-12);
}

TEST(Loggamma, ExactOnesAndSeriesValues) {
    EXPECT_EQ(loggamma(1), 0.0);
    EXPECT_EQ(loggamma(2), 0.0);
    EXPECT_NEAR(loggamma(0.5), 0.5723649429247001, 1e-12);
    for (double x : {1e-3, 0.1, 3.3, 6.5, 7.0, 7.5, 50.0, 1e6, 1e300})
        EXPECT_NEAR(loggamma(x), Rf_lgammafn(x), 1e-12 * std::fmax(1, std::fabs(Rf_lgammafn(x)))) << x;
}

TEST(Loggamma, NegativeArgumentsGiveNaNWhereGammaIsNegativeAndInfAtPoles) {
    for (double x : {-0.5, -1.5, -2.5, -3.7, -10.2, -41.5, 0.0, -1.0, -7.0})
        EXPECT_TRUE(std::isnan(expectedShiftedLogGamma(x)) ? std::isnan(loggamma(x))
                                                          : std::fabs(loggamma(x) - expectedShiftedLogGamma(x)) < 1e-9 ||
                                                                loggamma(x) == expectedShiftedLogGamma(x))
            << x << " gave " << loggamma(x);
}

TEST(Loggamma, LargeNegativeArgumentsTakeBoundedTime) {
    // The product overflows after a few dozen factors; only the sign of the
    // factors still to come matters then.
    auto start = std::chrono::steady_clock::now();
    // A pole this far out: the product overflows before its zero factor.
    EXPECT_TRUE(std::isnan(loggammaStirling(-2147483648.0)));
    EXPECT_TRUE(std::isnan(loggammaStirling(-2147483647.0)));
    EXPECT_TRUE(std::isnan(loggammaStirling(-2147483646.5)));  // 2^31 - 1 negative factors
    EXPECT_EQ(loggammaStirling(-2147483645.5), -INFINITY);     // an even count: +Inf product
    EXPECT_TRUE(std::isnan(loggammaStirling(-1e15 - 0.5)));
    EXPECT_TRUE(std::isnan(loggammaStirling(-9007199254740994.0)));  // below -2^53
    EXPECT_TRUE(std::isnan(loggammaStirling(-INFINITY)));
    EXPECT_TRUE(std::isnan(loggammaStirling(NAN)));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 1.0);
}

TEST(Loggamma, ShortcutMatchesTheFullLoop) {
    // Where the loop is short enough to run, the shortcut agrees with it.
    for (double x : {-180.5, -181.5, -200.25, -333.0, -171.5}) {
        double z = x, P = 1;
        while (z < 7) { P *= z; z += 1; }
        double w = 1 / (z * z);
        double S = 0.08333333333333333 - w * (0.002777777777777778 - w * (0.0007936507936507937 - w * (0.0005952380952380953 - w * 0.0008417508417508417)));
        double loop = (z - 0.5) * std::log(z) - z + 0.9189385332046728 - std::log(P) + S / z;
        double got = loggammaStirling(x);
        EXPECT_TRUE((std::isnan(loop) && std::isnan(got)) || loop == got) << x << ": " << loop << " vs " << got;
    }
}

TEST(RandomFillers, FollowRsStream) {
    double buffer[5];
    rhost::setSeed(42);
    rgauss(buffer, 5, 1, 2);
    rhost::setSeed(42);
    GetRNGstate();
    for (double v : buffer) EXPECT_EQ(v, 1 + 2 * norm_rand());
    PutRNGstate();

    rhost::setSeed(7);
    rdchisq(buffer, 3, 4);
    rhost::setSeed(7);
    GetRNGstate();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(buffer[i], Rf_rchisq(4.0));
    PutRNGstate();
}

TEST(RandomFillers, ZeroCountDrawsNothing) {
    double buffer[1] = {-1};
    rhost::setSeed(3);
    rgauss(buffer, 0, 0, 1);
    Permute(nullptr, 0);
    int single[1] = {9};
    Permute(single, 1);
    EXPECT_EQ(single[0], 9);
    GetRNGstate();
    double next = unif_rand();
    PutRNGstate();
    rhost::setSeed(3);
    GetRNGstate();
    EXPECT_EQ(next, unif_rand());
    PutRNGstate();
    EXPECT_EQ(buffer[0], -1);
}

TEST(Permute, ForwardFisherYates) {
    int values[6] = {0, 1, 2, 3, 4, 5};
    rhost::setSeed(11);
    Permute(values, 6);
    int expected[6] = {0, 1, 2, 3, 4, 5};
    rhost::setSeed(11);
    GetRNGstate();
    for (int i = 1; i < 6; ++i) {
        int j = static_cast<int>(unif_rand() * (i + 1));
        std::swap(expected[i], expected[j]);
    }
    PutRNGstate();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(values[i], expected[i]);

    // Two elements: one uniform, a swap when it is below one half.
    for (int seed = 1; seed <= 6; ++seed) {
        int pair[2] = {10, 20};
        rhost::setSeed(seed);
        Permute(pair, 2);
        rhost::setSeed(seed);
        GetRNGstate();
        bool swapped = unif_rand() < 0.5;
        PutRNGstate();
        EXPECT_EQ(pair[0], swapped ? 20 : 10);
    }
}

TEST(NormalDerivatives, AgreeWithNumericalDerivativesAndVanishAtZero) {
    for (double x : {-2.3, -0.7, 0.4, 1.1, 3.0}) {
        EXPECT_NEAR(phi0(x), Rf_dnorm4(x, 0, 1, 0), 1e-14);
        // The n-th derivative is (-1)^n He_n(x) phi(x), with the Hermite
        // polynomials from He_{n+1} = x He_n - n He_{n-1}.
        double He[8] = {1, x};
        for (int n = 1; n < 7; ++n) He[n + 1] = x * He[n] - n * He[n - 1];
        double f = phi0(x);
        EXPECT_NEAR(phi3(x, f), -He[3] * f, 1e-13);
        EXPECT_NEAR(phi5(x, f), -He[5] * f, 1e-12);
        EXPECT_NEAR(phi7(x, f), -He[7] * f, 1e-11);
    }
    for (double d : {0.3, 1.0, 7.0}) {
        EXPECT_EQ(phi3(0, d), 0.0);
        EXPECT_EQ(phi5(0, d), 0.0);
        EXPECT_EQ(phi7(0, d), 0.0);
    }
}

TEST(DensityDerivatives, AgreeWithNumericalDerivatives) {
    double h = 1e-6;
    for (double x : {0.5, 2.0, 6.5}) {
        for (int df : {3, 5, 10}) {
            double numeric = (Rf_dchisq(x + h, df, 0) - Rf_dchisq(x - h, df, 0)) / (2 * h);
            EXPECT_NEAR(fpchisq(x, df), numeric, 1e-7);
        }
        double numeric = (Rf_df(x + h, 4, 9, 0) - Rf_df(x - h, 4, 9, 0)) / (2 * h);
        EXPECT_NEAR(fpfdist(x, 4, 9), numeric, 1e-7);
    }
}
