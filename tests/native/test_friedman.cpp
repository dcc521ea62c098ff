// The exact Friedman distribution as other native code sees it: the exported
// tables read by name, the enumeration against them, the cache behind
// FriedmanCurrentGlobal, and memory exhaustion, errors and interrupts during
// a build. The program's own allocator (allocator.h) counts allocations,
// fails one on request and finds blocks left unreleased.
#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include <gtest/gtest.h>

#include "allocator.h"
#include "rhost.h"
#include "velmora/velmora.h"

using testalloc::allocations;
using testalloc::failAt;

// For the tests that make allocations fail.
#define REQUIRE_TEST_ALLOCATOR()                                                         \
    if (!testalloc::inUse())                                                             \
    GTEST_SKIP() << "the program's operator new is replaced (under valgrind, run with " \
                    "--soname-synonyms=somalloc=nouserintercepts)"

namespace {

struct Design {
    int r, n, count;
};

// Every stored design with its number of entries.
const Design kStored[] = {
    {3, 2, 4},    {3, 3, 6},    {3, 4, 9},    {3, 5, 12},   {3, 6, 16},   {3, 7, 20},   {3, 8, 24},
    {3, 9, 29},   {3, 10, 35},  {3, 11, 40},  {3, 12, 47},  {3, 13, 53},  {3, 14, 60},  {3, 15, 67},
    {3, 16, 75},  {3, 17, 83},  {3, 18, 91},  {3, 19, 100}, {3, 20, 110}, {3, 21, 119}, {3, 22, 130},
    {3, 23, 139}, {3, 24, 151}, {3, 25, 162}, {3, 26, 173}, {3, 27, 185}, {3, 28, 197}, {3, 29, 209},
    {3, 30, 223}, {4, 2, 11},   {4, 3, 17},   {4, 4, 36},   {4, 5, 45},   {4, 6, 78},   {4, 7, 85},
    {4, 8, 136},  {4, 9, 140},  {4, 10, 211}, {4, 11, 208}, {4, 12, 302}, {4, 13, 292}, {4, 14, 411},
    {4, 15, 389}, {5, 2, 21},   {5, 3, 44},   {5, 4, 78},   {5, 5, 120},  {5, 6, 174},  {5, 7, 234},
    {5, 8, 306},  {6, 2, 36},   {7, 2, 57},   {8, 2, 85},   {9, 2, 121},  {10, 2, 166}, {11, 2, 221},
};

// A stored table found by its exported name, as any native code would.
const unsigned char* tableBytes(int r, int n) {
    char name[32];
    std::snprintf(name, sizeof name, "FriedmanData%d_%d", r, n);
    return static_cast<const unsigned char*>(dlsym(RTLD_DEFAULT, name));
}

template <class T>
T readAt(const unsigned char* bytes, long offset) {
    T value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

void release(FriedmanDistribution* d) {
    delete[] d->levels;
    delete[] d->upperTail;
    delete d;
}

bool cacheEmpty() { return !FriedmanCurrentGlobal || !FriedmanCurrentGlobal->distribution; }

}  // namespace

TEST(FriedmanTables, ExportedByNameWithTheirLayoutAndCounts) {
    ASSERT_NE(dlsym(RTLD_DEFAULT, "FriedmanCurrentGlobal"), nullptr);
    for (const Design& d : kStored) {
        SCOPED_TRACE(testing::Message() << "r = " << d.r << ", n = " << d.n);
        const unsigned char* t = tableBytes(d.r, d.n);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(readAt<int32_t>(t, 0), d.count);
        for (int k = 4; k < 16; ++k) EXPECT_EQ(t[k], 0);
        int32_t previous = -1;
        double previousTail = 2;
        for (int i = 0; i < d.count; ++i) {
            int32_t value = readAt<int32_t>(t, 16 + 16L * i);
            double tail = readAt<double>(t, 24 + 16L * i);
            EXPECT_EQ(readAt<int32_t>(t, 20 + 16L * i), 0);
            EXPECT_GT(value, previous);
            EXPECT_LT(tail, previousTail);
            EXPECT_GT(tail, 0);
            previous = value;
            previousTail = tail;
        }
        EXPECT_NEAR(readAt<double>(t, 24), 1, 1e-9);
        int32_t largest = d.r % 2 ? d.n * d.n * d.r * (d.r * d.r - 1) / 12
                                  : d.n * d.n * d.r * (d.r * d.r - 1) / 3;
        EXPECT_EQ(previous, largest);
    }
    // The declared form other code may use instead of a lookup by name.
    EXPECT_EQ(static_cast<const void*>(&FriedmanData3_30), tableBytes(3, 30));
    EXPECT_EQ(FriedmanData11_2.count, 221);
    EXPECT_EQ(FriedmanData3_2.entry[2].value, 6);
}

// All designs, r = 11 (40 million rankings) included, take about a second and
// a half; tools/check-friedman-tables also compares the generated source.
TEST(FriedmanTables, EqualTheEnumerationEntryByEntry) {
    for (const Design& d : kStored) {
        SCOPED_TRACE(testing::Message() << "r = " << d.r << ", n = " << d.n);
        const unsigned char* t = tableBytes(d.r, d.n);
        FriedmanDistribution* e = FriedmanEnumerate(d.r, d.n);
        ASSERT_EQ(e->levelCount, d.count);
        for (int i = 0; i < d.count; ++i) {
            EXPECT_EQ(e->levels[i], readAt<int32_t>(t, 16 + 16L * i));
            EXPECT_EQ(e->upperTail[i], readAt<double>(t, 24 + 16L * i));
        }
        release(e);
    }
}

TEST(FriedmanExact, SmallDistributions) {
    FriedmanDistribution* d = FriedmanExact(3, 2);
    ASSERT_EQ(d->levelCount, 4);
    const int levels32[] = {0, 2, 6, 8};
    const double tails32[] = {1, 5.0 / 6, 0.5, 1.0 / 6};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d->levels[i], levels32[i]);
        EXPECT_NEAR(d->upperTail[i], tails32[i], 1e-12);
        EXPECT_EQ(d->upperTail[i], FriedmanData3_2.entry[i].upperTail);
    }
    EXPECT_EQ(d->upperTail[0], 0.99999999999908995);
    release(d);

    d = FriedmanExact(4, 2);
    ASSERT_EQ(d->levelCount, 11);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(d->levels[i], 8 * i);
    release(d);

    d = FriedmanExact(4, 3);
    EXPECT_EQ(d->levels[0], 4);
    release(d);

    // r = 2 has no table: enumerated.
    d = FriedmanExact(2, 3);
    ASSERT_EQ(d->levelCount, 2);
    EXPECT_EQ(d->levels[0], 2);
    EXPECT_EQ(d->levels[1], 18);
    EXPECT_NEAR(d->upperTail[0], 1, 1e-11);
    EXPECT_NEAR(d->upperTail[1], 0.25, 1e-11);
    release(d);

    // One block: the base ranks' sum of squares, surely.
    d = FriedmanExact(5, 1);
    ASSERT_EQ(d->levelCount, 1);
    EXPECT_EQ(d->levels[0], 10);
    EXPECT_EQ(d->upperTail[0], 1);
    release(d);

    EXPECT_EQ(FriedmanExact(0, 3), nullptr);
    EXPECT_EQ(FriedmanExact(3, 0), nullptr);
    EXPECT_EQ(FriedmanExact(-4, -1), nullptr);
}

