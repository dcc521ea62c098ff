// Maximum F-ratio (Hartley's statistic): the largest over the smallest of k
// chi-square variances on df degrees of freedom. The lower tail and density are
// integrals over the smallest variance, taken by Romberg's method on ln y; for
// k = 2 they are the F distribution's. The quantile starts from a stored
// Johnson curve, refines it by Newton steps and falls back on a bracketed
// search; variates are drawn directly; the summary integrates the density
// over its central 98 %.
#include <cmath>

#include <R.h>
#include <Rmath.h>
// Rmath.h maps the name df to Rf_df; here df is the degrees of freedom and
// the F density is called by its full name.
#undef df

#include "velmora/velmora.h"

namespace {

const double kLn2 = 0.6931471805599453;
// The integrals run over the smallest variance y from Q(kTail) to
// Q(1 - kTail); with a tail this small the lower tail tends to 1 to well
// within the integrals' tolerance.
const double kTail = 1e-10;
const double kTolerance = 0.0001;
const double kFloor = 1.000001;  // the smallest quantile returned

// Romberg's scheme of Integral (the same points, table and relative test),
// except that the test must hold at two successive levels: a single agreement
// at a low level can be a coincidence. One table per integral, so that two
// integrals over the same points can share their evaluations.
struct RombergTable {
    double T[16][16];
    bool heldBefore;
    bool done;
    double value;
};

void rombergStart(RombergTable& r, double fa, double fb, double L) {
    r.T[0][0] = (fa + fb) * L / 2;
    r.heldBefore = false;
    r.done = false;
}

// Level k from the sum S of the new points; marks the table done when it stops.
void rombergLevel(RombergTable& r, int k, double S, double L, double intervals) {
    double (*T)[16] = r.T;
    T[k][0] = T[k - 1][0] / 2 + S * L / intervals;
    double power = 1;
    for (int j = 1; j <= k; ++j) {
        power *= 4;
        T[k][j] = (power * T[k][j - 1] - T[k - 1][j - 1]) / (power - 1);
    }
    bool holds = std::fabs((T[k][k] - T[k - 1][k - 1]) / T[k][k]) < kTolerance;
    if ((holds && r.heldBefore) || k == 15) {
        r.done = true;
        r.value = T[k][k];
    }
    r.heldBefore = holds;
}

// fn(t, out, live) writes the integrands that are still live (out[j] where
// live[j]) at t; tables[j] ends with the integral of integrand j. Each table
// stops on its own test, with the value it would have alone.
template <int N, class Fn>
void romberg(double a, double b, Fn fn, RombergTable* tables) {
    bool live[N];
    double fa[N], fb[N], v[N], S[N];
    for (int j = 0; j < N; ++j) live[j] = true;
    double L = b - a;
    fn(a, fa, live);
    fn(b, fb, live);
    for (int j = 0; j < N; ++j) rombergStart(tables[j], fa[j], fb[j], L);
    double intervals = 1;
    for (int k = 1; k <= 15; ++k) {
        intervals *= 2;
        double H = L / intervals;
        double x = b - H;
        long points = 1L << (k - 1);
        for (int j = 0; j < N; ++j) S[j] = 0;
        for (long m = 0; m < points; ++m, x -= 2 * H) {
            fn(x, v, live);
            for (int j = 0; j < N; ++j)
                if (live[j]) S[j] += v[j];
        }
        bool any = false;
        for (int j = 0; j < N; ++j) {
            if (!live[j]) continue;
            rombergLevel(tables[j], k, S[j], L, intervals);
            live[j] = !tables[j].done;
            any = any || live[j];
        }
        if (!any) return;
    }
}

// The integration variable is t = ln y, over which the integrands are smooth
// even for small df, where in y they rise within 1/x of 0.
double lowerRange(int df) { return std::log(Rf_qchisq(kTail, df, 1, 0)); }
double upperRange(int df) { return std::log(Rf_qchisq(1 - kTail, df, 1, 0)); }

// The integrands share the difference F(xy) - F(y), the costly part.
double chisqDifference(int df, double x, double y) {
    return Rf_pchisq(x * y, df, 1, 0) - Rf_pchisq(y, df, 1, 0);
}

// k f(y) (F(xy) - F(y))^(k - 1) dy with dy = y dt; exp(c + (df/2 - 1) ln y - y/2)
// is k f(y). The power is 1 for k = 1, also where the difference is 0.
double pmaxfratioIntegrand(int df, int k, double t, double d, double c) {
    double y = std::exp(t);
    double power = k == 1 ? 0 : (k - 1.0) * std::log(d);
    return std::exp(power + (df / 2.0) * t + c - y / 2);
}

// k (k - 1) f(y) y f(xy) (F(xy) - F(y))^(k - 2) dy, again with dy = y dt.
double fmaxfratioIntegrand(int df, int k, double t, double d, double x, double c) {
    double y = std::exp(t);
    return std::exp((k - 2.0) * std::log(std::fabs(d)) + df * t + (df / 2.0 - 1) * std::log(x) +
                    c - y * (1 + x) / 2);
}

double lowerTailConstant(int df, int k) {
    return std::log(static_cast<double>(k)) - (df / 2.0) * kLn2 - loggamma(df / 2.0);
}

double densityConstant(int df, int k) {
    return std::log(k * (k - 1.0)) - df * kLn2 - 2 * loggamma(df / 2.0);
}

double pmaxfratioIntegral(int df, int k, double x) {
    double c = lowerTailConstant(df, k);
    RombergTable table;
    romberg<1>(lowerRange(df), upperRange(df), [&](double t, double* out, const bool*) {
        out[0] = pmaxfratioIntegrand(df, k, t, chisqDifference(df, x, std::exp(t)), c);
    }, &table);
    return table.value;
}

double fmaxfratioIntegral(int df, int k, double x) {
    double c = densityConstant(df, k);
    RombergTable table;
    romberg<1>(lowerRange(df), upperRange(df), [&](double t, double* out, const bool*) {
        out[0] = fmaxfratioIntegrand(df, k, t, chisqDifference(df, x, std::exp(t)), x, c);
    }, &table);
    return table.value;
}

// Both integrals at once, for the Newton steps of the quantile: the values of
// pmaxfratioIntegral and fmaxfratioIntegral, with the differences shared.
void bothIntegrals(int df, int k, double x, double* lower, double* density) {
    double cp = lowerTailConstant(df, k), cf = densityConstant(df, k);
    RombergTable tables[2];
    romberg<2>(lowerRange(df), upperRange(df), [&](double t, double* out, const bool* live) {
        double d = chisqDifference(df, x, std::exp(t));
        if (live[0]) out[0] = pmaxfratioIntegrand(df, k, t, d, cp);
        if (live[1]) out[1] = fmaxfratioIntegrand(df, k, t, d, x, cf);
    }, tables);
    *lower = tables[0].value;
    *density = tables[1].value;
}

bool invalid(double x, int df, int k) { return !(x > 0) || df <= 0 || k <= 0; }

// Bracketed search on ln x for P(x) = p, started at x0 >= 1: the bracket is
// widened upwards from x0 (1 is below every quantile) and narrowed by
// regula falsi with the Illinois modification. Gives +Inf where no value
// within the range of doubles reaches p.
double bracketedQuantile(double p, int df, int k, double x0) {
    double a = 0, ga = -p;  // ln 1: the lower tail is 0 below 1
    double b = std::log(x0), gb = pmaxfratio(x0, df, k) - p;
    if (std::isnan(gb)) return R_NaReal;
    double width = 1;
    while (gb < 0) {
        a = b;
        ga = gb;
        b += width;
        width *= 2;
        if (b > 700) return R_PosInf;
        gb = pmaxfratio(std::exp(b), df, k) - p;
        if (std::isnan(gb)) return R_NaReal;
    }
    if (gb == 0) return std::exp(b);
    int side = 0;
    for (int iteration = 0; iteration < 200 && b - a > 1e-10; ++iteration) {
        double t = b - gb * (b - a) / (gb - ga);
        if (!(t > a && t < b)) t = (a + b) / 2;
        double gt = pmaxfratio(std::exp(t), df, k) - p;
        if (std::isnan(gt)) return R_NaReal;
        if (gt == 0) return std::exp(t);
        if (gt < 0) {
            a = t;
            ga = gt;
            if (side == -1) gb /= 2;
            side = -1;
        } else {
            b = t;
            gb = gt;
            if (side == 1) ga /= 2;
            side = 1;
        }
    }
    return std::exp(std::fabs(ga) < std::fabs(gb) ? a : b);
}

}  // namespace

