// Friedman's statistic for r treatments in n blocks, and Spearman's rho as its
// two-block case. Exact null distribution from stored tables or by enumerating
// rank-sum patterns one block at a time, kept in a one-entry cache; elsewhere
// a beta approximation of Kendall's W (Friedman, J. Amer. Statist. Assoc.,
// 1937) with a continuity correction. The R functions read the exact counts
// of the stored designs (friedman_counts.cpp) rather than the tables'
// probabilities, and take the approximation on the statistic's own lattice.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <new>

#include <R.h>
#ifndef R_NO_REMAP
#define R_NO_REMAP
#endif
#include <Rinternals.h>
#include <Rmath.h>

#include "velmora/velmora.h"

FriedmanCache* FriedmanCurrentGlobal = nullptr;

namespace {

// A type list holds at most kListSize - 1 patterns, found through an
// open-addressing index of kIndexSize slots.
const int kListSize = 20000;
const int kIndexSize = 1 << 16;

// One rank-sum pattern: the running sums of (doubled) centred ranks per
// treatment, sorted by absolute value, their sum of squares, and the number
// of rank configurations that lead to it.
struct FriedmanType {
    int* vector;
    int sumOfSquares;
    double frequency;
};

// Slots for kListSize patterns, with r ints of vector storage per slot, and
// the index: list positions by hash, -1 where free.
struct FriedmanTypeList {
    FriedmanType* types;
    int* storage;
    int* index;
    int count;
};

void emptyList(FriedmanTypeList* list) {
    list->count = 0;
    std::fill(list->index, list->index + kIndexSize, -1);
}

unsigned typeHash(const int* vector, int sumOfSquares, int r, int n) {
    unsigned h = static_cast<unsigned>(sumOfSquares) * 2654435761u;
    if (n != 2)
        for (int i = 0; i < r; ++i) h = (h ^ static_cast<unsigned>(vector[i])) * 16777619u;
    return (h ^ (h >> 15)) & (kIndexSize - 1);
}

// new without the handler: null on exhaustion, so that the caller can release
// what it holds before reporting it through freeStoreException.
template <class T>
T* tryNewRecord() {
    std::new_handler handler = std::set_new_handler(nullptr);
    T* p = new (std::nothrow) T;
    std::set_new_handler(handler);
    return p;
}

template <class T>
T* tryNewArray(std::size_t count) {
    std::new_handler handler = std::set_new_handler(nullptr);
    T* p = new (std::nothrow) T[count];
    std::set_new_handler(handler);
    return p;
}

void releaseDistribution(FriedmanDistribution* d) {
    if (!d) return;
    delete[] d->levels;
    delete[] d->upperTail;
    delete d;
}

// A record with room for count levels; on exhaustion releases it and the
// working memory `pending`, then reports.
FriedmanDistribution* newDistribution(int count, char* pending) {
    FriedmanDistribution* d = tryNewRecord<FriedmanDistribution>();
    int* levels = d ? tryNewArray<int>(count) : nullptr;
    double* tails = levels ? tryNewArray<double>(count) : nullptr;
    if (!tails) {
        delete d;
        delete[] levels;
        delete[] pending;
        freeStoreException();
    }
    d->levels = levels;
    d->upperTail = tails;
    d->levelCount = count;
    return d;
}

// Ascending by absolute value, equal absolute values negative first: two
// vectors hold the same multiset of signed values exactly when they are equal.
void sortByAbsolute(int* v, int r) {
    for (int i = 1; i < r; ++i) {
        int x = v[i], j = i;
        for (; j > 0 && (std::abs(v[j - 1]) > std::abs(x) ||
                         (std::abs(v[j - 1]) == std::abs(x) && v[j - 1] > x));
             --j)
            v[j] = v[j - 1];
        v[j] = x;
    }
}

// Adds the candidate's frequency to the equal pattern of the list, or appends
// it. Returns 0 when it would be the kListSize-th pattern. With two blocks the
// sum of squares decides equality, as no further block follows. The index
// finds the one equal pattern a scan from the list's start would find.
int InsertTypeInList(FriedmanTypeList* list, const int* vector, int sumOfSquares, double frequency,
                     int r, int n) {
    unsigned h = typeHash(vector, sumOfSquares, r, n);
    for (; list->index[h] >= 0; h = (h + 1) & (kIndexSize - 1)) {
        FriedmanType& V = list->types[list->index[h]];
        if (V.sumOfSquares != sumOfSquares) continue;
        if (n != 2 && !std::equal(vector, vector + r, V.vector)) continue;
        V.frequency += frequency;
        return 1;
    }
    if (list->count >= kListSize - 1) return 0;
    list->index[h] = list->count;
    FriedmanType& U = list->types[list->count];
    U.vector = list->storage + static_cast<long long>(list->count) * r;
    std::copy(vector, vector + r, U.vector);
    U.sumOfSquares = sumOfSquares;
    U.frequency = frequency;
    ++list->count;
    return 1;
}

const FriedmanTableRef* storedTable(int r, int n) {
    const FriedmanTableRef* t = nullptr;
    if (n == 2 && r >= 3 && r <= 11) t = &FriedmanTablesN2[r - 3];
    else if (r == 3 && n >= 3 && n <= 30) t = &FriedmanTablesR3[n - 3];
    else if (r == 4 && n >= 3 && n <= 15) t = &FriedmanTablesR4[n - 3];
    else if (r == 5 && n >= 3 && n <= 8) t = &FriedmanTablesR5[n - 3];
    return t && t->count ? t : nullptr;
}

// The cached distribution for (r, n), built if the cache holds another
// design or none. The key and pointer are stored only once the build has
// returned; until then the holder counts as empty.
const FriedmanDistribution* currentDistribution(int r, int n) {
    FriedmanCache* cache = FriedmanCurrentGlobal;
    if (cache && cache->distribution && cache->r == r && cache->n == n) return cache->distribution;
    ClearFriedmanGlobal(0);
    FriedmanDistribution* d = FriedmanExact(r, n);
    if (!cache) {
        cache = tryNewRecord<FriedmanCache>();
        if (!cache) {
            releaseDistribution(d);
            freeStoreException();
        }
        FriedmanCurrentGlobal = cache;
    }
    cache->r = r;
    cache->n = n;
    cache->distribution = d;
    return d;
}

// S_int of the attainable value nearest to the statistic, rounded half up.
double integerStatistic(double x, int r, int n, int rho) {
    double R = r, N = n;
    double S = rho ? R * (R * R - 1) * (1 + x) / 6 : x * N * R * (R + 1) / 12;
    double d = std::trunc(S + 0.5);
    return r % 2 ? d : 4 * d;
}

// Linear interpolation of d over the range of levels.
int startIndex(double d, const FriedmanDistribution* D) {
    int m = D->levelCount;
    if (m <= 1 || D->levels[m - 1] <= 0) return 0;
    double i = std::trunc(d / D->levels[m - 1] * (m - 1));
    if (!(i > 0)) return 0;
    return i >= m - 1 ? m - 1 : static_cast<int>(i);
}

// P(S_int > statistic) from the cache, or 0 when the design is not exact.
int FriedmanUpperTail(int r, int n, double x, int rho, double* result) {
    if (!DoExactFriedman(r, n, rho)) {
        ClearFriedmanGlobal(1);
        return 0;
    }
    const FriedmanDistribution* D = currentDistribution(r, n);
    double d = integerStatistic(x, r, n, rho);
    const int* L = D->levels;
    int m = D->levelCount, j = startIndex(d, D);
    if (L[j] > d) {
        while (j > 0 && L[j - 1] > d) --j;
    } else {
        while (j < m && L[j] <= d) ++j;
    }
    *result = j < m ? D->upperTail[j] : 0;
    return 1;
}

// P(S_int = the largest level at or below the statistic); the lowest level
// for statistics below it.
double FriedmanPointProbability(int r, int n, double x, int rho) {
    const FriedmanDistribution* D = currentDistribution(r, n);
    double d = integerStatistic(x, r, n, rho);
    const int* L = D->levels;
    const double* P = D->upperTail;
    int m = D->levelCount, j = startIndex(d, D);
    if (L[j] <= d) {
        while (j + 1 < m && L[j + 1] <= d) ++j;
    } else {
        while (j > 0 && L[j] > d) --j;
    }
    return j < m - 1 ? P[j] - P[j + 1] : P[j];
}

// The working design: n is 2 in the rank-correlation case.
bool validDesign(int r, int* n, int rho) {
    if (rho) {
        if (r <= 2) return false;
        *n = 2;
        return true;
    }
    return *n > 1 && r > 2;
}

// Largest sum of squares, formed in double (r^2 overflows int from 46341).
double maxS(int r, int n) {
    double R = r, N = n;
    return N * N * R * (R * R - 1) / 12;
}

// S from the statistic, NaN outside [0, M]. In the chi-square scale the
// range is tested on x itself, against its top n (r - 1): for large designs
// the product that forms S from the top can round above M.
double statisticS(double x, int r, int n, int rho, double M) {
    double R = r, N = n;
    if (rho) {
        double S = M / 2 * (x + 1);
        return S >= 0 && S <= M ? S : NAN;
    }
    if (!(x >= 0 && x <= N * (R - 1))) return NAN;
    return std::min(x * N * R * (R + 1) / 12, M);
}

// u rounded toward zero to an even number, 1 where that is not positive.
double evenPart(double u) {
    double e = 2 * std::trunc(std::trunc(u) / 2);
    return e > 0 ? e : 1;
}

// Upper tail of the beta approximation at a whole number s: 1 - W with the
// continuity-corrected W = (s - 1) / (M + 2) is about Beta(a, b).
double approximateUpper(double s, int r, int n, double M) {
    double v = (r - 1.0) - 2.0 / n;
    return Rf_pbeta(1 - (s - 1) / (M + 2), (n - 1.0) * v / 2, v / 2, 1, 0);
}

// The summary of one element: exact moments, with the fourth central moment
// of the chi-square statistic in the sixth output.
void summary(int r, int n, int rho, double* mean, double* median, double* mode, double* variance,
             double* third, double* fourth) {
    double R = r, N = n;
    double A = 25 * R * R * R - 38 * R * R - 35 * R + 72, B = 25 * R * (R * R - 1);
    if (r <= 2 || (!rho && n <= 1)) {
        *mean = *median = *mode = *variance = *third = *fourth = R_NaReal;
        return;
    }
    if (rho) {
        *mean = *median = *mode = *third = 0;
        *variance = 1 / (R - 1);
        *fourth = 3 * A / (B * (R - 1) * (R - 1));
        return;
    }
    double V = 2 * (R - 1) * (N - 1) / N;
    *mean = R - 1;
    *median = medianfrie(r, n);
    *mode = modefrie(r, n);
    *variance = V;
    *third = 4 * (N - 2) * V / N;
    *fourth = 24 * (R - 1) * (N - 1) / (N * N * N) *
              ((R - 1) * A / B + 2 * (R - 1) * (N - 2) + (R + 3) * (N - 2) * (N - 3) / 2);
}

}  // namespace