TEST(FriedmanExact, InstallsTheNewHandler) {
    std::set_new_handler(nullptr);
    release(FriedmanExact(3, 4));
    EXPECT_EQ(std::get_new_handler(), &freeStoreException);
}

TEST(DoExactFriedman, Limits) {
    EXPECT_EQ(DoExactFriedman(11, 7, 1), 1);
    EXPECT_EQ(DoExactFriedman(12, 2, 1), 0);
    EXPECT_EQ(DoExactFriedman(1, 2, 1), 0);
    EXPECT_EQ(DoExactFriedman(6, 2, 0), 0);
    EXPECT_EQ(DoExactFriedman(5, 9, 0), 0);
    EXPECT_EQ(DoExactFriedman(5, 8, 0), 1);
    EXPECT_EQ(DoExactFriedman(4, 15, 0), 1);
    EXPECT_EQ(DoExactFriedman(4, 16, 0), 0);
    EXPECT_EQ(DoExactFriedman(3, 30, 0), 1);
    EXPECT_EQ(DoExactFriedman(3, 31, 0), 0);
    EXPECT_EQ(DoExactFriedman(2, 100, 0), 1);
    EXPECT_EQ(DoExactFriedman(2, 101, 0), 0);
}

TEST(FriedmanCache, BuiltOnceReplacedAndEmptied) {
    ClearFriedmanGlobal(1);
    ASSERT_EQ(FriedmanCurrentGlobal, nullptr);
    EXPECT_NEAR(pfrie(3, 3, 2, 0), 5.0 / 6, 1e-12);
    ASSERT_NE(FriedmanCurrentGlobal, nullptr);
    FriedmanCache* holder = FriedmanCurrentGlobal;
    FriedmanDistribution* built = holder->distribution;
    EXPECT_EQ(holder->r, 3);
    EXPECT_EQ(holder->n, 2);

    // Repeated lookups of the same design allocate nothing.
    long before = allocations;
    EXPECT_NEAR(qfrie(0, 3, 2, 0), 5.0 / 6, 1e-12);
    EXPECT_NEAR(ffrie(4, 3, 2, 0), 1.0 / 6, 1e-12);
    EXPECT_NEAR(xfrie(0.5, 3, 2, 0), 1, 1e-12);
    EXPECT_EQ(allocations, before);
    EXPECT_EQ(FriedmanCurrentGlobal->distribution, built);

    // The rank-correlation case is keyed (r, 2).
    EXPECT_NEAR(pfrie(1, 3, 17, 1), 1, 1e-12);
    EXPECT_EQ(FriedmanCurrentGlobal->distribution, built);

    // Another design replaces the distribution in the same holder.
    pfrie(2, 4, 6, 0);
    EXPECT_EQ(FriedmanCurrentGlobal, holder);
    EXPECT_EQ(holder->r, 4);
    EXPECT_EQ(holder->n, 6);
    EXPECT_EQ(holder->distribution->levelCount, 78);

    // A design without the exact path empties the cache, through each tail
    // and through the point probability.
    pfrie(2, 6, 2, 0);
    EXPECT_EQ(FriedmanCurrentGlobal, nullptr);
    pfrie(2, 4, 6, 0);
    qfrie(2, 5, 9, 0);
    EXPECT_EQ(FriedmanCurrentGlobal, nullptr);
    pfrie(2, 4, 6, 0);
    ffrie(2, 3, 31, 0);
    EXPECT_EQ(FriedmanCurrentGlobal, nullptr);
    ClearFriedmanGlobal(0);
    ClearFriedmanGlobal(1);
}

