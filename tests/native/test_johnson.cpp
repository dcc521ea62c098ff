// Johnson functions that no entry point reaches (the density derivative, the
// moment-fit pieces) and the record interface as other native code uses it.
#include <cmath>

#include <gtest/gtest.h>
#include <Rmath.h>

#include "rhost.h"
#include "velmora/velmora.h"

namespace {

// Nothing is checked here, so the tests can build records with an unknown type code such as 7 or a
// zero delta.
JohnsonParms curve(double gamma, double delta, double xi, double lambda, int type) {
    JohnsonParms parms = {gamma, delta, xi, lambda, type};
    return parms;
}

// Central difference of the density, step relative to the curve's scale.
double numericalDerivative(double x, JohnsonParms parms) {
    // Lambda can be negative, as in the Sb case with lambda -3; the absolute value keeps h a
    // positive distance, 3e-5 there.
    double h = 1e-5 * std::fabs(parms.lambda);
    return (fjohnson(x + h, parms) - fjohnson(x - h, parms)) / (2 * h);
}

}  // namespace

TEST(JohnsonDensityDerivative, AgreesWithTheNumericalDerivativeOfTheDensity) {
    // The points lie inside each curve's range by more than h, so both density calls stay valid.
    // With xi 1 and lambda 5 the Sb range is 1 to 6; with xi -2 and lambda -3 it is -5 to -2.
    struct Case {
        JohnsonParms parms;
        double x[4];
    } cases[] = {
        {curve(0.3, 1.7, -1, 2, JohnsonSN), {-4, -1, 0.5, 3}},
        {curve(0.8, 1.2, 3, 2, JohnsonSL), {3.2, 3.5, 5, 12}},
        {curve(0.5, 1.3, 2, 3, JohnsonSU), {-40, -3, 2, 4.5}},
        {curve(-0.7, 2, -1, 0.5, JohnsonSU), {-5, -1, 0, 3}},
        {curve(0.4, 0.9, 1, 5, JohnsonSB), {1.3, 2, 3.5, 5.7}},
        {curve(-0.3, 0.6, 0, 1, JohnsonSB), {0.05, 0.3, 0.5, 0.97}},
        {curve(1, 2, -2, -3, JohnsonSB), {-4.9, -4, -3, -2.1}},
    };
    for (const Case& c : cases) {
        for (double x : c.x) {
            double exact = fpjohnson(x, c.parms);
            double numeric = numericalDerivative(x, c.parms);
            // The tolerance is relative, with a floor of 1e-9 where the derivative is nearly zero
            // and rounding in the difference would dominate.
            EXPECT_NEAR(exact, numeric, 1e-6 * std::fmax(1e-3, std::fabs(numeric)))
                << "type " << c.parms.type << " at x = " << x;
        }
    }
    // An unknown type gives a zero derivative here, whereas pjohnson raises an R error for one.
    EXPECT_EQ(fpjohnson(0.5, curve(0, 1, 0, 1, 4)), 0.0);
    EXPECT_EQ(fpjohnson(0.5, curve(0, 1, 0, 1, -1)), 0.0);
}

