// Kendall's tau for n items under independence. Exact for n <= 12 from the
// numbers of permutations by inversion count (Mahonian numbers, built item by
// item: each new item i turns the counts into sums over windows of i, formed
// as differences of prefix sums); beyond, an Edgeworth series in the fourth
// and sixth cumulants of the inversion count, with continuity correction.
#include <cmath>

#include <R.h>
#include <Rmath.h>

#include "velmora/velmora.h"

namespace {

// Up to 12 items every count and partial sum stays below 12! < 2^31, and the
// largest inversion count is 66.
const int kExactItems = 12;
const int kExactPairs = 66;

// Counts C of concordant pairs run over 0 .. d; d reaches 2.3e18 for the
// largest n, so counts are 64-bit.
typedef long long Count;

Count pairCount(int n) { return static_cast<Count>(n) * (n - 1) / 2; }

double factorial(int n) {
    double f = 1;
    for (int i = 2; i <= n; ++i) f *= i;
    return f;
}

// The nearest count to tau = x, halves rounded up.
Count countOf(int n, double x) {
    return static_cast<Count>(std::trunc(pairCount(n) / 2.0 * (x + 1) + 0.5));
}

double tauOf(int n, Count c) {
    double N = n;
    return 4.0 * c / (N * (N - 1)) - 1;
}

// Probability that the inversion count of a random permutation of n items
// equals k (point non-zero) or is at most k (point zero). The probability is
// a / n! with both exact in double, so stated fractions come out exact. The
// counts are symmetric about d / 2, which halves the work: c[k] = c[d - k],
// and the sum up to k is n! less the sum up to d - k - 1. The counts live in
// a fixed array of the 67 that 12 items need, so a long vector of values
// costs no memory per element.
double exactkendall(int n, int k, int point) {
    if (n < 1 || n > kExactItems) return R_NaReal;
    if (k < 0) return 0;
    int d = static_cast<int>(pairCount(n));
    if (k > d) return point ? 0 : 1;
    bool complement = false;
    if (point) {
        if (k > d - k) k = d - k;
    } else if (k > d - k - 1) {
        k = d - k - 1;
        complement = true;
        if (k < 0) return 1;
    }
    int c[kExactPairs + 1];
    c[0] = 1;
    for (int s = 1; s <= k; ++s) c[s] = 0;
    for (int i = 2; i <= n; ++i) {
        int m = i * (i - 1) / 2;
        if (m > k) m = k;
        for (int s = 1; s <= m; ++s) c[s] += c[s - 1];
        for (int s = m; s >= i; --s) c[s] -= c[s - i];
    }
    double a = 0;
    if (point) {
        a = c[k];
    } else {
        for (int s = 0; s <= k; ++s) a += c[s];
    }
    double total = factorial(n);
    return complement ? (total - a) / total : a / total;
}

// Edgeworth series for P(C <= k), n >= 13; h and D as in the variance
// D / 12 of the inversion count, h the sum of squares 1 .. n. The offset
// k + 0.5 - d / 2 is formed in integers, as counts near d / 2 of a large n
// are beyond the digits of a double.
double edgeworth(int n, Count k) {
    double N = n;
    double h = N * (N + 1) * (2 * N + 1) / 6;
    double D = h - N;
    double t = static_cast<double>(2 * k + 1 - pairCount(n)) / (2 * std::sqrt(D / 12));
    double g2 = -1.2 * (h * (3 * N * (N + 1) - 1) / 5 - N) / (D * D);
    double N3 = N * N * N;
    double g4 = 6.857142857142857 * (h * (3 * N3 * N + 6 * N3 - 3 * N + 1) / 7 - N) / (D * D * D);
    double y = phi0(t);
    return Rf_pnorm5(t, 0, 1, 1, 0) +
           ((35 * g2 * g2 * phi7(t, y) / 56 + g4 * phi5(t, y)) / 30 + g2 * phi3(t, y)) / 24;
}

double unitInterval(double p) { return p < 0 ? 0 : p > 1 ? 1 : p; }

// P(C <= k). The series leaves [0, 1] in the far tails, so it is clamped;
// at the largest count d the probability is 1 exactly.
double lowerAtCount(int n, Count k) {
    if (k < 0) return 0;
    if (k >= pairCount(n)) return 1;
    if (n <= kExactItems) return exactkendall(n, static_cast<int>(k), 0);
    return unitInterval(edgeworth(n, k));
}

// P(C > k) from the mirrored count d - 1 - k (the distribution is symmetric
// about d / 2), so small upper tails keep their digits.
double upperAtCount(int n, Count k) { return lowerAtCount(n, pairCount(n) - 1 - k); }

bool validTau(int n, double x) { return n >= 2 && x >= -1 && x <= 1; }

// Smallest count in (lo, hi] whose lower tail reaches p, given that lo falls
// short of p and hi reaches it.
Count bisectCount(int n, double p, Count lo, Count hi) {
    while (hi - lo > 1) {
        Count mid = lo + (hi - lo) / 2;
        if (lowerAtCount(n, mid) >= p)
            hi = mid;
        else
            lo = mid;
    }
    return hi;
}

// The quantile walks count by count from its normal start; a walk that goes
// on longer than this continues in doubling steps and ends by bisection, so
// that it ends quickly however many counts there are.
const int kWalkSteps = 64;

// From a count i whose lower tail reaches p.
Count searchDown(int n, double p, Count i) {
    for (int step = 0; step < kWalkSteps; ++step) {
        if (i == 0 || lowerAtCount(n, i - 1) < p) return i;
        --i;
    }
    for (Count stride = kWalkSteps;; stride *= 2) {
        Count j = i > stride ? i - stride : 0;
        if (lowerAtCount(n, j) < p) return bisectCount(n, p, j, i);
        if (j == 0) return 0;
        i = j;
    }
}

// From a count i whose lower tail falls short of p; the tail at d is 1.
Count searchUp(int n, double p, Count i, Count d) {
    for (int step = 0; step < kWalkSteps; ++step) {
        ++i;
        if (i >= d || lowerAtCount(n, i) >= p) return i;
    }
    for (Count stride = kWalkSteps;; stride *= 2) {
        Count j = d - i > stride ? i + stride : d;
        if (lowerAtCount(n, j) >= p) return bisectCount(n, p, i, j);
        i = j;
    }
}

// The counts of one number of items n <= 12 with their running sums, built
// once by an entry point and reused while its elements keep that n: the
// probabilities are the same quotients a / n! that exactkendall forms (by
// symmetry the sum up to k equals n! less the sum up to d - k - 1 exactly).
// Lives in the entry point's frame.
struct ExactCounts {
    int items;  // 0 until built
    double total;
    int count[kExactPairs + 1];
    int atMost[kExactPairs + 1];
};

// The counts for n items, rebuilt when n differs from the last one.
const ExactCounts& countsFor(ExactCounts* e, int n) {
    if (e->items == n) return *e;
    int d = static_cast<int>(pairCount(n));
    int* c = e->count;
    c[0] = 1;
    for (int s = 1; s <= d; ++s) c[s] = 0;
    for (int i = 2; i <= n; ++i) {
        int m = i * (i - 1) / 2;
        for (int s = 1; s <= m; ++s) c[s] += c[s - 1];
        for (int s = m; s >= i; --s) c[s] -= c[s - i];
    }
    int sum = 0;
    for (int s = 0; s <= d; ++s) e->atMost[s] = sum += c[s];
    e->total = factorial(n);
    e->items = n;
    return *e;
}

// pkendall (point zero, upper zero), qkendall (upper non-zero) or fkendall
// (point non-zero) through the counts of the entry point's frame.
double exactElement(ExactCounts* e, int n, double x, int point, int upper) {
    if (!validTau(n, x) || n > kExactItems) {
        if (point) return fkendall(n, x);
        return upper ? qkendall(n, x) : pkendall(n, x);
    }
    Count k = countOf(n, x), d = pairCount(n);
    if (upper) k = d - 1 - k;
    if (k < 0) return 0;
    if (point ? k > d : k >= d) return point ? 0 : 1;
    const ExactCounts& c = countsFor(e, n);
    return (point ? c.count[k] : c.atMost[k]) / c.total;
}

}  // namespace

