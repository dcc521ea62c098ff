// The inverse Gaussian scalar functions and callbacks as other native code
// calls them: the quantile hands its parameters to the callbacks.
#include <cmath>

#include <gtest/gtest.h>
#include <Rmath.h>

#include "rhost.h"
#include "velmora/velmora.h"

TEST(InverseGaussianQuantile, LeavesItsParametersAndTargetToTheCallbacks) {
    double x = xinvGauss(0.3, 2, 5);
    EXPECT_NEAR(pinvGauss(x, 2, 5), 0.3, 1e-8);
    EXPECT_EQ(finvGaussCallback(1.5), finvGauss(1.5, 2, 5));
    EXPECT_NEAR(xinvGaussCallback(x), 0, 1e-8);
    // written before the arguments are checked
    EXPECT_TRUE(std::isnan(xinvGauss(-1, 3, 4)));
    EXPECT_EQ(finvGaussCallback(1.5), finvGauss(1.5, 3, 4));
    EXPECT_EQ(xinvGaussCallback(2), pinvGauss(2, 3, 4) + 1);
}

TEST(InverseGaussianQuantile, StopsAtTheEndsOfTheUnitInterval) {
    EXPECT_EQ(rhost::rErrorOf([] { xinvGauss(0, 1, 1); }), "\nInfinite value in NewtonRoot()");
    EXPECT_EQ(rhost::rErrorOf([] { xinvGauss(1, 1, 3); }), "\nInfinite value in NewtonRoot()");
}
