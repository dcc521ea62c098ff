// The generators' exported routines and shared words, called as other native
// code calls them.
#include <cstdint>

#include <gtest/gtest.h>

#include "rhost.h"
#include "velmora/velmora.h"

namespace {

// The pair step, written out for the expected words.
void pair(std::uint32_t& z, std::uint32_t& w) {
    z = 36969 * (z & 65535) + (z >> 16);
    w = 18000 * (w & 65535) + (w >> 16);
}

}  // namespace

TEST(Generators, SharedPairHoldsItsInitialValuesAtLoad) {
    EXPECT_EQ(zSeed, 362436069u);
    EXPECT_EQ(wSeed, 521288629u);
}

TEST(Generators, QInitLeavesThePairAfter1019StepsAndRepeats) {
    const std::uint32_t seed = 0x89ABCDEFu;
    std::uint32_t z = seed & 65535, w = seed >> 16, first = 0;
    for (int j = 0; j < 1019; ++j) {
        pair(z, w);
        if (j == 0) first = (z << 16) + (w & 65535);
    }
    QInit(seed);
    EXPECT_EQ(zSeed, z);
    EXPECT_EQ(wSeed, w);
    // The first step uses the first state word and the initial carry.
    std::uint64_t t = 147669672ULL * first + 362436;
    std::uint32_t words[3] = {MWC1019(), MWC1019(), MWC1019()};
    EXPECT_EQ(words[0], static_cast<std::uint32_t>(t));
    QInit(seed);
    for (std::uint32_t x : words) EXPECT_EQ(MWC1019(), x);
}

TEST(Generators, MWC1019RScalesTheWordsOfMWC1019) {
    QInit(99);
    double expected[4];
    for (double& e : expected) e = MWC1019() * 2.32830643654e-10;
    double result[4];
    int n = 4, reseed = 1, seed = 99;
    MWC1019R(result, &n, &reseed, &seed);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(result[i], expected[i]);
}

TEST(Generators, ZigsetWritesThePairAndDegenerateSeedsAreReplaced) {
    zigset(4242);
    EXPECT_EQ(zSeed, 4242u);
    EXPECT_EQ(wSeed, 4242u);
    zigset(123456789);
    EXPECT_EQ(zSeed, 556677u);
    QInit(0);
    std::uint32_t a = MWC1019();
    QInit(556677);
    EXPECT_EQ(a, MWC1019());
}

TEST(Generators, SlowPathsFromTheBaseStripGoToTheTails) {
    // No draw has been made yet in this program, so the last draw is still
    // 0 in strip 0: the base strip, on the negative side for the normal.
    zigset(17);
    EXPECT_LE(nfix(), -3.442619855899);
    zigset(17);
    EXPECT_GE(efix(), 7.69711);
}

TEST(Generators, SlowPathsAfterZiggRStartFromItsLastDraw) {
    // A draw accepted in its strip's rectangle lies under the density, so a
    // slow path started from it accepts it at once: nfix() and efix() return
    // the last variate of ziggR, also after a later call that draws nothing.
    double out[1000];
    int n = 1000, none = 0, reseed = 1, keep = 0, seed = 2024;
    for (int normal = 0; normal <= 1; ++normal) {
        ziggR(out, &n, &normal, &reseed, &seed);
        ziggR(out + 1, &none, &normal, &keep, &seed);
        EXPECT_EQ(normal ? nfix() : efix(), out[n - 1]) << "normal = " << normal;
    }
}
