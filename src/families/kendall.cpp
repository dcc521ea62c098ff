// Kendall's tau for n items under independence. The scalar functions and
// .C entry points: exact for n <= 12 from the numbers of permutations by
// inversion count (Mahonian numbers, built item by item: each new item i
// turns the counts into sums over windows of i, formed as differences of
// prefix sums); beyond, an Edgeworth series in the fourth and sixth
// cumulants of the inversion count, with continuity correction. The R
// functions: exact tables of the inversion count for every n up to a bound,
// built once per n and cached, and the same series beyond, each on the grid
// of attainable values with both tails and their logs.
#include <cfloat>
#include <cmath>
#include <cstdlib>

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

// ---- Exact tables of the R functions ----------------------------------
// The inversion count of n items is the sum of independent uniforms on
// 0 .. j - 1, j = 1 .. n: its counts for j items are window sums of j
// consecutive counts for j - 1 items. The counts (up to n! ~ 10^2568 for
// 1000 items) are kept in double-double with a binary scale 2^(256 s), and
// each pass forms only the lower half of its distribution, reading the
// upper half by symmetry. The window sum then only grows within a pass, and
// what it drops is its smallest term, so no step cancels: every count keeps
// about 30 digits, and the integers below 2^106 (n <= 28) are exact.

KendallCache* KendallCacheGlobal = nullptr;

