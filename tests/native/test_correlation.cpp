// The correlation scalar functions and callbacks as other native code calls
// them: the probability and the quantile hand rho and N to the callbacks.
#include <cmath>

#include <gtest/gtest.h>

#include "rhost.h"
#include "velmora/velmora.h"

TEST(CorrelationCallbacks, ReadWhatTheLastCallWrote) {
    pcorrelation(0.2, 0.5, 10);
    EXPECT_EQ(fcorrelationCallback(0.3), fcorrelation(0.3, 0.5, 10));
    double r = xcorrelation(0.25, -0.3, 12);
    EXPECT_NEAR(pcorrelation(r, -0.3, 12), 0.25, 1e-6);
    EXPECT_NEAR(xcorrelationCallback(r), 0, 1e-6);
    // written before the arguments are checked
    EXPECT_TRUE(std::isnan(pcorrelation(2, 0.1, 7)));
    EXPECT_EQ(fcorrelationCallback(0.4), fcorrelation(0.4, 0.1, 7));
}

TEST(CorrelationQuantile, StopsWhereFishersStartIsNotFinite) {
    EXPECT_EQ(rhost::rErrorOf([] { xcorrelation(0.5, 0, 3); }), "\nInfinite value in NewtonRoot()");
    EXPECT_EQ(rhost::rErrorOf([] { xcorrelation(1, 0.2, 8); }), "\nInfinite value in NewtonRoot()");
}

TEST(CorrelationVariates, InvalidSetsGiveNaWithoutScratchOrDraws) {
    double buffer[3] = {0, 0, 0};
    rcorrelation(buffer, -2147483647, 0.5, 3);
    for (double v : buffer) EXPECT_TRUE(std::isnan(v));
}