TEST(FriedmanCache, ExhaustedMemoryDuringABuildLeavesItEmpty) {
    REQUIRE_TEST_ALLOCATOR();
    const char* message = "\nOut of user-controlled memory";
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(testing::Message() << "failing allocation " << k);
        // Into an empty cache: the holder and the three blocks of the copy.
        ClearFriedmanGlobal(1);
        failAt = k;
        EXPECT_EQ(rhost::rErrorOf([] { pfrie(3, 4, 6, 0); }), message);
        failAt = 0;
        EXPECT_TRUE(cacheEmpty());
        if (k <= 3) {
            // Replacing another design: the three blocks of the new copy.
            pfrie(3, 3, 5, 0);
            failAt = k;
            EXPECT_EQ(rhost::rErrorOf([] { ffrie(3, 4, 6, 0); }), message);
            failAt = 0;
            EXPECT_TRUE(cacheEmpty());
        }
        // The next lookup builds afresh and is right.
        EXPECT_NEAR(ffrie(0.6, 4, 2, 0), FriedmanData4_2.entry[1].upperTail - FriedmanData4_2.entry[2].upperTail,
                    1e-15);
        EXPECT_EQ(FriedmanCurrentGlobal->r, 4);
    }
    ClearFriedmanGlobal(1);
}

TEST(FriedmanExact, ExhaustedMemoryDuringTheEnumerationReleasesEverything) {
    REQUIRE_TEST_ALLOCATOR();
    // The working block, then the record and its two arrays; the fifth run
    // fails nothing.
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(testing::Message() << "failing allocation " << k);
        std::string message;
        message.reserve(64);
        testalloc::startTracking();
        failAt = k;
        message = rhost::rErrorOf([] { release(FriedmanExact(2, 5)); });
        failAt = 0;
        testalloc::stopTracking();
        EXPECT_EQ(message, k <= 4 ? "\nOut of user-controlled memory" : "");
        EXPECT_EQ(testalloc::unreleasedBlocks(message.data()), 0);
    }
    // Called directly, without the handler FriedmanExact installs, the
    // enumeration reports exhaustion the same way.
    std::set_new_handler(nullptr);
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(testing::Message() << "failing allocation " << k << " without a handler");
        std::string message;
        message.reserve(64);
        testalloc::startTracking();
        failAt = k;
        message = rhost::rErrorOf([] { release(FriedmanEnumerate(3, 2)); });
        failAt = 0;
        testalloc::stopTracking();
        EXPECT_EQ(message, "\nOut of user-controlled memory");
        EXPECT_EQ(testalloc::unreleasedBlocks(message.data()), 0);
    }
    std::set_new_handler(freeStoreException);
}