namespace {

// Rankings between two checks for an interrupt: r = 11 runs through 40
// million per pattern and block.
const long kRankingsPerCheck = 1L << 20;

// An enumeration in progress: the design, the base ranks, the heap block of
// working memory and, once built, the result.
struct Enumeration {
    int r, n;
    const int* base;
    char* pool;
    FriedmanDistribution* result;
};

// The enumeration proper, run under R_UnwindProtect: an R error or an
// interrupt anywhere in it releases the working block on its way out.
SEXP enumerate(void* data) {
    Enumeration& e = *static_cast<Enumeration*>(data);
    const int r = e.r, n = e.n;
    const int* base = e.base;
    long long slots = 2LL * kListSize;
    FriedmanType* slotTypes = reinterpret_cast<FriedmanType*>(e.pool);
    int* slotInts = reinterpret_cast<int*>(slotTypes + slots);
    FriedmanTypeList lists[2];
    for (int k = 0; k < 2; ++k) {
        lists[k].types = slotTypes + static_cast<long long>(k) * kListSize;
        lists[k].storage = slotInts + static_cast<long long>(k) * kListSize * r;
        lists[k].index = slotInts + slots * r + static_cast<long long>(k) * kIndexSize;
        emptyList(&lists[k]);
    }
    int* order = slotInts + slots * r + 2LL * kIndexSize;

    FriedmanTypeList* current = &lists[0];
    FriedmanTypeList* next = &lists[1];
    int baseSquares = 0;
    for (int i = 0; i < r; ++i) baseSquares += base[i] * base[i];
    InsertTypeInList(current, base, baseSquares, 1, r, n);

    long untilCheck = kRankingsPerCheck;
    for (int pass = 1; pass < n; ++pass) {
        emptyList(next);
        for (int t = 0; t < current->count; ++t) {
            const FriedmanType& T = current->types[t];
            const void* vmax = vmaxget();
            int* c = reinterpret_cast<int*>(S_alloc(r, sizeof(int)));
            int* p = reinterpret_cast<int*>(S_alloc(r, sizeof(int)));
            int* u = reinterpret_cast<int*>(S_alloc(r, sizeof(int)));
            for (int i = 0; i + 1 < r; ++i) c[i] = i + 1;
            for (;;) {
                std::copy(base, base + r, p);
                for (int i = 0; i + 1 < r; ++i) std::swap(p[i + 1], p[c[i]]);
                int squares = 0;
                for (int i = 0; i < r; ++i) {
                    u[i] = T.vector[i] + p[i];
                    squares += u[i] * u[i];
                }
                // With two blocks only the sum of squares is compared.
                if (n != 2) sortByAbsolute(u, r);
                if (!InsertTypeInList(next, u, squares, T.frequency, r, n))
                    Rf_error("\nInernal error in InsertTypeInList()");
                if (--untilCheck == 0) {
                    untilCheck = kRankingsPerCheck;
                    R_CheckUserInterrupt();
                }
                // Mixed-radix counter over the r! rankings.
                if (r < 2) break;
                if (c[0] > 0) {
                    --c[0];
                    continue;
                }
                int j = 1;
                while (j + 1 < r && c[j] == 0) ++j;
                if (j + 1 >= r) break;
                --c[j];
                for (int k = 0; k < j; ++k) c[k] = k + 1;
            }
            vmaxset(vmax);
        }
        std::swap(current, next);
    }

    double total = std::exp((n - 1) * loggamma(r + 1.0));
    int count = current->count;
    const FriedmanType* types = current->types;
    for (int k = 0; k < count; ++k) order[k] = k;
    std::sort(order, order + count, [types](int a, int b) {
        return types[a].sumOfSquares < types[b].sumOfSquares ||
               (types[a].sumOfSquares == types[b].sumOfSquares && a < b);
    });
    int levels = 0;
    for (int k = 0; k < count; ++k)
        levels += k == 0 || types[order[k]].sumOfSquares != types[order[k - 1]].sumOfSquares;

    FriedmanDistribution* d = newDistribution(levels, nullptr);
    double tail = 0;
    for (int k = count - 1, at = levels - 1; k >= 0; --k) {
        tail += types[order[k]].frequency / total;
        if (k == 0 || types[order[k]].sumOfSquares != types[order[k - 1]].sumOfSquares) {
            d->levels[at] = types[order[k]].sumOfSquares;
            d->upperTail[at] = tail;
            --at;
        }
    }
    e.result = d;
    return R_NilValue;
}

void releaseOnJump(void* data, Rboolean jump) {
    Enumeration& e = *static_cast<Enumeration*>(data);
    if (!jump) return;
    delete[] e.pool;
    e.pool = nullptr;
}

}  // namespace