const JohnsonParms maxFratioJohnsonTable[28] = {
    {-1.019, 0.51, 2.75, 0.915, JohnsonSU},    {-1.0, 0.512, 7.904, 2.941, JohnsonSU},
    {-0.996, 0.512, 14.124, 5.302, JohnsonSU}, {-0.995, 0.512, 21.008, 7.887, JohnsonSU},
    {-1.542, 0.834, 1.425, 0.616, JohnsonSU},  {-1.403, 0.857, 2.919, 1.519, JohnsonSU},
    {-1.372, 0.862, 4.317, 2.235, JohnsonSU},  {-1.358, 0.865, 5.612, 2.858, JohnsonSU},
    {-2.892, 1.252, 0.927, 0.271, JohnsonSU},  {-2.043, 1.302, 1.625, 0.872, JohnsonSU},
    {-1.931, 1.314, 2.184, 1.175, JohnsonSU},  {-1.883, 1.319, 2.649, 1.395, JohnsonSU},
    {4.014, 1.447, 0.862, 15.467, JohnsonSB},  {-3.054, 1.848, 1.127, 0.523, JohnsonSU},
    {-2.712, 1.86, 1.439, 0.705, JohnsonSU},   {-2.571, 1.862, 1.681, 0.814, JohnsonSU},
    {2.995, 1.509, 0.896, 4.93, JohnsonSB},    {-5.061, 2.518, 0.884, 0.268, JohnsonSU},
    {-3.699, 2.48, 1.126, 0.457, JohnsonSU},   {-3.524, 2.497, 1.261, 0.514, JohnsonSU},
    {2.439, 1.528, 0.927, 2.357, JohnsonSB},   {8.346, 2.888, 0.832, 13.668, JohnsonSB},
    {-6.664, 3.306, 0.907, 0.209, JohnsonSU},  {-4.496, 3.145, 1.083, 0.348, JohnsonSU},
    {2.326, 1.62, 0.937, 1.515, JohnsonSB},    {8.411, 3.231, 0.851, 7.635, JohnsonSB},
    {-7.81, 3.947, 0.88, 0.163, JohnsonSU},    {-4.428, 3.497, 1.062, 0.277, JohnsonSU},
};