TEST(FriedmanExact, TypeListOverflowReleasesEverything) {
    // r = 8, n = 3 needs more than 19999 patterns after the second block.
    std::string message;
    message.reserve(64);
    testalloc::startTracking();
    message = rhost::rErrorOf([] { FriedmanExact(8, 3); });
    testalloc::stopTracking();
    EXPECT_EQ(message, "\nInernal error in InsertTypeInList()");
    EXPECT_EQ(testalloc::unreleasedBlocks(message.data()), 0);
}

// r = 10, n = 2 runs through 3.6 million rankings and r = 11 through 40
// million, which the enumeration checks for an interrupt every million or
// so: a user's interrupt, and an elapsed-time limit (an R error raised where
// R checks for interrupts, which looks at the clock only now and then), both
// end it with nothing left on the heap.
TEST(FriedmanExact, InterruptsAndErrorsInTheEnumerationReleaseEverything) {
    testalloc::startTracking();
    EXPECT_TRUE(rhost::interruptedIn([] { FriedmanEnumerate(10, 2); }));
    testalloc::stopTracking();
    EXPECT_EQ(testalloc::unreleasedBlocks(), 0);

    std::string message;
    message.reserve(64);
    rhost::evalText("setTimeLimit(elapsed = 0.001)");
    testalloc::startTracking();
    message = rhost::rErrorOf([] { FriedmanEnumerate(11, 2); });
    testalloc::stopTracking();
    rhost::evalText("setTimeLimit()");
    EXPECT_EQ(message, "reached elapsed time limit");
    EXPECT_EQ(testalloc::unreleasedBlocks(message.data()), 0);
}

// Each form of new the library uses fails when asked to, as it would under a
// sanitizer's or valgrind's allocator only if the program's own replaced it.
// The blocks pass through a volatile pointer, so that no new-delete pair is
// elided.
void* volatile sink;

template <class T>
void newAndDelete() {
    T* p = new T;
    sink = p;
    delete static_cast<T*>(sink);
}

template <class T>
void newAndDeleteArray(int count) {
    T* p = new T[count];
    sink = p;
    delete[] static_cast<T*>(sink);
}

template <class T>
bool nothrowNewFails() {
    T* p = new (std::nothrow) T;
    sink = p;
    delete static_cast<T*>(sink);
    return !p;
}

template <class T>
bool nothrowNewArrayFails(int count) {
    T* p = new (std::nothrow) T[count];
    sink = p;
    delete[] static_cast<T*>(sink);
    return !p;
}

struct alignas(64) Wide {
    double v[8];
};

TEST(TestAllocator, EveryFormOfNewFailsOnRequestAndPairsWithItsRelease) {
    REQUIRE_TEST_ALLOCATOR();
    std::new_handler handler = std::set_new_handler(nullptr);
    failAt = 1;
    EXPECT_TRUE(nothrowNewFails<FriedmanDistribution>());
    failAt = 1;
    EXPECT_TRUE(nothrowNewArrayFails<double>(7));
    failAt = 1;
    EXPECT_TRUE(nothrowNewFails<Wide>());
    failAt = 1;
    EXPECT_TRUE(nothrowNewArrayFails<Wide>(2));
    failAt = 1;
    EXPECT_THROW(newAndDelete<FriedmanCache>(), std::bad_alloc);
    failAt = 1;
    EXPECT_THROW(newAndDeleteArray<char>(100), std::bad_alloc);
    failAt = 1;
    EXPECT_THROW(newAndDelete<Wide>(), std::bad_alloc);
    failAt = 1;
    EXPECT_THROW(newAndDeleteArray<Wide>(3), std::bad_alloc);
    failAt = 0;
    std::set_new_handler(handler);

    testalloc::startTracking();
    long before = allocations;
    bool failed = nothrowNewFails<FriedmanDistribution>() || nothrowNewArrayFails<int>(5) ||
                  nothrowNewFails<Wide>() || nothrowNewArrayFails<Wide>(2);
    newAndDelete<FriedmanCache>();
    newAndDeleteArray<char>(10);
    newAndDelete<Wide>();
    newAndDeleteArray<Wide>(3);
    Wide* w = new Wide;
    sink = w;
    bool aligned = reinterpret_cast<std::uintptr_t>(sink) % 64 == 0;
    delete static_cast<Wide*>(sink);
    testalloc::stopTracking();
    EXPECT_FALSE(failed);
    EXPECT_TRUE(aligned);
    EXPECT_EQ(allocations - before, 9);
    EXPECT_EQ(testalloc::unreleasedBlocks(), 0);
}