// The working block comes from the heap and is released on every exit: here
// on return, and by the unwind protection on an R error or an interrupt. Its
// exhaustion, like the record's, reaches freeStoreException with nothing
// held, whether or not the handler is installed.
FriedmanDistribution* FriedmanEnumerate(int r, int n) {
    if (r < 1 || n < 1) return nullptr;
    int* base = reinterpret_cast<int*>(S_alloc(r, sizeof(int)));
    for (int i = 0; i < r; ++i) base[i] = r % 2 ? i - (r - 1) / 2 : 2 * i - (r - 1);

    // All working memory in one block: two lists with their indexes and a
    // sort order.
    long long slots = 2LL * kListSize;
    long long ints = slots * r + 2LL * kIndexSize + kListSize;
    long long bytes = slots * static_cast<long long>(sizeof(FriedmanType)) +
                      ints * static_cast<long long>(sizeof(int));
    SEXP token = PROTECT(R_MakeUnwindCont());
    Enumeration e = {r, n, base, nullptr, nullptr};
    e.pool = tryNewArray<char>(static_cast<std::size_t>(bytes));
    if (!e.pool) freeStoreException();
    R_UnwindProtect(enumerate, &e, releaseOnJump, &e, token);
    UNPROTECT(1);
    delete[] e.pool;
    return e.result;
}