namespace {

// How far (in counts) a real count c = (tau + 1) d / 2 may lie from a whole
// one and still count as it: a tau a few ulps (of 1) off an attainable
// value, as one computed from data in floating point is, plus the rounding
// of c itself; at most a quarter count, where the grid is finer than that.
double gridTolerance(Count d) { return std::fmin(3 * DBL_EPSILON * static_cast<double>(d), 0.25); }

// A count m * 2^(256 scale) with m = hi + lo, 1 <= m < 2^258.
struct Wide {
    double hi, lo;
    int scale;
};

const double kScaleStep = 115792089237316195423570985008687907853269984665640564039457584007913129639936.0;  // 2^256
const double kScaleBack = 1 / kScaleStep;

// 2^(256 delta) for the scale differences that can matter; below, the term
// is under 2^-500 of the sum it would join.
double scaleFactor(int delta) {
    switch (delta) {
        case 0: return 1;
        case -1: return kScaleBack;
        case -2: return kScaleBack * kScaleBack;
        case 1: return kScaleStep;
        default: return delta < 0 ? 0 : std::ldexp(1.0, 256 * delta);
    }
}

// hi + lo += x * f, with the error of the leading sum carried.
inline void accumulate(double& hi, double& lo, const Wide& x, double f) {
    double a = x.hi * f, b = x.lo * f;
    double s = hi + a, v = s - hi;
    double e = (hi - (s - v)) + (a - v) + lo + b;
    hi = s + e;
    lo = e - (hi - s);
}

inline void remove(double& hi, double& lo, const Wide& x, double f) {
    Wide m{-x.hi, -x.lo, x.scale};
    accumulate(hi, lo, m, f);
}

// a / b as m * 2^(256 scale) with m a double, 2^-260 < m < 2^260.
struct Ratio {
    double m;
    int scale;
};

Ratio quotient(const Wide& a, double bhi, double blo, int bscale) {
    double q = a.hi / bhi;
    double r = std::fma(-q, bhi, a.hi) + a.lo - q * blo;
    return Ratio{q + r / bhi, a.scale - bscale};
}

// The plain value (0 or subnormal where it underflows) and the logarithm.
double plainValue(Ratio r) { return r.scale < -5 ? 0 : std::ldexp(r.m, 256 * r.scale); }

double logValue(Ratio r) {
    // 256 ln 2 in two parts, the first of 30 bits so that its products with
    // the scale are exact.
    const double big = 177.44567799568176, small = 2.2766423651549893e-07;
    return std::log(r.m) + r.scale * big + r.scale * small;
}

// The counts of n items for k = 0 .. floor(d / 2) into `counts` (R_alloc
// scratch of that length, and `spare` as long). Each step adds to the window
// sum the difference of the count that enters and the one that leaves (in
// double-double); the sum's own rounding errors are carried exactly in a
// separate compensation, so the loop carries one addition per step.
void buildCounts(int n, Wide* counts, Wide* spare) {
    Wide* old = spare;
    Wide* cur = counts;
    // One item: the one permutation. Passes alternate between the two
    // arrays so that the last writes `counts`.
    if (n % 2 == 0) {
        old = counts;
        cur = spare;
    }
    cur[0] = Wide{1, 0, 0};
    long long dOld = 0;
    for (int j = 2; j <= n; ++j) {
        Wide* t = old;
        old = cur;
        cur = t;
        long long hOld = dOld / 2, dNew = dOld + j - 1, hNew = dNew / 2;
        double sum = 0, carry = 0;
        int scale = 0;
        for (long long s = 0; s <= hNew; ++s) {
            double ahi = 0, alo = 0, bhi = 0, blo = 0;
            if (s <= dOld) {
                const Wide& a = old[s <= hOld ? s : dOld - s];
                double f = scaleFactor(a.scale - scale);
                ahi = a.hi * f;
                alo = a.lo * f;
            }
            if (s >= j) {
                long long u = s - j;
                const Wide& b = old[u <= hOld ? u : dOld - u];
                double f = scaleFactor(b.scale - scale);
                bhi = b.hi * f;
                blo = b.lo * f;
            }
            // (ahi - bhi) exactly as dh + de, then the step into the sum.
            double dh = ahi - bhi, v = dh - ahi;
            double de = (ahi - (dh - v)) - (bhi + v) + (alo - blo);
            double next = sum + dh, w = next - sum;
            carry += (sum - (next - w)) + (dh - w) + de;
            sum = next;
            double hi = sum + carry;
            cur[s] = Wide{hi, carry - (hi - sum), scale};
            if (sum >= kScaleStep) {
                sum *= kScaleBack;
                carry *= kScaleBack;
                ++scale;
            }
        }
        dOld = dNew;
        if (j % 8 == 0) R_CheckUserInterrupt();
    }
}

// Fills the table's arrays from the counts of n items.
void fillTable(KendallTable* t, const Wide* c) {
    long long d = t->pairs, h = t->half;
    // Running sums from the bottom, and the total n! from the two halves:
    // twice the lower half, less the middle count when d is even.
    Wide* sum = reinterpret_cast<Wide*>(R_alloc(h + 1, sizeof(Wide)));
    double hi = 0, lo = 0;
    int scale = 0;
    for (long long k = 0; k <= h; ++k) {
        accumulate(hi, lo, c[k], scaleFactor(c[k].scale - scale));
        sum[k] = Wide{hi, lo, scale};
        if (hi >= kScaleStep) {
            hi *= kScaleBack;
            lo *= kScaleBack;
            ++scale;
        }
    }
    const Wide& top = sum[h];
    double thi = 2 * top.hi, tlo = 2 * top.lo;
    if (d % 2 == 0) remove(thi, tlo, c[h], scaleFactor(c[h].scale - top.scale));
    // For odd d the total is exactly twice the lower half, so P(C <= h) is
    // exactly 1/2.
    for (long long k = 0; k <= h; ++k) {
        Ratio p = quotient(c[k], thi, tlo, top.scale), q = quotient(sum[k], thi, tlo, top.scale);
        t->point[k] = plainValue(p);
        t->logPoint[k] = logValue(p);
        t->lower[k] = plainValue(q);
        t->logLower[k] = logValue(q);
    }
    // Above the middle, P(C <= k) = (n! - S(d - 1 - k)) / n! by symmetry,
    // S the running sum, which is at most half of n!; its log from the
    // small complement.
    for (long long k = h + 1; k <= d; ++k) {
        if (k == d) {
            t->lower[k] = 1;
            t->logLower[k] = 0;
            continue;
        }
        long long m = d - 1 - k;
        double rhi = thi, rlo = tlo;
        remove(rhi, rlo, sum[m], scaleFactor(sum[m].scale - top.scale));
        t->lower[k] = plainValue(quotient(Wide{rhi, rlo, top.scale}, thi, tlo, top.scale));
        t->logLower[k] = std::log1p(-t->lower[m]);
    }
}

void emptySlot(KendallTable* t) {
    std::free(t->lower);
    t->lower = t->logLower = t->point = t->logPoint = nullptr;
    t->items = 0;
}

}  // namespace

void releaseKendallCache() {
    KendallCache* cache = KendallCacheGlobal;
    if (!cache) return;
    for (KendallTable& t : cache->slot) emptySlot(&t);
    std::free(cache);
    KendallCacheGlobal = nullptr;
}

