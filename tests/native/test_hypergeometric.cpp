// Hypergeometric routines that no entry point reaches as such: the names,
// the support test, the truncated Gauss series, Peizer's approximation and
// the quantile's range check, called as other native code calls them.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>
#include <Rmath.h>

#include "rhost.h"
#include "velmora/velmora.h"

TEST(HyperTypes, NamesAndIntegers) {
    const char* expected[10] = {"classic", "IAi", "IAii", "IB", "IIA",
                                "IIB", "IIIA", "IIIB", "IV", "no type"};
    for (int t = 0; t < 10; ++t) EXPECT_STREQ(hyperNames[t], expected[t]);
    EXPECT_EQ(noType, 9);
    EXPECT_TRUE(isint(3.0));
    EXPECT_TRUE(isint(-2.0));
    EXPECT_FALSE(isint(2.5));
    EXPECT_FALSE(isint(NAN));
    EXPECT_EQ(typeHyper(2.5, 2.6, 4.2), IB);
    EXPECT_EQ(typeHyper(1e10, 5, 2e10), classic);
}

TEST(HyperTypes, SupportTest) {
    struct Case { int x; double a, k, N; hyperType t; int in; } cases[] = {
        {0, 5, 3, 10, classic, 1},   {3, 5, 3, 10, classic, 1},  {4, 5, 3, 10, classic, 0},
        {1, 5, 3, 6, classic, 0},    {2, 5, 3, 6, classic, 1},   {3, 3, 2, 1, classic, 0},
        {2, 2.5, 2, 5, IAi, 1},      {3, 2.5, 2, 5, IAi, 0},     {2, 2, 2.5, 5, IAii, 1},
        {3, 2, 2.5, 5, IAii, 0},     {2, -0.5, 2, -1.2, IIA, 1}, {3, -0.5, 2, -1.2, IIA, 0},
        {2, 2, -0.5, -1.6, IIIA, 1}, {1000000, 2.5, 2.6, 4.2, IB, 1},
        {-1, 2.5, 2.6, 4.2, IB, 0},  {-1, 5, 3, 10, classic, 0}, {0, 5, 3, 10, noType, 0},
        {0, 1e10, 5, 2e10, classic, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(checkHyperArgument(c.x, c.a, c.k, c.N, c.t), c.in) << c.x << " " << c.a;
}

TEST(HyperGauss, TruncatedSeries) {
    // Stops when a term no longer changes the sum: 2F1(-2, b; c; z) is a
    // polynomial.
    EXPECT_DOUBLE_EQ(GaussianHypergometricFcn(-2, 1, 1, 0.5), 0.25);
    EXPECT_DOUBLE_EQ(GaussianHypergometricFcn(1, 1, 1, 0.5), 2.0);
    EXPECT_TRUE(ISNA(GaussianHypergometricFcn(1, 1, -3, 0.5)));
    // At z = 1 for IIB (-0.2, 2.5, -0.8) the series converges slowly: the
    // 100-term sum is the terms 0 to 99 and falls well short of Gauss's
    // closed form, which the distribution functions use.
    double p = -0.2, q = 2.5, N = -0.8, c = N - p - q + 1;
    double sum = 1, term = 1;
    for (int i = 1; i < 100; ++i) {
        term *= (-q + i - 1) * (-p + i - 1) / (c + i - 1) / i;
        sum += term;
    }
    double G100 = GaussianHypergometricFcn(-q, -p, c, 1);
    EXPECT_NEAR(G100, sum, 1e-12 * sum);
    double closed = std::exp(lgammafn(c) + lgammafn(N + 1) - lgammafn(N - p + 1) -
                             lgammafn(N - q + 1));
    closed *= gammafn(c) < 0 ? -1 : 1;
    closed *= gammafn(N - q + 1) < 0 ? -1 : 1;
    EXPECT_NEAR(1 / closed, fgenhypergeometric(0, p, q, N, IIB), 1e-12);
    EXPECT_LT(G100, closed / 1.3);
}

TEST(HyperClassic, PeizerNearTheExactTail) {
    EXPECT_NEAR(PeizerHypergeometric(2, 5, 3, 10), 11.0 / 12, 0.025);
    EXPECT_NEAR(PeizerHypergeometric(20, 50, 60, 200), Rf_phyper(20, 50, 150, 60, 1, 0), 5e-3);
    EXPECT_NEAR(qhypergeometric(0, 5, 3, 10), 11.0 / 12, 1e-12);
    EXPECT_TRUE(ISNA(phypergeometric(4, 5, 3, 10)));
    // Sums of counts beyond the int range (a + k - N, N - a - k + x) are
    // formed in double precision; the log-gamma sums of such large counts
    // keep about six digits.
    EXPECT_NEAR(phypergeometric(1, 2000000000, 2, 2100000000), Rf_phyper(1, 2e9, 1e8, 2, 1, 0),
                1e-5);
}

TEST(HyperQuantile, RangeMessageAndUndefinedResults) {
    const char* message = "\nProbability must be in the 0 to 1 range";
    EXPECT_EQ(rhost::rErrorOf([] { xhypergeometric(1.5, 5, 3, 10); }), message);
    EXPECT_EQ(rhost::rErrorOf([] { xgenhypergeometric(-0.1, 2.5, 2, 5, IAi); }), message);
    EXPECT_EQ(xhypergeometric(NAN, 5, 3, 10), NA_INTEGER);
    EXPECT_EQ(xhypergeometric(0.5, 3, 2, 1), NA_INTEGER);
    EXPECT_EQ(xgenhypergeometric(NAN, 2.5, 2, 5, IAi), NA_INTEGER);
    EXPECT_EQ(xgenhypergeometric(0.9, 2.5, 2, 5, IAi), 2);
    EXPECT_EQ(xhypergeometric(0.5, 500000, 500000, 1000000), 250000);
}

TEST(HyperSummary, NoTypeWritesNothing) {
    double out[6] = {7, 7, 7, 7, 7, 7};
    sghyper(0, 2, 5, &out[0], &out[1], &out[2], &out[3], &out[4], &out[5], noType);
    for (double v : out) EXPECT_EQ(v, 7);
    sghyper(5, 3, 10, &out[0], &out[1], &out[2], &out[3], &out[4], &out[5], classic);
    EXPECT_DOUBLE_EQ(out[0], 1.5);
    EXPECT_DOUBLE_EQ(out[5], 43.0 / 48);
}