FriedmanDistribution* FriedmanExact(int r, int n) {
    std::set_new_handler(freeStoreException);
    const FriedmanTableRef* t = storedTable(r, n);
    if (!t) return FriedmanEnumerate(r, n);
    int count = *t->count;
    FriedmanDistribution* d = newDistribution(count, nullptr);
    for (int i = 0; i < count; ++i) {
        d->levels[i] = t->entry[i].value;
        d->upperTail[i] = t->entry[i].upperTail;
    }
    return d;
}

int DoExactFriedman(int r, int n, int rho) {
    if (rho) return r >= 2 && r <= 11;
    return (r == 2 && n <= 100) || (r == 3 && n <= 30) || (r == 4 && n <= 15) ||
           (r == 5 && n <= 8);
}

void ClearFriedmanGlobal(int all) {
    FriedmanCache* cache = FriedmanCurrentGlobal;
    if (!cache) return;
    releaseDistribution(cache->distribution);
    cache->distribution = nullptr;
    if (all) {
        delete cache;
        FriedmanCurrentGlobal = nullptr;
    }
}

double pfrie(double x, int r, int n, int rho) {
    if (!validDesign(r, &n, rho)) return R_NaReal;
    double M = maxS(r, n), S = statisticS(x, r, n, rho, M);
    if (std::isnan(S)) return R_NaReal;
    double exact;
    if (FriedmanUpperTail(r, n, x, rho, &exact)) return 1 - exact;
    return 1 - approximateUpper(evenPart(std::ceil(S)), r, n, M);
}

double qfrie(double x, int r, int n, int rho) {
    if (!validDesign(r, &n, rho)) return R_NaReal;
    double M = maxS(r, n), S = statisticS(x, r, n, rho, M);
    if (std::isnan(S)) return R_NaReal;
    double exact;
    if (FriedmanUpperTail(r, n, x, rho, &exact)) return exact;
    return approximateUpper(evenPart(std::floor(S)), r, n, M);
}

double ffrie(double x, int r, int n, int rho) {
    if (!validDesign(r, &n, rho)) return R_NaReal;
    double M = maxS(r, n), S = statisticS(x, r, n, rho, M);
    if (std::isnan(S)) return R_NaReal;
    if (DoExactFriedman(r, n, rho)) return FriedmanPointProbability(r, n, x, rho);
    ClearFriedmanGlobal(1);
    double F = evenPart(std::floor(S - 2));
    return approximateUpper(F, r, n, M) - approximateUpper(F + 2, r, n, M);
}

// The smallest point of the grid of whole units of S through the beta
// approximation's start whose lower tail reaches p, always searched in the
// chi-square scale. The search probes 1, 2, 4, ... units from the start and
// then bisects; it meets the same point as a unit-by-unit walk (the lower
// tail is monotone) and ends after a bounded number of probes even where one
// unit is below the rounding of the statistic.
double xfrie(double p, int r, int n, int rho) {
    if (!validDesign(r, &n, rho)) return R_NaReal;
    if (!(p >= 0 && p <= 1)) return R_NaReal;
    double R = r, N = n, M = maxS(r, n);
    double v = (R - 1) - 2 / N;
    double Q = Rf_qbeta(1 - p, (N - 1) * v / 2, v / 2, 1, 0);
    double C = std::ceil((1 - Q) * (M + 2) + 1);
    double K = 12 / (N * R * (R + 1)), top = N * (R - 1);
    double start = std::min(evenPart(C), M);
    auto at = [&](double units) { return units >= M ? top : units * K; };
    auto reaches = [&](double units) { return pfrie(at(units), r, n, 0) >= p; };

    double X;
    if (!reaches(start)) {
        // Upward: the first point reaching p, or the top once a step gets there.
        auto done = [&](double k) { return start + k >= M || reaches(start + k); };
        double lo = 0, hi = 1;
        while (!done(hi)) {
            lo = hi;
            hi *= 2;
        }
        for (double mid; hi - lo > 1 && (mid = lo + std::floor((hi - lo) / 2)) > lo && mid < hi;)
            (done(mid) ? hi : lo) = mid;
        X = at(start + hi);
    } else {
        // Downward: the last point before the lower tail falls below p, or 0.
        auto stop = [&](double k) { return start - k < 0 || !reaches(start - k); };
        double lo = 0, hi = 1;
        while (!stop(hi)) {
            lo = hi;
            hi *= 2;
        }
        for (double mid; hi - lo > 1 && (mid = lo + std::floor((hi - lo) / 2)) > lo && mid < hi;)
            (stop(mid) ? hi : lo) = mid;
        X = start - lo <= 0 ? 0 : at(start - lo);
    }
    return rho ? X / (R - 1) - 1 : X;
}