TEST(JohnsonCurves, RecordsFromOtherNativeCode) {
    JohnsonParms su = curve(0.5, 1.3, 2, 3, JohnsonSU);
    EXPECT_DOUBLE_EQ(xjohnson(0.5, su), xzjohnson(0, su));
    // A deviate of 0 gives (0 - 0.5) / 1.3 inside the sinh, so the median is about 0.82, below xi.
    EXPECT_DOUBLE_EQ(xzjohnson(0, su), 2 - 3 * std::sinh(0.5 / 1.3));
    EXPECT_NEAR(pjohnson(xjohnson(0.3, su), su), 0.3, 1e-14);
    EXPECT_NEAR(qjohnson(xjohnson(0.3, su), su), 0.7, 1e-14);
    JohnsonParms sb = curve(0, 1, 0, 1, JohnsonSB);
    // The range is open: xi + lambda = 1 and xi = 0 raise an error instead of returning a
    // probability of 0 or 1.
    EXPECT_EQ(rhost::rErrorOf([&] { pjohnson(1, sb); }), "\nSb values out of range.");
    EXPECT_EQ(rhost::rErrorOf([&] { qjohnson(0, sb); }), "\nSb values out of range.");
    EXPECT_EQ(rhost::rErrorOf([&] { pjohnson(0, curve(0, 1, 0, 1, 7)); }), "\nNo type");
    EXPECT_EQ(pjohnson(0.5, sb), 0.5);
    // One normal deviate per variate.
    double buffer[4];
    rhost::setSeed(9);
    rjohnson(buffer, 4, su);
    // Reseeding replays the stream. norm_rand needs GetRNGstate to load the seed first, while
    // rjohnson is called without that bracket.
    rhost::setSeed(9);
    GetRNGstate();
    for (double b : buffer) EXPECT_DOUBLE_EQ(b, xzjohnson(norm_rand(), su));
    PutRNGstate();
}

TEST(JohnsonMOM, MomentsOfTheBoundedVariableAgreeWithQuadrature) {
    for (double g : {0.0, 0.7, 2.5}) {
        for (double d : {0.4, 1.0, 3.5}) {
            double mu[6];
            // A failed call must end the test, because the loops below read mu.
            ASSERT_EQ(JohnsonMOM(g, d, mu), 1);
            // E[Y^k] with Y = 1 / (1 + exp((g - z) / d)) by a fine trapezoid in z.
            double sums[6] = {0, 0, 0, 0, 0, 0};
            const double h = 1e-3;
            // The normal density at 12 is about 2e-32, so cutting the tails there costs nothing at
            // this tolerance.
            for (double z = -12; z <= 12; z += h) {
                double y = 1 / (1 + std::exp((g - z) / d)), w = Rf_dnorm4(z, 0, 1, 0) * h, p = 1;
                // p gains one factor of y per step, so sums[k] collects the power k + 1, matching
                // mu[k].
                for (double& s : sums) s += w * (p *= y);
            }
            for (int k = 0; k < 6; ++k)
                EXPECT_NEAR(mu[k], sums[k], 1e-5 * sums[k]) << "g " << g << " d " << d << " k " << k + 1;
        }
    }
    double mu[6];
    EXPECT_EQ(JohnsonMOM(710, 1, mu), 0);  // exp(g / d) beyond the largest double
}

TEST(JohnsonMomentFit, PiecesFillTheRecordOrLeaveIt) {
    // The nines are markers: a field that still holds 9 was not written.
    JohnsonParms parms = curve(9, 9, 9, 9, 9);
    // For skewness 1 the kurtosis can't go below 1 + 1 = 2. At 2.1 the search gives up and reports
    // it by returning 0.
    EXPECT_EQ(JohnsonMomentSb(parms, 0, 1, 1, 2.1), 0);
    EXPECT_EQ(parms.gamma, 9.0);
    EXPECT_EQ(parms.type, 9);
    // At skewness 0.5 the lognormal curve has kurtosis near 3.45; 2.8 lies below it and suits Sb,
    // while 4 lies above it and suits Su. The same positive skewness needs a positive gamma in Sb
    // but a negative one in Su.
    EXPECT_EQ(JohnsonMomentSb(parms, 0, 1, 0.5, 2.8), 1);
    EXPECT_EQ(parms.type, JohnsonSB);
    EXPECT_GT(parms.gamma, 0);
    JohnsonMomentSu(parms, 0, 1, 0.5, 4);
    EXPECT_EQ(parms.type, JohnsonSU);
    EXPECT_LT(parms.gamma, 0);
    JohnsonMoments moments = {0, 1, 0.5, 4};
    JohnsonParms fit = JohnsonMomentFit(moments);
    EXPECT_EQ(fit.gamma, parms.gamma);
    EXPECT_EQ(fit.lambda, parms.lambda);
    // Unlike the Sb piece, the Su piece signals failure with an R error, not a return value.
    EXPECT_EQ(rhost::rErrorOf([&] { JohnsonMomentSu(parms, 0, 1, 12, 628.5); }), "\nToo many iterations");
    // 2.05 is above the minimum of 2, yet JohnsonMomentFit already rejects it as too close.
    JohnsonMoments bad = {0, 1, 1, 2.05};
    EXPECT_EQ(rhost::rErrorOf([&] { JohnsonMomentFit(bad); }), "\nMoment ratio in error");
}