JohnsonParms GetClosestJohnsonParms(int df, int k) {
    // Limited before the conversion to int: ln df is -Inf or NaN for df <= 0.
    double row = std::floor(std::log(static_cast<double>(df)) / 0.6931471805599417 + 0.5) - 1;
    double column = std::floor(k / 3.0 + 0.5) - 1;
    row = !(row > 0) ? 0 : row > 6 ? 6 : row;
    column = !(column > 0) ? 0 : column > 3 ? 3 : column;
    return maxFratioJohnsonTable[static_cast<int>(row) * 4 + static_cast<int>(column)];
}

// Below 1, which the statistic cannot take, the lower tail is 0; at +Inf it is 1.
double pmaxfratio(double x, int df, int k) {
    if (invalid(x, df, k)) return R_NaReal;
    if (x < 1) return 0;
    if (k == 2) return 1 - 2 * (1 - Rf_pf(x, df, df, 1, 0));
    if (std::isinf(x)) return 1;
    return pmaxfratioIntegral(df, k, x);
}

double qmaxfratio(double x, int df, int k) {
    if (invalid(x, df, k)) return R_NaReal;
    return 1 - pmaxfratio(x, df, k);
}

// One variance (k = 1) gives the point 1, which has no density: the
// integral's constant ln(k (k - 1)) is -Inf, so it is 0 without integrating
// (a Romberg run on zeros never meets its test and takes all 15 levels).
double fmaxfratio(double x, int df, int k) {
    if (invalid(x, df, k)) return R_NaReal;
    if (x < 1 || k == 1) return 0;
    if (k == 2) return 2 * Rf_df(x, df, df, 0);
    if (std::isinf(x)) return 0;
    return fmaxfratioIntegral(df, k, x);
}