// The first of the 128 grid points with the largest probability. Exact
// probabilities are differences of stored tails, so equal ones may differ in
// their last bits: a point must exceed the best so far by more than that.
double modefrie(int r, int n) {
    double best = 0, mode = 0, top = n * (r - 1.0);
    for (int k = 0; k < 128; ++k) {
        double x = k * top / 127, f = ffrie(x, r, n, 0);
        if (f > best + 64 * DBL_EPSILON * best) {
            best = f;
            mode = x;
        }
    }
    return mode;
}

// Exact designs: linear interpolation at probability 0.5 between the
// quantile and the grid point below it where the lower tail changes.
double medianfrie(int r, int n) {
    if (!DoExactFriedman(r, n, 0)) return xfrie(0.5, r, n, 0);
    double c = xfrie(0.5, r, n, 0), d = pfrie(c, r, n, 0);
    double h = 24 / (n * (r * (r + 1.0)));
    if (r % 2 == 0) h *= 4;
    double g = c, e;
    do {
        g -= h;
        e = pfrie(g, r, n, 0);
    } while (e == d);
    double w = (d - 0.5) / (d - e);
    return g * w + c * (1 - w);
}

void rfrie(double* result, int count, int r, int n, int rho) {
    GetRNGstate();
    for (int i = 0; i < count; ++i) result[i] = xfrie(unif_rand(), r, n, rho);
    PutRNGstate();
}

// ---- Kernels of the R functions: base R's conventions for a discrete law ----
// P[X <= x] for any real x and P[X > x] as the upper tail; a statistic within
// a few ulps of an attainable value counts as it; the density is 0 off the
// attainable values; the quantile is the smallest attainable value whose
// lower tail reaches p. The statistic lives on the lattice S = origin + 2k,
// k = 0 .. top (S is even, or r/4 mod 2 for even r and odd n), whose point
// top is the largest S. Stored designs take their probabilities from exact
// counts of rank configurations, each tail formed from its own count over the
// total with one rounding; other designs take the beta approximation on the
// whole lattice: P[X > S_k] is G at the next point.