TEST(JohnsonFit, FiveQuantilesLargestFirst) {
    JohnsonParms sb = curve(0.4, 0.9, 1, 5, JohnsonSB);
    // The five deviates are equally spaced from z down to -z. The fit recovers the parameters only
    // if it assumes the same deviates in the same order.
    const double z = 1.64485363;
    JohnsonInput input = {xzjohnson(z, sb), xzjohnson(z / 2, sb), xzjohnson(0, sb),
                          xzjohnson(-z / 2, sb), xzjohnson(-z, sb)};
    JohnsonParms fit = JohnsonFit(input);
    EXPECT_EQ(fit.type, JohnsonSB);
    EXPECT_NEAR(fit.gamma, 0.4, 1e-10);
    EXPECT_NEAR(fit.delta, 0.9, 1e-10);
    EXPECT_NEAR(fit.xi, 1, 1e-10);
    EXPECT_NEAR(fit.lambda, 5, 1e-10);
}

TEST(JohnsonSummary, SixValuesThroughPointers) {
    double v[6];
    sJohnson(curve(1, 2, 3, 4, JohnsonSN), &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    // The mean is 3 + 4 * (0 - 1) / 2 = 1, shared by median and mode. The standard deviation is 4
    // / 2 = 2, so the variance is 4, the third central moment 0 and the fourth 3 * 16 = 48.
    const double expected[6] = {1, 1, 1, 4, 0, 48};
    for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(v[k], expected[k]);
    EXPECT_EQ(rhost::rErrorOf([&] {
                  sJohnson(curve(0, 0, 0, 1, JohnsonSB), &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
              }),
              "\nSorry, can't do it");
    // A bounded curve: skewness -0.14437087927063774 (mpmath, 60 digits, by
    // quadrature over the normal score), and the same central moments 1000
    // further along x.
    double w[6];
    sJohnson(curve(-0.5, 2, 2, 3, JohnsonSB), &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    sJohnson(curve(-0.5, 2, 1002, 3, JohnsonSB), &w[0], &w[1], &w[2], &w[3], &w[4], &w[5]);
    EXPECT_NEAR(v[4] / std::pow(v[3], 1.5), -0.14437087927063774, 1e-14);
    EXPECT_NEAR(w[0] - v[0], 1000, 1e-11);
    // Central moments must not depend on xi. Forming them from raw moments near 1000^4 would
    // cancel away the digits checked here.
    for (int k = 3; k < 6; ++k) EXPECT_NEAR(w[k], v[k], 1e-14 * std::fabs(v[k]));
}

TEST(JohnsonFit, FailuresReachRWithTheirMessages) {
    // The first value, -1.2, lies below the middle one, -1, so these are not descending quantiles.
    JohnsonInput bounded = {-1.2, -2, -1, -0.2, 0.9};
    EXPECT_EQ(rhost::rErrorOf([&] { JohnsonFit(bounded); }),
              "\nBounded solution intermediate values out of range");
    // 20 clears the minimum of 16 + 1 = 17, so the ratio check passes and the failure comes from
    // the Sb search.
    JohnsonMoments sb = {0, 1, 4, 20};
    EXPECT_EQ(rhost::rErrorOf([&] { JohnsonMomentFit(sb); }), "\nCouldn't do an Sb fit");
}