const KendallTable* kendallTable(int n, const KendallTable* last) {
    if (last && last->items == n) return last;
    KendallCache* cache = KendallCacheGlobal;
    if (!cache) {
        cache = static_cast<KendallCache*>(std::calloc(1, sizeof(KendallCache)));
        if (!cache) velmora::fail("cannot allocate the Kendall table cache");
        KendallCacheGlobal = cache;
    }
    ++cache->clock;
    // The table of n if there is one, else an empty slot, else the least
    // recently used one.
    KendallTable* slot = nullptr;
    for (KendallTable& t : cache->slot) {
        if (t.items == n) {
            t.used = cache->clock;
            return &t;
        }
        if (!slot || (slot->items != 0 && (t.items == 0 || t.used < slot->used))) slot = &t;
    }
    // The slot is emptied before the build, so that an interrupt or a failed
    // allocation leaves every slot either empty or complete.
    emptySlot(slot);
    long long d = pairCount(n), h = d / 2;
    const void* mark = vmaxget();
    Wide* counts = reinterpret_cast<Wide*>(R_alloc(h + 1, sizeof(Wide)));
    Wide* spare = reinterpret_cast<Wide*>(R_alloc(h + 1, sizeof(Wide)));
    buildCounts(n, counts, spare);
    double* block = static_cast<double*>(std::malloc((2 * (d + 1) + 2 * (h + 1)) * sizeof(double)));
    if (!block) {
        vmaxset(mark);
        velmora::fail("cannot allocate the exact Kendall table");
    }
    KendallTable t{};
    t.pairs = d;
    t.half = h;
    t.tolerance = gridTolerance(d);
    t.lower = block;
    t.logLower = block + (d + 1);
    t.point = block + 2 * (d + 1);
    t.logPoint = t.point + (h + 1);
    fillTable(&t, counts);
    vmaxset(mark);
    t.items = n;
    t.used = cache->clock;
    *slot = t;
    return slot;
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

// ---- Kernels of the R functions: every real tau, both tails, logs ------
// A tau maps to the real count c = (tau + 1) d / 2. P[T <= tau] is
// P(C <= floor(c)), where a c within a few ulps of a whole count counts as
// it; the point probability is P(C = c) at whole counts and 0 elsewhere.
// The exact path reads the tables; the Edgeworth series gives the same
// quantities on the same grid.

namespace {

// How a call chooses between the tables and the series.
enum class Method { automatic, exact, series };

Method readMethod(SEXP exact) {
    if (Rf_isNull(exact)) return Method::automatic;
    int e = Rf_asLogical(exact);
    if (e == NA_LOGICAL) return Method::automatic;
    return e ? Method::exact : Method::series;
}

bool useTable(int n, Method m) {
    return m == Method::exact || (m == Method::automatic && n <= kendallExactBound);
}

// The grid position of tau for d pairs: `count` is the largest whole count
// at or below c (a count within `tolerance` of c taken as reached);
// `attained` says that c is such a count. Values outside [-1, 1] beyond
// that tolerance give a count below 0 or above d.
struct Position {
    Count count;
    bool attained;
};

inline Position positionOf(double x, Count d, double tolerance) {
    double c = (x + 1) * (0.5 * static_cast<double>(d));
    if (!(c >= -0.5)) return Position{-1, false};
    if (!(c <= static_cast<double>(d) + 0.5)) return Position{d + 1, false};
    Count r = static_cast<Count>(c + 0.5);
    double off = c - static_cast<double>(r);
    bool below = off < -tolerance;
    return Position{r - below, !below && off <= tolerance};
}

// P(C <= k) from the table, plain or log: one load, as the lower tail is
// kept over the whole support (a branch on the half would be a coin toss on
// values spread over the support).
inline double tableLower(const KendallTable& t, Count k, bool logp) {
    if (k < 0) return logp ? R_NegInf : 0;
    if (k >= t.pairs) return logp ? 0 : 1;
    return logp ? t.logLower[k] : t.lower[k];
}

// P(C > k) = P(C <= d - 1 - k).
inline double tableUpper(const KendallTable& t, Count k, bool logp) {
    return tableLower(t, t.pairs - 1 - k, logp);
}

inline double tablePoint(const KendallTable& t, Count k, bool giveLog) {
    if (k < 0 || k > t.pairs) return giveLog ? R_NegInf : 0;
    // m = min(k, d - k) without a branch.
    Count flip = -static_cast<Count>(k > t.half);
    Count m = k ^ ((k ^ (t.pairs - k)) & flip);
    return giveLog ? t.logPoint[m] : t.point[m];
}

// The series for n items: P(C <= k) ~ S(t), t = (k + 1/2 - d/2) / sigma,
// S(t) = Phi(t) + phi(t) Q(t), Q a polynomial in the fourth and sixth
// cumulants (the same series as pkendall). S(t) = 1 - S(-t).
struct Series {
    Count pairs;
    double sigma, c3, c5, c7;
};

Series seriesOf(int n) {
    double N = n;
    double h = N * (N + 1) * (2 * N + 1) / 6;
    double D = h - N;
    double g2 = -1.2 * (h * (3 * N * (N + 1) - 1) / 5 - N) / (D * D);
    double N3 = N * N * N;
    double g4 = 6.857142857142857 * (h * (3 * N3 * N + 6 * N3 - 3 * N + 1) / 7 - N) / (D * D * D);
    return Series{pairCount(n), std::sqrt(D / 12), g2 / 24, g4 / 720, 35 * g2 * g2 / (24 * 30 * 56)};
}

// Q(t) = c3 t (3 - t^2) - c5 He5(t) - c7 He7(t).
inline double seriesQ(const Series& s, double t) {
    double u = t * t;
    double p3 = t * (3 - u);
    double p5 = -t * ((u - 10) * u + 15);
    double p7 = t * (((-u + 21) * u - 105) * u + 105);
    return s.c3 * p3 + s.c5 * p5 + s.c7 * p7;
}

const double kLogRootTwoPi = 0.918938533204672741780329736406;

// S(t) for t <= 0, clamped to [0, 1], plain or log.
double seriesBelow(const Series& s, double t, bool logp) {
    if (!logp) {
        double v = Rf_pnorm5(t, 0, 1, 1, 0) + std::exp(-t * t / 2 - kLogRootTwoPi) * seriesQ(s, t);
        return v < 0 ? 0 : v > 1 ? 1 : v;
    }
    double lp = Rf_pnorm5(t, 0, 1, 1, 1);
    double r = std::exp(-t * t / 2 - kLogRootTwoPi - lp) * seriesQ(s, t);
    if (!(r > -1)) return R_NegInf;
    double v = lp + std::log1p(r);
    return v > 0 ? 0 : v;
}

// P(C <= k) by the series.
double seriesLower(const Series& s, Count k, bool logp) {
    if (k < 0) return logp ? R_NegInf : 0;
    if (k >= s.pairs) return logp ? 0 : 1;
    double t = static_cast<double>(2 * k + 1 - s.pairs) / (2 * s.sigma);
    if (t <= 0) return seriesBelow(s, t, logp);
    double v = seriesBelow(s, -t, false);
    return logp ? std::log1p(-v) : 1 - v;
}

inline double seriesUpper(const Series& s, Count k, bool logp) {
    return seriesLower(s, s.pairs - 1 - k, logp);
}

// P(C = k) by the series: the difference of S at k and k - 1 (the lower
// half, by symmetry), or where that step 1 / sigma is too fine for the
// difference to keep its digits, the step times the derivative
// S'(t) = phi(t) (1 + c3 He4(t) + c5 He6(t) + c7 He8(t)) at the midpoint.
double seriesPoint(const Series& s, Count k, bool giveLog) {
    if (k < 0 || k > s.pairs) return giveLog ? R_NegInf : 0;
    if (k > s.pairs - k) k = s.pairs - k;
    double step = 1 / s.sigma;
    if (step < 1e-5) {
        double t = (static_cast<double>(2 * k - s.pairs) / 2) * step, u = t * t;
        double he4 = (u - 6) * u + 3;
        double he6 = ((u - 15) * u + 45) * u - 15;
        double he8 = (((u - 28) * u + 210) * u - 420) * u + 105;
        double f = 1 + s.c3 * he4 + s.c5 * he6 + s.c7 * he8;
        if (!(f > 0)) return giveLog ? R_NegInf : 0;
        double lv = -u / 2 - kLogRootTwoPi + std::log(f * step);
        return giveLog ? lv : std::exp(lv);
    }
    if (!giveLog) {
        double v = seriesLower(s, k, false) - seriesLower(s, k - 1, false);
        return v > 0 ? v : 0;
    }
    double a = seriesLower(s, k, true), b = seriesLower(s, k - 1, true);
    if (!(a > b)) return R_NegInf;
    return a + std::log1p(-std::exp(b - a));
}

// The smallest count k in 0 .. d with ok(k), ok monotone and ok(d) true,
// searched outward from `start` in doubling steps, then by bisection.
template <class Ok>
Count smallestCount(Count d, Count start, Ok ok) {
    Count lo, hi;  // ok(lo) false (or lo = -1), ok(hi) true
    if (ok(start)) {
        hi = start;
        Count step = 1;
        for (;;) {
            lo = hi - step;
            if (lo < 0) {
                lo = -1;
                break;
            }
            if (!ok(lo)) break;
            hi = lo;
            step *= 2;
        }
    } else {
        lo = start;
        Count step = 1;
        for (;;) {
            hi = d - lo > step ? lo + step : d;
            if (hi == d || ok(hi)) break;
            lo = hi;
            step *= 2;
        }
    }
    while (hi - lo > 1) {
        Count mid = lo + (hi - lo) / 2;
        if (ok(mid)) hi = mid;
        else lo = mid;
    }
    return hi;
}

// A count near the quantile of n items (d pairs): the normal quantile with
// the Cornish-Fisher term of the fourth cumulant of the count.
Count normalStart(int n, Count d, double p, bool lower, bool logp) {
    double N = n;
    double sigma = std::sqrt(N * (N - 1) * (2 * N + 5) / 72);
    double g2 = -1.2 * (N * (N + 1) * (2 * N + 1) * (3 * N * (N + 1) - 1) / 30 - N) /
                (144 * sigma * sigma * sigma * sigma);
    double z = Rf_qnorm5(p, 0, 1, lower, logp);
    z += g2 / 24 * z * (z * z - 3);
    double c = std::floor(static_cast<double>(d) / 2 + z * sigma);
    return c < 0 ? 0 : c > static_cast<double>(d) ? d : static_cast<Count>(c);
}

// The quantile's count from the table, for 0 < p < 1 (or log p < 0): the
// smallest k with P(C <= k) >= p, or with P(C > k) = P(C <= d - 1 - k) <= p,
// compared in the form pKendall returns. On large tables the search starts
// from the normal quantile with the Cornish-Fisher term of the fourth
// cumulant, which is within a few counts of the answer except in the far
// tails; on small ones, whose bisection is short, from the middle.
Count tableQuantileCount(const KendallTable& t, double p, bool lower, bool logp) {
    const double* a = logp ? t.logLower : t.lower;
    Count d = t.pairs;
    Count start = d / 2;
    if (d >= 2048) start = normalStart(t.items, d, p, lower, logp);
    if (lower) return smallestCount(d, start, [&](Count i) { return a[i] >= p; });
    // P(C > k) <= p, P(C > d) = 0.
    return smallestCount(d, start, [&](Count i) { return i == d || a[d - 1 - i] <= p; });
}


// The whole number of items of a valid parameter, else 0.
inline int itemsOf(double N) { return N >= 2 ? static_cast<int>(N) : 0; }

// The state of one call: the table of the last n looked up.
struct Lookup {
    Method method;
    const KendallTable* table;

    const KendallTable* tableFor(int n) {
        if (!table || table->items != n) table = kendallTable(n, table);
        return table;
    }
};

double densityKernel(Lookup& L, double x, double N, bool giveLog) {
    int n = itemsOf(N);
    if (!n) return R_NaN;
    if (useTable(n, L.method)) {
        const KendallTable& t = *L.tableFor(n);
        Position at = positionOf(x, t.pairs, t.tolerance);
        return at.attained ? tablePoint(t, at.count, giveLog) : giveLog ? R_NegInf : 0;
    }
    Count d = pairCount(n);
    Position at = positionOf(x, d, gridTolerance(d));
    return at.attained ? seriesPoint(seriesOf(n), at.count, giveLog) : giveLog ? R_NegInf : 0;
}

double probabilityKernel(Lookup& L, double x, double N, bool lower, bool logp) {
    int n = itemsOf(N);
    if (!n) return R_NaN;
    if (useTable(n, L.method)) {
        const KendallTable& t = *L.tableFor(n);
        Count k = positionOf(x, t.pairs, t.tolerance).count;
        return lower ? tableLower(t, k, logp) : tableUpper(t, k, logp);
    }
    Count d = pairCount(n);
    Count k = positionOf(x, d, gridTolerance(d)).count;
    Series s = seriesOf(n);
    return lower ? seriesLower(s, k, logp) : seriesUpper(s, k, logp);
}

// The smallest attainable tau with P[T <= tau] >= p (lower tail) or
// P[T > tau] <= p (upper tail), p as given (plain or log), each comparison
// made with the value the distribution function returns.
double quantileKernel(Lookup& L, double p, double N, bool lower, bool logp) {
    int n = itemsOf(N);
    if (!n) return R_NaN;
    if (logp ? !(p <= 0) : !(p >= 0 && p <= 1)) return R_NaN;
    double none = logp ? R_NegInf : 0, all = logp ? 0 : 1;
    if (p == (lower ? none : all)) return -1;
    if (p == (lower ? all : none)) return 1;
    Count d = pairCount(n), k;
    if (useTable(n, L.method)) {
        k = tableQuantileCount(*L.tableFor(n), p, lower, logp);
    } else {
        Series s = seriesOf(n);
        Count start = normalStart(n, d, p, lower, logp);
        if (lower) k = smallestCount(d, start, [&](Count i) { return seriesLower(s, i, logp) >= p; });
        else k = smallestCount(d, start, [&](Count i) { return seriesUpper(s, i, logp) <= p; });
    }
    return k == d ? 1 : tauOf(n, k);
}

// The table of a call whose N is one valid whole number served by the
// tables, built here (a Failure reported as an R error); else null.
const KendallTable* oneTable(SEXP N, Lookup& L) {
    if (XLENGTH(N) != 1 || !(TYPEOF(N) == REALSXP || TYPEOF(N) == INTSXP) || Rf_isFactor(N)) return nullptr;
    double v = Rf_asReal(N);
    if (!(v >= 2 && velmora::isWhole(v)) || !useTable(static_cast<int>(v), L.method)) return nullptr;
    const char* failure = nullptr;
    try {
        L.tableFor(static_cast<int>(v));
    } catch (const velmora::Failure& f) {
        failure = f.message;
    }
    if (failure) Rf_error("%s", failure);
    return L.table;
}

// An exact = TRUE beyond the tables' limit is an error for the whole call,
// raised before any element is computed.
void checkExactLimit(SEXP N, Method m) {
    int type = TYPEOF(N);
    if (m != Method::exact || !(type == REALSXP || type == INTSXP || type == LGLSXP) || Rf_isFactor(N))
        return;
    SEXP v = Rf_protect(Rf_coerceVector(N, REALSXP));
    bool beyond = false;
    for (R_xlen_t i = 0; i < XLENGTH(v); ++i)
        if (REAL(v)[i] > kendallExactLimit) beyond = true;
    Rf_unprotect(1);
    if (beyond) Rf_error("the exact distribution is available for N up to %d", kendallExactLimit);
}

// The d, p and q functions: arguments (value, N). A call with one N served
// by the tables runs the lean kernel fast(table, value) on the table built
// up front; others run general(value, N), which looks the table up (or uses
// the series) per element.
template <class Fast, class General>
SEXP tauCall(SEXP const (&args)[2], const char* const (&names)[2], Lookup& L, Fast fast,
             General general) {
    checkExactLimit(args[1], L.method);
    const KendallTable* t = XLENGTH(args[0]) > 0 ? oneTable(args[1], L) : nullptr;
    if (t)
        return velmora::mapCall(args, names, 2u, [&](const double* v) { return fast(*t, v[0]); });
    return velmora::mapCall(args, names, 2u, [&](const double* v) { return general(v[0], v[1]); });
}

// pKendall with its two flags fixed, so that the table kernel tests neither.
template <bool lower, bool logp>
SEXP probabilityCall(SEXP q, SEXP N, Lookup& L) {
    return tauCall({q, N}, {"q", "N"}, L,
        [](const KendallTable& t, double v) {
            Count k = positionOf(v, t.pairs, t.tolerance).count;
            return lower ? tableLower(t, k, logp) : tableUpper(t, k, logp);
        },
        [&L](double v, double items) { return probabilityKernel(L, v, items, lower, logp); });
}

}  // namespace

extern "C" {

SEXP velm_dKendall(SEXP x, SEXP N, SEXP log, SEXP exact) {
    bool giveLog = velmora::readFlag(log);
    Lookup L{readMethod(exact), nullptr};
    return tauCall({x, N}, {"x", "N"}, L,
        [=](const KendallTable& t, double v) {
            Position at = positionOf(v, t.pairs, t.tolerance);
            return at.attained ? tablePoint(t, at.count, giveLog) : giveLog ? R_NegInf : 0;
        },
        [=, &L](double v, double items) { return densityKernel(L, v, items, giveLog); });
}

SEXP velm_pKendall(SEXP q, SEXP N, SEXP lowerTail, SEXP logP, SEXP exact) {
    bool lower = velmora::readFlag(lowerTail), logp = velmora::readFlag(logP);
    Lookup L{readMethod(exact), nullptr};
    if (lower) return logp ? probabilityCall<true, true>(q, N, L) : probabilityCall<true, false>(q, N, L);
    return logp ? probabilityCall<false, true>(q, N, L) : probabilityCall<false, false>(q, N, L);
}

SEXP velm_qKendall(SEXP p, SEXP N, SEXP lowerTail, SEXP logP, SEXP exact) {
    bool lower = velmora::readFlag(lowerTail), logp = velmora::readFlag(logP);
    Lookup L{readMethod(exact), nullptr};
    return tauCall({p, N}, {"p", "N"}, L,
        [=, &L](const KendallTable& t, double v) {
            return quantileKernel(L, v, static_cast<double>(t.items), lower, logp);
        },
        [=, &L](double v, double items) { return quantileKernel(L, v, items, lower, logp); });
}

// Each variate inverts one uniform through the quantile of the R functions
// (the tables up to their bound, the series beyond); the table is built
// before the stream is taken.
SEXP velm_rKendall(SEXP n, SEXP N) {
    Lookup L{Method::automatic, nullptr};
    return velmora::drawCall(n, {N}, {"N"}, 1u, [&](double* buffer, int b, const double* v, bool valid) {
        int items = valid ? itemsOf(v[0]) : 0;
        if (!items) {
            for (int i = 0; i < b; ++i) buffer[i] = R_NaN;
            return;
        }
        if (useTable(items, L.method)) L.tableFor(items);
        GetRNGstate();
        for (int i = 0; i < b; ++i) buffer[i] = quantileKernel(L, unif_rand(), v[0], true, false);
        PutRNGstate();
    });
}

// Mean, median, mode, variance, third and fourth central moments, exact
// for every n from the cumulants of the inversion count C (a sum of
// independent uniforms on 0 .. j - 1): kappa2 = sum (j^2 - 1) / 12,
// kappa4 = -sum (j^4 - 1) / 120, and tau = 2 C / d - 1. The mode is 0 when
// d is even; for odd d the two counts next to the middle tie, and it is NA.
SEXP velm_sKendall(SEXP N) {
    SEXP result = Rf_protect(velmora::summaryCall(
        {N}, {"N"}, 1u, {"mean", "median", "mode", "variance", "third", "fourth"},
        [](const double* v, double* row) {
            int n = itemsOf(v[0]);
            if (!n) {
                for (int j = 0; j < 6; ++j) row[j] = R_NaN;
                return;
            }
            double m = n, d = m * (m - 1) / 2;
            double k2 = (m - 1) * (2 * m + 5) * m / 72;
            double s4 = m * (m + 1) * (2 * m + 1) * (3 * m * (m + 1) - 1) / 30;
            double k4 = -(s4 - m) / 120;
            double scale = 2 / d;
            row[0] = row[1] = row[4] = 0;
            row[2] = static_cast<long long>(d) % 2 == 0 ? 0 : NA_REAL;
            row[3] = 2 * (2 * m + 5) / (9 * m * (m - 1));
            row[5] = (k4 + 3 * k2 * k2) * (scale * scale) * (scale * scale);
        }));
    SEXP fourth = VECTOR_ELT(result, 5);
    bool produced = false;
    for (R_xlen_t i = 0; i < XLENGTH(fourth); ++i)
        if (ISNAN(REAL(fourth)[i]) && !R_IsNA(REAL(fourth)[i])) produced = true;
    if (produced) Rf_warning("NaNs produced");
    Rf_unprotect(1);
    return result;
}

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
    {"dKendall", velmora::entry(&velm_dKendall), 4},
    {"pKendall", velmora::entry(&velm_pKendall), 5},
    {"qKendall", velmora::entry(&velm_qKendall), 5},
    {"rKendall", velmora::entry(&velm_rKendall), 2},
    {"sKendall", velmora::entry(&velm_sKendall), 1},
    {nullptr, nullptr, 0}};