// Newton steps from the table's Johnson curve while they converge; when they
// stop short of the convergence test (a step that grows, or no convergence
// in 22 steps), a bracketed search on the lower tail finishes the job.
double xmaxfratio(double p, int df, int k) {
    if (!(p >= 0 && p <= 1) || df <= 0 || k <= 0) return R_NaReal;
    if (k == 2) return Rf_qf(1 - (1 - p) / 2, df, df, 1, 0);
    if (df > 160 || k > 24) return R_NaReal;
    if (p == 0) return kFloor;
    if (p == 1) return R_PosInf;
    double x = xjohnson(p, GetClosestJohnsonParms(df, k));
    if (!(x >= kFloor)) x = kFloor;
    double prev = 1e6;
    bool converged = false;
    for (int step = 0; step < 22 && !converged; ++step) {
        double lower, density;
        if (x >= 1 && R_finite(x) && k != 1) {
            bothIntegrals(df, k, x, &lower, &density);
        } else {
            lower = pmaxfratio(x, df, k);
            density = fmaxfratio(x, df, k);
        }
        double delta = (p - lower) / density;
        if (!(std::fabs(delta) <= prev)) break;  // a growing or undefined step is not taken
        double next = x + delta;
        prev = std::fabs(delta);
        x = next;
        converged = std::fabs(delta / next) <= 3e-8;
    }
    if (!converged) x = bracketedQuantile(p, df, k, x >= kFloor && R_finite(x) ? x : kFloor);
    if (std::isnan(x)) return R_NaReal;
    // The bracketed search can settle between 1 and the floor for tiny p.
    return x >= kFloor ? x : kFloor;
}

// Each variate keeps a running largest and smallest of its k chi-square
// draws, so memory does not grow with k; the draws are those rdchisq would
// make into an array, in the same order. Long runs (large k, or many
// variates) check for an interrupt every kDrawsPerCheck draws, with the
// stream state saved first and nothing to release. scratch is not used
// (kept for the signature; it may be null).
void rmaxFratio(double* out, int count, int df, int k, double* scratch) {
    (void)scratch;
    const int kDrawsPerCheck = 1 << 20;
    int untilCheck = kDrawsPerCheck;
    for (int i = 0; i < count; ++i) {
        if (df <= 0 || k <= 0) {
            out[i] = R_NaReal;
            continue;
        }
        double largest = -1, smallest = 1e20;
        GetRNGstate();
        for (int j = 0; j < k; ++j) {
            double v = Rf_rchisq(static_cast<double>(df));
            if (v > largest) largest = v;
            if (v < smallest) smallest = v;
            if (--untilCheck == 0) {
                untilCheck = kDrawsPerCheck;
                PutRNGstate();
                R_CheckUserInterrupt();
                GetRNGstate();
            }
        }
        PutRNGstate();
        out[i] = largest / smallest;
    }
}

// Summary integrands over x, reading the parameters smaxFratio stored.
static int currentMaxFratioDf;
static int currentMaxFratioK;
static double currentMaxFratioMean;

static double xfmaxfratio(double x) {
    return x * fmaxfratio(x, currentMaxFratioDf, currentMaxFratioK);
}

static double cm2maxfratio(double x) {
    double d = x - currentMaxFratioMean;
    return d * d * fmaxfratio(x, currentMaxFratioDf, currentMaxFratioK);
}