namespace {

// A count of rank configurations.
struct Wide {
    uint64_t hi, lo;
};

Wide countBelow(const FriedmanCountTable* t, int i) {
    if (i < 0) return Wide{0, 0};
    return Wide{t->below[i][0], t->below[i][1]};
}

Wide difference(Wide a, Wide b) {
    return Wide{a.hi - b.hi - (a.lo < b.lo), a.lo - b.lo};
}

long double widen(Wide a) {
    return static_cast<long double>(a.hi) * 18446744073709551616.0L + static_cast<long double>(a.lo);
}

const FriedmanCountTable* countTable(int r, int n) {
    int i = -1;
    if (n == 2 && r >= 3 && r <= 11) i = r - 3;
    else if (r == 3 && n >= 3 && n <= 30) i = 9 + n - 3;
    else if (r == 4 && n >= 3 && n <= 15) i = 37 + n - 3;
    else if (r == 5 && n >= 3 && n <= 8) i = 50 + n - 3;
    return i < 0 ? nullptr : &FriedmanCountTables[i];
}

// One design as the R functions see it.
struct Design {
    double R, N;       // treatments, blocks (2 for rho)
    bool rho;          // the statistic on the rho scale
    bool odd;          // r odd: S_int = S, else 4 S
    double M;          // largest S
    double origin;     // S of lattice point 0
    double top;        // lattice index of M
    double tolerance;  // distance in the statistic's scale that counts as equal
    double a, b;       // shapes of the beta approximation
    const FriedmanCountTable* table;  // exact counts, or null
};

// False for r < 3, or n < 2 on the chi-square scale.
bool makeDesign(double r, double n, bool rho, Design* d) {
    if (!(r >= 3) || (!rho && !(n >= 2))) return false;
    if (rho) n = 2;
    d->R = r;
    d->N = n;
    d->rho = rho;
    d->odd = std::fmod(r, 2) == 1;
    d->M = n * n * r * (r * r - 1) / 12;
    d->origin = !d->odd && std::fmod(n, 2) == 1 ? std::fmod(r / 4, 2) : 0;
    d->top = std::round((d->M - d->origin) / 2);
    d->tolerance = 16 * DBL_EPSILON * (rho ? 1 : n * (r - 1));
    double v = (r - 1) - 2 / n;
    d->a = (n - 1) * v / 2;
    d->b = v / 2;
    d->table = r <= INT_MAX && n <= INT_MAX ? countTable(static_cast<int>(r), static_cast<int>(n))
                                            : nullptr;
    return true;
}

// S of lattice point k.
double latticeS(const Design& d, double k) { return k >= d.top ? d.M : d.origin + 2 * k; }

// The statistic at lattice point k, rounded once from exact S where S is.
double statisticAt(const Design& d, double k) {
    if (k >= d.top) return d.rho ? 1 : d.N * (d.R - 1);
    double S = latticeS(d, k);
    if (d.rho) return (2 * S - d.M) / d.M;
    return 12 * S / (d.N * d.R * (d.R + 1));
}

// Where x falls: the lattice point at or below it (-1 below the lowest) and
// whether x counts as that point.
struct Place {
    double k;
    bool on;
};

Place locate(const Design& d, double x) {
    if (x == R_PosInf) return Place{d.top, false};
    if (x == R_NegInf) return Place{-1, false};
    double S = d.rho ? d.M * (1 + x) / 2 : x * (d.N * d.R * (d.R + 1)) / 12;
    double k = std::nearbyint((S - d.origin) / 2);
    if (!(k > 0)) k = 0;
    if (k > d.top) k = d.top;
    double at = statisticAt(d, k);
    if (std::fabs(x - at) <= d.tolerance) return Place{k, true};
    return Place{x < at ? k - 1 : k, false};
}

// Exact designs: the index of the last level at or below lattice point k
// (-1 below the first), and whether it is that point.
int levelIndex(const Design& d, double k, bool* equal) {
    *equal = false;
    if (k < 0) return -1;
    double S = latticeS(d, k);
    long v = static_cast<long>(d.odd ? S : 4 * S);
    const int32_t* L = d.table->levels;
    int m = d.table->levelCount;
    int i = static_cast<int>(std::upper_bound(L, L + m, v) - L) - 1;
    *equal = i >= 0 && L[i] == v;
    return i;
}

// count / total in the requested scale; complement = total - count.
double ratio(Wide count, Wide complement, Wide total, bool logp) {
    long double c = widen(count), t = widen(total);
    if (!logp) return static_cast<double>(c / t);
    if (c == 0) return R_NegInf;
    if (c <= widen(complement)) return static_cast<double>(std::log(c / t));
    return static_cast<double>(std::log1p(-widen(complement) / t));
}

// Exact tail at level index i: P[X <= level i] or P[X > level i].
double exactTail(const Design& d, int i, bool lower, bool logp) {
    Wide total = countBelow(d.table, d.table->levelCount - 1);
    Wide below = countBelow(d.table, i), above = difference(total, below);
    return lower ? ratio(below, above, total, logp) : ratio(above, below, total, logp);
}

// Approximate tail at lattice point k: P[X <= S_k] = 1 - G(S_k + 2), with
// 1 - W = (M + 1 - S_k) / (M + 2) about Beta(a, b), through the beta tail
// whose argument is the smaller.
double approximateTail(const Design& d, double k, bool lower, bool logp) {
    if (k < 0 || k >= d.top) {
        bool one = (k >= d.top) == lower;
        return logp ? (one ? 0 : R_NegInf) : (one ? 1 : 0);
    }
    double S = latticeS(d, k), W = (S + 1) / (d.M + 2);
    if (W <= 0.5) return Rf_pbeta(W, d.b, d.a, lower, logp);
    return Rf_pbeta((d.M + 1 - S) / (d.M + 2), d.a, d.b, !lower, logp);
}

// log(exp(a) - exp(b)) for b <= a.
double logDifference(double a, double b) {
    if (b == R_NegInf) return a;
    double x = b - a;
    return a + (x > -M_LN2 ? std::log(-std::expm1(x)) : std::log1p(-std::exp(x)));
}

double approximateMass(const Design& d, double k, bool giveLog) {
    bool fromBelow = approximateTail(d, k, true, false) <= 0.5;
    double a = fromBelow ? approximateTail(d, k, true, giveLog) : approximateTail(d, k - 1, false, giveLog);
    double b = fromBelow ? approximateTail(d, k - 1, true, giveLog) : approximateTail(d, k, false, giveLog);
    if (giveLog) return logDifference(a, b);
    return a > b ? a - b : 0;
}

double densityKernel(double x, const Design* design, bool giveLog) {
    if (!design) return R_NaN;
    const Design& d = *design;
    Place at = locate(d, x);
    double zero = giveLog ? R_NegInf : 0;
    if (!at.on) return zero;
    if (!d.table) return approximateMass(d, at.k, giveLog);
    bool equal;
    int i = levelIndex(d, at.k, &equal);
    if (!equal) return zero;
    Wide total = countBelow(d.table, d.table->levelCount - 1);
    Wide count = difference(countBelow(d.table, i), countBelow(d.table, i - 1));
    return ratio(count, difference(total, count), total, giveLog);
}

double probabilityKernel(double x, const Design* design, bool lower, bool logp) {
    if (!design) return R_NaN;
    const Design& d = *design;
    Place at = locate(d, x);
    if (!d.table) return approximateTail(d, at.k, lower, logp);
    bool equal;
    return exactTail(d, levelIndex(d, at.k, &equal), lower, logp);
}

// The smallest k in [0, last] with ok(k), ok(last) being true, found by
// doubling steps from `start` and then bisection. Ends after a bounded number
// of probes even where a step of one is below the rounding of k.
template <class Ok>
double smallestWith(double last, double start, Ok ok) {
    double no = -1, yes = last;
    if (ok(start)) {
        yes = start;
        for (double step = 1;; step *= 2) {
            double c = yes - step;
            if (c < 0) break;
            if (!ok(c)) {
                no = c;
                break;
            }
            yes = c;
        }
    } else {
        no = start;
        for (double step = 1;; step *= 2) {
            double c = no + step;
            if (c >= last) break;
            if (ok(c)) {
                yes = c;
                break;
            }
            no = c;
        }
    }
    for (double mid; yes - no > 1 && (mid = no + std::floor((yes - no) / 2)) > no && mid < yes;)
        (ok(mid) ? yes : no) = mid;
    return yes;
}

double quantileKernel(double p, const Design* design, bool lower, bool logp) {
    if (!design) return R_NaN;
    const Design& d = *design;
    if (logp ? !(p <= 0) : !(p >= 0 && p <= 1)) return R_NaN;
    // The top where the target is certainty itself.
    if (p == (lower ? (logp ? 0 : 1) : (logp ? R_NegInf : 0))) return statisticAt(d, d.top);
    // Compared in the target's own scale with the values p gives.
    auto reaches = [&](double value) { return lower ? value >= p : value <= p; };
    if (d.table) {
        int lo = 0, hi = d.table->levelCount - 1;
        while (lo < hi) {
            int mid = lo + (hi - lo) / 2;
            if (reaches(exactTail(d, mid, lower, logp))) hi = mid;
            else lo = mid + 1;
        }
        double S = d.table->levels[lo];
        if (!d.odd) S /= 4;
        return statisticAt(d, std::round((S - d.origin) / 2));
    }
    double W = Rf_qbeta(p, d.b, d.a, lower, logp);
    double start = std::ceil((W * (d.M + 2) - 1 - d.origin) / 2);
    if (!(start > 0)) start = 0;
    if (start > d.top) start = d.top;
    double k = smallestWith(d.top, start, [&](double j) {
        return reaches(approximateTail(d, j, lower, logp));
    });
    return statisticAt(d, k);
}

void drawVariates(double* result, int count, double r, double n, bool rho) {
    Design d;
    if (!makeDesign(r, n, rho, &d)) {
        for (int i = 0; i < count; ++i) result[i] = R_NaN;
        return;
    }
    GetRNGstate();
    for (int i = 0; i < count; ++i) result[i] = quantileKernel(unif_rand(), &d, true, false);
    PutRNGstate();
}

// The design of the previous element, kept by an entry point's kernel, as
// recycled parameters repeat.
struct DesignMemo {
    double r = NAN, n = NAN;
    bool valid = false;
    Design d;
    const Design* get(double rr, double nn, bool rho) {
        if (!(rr == r && nn == n)) {
            r = rr;
            n = nn;
            valid = makeDesign(rr, nn, rho, &d);
        }
        return valid ? &d : nullptr;
    }
};

// The library's summary, for whole-number r and n (n unused for rho).
void summaryRow(double r, double n, bool rho, double* row) {
    summary(static_cast<int>(r), static_cast<int>(n), rho, &row[0], &row[1], &row[2], &row[3],
            &row[4], &row[5]);
}

const char* const kSummaryNames[6] = {"mean", "median", "mode", "variance", "third", "fourth"};

}  // namespace