double pkendall(int n, double x) {
    if (!validTau(n, x)) return R_NaReal;
    return lowerAtCount(n, countOf(n, x));
}

double fkendall(int n, double x) {
    if (!validTau(n, x)) return R_NaReal;
    Count f = countOf(n, x);
    if (f < 0 || f > pairCount(n)) return 0;
    if (n <= kExactItems) return exactkendall(n, static_cast<int>(f), 1);
    // The series is symmetric like the distribution: above the middle take
    // the mirrored count, whose tails are small and keep their digits.
    Count d = pairCount(n);
    if (f > d - f) f = d - f;
    return unitInterval(lowerAtCount(n, f) - lowerAtCount(n, f - 1));
}

double qkendall(int n, double x) {
    if (!validTau(n, x)) return R_NaReal;
    return upperAtCount(n, countOf(n, x));
}

// Smallest attainable tau whose lower tail reaches p.
double xkendall(double p, int n) {
    if (!(p > 0 && p < 1) || n < 2) return R_NaReal;
    double N = n;
    double D = N * (N + 1) * (2 * N + 1) / 6 - N;
    Count d = pairCount(n);
    double start = std::trunc(N * (N - 1) / 4 + 0.5 + Rf_qnorm5(p, 0, 1, 1, 0) * std::sqrt(D / 12));
    Count i = start < 0 ? 0 : start > static_cast<double>(d) ? d : static_cast<Count>(start);
    if (lowerAtCount(n, i) >= p) {
        i = searchDown(n, p, i);
        if (i == 0) return -1;
    } else {
        i = searchUp(n, p, i, d);
        if (i == d) return 1;
    }
    return tauOf(n, i);
}