static double cm3maxfratio(double x) {
    double d = x - currentMaxFratioMean;
    return d * d * d * fmaxfratio(x, currentMaxFratioDf, currentMaxFratioK);
}

static double cm4maxfratio(double x) {
    double d = x - currentMaxFratioMean;
    return d * d * d * d * fmaxfratio(x, currentMaxFratioDf, currentMaxFratioK);
}

// Moments over the central 98 % (not rescaled by its mass) and a 128-point
// grid mode. Where the 1 % and 99 % quantiles are undefined (df > 160 or
// k > 24, k != 2) there is nothing to integrate over.
void smaxFratio(int df, int k, double* mean, double* median, double* mode, double* variance,
                double* third, double* fourth) {
    currentMaxFratioDf = df;
    currentMaxFratioK = k;
    *mean = *median = *mode = *variance = *third = *fourth = R_NaReal;
    if (df < 1 || k < 1) return;
    double lo = xmaxfratio(0.01, df, k), hi = xmaxfratio(0.99, df, k);
    if (!R_finite(lo) || !R_finite(hi)) return;
    *mean = Integral(lo, hi, xfmaxfratio, 0.0001);
    currentMaxFratioMean = *mean;
    *median = xmaxfratio(0.5, df, k);
    double step = (hi - lo) / 127, best = -1, at = 0, x = lo;
    for (int i = 0; i < 128; ++i, x += step) {
        double f = fmaxfratio(x, df, k);
        if (f > best) {
            best = f;
            at = x;
        }
    }
    *mode = at;
    *variance = Integral(lo, hi, cm2maxfratio, 0.0001);
    *third = Integral(lo, hi, cm3maxfratio, 0.0001);
    *fourth = Integral(lo, hi, cm4maxfratio, 0.0001);
}

extern "C" {

void pmaxFratioR(double* x, int* df, int* k, int* count, double* result) {
    velmora::mapElements(*count, result, pmaxfratio, x, df, k);
}

void umaxFratioR(double* x, int* df, int* k, int* count, double* result) {
    velmora::mapElements(*count, result, qmaxfratio, x, df, k);
}

void dmaxFratioR(double* x, int* df, int* k, int* count, double* result) {
    velmora::mapElements(*count, result, fmaxfratio, x, df, k);
}

void qmaxFratioR(double* p, int* df, int* k, int* count, double* result) {
    velmora::mapElements(*count, result, xmaxfratio, p, df, k);
}

// The variates need no scratch of their own.
void rmaxFratioR(int* df, int* k, int* total, int* count, double* result) {
    velmora::drawSets(*total, *count, result, [&](double* buffer, int b, int i) {
        rmaxFratio(buffer, b, df[i], k[i], nullptr);
    });
}

void smaxFratioR(int* df, int* k, int* count, double* mean, double* median, double* mode,
                 double* variance, double* third, double* fourth) {
    velmora::forElements(*count, [&](int i) {
        smaxFratio(df[i], k[i], &mean[i], &median[i], &mode[i], &variance[i], &third[i],
                   &fourth[i]);
    });
}

}  // extern "C"

// Registration of this family's entry points with R.
extern const R_CMethodDef maxFratioCEntries[] = {
    {"pmaxFratioR", velmora::entry(&pmaxFratioR), 5, nullptr},
    {"umaxFratioR", velmora::entry(&umaxFratioR), 5, nullptr},
    {"dmaxFratioR", velmora::entry(&dmaxFratioR), 5, nullptr},
    {"qmaxFratioR", velmora::entry(&qmaxFratioR), 5, nullptr},
    {"rmaxFratioR", velmora::entry(&rmaxFratioR), 5, nullptr},
    {"smaxFratioR", velmora::entry(&smaxFratioR), 9, nullptr},
    {nullptr, nullptr, 0, nullptr}};

extern const R_CallMethodDef maxFratioCallEntries[] = {
    {nullptr, nullptr, 0}};