extern "C" {

void pFriedmanR(double* x, int* r, int* n, int* count, int* rho, double* result) {
    velmora::mapElements(*count, result, pfrie, x, r, n, rho);
}

void uFriedmanR(double* x, int* r, int* n, int* count, int* rho, double* result) {
    velmora::mapElements(*count, result, qfrie, x, r, n, rho);
}

void dFriedmanR(double* x, int* r, int* n, int* count, int* rho, double* result) {
    velmora::mapElements(*count, result, ffrie, x, r, n, rho);
}

void qFriedmanR(double* p, int* r, int* n, int* count, int* rho, double* result) {
    velmora::mapElements(*count, result, xfrie, p, r, n, rho);
}

void rFriedmanR(int* r, int* n, int* rho, int* total, int* count, double* result) {
    velmora::recycleDraws(*total, *count, result, rfrie, r, n, rho);
}

void sFriedmanR(int* r, int* n, int* rho, int* count, double* mean, double* median, double* mode,
                double* variance, double* third, double* fourth) {
    velmora::forElements(*count, [&](int i) {
        summary(r[i], n[i], rho[i], &mean[i], &median[i], &mode[i], &variance[i], &third[i],
                &fourth[i]);
    });
}


// P[X >= x] by the beta approximation for any design, stored or not: the
// test function's p-value for a tie-corrected statistic, which the exact
// distribution without ties does not describe.
SEXP velm_FriedmanApproximateUpper(SEXP x, SEXP r, SEXP N) {
    return velmora::mapCall({x, r, N}, {"x", "r", "N"}, 6u, [memo = DesignMemo()](const double* v) mutable {
        const Design* d = memo.get(v[1], v[2], false);
        if (!d) return R_NaN;
        Place at = locate(*d, v[0]);
        return approximateTail(*d, at.on ? at.k - 1 : at.k, false, false);
    });
}

SEXP velm_dFriedman(SEXP x, SEXP r, SEXP N, SEXP log) {
    bool giveLog = velmora::readFlag(log);
    return velmora::mapCall({x, r, N}, {"x", "r", "N"}, 6u, [=, memo = DesignMemo()](const double* v) mutable {
        return densityKernel(v[0], memo.get(v[1], v[2], false), giveLog);
    });
}

SEXP velm_pFriedman(SEXP q, SEXP r, SEXP N, SEXP lowerTail, SEXP logP) {
    bool lower = velmora::readFlag(lowerTail), logp = velmora::readFlag(logP);
    return velmora::mapCall({q, r, N}, {"q", "r", "N"}, 6u, [=, memo = DesignMemo()](const double* v) mutable {
        return probabilityKernel(v[0], memo.get(v[1], v[2], false), lower, logp);
    });
}

SEXP velm_qFriedman(SEXP p, SEXP r, SEXP N, SEXP lowerTail, SEXP logP) {
    bool lower = velmora::readFlag(lowerTail), logp = velmora::readFlag(logP);
    return velmora::mapCall({p, r, N}, {"p", "r", "N"}, 6u, [=, memo = DesignMemo()](const double* v) mutable {
        return quantileKernel(v[0], memo.get(v[1], v[2], false), lower, logp);
    });
}

SEXP velm_rFriedman(SEXP n, SEXP r, SEXP N) {
    return velmora::drawCall(n, {r, N}, {"r", "N"}, 3u,
                             [](double* buffer, int b, const double* v, bool valid) {
                                 if (valid) drawVariates(buffer, b, v[0], v[1], false);
                             });
}

SEXP velm_sFriedman(SEXP r, SEXP N) {
    return velmora::summaryCall({r, N}, {"r", "N"}, 3u, kSummaryNames,
                                [](const double* v, double* row) { summaryRow(v[0], v[1], false, row); });
}

SEXP velm_dSpearman(SEXP x, SEXP r, SEXP log) {
    bool giveLog = velmora::readFlag(log);
    return velmora::mapCall({x, r}, {"x", "r"}, 2u, [=, memo = DesignMemo()](const double* v) mutable {
        return densityKernel(v[0], memo.get(v[1], 2, true), giveLog);
    });
}

SEXP velm_pSpearman(SEXP q, SEXP r, SEXP lowerTail, SEXP logP) {
    bool lower = velmora::readFlag(lowerTail), logp = velmora::readFlag(logP);
    return velmora::mapCall({q, r}, {"q", "r"}, 2u, [=, memo = DesignMemo()](const double* v) mutable {
        return probabilityKernel(v[0], memo.get(v[1], 2, true), lower, logp);
    });
}

SEXP velm_qSpearman(SEXP p, SEXP r, SEXP lowerTail, SEXP logP) {
    bool lower = velmora::readFlag(lowerTail), logp = velmora::readFlag(logP);
    return velmora::mapCall({p, r}, {"p", "r"}, 2u, [=, memo = DesignMemo()](const double* v) mutable {
        return quantileKernel(v[0], memo.get(v[1], 2, true), lower, logp);
    });
}

SEXP velm_rSpearman(SEXP n, SEXP r) {
    return velmora::drawCall(n, {r}, {"r"}, 1u, [](double* buffer, int b, const double* v, bool valid) {
        if (valid) drawVariates(buffer, b, v[0], 2, true);
    });
}

SEXP velm_sSpearman(SEXP r) {
    return velmora::summaryCall({r}, {"r"}, 1u, kSummaryNames,
                                [](const double* v, double* row) { summaryRow(v[0], 2, true, row); });
}

}  // extern "C"