// E[tau^4] as the density-weighted mean of tau^4 over 128 points spanning
// the central 98 % of the distribution.
double fourthkendall(int n) {
    if (n <= 3) return R_NaReal;
    double lo = xkendall(0.01, n), hi = xkendall(0.99, n);
    double step = (hi - lo) / 127, S = 0, S4 = 0;
    for (int k = 0; k < 128; ++k) {
        double x = lo + k * step;
        double f = fkendall(n, x);
        S += f;
        S4 += x * x * x * x * f;
    }
    return S4 / S;
}

// One uniform per variate, inverted by the quantile.
void rkendall(double* buffer, int count, int n) {
    GetRNGstate();
    for (int i = 0; i < count; ++i) buffer[i] = xkendall(unif_rand(), n);
    PutRNGstate();
}

namespace {

// The exact counts are built once per run of elements with the same n.
void mapExact(int* n, double* x, int* count, double* result, int density, int upper) {
    ExactCounts e;
    e.items = 0;
    velmora::mapElements(*count, result, [&e, density, upper](int items, double tau) {
        return exactElement(&e, items, tau, density, upper);
    }, n, x);
}

}  // namespace

extern "C" {

void pKendallR(int* n, double* x, int* count, double* result) { mapExact(n, x, count, result, 0, 0); }

void dKendallR(int* n, double* x, int* count, double* result) { mapExact(n, x, count, result, 1, 0); }

void uKendallR(int* n, double* x, int* count, double* result) { mapExact(n, x, count, result, 0, 1); }

void qKendallR(int* n, double* p, int* count, double* result) {
    velmora::mapElements(*count, result, [](int items, double prob) { return xkendall(prob, items); },
                         n, p);
}

void fourthKendallR(int* n, int* count, double* result) {
    velmora::mapElements(*count, result,
                         [](int items) { return items < 4 ? R_NaReal : fourthkendall(items); }, n);
}

void rKendallR(int* n, int* total, int* count, double* result) {
    velmora::recycleDraws(*total, *count, result, rkendall, n);
}

}  // extern "C"

// Registration of this family's entry points with R.
extern const R_CMethodDef kendallCEntries[] = {
    {"pKendallR", velmora::entry(&pKendallR), 4, nullptr},
    {"dKendallR", velmora::entry(&dKendallR), 4, nullptr},
    {"uKendallR", velmora::entry(&uKendallR), 4, nullptr},
    {"qKendallR", velmora::entry(&qKendallR), 4, nullptr},
    {"fourthKendallR", velmora::entry(&fourthKendallR), 3, nullptr},
    {"rKendallR", velmora::entry(&rKendallR), 4, nullptr},
    {nullptr, nullptr, 0, nullptr}};

extern const R_CallMethodDef kendallCallEntries[] = {
    {nullptr, nullptr, 0}};