// Registration of this family's entry points with R.
extern const R_CMethodDef friedmanCEntries[] = {
    {"pFriedmanR", velmora::entry(&pFriedmanR), 6, nullptr},
    {"uFriedmanR", velmora::entry(&uFriedmanR), 6, nullptr},
    {"dFriedmanR", velmora::entry(&dFriedmanR), 6, nullptr},
    {"qFriedmanR", velmora::entry(&qFriedmanR), 6, nullptr},
    {"rFriedmanR", velmora::entry(&rFriedmanR), 6, nullptr},
    {"sFriedmanR", velmora::entry(&sFriedmanR), 10, nullptr},
    {nullptr, nullptr, 0, nullptr}};

extern const R_CallMethodDef friedmanCallEntries[] = {
    {"FriedmanApproximateUpper", velmora::entry(&velm_FriedmanApproximateUpper), 3},
    {"dFriedman", velmora::entry(&velm_dFriedman), 4},
    {"pFriedman", velmora::entry(&velm_pFriedman), 5},
    {"qFriedman", velmora::entry(&velm_qFriedman), 5},
    {"rFriedman", velmora::entry(&velm_rFriedman), 3},
    {"sFriedman", velmora::entry(&velm_sFriedman), 2},
    {"dSpearman", velmora::entry(&velm_dSpearman), 3},
    {"pSpearman", velmora::entry(&velm_pSpearman), 4},
    {"qSpearman", velmora::entry(&velm_qSpearman), 4},
    {"rSpearman", velmora::entry(&velm_rSpearman), 2},
    {"sSpearman", velmora::entry(&velm_sSpearman), 1},
    {nullptr, nullptr, 0}};
