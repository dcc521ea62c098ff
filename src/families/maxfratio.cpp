// Maximum F-ratio (Hartley's statistic): the largest over the smallest of k
// chi-square variances on df degrees of freedom. With u = F(s) the chance of
// the smallest variance s, the lower tail is k int_0^1 (F(x s) - u)^(k-1) du,
// the upper tail k int_0^1 [(1 - u)^(k-1) - (F(x s) - u)^(k-1)] du and the
// density k (k-1) int_0^1 s f(x s) (F(x s) - u)^(k-2) du. Each is summed in
// log space by Gauss-Legendre panels over the normal score z = Phi^-1(u), on
// which all three are smooth and unimodal for every df and k; far in the
// upper tail, the upper tail and the density over that of a point between s
// and x s instead. The chi-square
// values at the nodes depend on df alone and are computed once per df and
// call. For k = 2 the closed forms of the F distribution serve. Quantiles
// solve the tail as given by safeguarded Newton steps on ln x or ln(x - 1),
// from a stored Johnson curve where there is one; variates are drawn directly.
#include <cmath>

#include <R.h>
#include <Rmath.h>
// Rmath.h maps the name df to Rf_df; here df is the degrees of freedom and
// the F density is called by its full name.
#undef df

#include "velmora/velmora.h"

namespace {

const double kLn2 = 0.6931471805599453;
const double kLnSqrt2Pi = 0.9189385332046728;
const double kFloor = 1.000001;  // the smallest quantile the .C entry returns

// 16-point Gauss-Legendre rule on [-1, 1]: positive nodes and their weights.
const int kNodes = 16;
const double kLegendreNode[8] = {0.0950125098376374402, 0.2816035507792589132,
                                 0.4580167776572273863, 0.6178762444026437484,
                                 0.7554044083550030339, 0.8656312023878317439,
                                 0.9445750230732325761, 0.9894009349916499326};
const double kLegendreWeight[8] = {0.1894506104550684963, 0.1826034150449235889,
                                   0.1691565193950025382, 0.1495959888165767321,
                                   0.1246289712555338721, 0.0951585116824927848,
                                   0.0622535239386478929, 0.0271524594117540949};
inline double legendreNode(int j) { return j < 8 ? -kLegendreNode[7 - j] : kLegendreNode[j - 8]; }
inline double legendreWeight(int j) { return j < 8 ? kLegendreWeight[7 - j] : kLegendreWeight[j - 8]; }

// ln(1 - e^a) for a <= 0, without cancellation at either end.
inline double log1mexp(double a) {
    if (!(a < 0)) return R_NegInf;
    return a > -kLn2 ? std::log(-std::expm1(a)) : std::log1p(-std::exp(a));
}

// ---- The chi-square values of the quadrature grid, per df ---------------
// z runs over [-38, 40]: below -38 Phi(z) < 1e-315; up to 40 for the upper
// tail taken over x s (below), whose weight grows as e^(x s / 2). Level L
// cuts it into panels of width 2^-L; sharper integrands (larger k) take finer
// levels.
const double kZLow = -38;
const int kBasePanels = 78;
const int kLevels = 4;
const int kAllPanels = kBasePanels * ((1 << kLevels) - 1);

struct GridNode {
    double s, logS, logF, logG;  // s = Q(Phi(z)), ln s, ln F(s), ln(1 - F(s))
    double logSf;                // ln(s f(s))
    double logWeight;            // ln(weight * phi(z)): du = phi(z) dz; -Inf where s underflows
};

struct ChisqGrid {
    int df;            // 0: the slot is free
    GridNode* nodes;   // kAllPanels panels of kNodes, from R's transient memory
};

// The grids of one call: a few df at a time, each filled panel by panel as
// elements reach it. Plain memory only, so an interrupt or an error may cross it.
const int kCachedGrids = 4;
struct GridCache {
    ChisqGrid grids[kCachedGrids];
    int next;
};

GridCache emptyCache() {
    GridCache c;
    for (int i = 0; i < kCachedGrids; ++i) c.grids[i] = ChisqGrid{0, nullptr};
    c.next = 0;
    return c;
}

ChisqGrid& gridFor(GridCache& cache, int df) {
    for (int i = 0; i < kCachedGrids; ++i)
        if (cache.grids[i].df == df) return cache.grids[i];
    ChisqGrid& g = cache.grids[cache.next];
    cache.next = (cache.next + 1) % kCachedGrids;
    if (!g.nodes)
        g.nodes = reinterpret_cast<GridNode*>(R_alloc(kAllPanels * kNodes, sizeof(GridNode)));
    g.df = df;
    for (int p = 0; p < kAllPanels; ++p) g.nodes[p * kNodes].s = R_NaN;  // not yet filled
    return g;
}

const GridNode* panelNodes(ChisqGrid& g, int level, int panel) {
    GridNode* nodes = g.nodes + (kBasePanels * ((1 << level) - 1) + panel) * kNodes;
    if (!std::isnan(nodes[0].s)) return nodes;
    double h = std::ldexp(1.0, -level), centre = kZLow + (panel + 0.5) * h;
    for (int j = 0; j < kNodes; ++j) {
        GridNode& n = nodes[j];
        double z = centre + h / 2 * legendreNode(j);
        // s from the smaller normal tail, so that it keeps its digits at both ends.
        n.s = z < 0 ? Rf_qchisq(Rf_pnorm5(z, 0, 1, 1, 1), g.df, 1, 1)
                    : Rf_qchisq(Rf_pnorm5(z, 0, 1, 0, 1), g.df, 0, 1);
        if (!(n.s > 0 && std::isfinite(n.s))) {
            n.s = 0;
            n.logS = n.logF = n.logSf = n.logWeight = R_NegInf;
            n.logG = 0;
            continue;
        }
        n.logS = std::log(n.s);
        n.logF = Rf_pchisq(n.s, g.df, 1, 1);
        n.logG = Rf_pchisq(n.s, g.df, 0, 1);
        n.logSf = n.logS + Rf_dchisq(n.s, g.df, 1);
        n.logWeight = std::log(legendreWeight(j) * h / 2) - z * z / 2 - kLnSqrt2Pi;
    }
    return nodes;
}

// Panel width 2^-level at most 4 / sqrt(k): the integrands narrow as 1 / sqrt(k).
// For df = 1, F(x s) turns from 0 to 1 within about 1 / |z| of the normal
// score of s, which is far out for larger x: the integrals over s take panels
// half as wide (those over v, far out, do not need them).
int levelFor(double k, int df) {
    int level = 0;
    while (level < kLevels - 1 && std::ldexp(1.0, -level) > 4 / std::sqrt(k)) ++level;
    level += df <= 1 ? 1 : 0;
    return level < kLevels ? level : kLevels - 1;
}

// Far in the upper tail the integrands over v are no narrower than the
// smallest variance's distribution, about 1 / sqrt(2 ln k) in z: panels of
// width 1/2 at most.
int tiltLevel(double k) { return levelFor(k < 256 ? k : 256, 2); }

// ---- The integrands at one node ------------------------------------------
struct Point {
    double x, logx;  // x and ln x (ln x given, so that x = 1 + e^w keeps its digits)
    int df;
    double halfDf, k;
};

// ln(F(x s) - F(s)). Where ln x (df/2 + x s/2) <= 2 the difference would
// cancel; there it is the integral of t f(t) over ln t from ln s to ln(x s),
// by the same 16-point rule, written relative to s f(s). Elsewhere the two
// values differ by a factor above about e^2 in the smaller tail.
double logDifference(const Point& e, const GridNode& n, double logUpperAtXs) {
    double xs = e.x * n.s;
    if (e.logx * (e.halfDf + xs / 2) <= 2) {
        double sum = 0;
        for (int j = 0; j < kNodes; ++j) {
            double d = e.logx * (1 + legendreNode(j)) / 2;
            sum += legendreWeight(j) * std::exp(e.halfDf * d - n.s * std::expm1(d) / 2);
        }
        return n.logSf + std::log(sum * e.logx / 2);
    }
    if (n.logF <= -kLn2) {
        double lower = Rf_pchisq(xs, e.df, 1, 1);
        return lower + log1mexp(n.logF - lower);
    }
    if (std::isnan(logUpperAtXs)) logUpperAtXs = Rf_pchisq(xs, e.df, 0, 1);
    return n.logG + log1mexp(logUpperAtXs - n.logG);
}

// ln of (F(x s) - u)^(k-1) du, without the factor k.
double lowerIntegrand(const Point& e, const GridNode& n) {
    if (n.logWeight == R_NegInf) return R_NegInf;
    return n.logWeight + (e.k - 1) * logDifference(e, n, R_NaN);
}

// ln of s f(x s) (F(x s) - u)^(k-2) du, without the factor k (k - 1).
double densityIntegrand(const Point& e, const GridNode& n, double logD) {
    if (n.logWeight == R_NegInf) return R_NegInf;
    return n.logWeight + n.logS + Rf_dchisq(e.x * n.s, e.df, 1) + (e.k - 2) * logD;
}

// ln(1 - (1 - r)^(k-1)) from ln r and ln(1 - r); where r is below about
// 1e-22 / k (and may underflow) it is ln((k - 1) r) to rounding.
inline double logBracket(double k, double logR, double log1mr) {
    if (logR < -50 - std::log(k)) return std::log(k - 1) + logR;
    return std::log(-std::expm1((k - 1) * log1mr));
}

// ln of [(1 - u)^(k-1) - (F(x s) - u)^(k-1)] du = (1 - u)^(k-1) [1 - (1 - r)^(k-1)] du
// with r = (1 - F(x s)) / (1 - u), without the factor k: from r itself while
// it is small, from the difference once 1 - r is.
double upperIntegrand(const Point& e, const GridNode& n, double* logD) {
    if (n.logWeight == R_NegInf) return R_NegInf;
    double logUpper = Rf_pchisq(e.x * n.s, e.df, 0, 1);
    double r = std::exp(logUpper - n.logG), log1mr;
    if (r < 0.5) {
        log1mr = std::log1p(-r);
        if (logD) *logD = n.logG + log1mr;
    } else {
        log1mr = logDifference(e, n, logUpper) - n.logG;
        if (logD) *logD = log1mr + n.logG;
    }
    return n.logWeight + (e.k - 1) * n.logG + logBracket(e.k, logUpper - n.logG, log1mr);
}

// Far in the upper tail the mass of the integrals over s lies where s is
// small and x s large, for large df at both ends of the chi-square body at
// once, beyond the grid. There the upper tail and the density are taken over
// v = x^theta s instead, with theta in [0, 1] putting the peak of
// f(s) (1 - F(x s)) at v = df, inside the body: with f(v x^-theta) x^-theta dv
// = x^(-theta df/2) e^(v (1 - x^-theta) / 2) du_v for u_v = F(v), they are
// x^(-theta df/2) times integrals over u_v of that exponential and the
// integrands over s, whose chi-square values at s = v x^-theta and
// x s = v x^(1-theta) are then computed at each node.
struct Tilt {
    double logShift;  // theta ln x
    double shrink;    // x^-theta: s = v shrink
    double grow;      // x^(1-theta): x s = v grow
};

// The tilt for x: theta from the peak of f(s) (1 - F(x s)) in ln s, found by
// golden sections to about 1e-3 (the peak need only fall inside the body).
// The better of the two inner points of a golden-section search for the
// maximum of f on [*a, *b] after `iterations` narrowings, with its value;
// *a and *b are left at the final bracket.
struct Peak {
    double x, value;
};

template <class F>
Peak goldenMaximum(double* a, double* b, F f, int iterations) {
    const double ratio = 0.6180339887498949;
    double c = *b - ratio * (*b - *a), d = *a + ratio * (*b - *a), fc = f(c), fd = f(d);
    for (int i = 0; i < iterations; ++i) {
        if (fc > fd) {
            *b = d;
            d = c;
            fd = fc;
            c = *b - ratio * (*b - *a);
            fc = f(c);
        } else {
            *a = c;
            c = d;
            fc = fd;
            d = *a + ratio * (*b - *a);
            fd = f(d);
        }
    }
    return fc > fd ? Peak{c, fc} : Peak{d, fd};
}

Tilt tiltFor(const Point& e) {
    double a = std::log(static_cast<double>(e.df)) - e.logx - 60, b = std::log(static_cast<double>(e.df)) + 10;
    auto h = [&](double t) {
        double s = std::exp(t);
        return Rf_dchisq(s, e.df, 1) + t + Rf_pchisq(e.x * s, e.df, 0, 1);
    };
    goldenMaximum(&a, &b, h, 25);
    double theta = (std::log(static_cast<double>(e.df)) - (a + b) / 2) / e.logx;
    theta = theta > 1 ? 1 : theta > 0 ? theta : 0;
    return Tilt{theta * e.logx, std::exp(-theta * e.logx), std::exp((1 - theta) * e.logx)};
}

// Where the integrals over s reach: x below 4 and ln x below 10 sds of ln s.
bool needsTilt(const Point& e) { return e.x >= 4 || e.logx * std::sqrt(e.df / 8.0) > 10; }

// ln of the upper integrand over u_v without k x^(-theta df/2); ln(F(x s) - F(s)) to *logD.
double upperIntegrandTilted(const Point& e, const Tilt& tilt, const GridNode& n, double* logD) {
    if (n.logWeight == R_NegInf) return R_NegInf;
    double s = n.s * tilt.shrink, xs = n.s * tilt.grow;
    double logUpper = Rf_pchisq(s, e.df, 0, 1), logUpperAtXs = Rf_pchisq(xs, e.df, 0, 1);
    double r = std::exp(logUpperAtXs - logUpper), log1mr;
    if (r < 0.5) {
        log1mr = std::log1p(-r);
    } else {
        double logLower = Rf_pchisq(s, e.df, 1, 1), diff;
        if (logLower <= -kLn2) {
            double logLowerAtXs = Rf_pchisq(xs, e.df, 1, 1);
            diff = logLowerAtXs + log1mexp(logLower - logLowerAtXs);
        } else {
            diff = logUpper + log1mexp(logUpperAtXs - logUpper);
        }
        log1mr = diff - logUpper;
    }
    if (logD) *logD = logUpper + log1mr;
    return n.logWeight + n.s * (1 - tilt.shrink) / 2 + (e.k - 1) * logUpper +
           logBracket(e.k, logUpperAtXs - logUpper, log1mr);
}

// ln of the density's integrand over u_v without k (k-1) x^(-theta df/2).
double densityIntegrandTilted(const Point& e, const Tilt& tilt, const GridNode& n, double logD) {
    if (n.logWeight == R_NegInf) return R_NegInf;
    return n.logWeight + n.s * (1 - tilt.shrink) / 2 + n.logS - tilt.logShift +
           Rf_dchisq(n.s * tilt.grow, e.df, 1) + (e.k - 2) * logD;
}


// Where (1 - r)^(k-1) < e^-45 the bracket of the upper integrand is 1, and
// stays 1 towards u = 0: the rest is k^-1 times k int_0^u0 (1 - u)^(k-1) du
// = 1 - (1 - u0)^k, u0 = Phi(z).
struct UpperClosure {
    const Point& e;
    bool active;
    double operator()(const GridNode& n, double z) const {
        if (!active || n.logWeight == R_NegInf) return R_NaN;
        double logUpper = Rf_pchisq(e.x * n.s, e.df, 0, 1);
        double r = std::exp(logUpper - n.logG);
        double log1mr = r < 0.5 ? std::log1p(-r) : logDifference(e, n, logUpper) - n.logG;
        if (!((e.k - 1) * log1mr < -45)) return R_NaN;
        return std::log(-std::expm1(e.k * Rf_pnorm5(z, 0, 1, 0, 1))) - std::log(e.k);
    }
};

// A sum of e^v kept as top + ln(sum), so that no term under- or overflows.
struct LogSum {
    double top = R_NegInf, sum = 0;
    void add(double v) {
        if (!(v > R_NegInf)) return;
        if (v > top) {
            sum = sum * std::exp(top - v) + 1;
            top = v;
        } else {
            sum += std::exp(v - top);
        }
    }
    void add(const LogSum& o) {
        if (o.sum > 0) add(o.top + std::log(o.sum));
    }
    double value() const { return sum > 0 ? top + std::log(sum) : R_NegInf; }
};

// The logs of N integrals over u whose log integrands kernel(node, v) writes
// into v[0 .. N-1]. The largest panel of v[0] is found by a ternary search on
// one node per panel; panels are then added outwards on each side until every
// integrand has fallen below e^-40 of its total and is still falling.
// closure(node, z), where given, may end the left side early: node is the
// leftmost node added so far and z the left edge of its panel; it returns the
// log of the rest of integral 0 to the left of z in closed form where that is
// known there (else NaN), which the others must then no longer need.
struct NoClosure {
    double operator()(const GridNode&, double) const { return R_NaN; }
};

template <int N, class Kernel, class Closure = NoClosure>
void integrate(ChisqGrid& g, int level, Kernel kernel, double* out,
               Closure closure = Closure()) {
    int panels = kBasePanels << level;
    double h = std::ldexp(1.0, -level);
    auto probe = [&](int i) {
        double v[N];
        kernel(panelNodes(g, level, i)[kNodes / 2], v);
        return v[0] > R_NegInf ? v[0] : R_NegInf;
    };
    int lo = 0, hi = panels - 1;
    while (hi - lo > 2) {
        int m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        double a = probe(m1), b = probe(m2);
        // Only the left end (where s underflows) is -Inf: both there, go right.
        if (a == R_NegInf && b == R_NegInf) lo = m2;
        else if (a < b) lo = m1 + 1;
        else hi = m2 - 1;
    }
    int best = lo;
    double bestValue = probe(lo);
    for (int i = lo + 1; i <= hi; ++i) {
        double v = probe(i);
        if (v > bestValue) {
            bestValue = v;
            best = i;
        }
    }
    auto panelSums = [&](int i, LogSum* sums) {
        const GridNode* nodes = panelNodes(g, level, i);
        double v[N];
        for (int j = 0; j < kNodes; ++j) {
            kernel(nodes[j], v);
            for (int m = 0; m < N; ++m) sums[m].add(v[m]);
        }
    };
    LogSum total[N];
    panelSums(best, total);
    double centre[N];
    for (int m = 0; m < N; ++m) centre[m] = total[m].value();
    for (int direction = -1; direction <= 1; direction += 2) {
        double previous[N];
        for (int m = 0; m < N; ++m) previous[m] = centre[m];
        for (int i = best + direction; i >= 0 && i < panels; i += direction) {
            if (direction < 0) {
                double rest = closure(panelNodes(g, level, i + 1)[0], kZLow + (i + 1) * h);
                if (!std::isnan(rest)) {
                    total[0].add(rest);
                    break;
                }
            }
            LogSum sums[N];
            panelSums(i, sums);
            bool negligible = true;
            for (int m = 0; m < N; ++m) {
                total[m].add(sums[m]);
                double v = sums[m].value();
                if (!(v == R_NegInf || (v < total[m].value() - 40 && v <= previous[m])))
                    negligible = false;
                previous[m] = v;
            }
            if (negligible) break;
        }
    }
    for (int m = 0; m < N; ++m) out[m] = total[m].value();
}

Point point(double x, double logx, int df, int k) {
    return Point{x, logx, df, df / 2.0, static_cast<double>(k)};
}

// The logs of the lower tail, the upper tail and the density for k >= 3 and
// 1 < x < Inf.
// For df <= 3, far in the upper tail (where the upper tail is taken over v)
// the lower tail is 1 minus the upper, which has all its digits there: the
// integral over s would need panels finer than the steep rise of F(x s).
double logUpperTail(const Point& e, GridCache& cache);

double logLowerTail(const Point& e, GridCache& cache) {
    if (e.df <= 3 && needsTilt(e)) {
        double upper = logUpperTail(e, cache);
        if (upper < -kLn2) return log1mexp(upper);
    }
    double v;
    integrate<1>(gridFor(cache, e.df), levelFor(e.k, e.df),
                 [&](const GridNode& n, double* out) { out[0] = lowerIntegrand(e, n); }, &v);
    return std::fmin(v + std::log(e.k), 0);
}

double logUpperTail(const Point& e, GridCache& cache) {
    double v;
    if (needsTilt(e)) {
        Tilt tilt = tiltFor(e);
        integrate<1>(gridFor(cache, e.df), tiltLevel(e.k), [&](const GridNode& n, double* out) {
            out[0] = upperIntegrandTilted(e, tilt, n, nullptr);
        }, &v);
        return std::fmin(v + std::log(e.k) - e.halfDf * tilt.logShift, 0);
    }
    integrate<1>(gridFor(cache, e.df), levelFor(e.k, e.df),
                 [&](const GridNode& n, double* out) { out[0] = upperIntegrand(e, n, nullptr); },
                 &v, UpperClosure{e, true});
    return std::fmin(v + std::log(e.k), 0);
}

double logDensity(const Point& e, GridCache& cache) {
    double v;
    if (needsTilt(e)) {
        Tilt tilt = tiltFor(e);
        integrate<1>(gridFor(cache, e.df), tiltLevel(e.k), [&](const GridNode& n, double* out) {
            double logD;
            upperIntegrandTilted(e, tilt, n, &logD);
            out[0] = densityIntegrandTilted(e, tilt, n, logD);
        }, &v);
        return v + std::log(e.k) + std::log(e.k - 1) - e.halfDf * tilt.logShift;
    }
    integrate<1>(gridFor(cache, e.df), levelFor(e.k, e.df), [&](const GridNode& n, double* out) {
        out[0] = densityIntegrand(e, n, logDifference(e, n, R_NaN));
    }, &v);
    return v + std::log(e.k) + std::log(e.k - 1);
}

// One tail and the density from the same differences, for Newton steps.
void logTailAndDensity(const Point& e, bool upper, int level, GridCache& cache, double* logTail,
                       double* logDens) {
    double v[2];
    if (upper && needsTilt(e)) {
        Tilt tilt = tiltFor(e);
        integrate<2>(gridFor(cache, e.df), level < tiltLevel(e.k) ? level : tiltLevel(e.k), [&](const GridNode& n, double* out) {
            double logD = R_NegInf;
            out[0] = upperIntegrandTilted(e, tilt, n, &logD);
            out[1] = densityIntegrandTilted(e, tilt, n, logD);
        }, v);
        *logTail = std::fmin(v[0] + std::log(e.k) - e.halfDf * tilt.logShift, 0);
        *logDens = v[1] + std::log(e.k) + std::log(e.k - 1) - e.halfDf * tilt.logShift;
        return;
    }
    integrate<2>(gridFor(cache, e.df), level, [&](const GridNode& n, double* out) {
        double logD;
        if (upper) {
            out[0] = upperIntegrand(e, n, &logD);
        } else {
            logD = logDifference(e, n, R_NaN);
            out[0] = n.logWeight == R_NegInf ? R_NegInf : n.logWeight + (e.k - 1) * logD;
        }
        out[1] = densityIntegrand(e, n, logD);
    }, v, UpperClosure{e, upper});
    *logTail = std::fmin(v[0] + std::log(e.k), 0);
    *logDens = v[1] + std::log(e.k) + std::log(e.k - 1);
}

// ---- k = 2: the F distribution folded at 1 --------------------------------
// With B ~ Beta(df/2, df/2) the variance ratio is B / (1 - B), and
// T = (2B - 1)^2 ~ Beta(1/2, df/2): X <= x exactly when
// T <= ((x - 1) / (x + 1))^2, and 1 - T = 4x / (x + 1)^2 ~ Beta(df/2, 1/2).
double logTwoTail(double x, int df, bool upper) {
    double t = (x - 1) / (x + 1), a = df / 2.0;
    double complement = 4 / (x + 1) * (x / (x + 1));
    if (t * t <= 0.5) return Rf_pbeta(t * t, 0.5, a, !upper, 1);
    return Rf_pbeta(complement, a, 0.5, upper, 1);
}

double twoQuantile(double logLower, double logUpper, int df) {
    double a = df / 2.0;
    bool lowerSmaller = logLower < logUpper;
    double T = lowerSmaller ? Rf_qbeta(logLower, 0.5, a, 1, 1) : Rf_qbeta(logUpper, 0.5, a, 0, 1);
    if (T <= 0.5) {
        double t = std::sqrt(T);
        return (1 + t) / (1 - t);
    }
    double U = lowerSmaller ? Rf_qbeta(logLower, a, 0.5, 0, 1) : Rf_qbeta(logUpper, a, 0.5, 1, 1);
    double t = std::sqrt(1 - U);
    return (1 + t) * (1 + t) / U;
}

// ---- Quantiles for k >= 3 --------------------------------------------------
// Solves ln T(x) = target for the smaller tail T, given as both logs. The
// lower tail is solved on w = ln(x - 1), near 1 it is about (k - 1) w plus a
// constant; the upper on y = ln x, in which it falls about as -(df/2) y. The
// Newton steps are kept inside a bracket of the root, bisected where they
// leave it. The start is the stored Johnson curve's quantile where df <= 160
// and k <= 24, else a normal approximation of ln of the variances.
double solveQuantile(double logLower, double logUpper, int df, int k, GridCache& cache) {
    bool upper = logUpper < logLower;
    double target = upper ? logUpper : logLower;
    double x0 = R_NaN;
    if (df <= 160 && k <= 24) x0 = xzjohnson(Rf_qnorm5(logLower, 0, 1, 1, 1), GetClosestJohnsonParms(df, k));
    if (!(x0 > 1 && std::isfinite(x0))) {
        // ln s has about the sd sqrt(2 / df); the range of k normals is about 3 sqrt(ln k).
        double spread = std::sqrt(2.0 / df) * 3 * std::sqrt(std::log(static_cast<double>(k)));
        x0 = std::exp(spread < 700 ? spread : 700);
    }
    // The variable v and the bracket [a, b] in which sign * (ln T - target) changes sign.
    double sign = upper ? -1 : 1;
    double v = upper ? std::log(x0) : std::log(x0 - 1);
    double a = upper ? 0 : R_NegInf, b = R_PosInf;
    // The first steps take coarser panels, until the residual is below 1e-3
    // (or they stall); then the bracket starts again on the full level.
    int fine = levelFor(k, df), level = fine > 2 ? fine - 2 : 0;
    double best = v, bestResidual = R_PosInf, widen = 1;
    for (int iteration = 0; iteration < 200; ++iteration) {
        double x = upper ? std::exp(v) : 1 + std::exp(v);
        double logx = upper ? v : std::log1p(std::exp(v));
        if (!std::isfinite(x)) {
            b = v;
            v = std::isfinite(a) ? (a + b) / 2 : v - 1;
            continue;
        }
        double logT, logDens;
        logTailAndDensity(point(x, logx, df, k), upper, level, cache, &logT, &logDens);
        double residual = logT - target;
        if (std::isnan(residual)) return R_NaN;
        if (level < fine && (std::fabs(residual) < 1e-3 || iteration >= 30)) {
            level = fine;
            a = upper ? 0 : R_NegInf;
            b = R_PosInf;
            widen = 1;
            bestResidual = R_PosInf;
            --iteration;
            continue;
        }
        if (std::fabs(residual) < bestResidual) {
            bestResidual = std::fabs(residual);
            best = v;
        }
        if (residual == 0) break;
        if (sign * residual < 0) a = v;
        else b = v;
        // d ln T / dv = f(x) dx/dv / T, dx/dv = x for y and x - 1 for w.
        double slope = sign * std::exp(logDens + v - logT);
        double next = v - residual / slope;
        if (std::fabs(next - v) <= 1e-13 * (1 + std::fabs(v))) {
            best = next;
            break;
        }
        if (!(next > a && next < b)) {
            // Outside the bracket (or no finite step): halve it, or widen it
            // by doubling steps while one side is still open.
            if (std::isfinite(a) && std::isfinite(b)) next = (a + b) / 2;
            else next = std::isfinite(a) ? v + (widen *= 2) : v - (widen *= 2);
        }
        if (b - a <= 1e-13 * (1 + std::fabs(v))) {
            best = next;
            break;
        }
        v = next;
    }
    return upper ? std::exp(best) : 1 + std::exp(best);
}

// ---- The .C entry points' scalar forms, on a call's grids ------------------
bool invalid(double x, int df, int k) { return !(x > 0) || df <= 0 || k <= 0; }

double lowerTail(double x, int df, int k, GridCache& cache) {
    if (invalid(x, df, k)) return R_NaReal;
    if (x < 1) return 0;
    if (k == 2) return 1 - 2 * (1 - Rf_pf(x, df, df, 1, 0));
    if (std::isinf(x) || k == 1) return 1;
    return std::exp(logLowerTail(point(x, std::log1p(x - 1), df, k), cache));
}

double upperTail(double x, int df, int k, GridCache& cache) {
    if (invalid(x, df, k)) return R_NaReal;
    if (x < 1) return 1;
    if (k == 2) return 1 - lowerTail(x, df, k, cache);
    if (std::isinf(x) || k == 1) return 0;
    return std::exp(logUpperTail(point(x, std::log1p(x - 1), df, k), cache));
}

// One variance (k = 1) gives the point 1, which has no density.
double density(double x, int df, int k, GridCache& cache) {
    if (invalid(x, df, k)) return R_NaReal;
    if (x < 1 || k == 1) return 0;
    if (k == 2) return 2 * Rf_df(x, df, df, 0);
    if (std::isinf(x)) return 0;
    return std::exp(logDensity(point(x, std::log1p(x - 1), df, k), cache));
}

double quantile(double p, int df, int k, GridCache& cache) {
    if (!(p >= 0 && p <= 1) || df <= 0 || k <= 0) return R_NaReal;
    if (k == 2) return Rf_qf(1 - (1 - p) / 2, df, df, 1, 0);
    if (df > 160 || k > 24) return R_NaReal;
    if (p == 0 || k == 1) return kFloor;
    if (p == 1) return R_PosInf;
    double x = solveQuantile(std::log(p), std::log1p(-p), df, k, cache);
    if (std::isnan(x)) return R_NaReal;
    return x >= kFloor ? x : kFloor;
}

// ---- The summary -----------------------------------------------------------
// The mean and central moments over [lo, hi], by the 16-point rule on ln x in
// at least 4 panels of width at most 2 (the density is smooth on ln x, and the
// rule exact for polynomials of degree 31); one density per node serves all four.
void moments(int df, int k, double lo, double hi, GridCache& cache, double* out) {
    double a = std::log(lo), b = std::log(hi);
    int panels = static_cast<int>(std::ceil((b - a) / 2));
    if (panels < 4) panels = 4;
    double h = (b - a) / panels;
    int count = panels * kNodes;
    double* xs = reinterpret_cast<double*>(R_alloc(count, sizeof(double)));
    double* ws = reinterpret_cast<double*>(R_alloc(count, sizeof(double)));
    double mean = 0;
    for (int p = 0; p < panels; ++p) {
        for (int j = 0; j < kNodes; ++j) {
            int i = p * kNodes + j;
            double x = std::exp(a + (p + 0.5) * h + h / 2 * legendreNode(j));
            xs[i] = x;
            ws[i] = h / 2 * legendreWeight(j) * x * (h > 0 ? density(x, df, k, cache) : 0);
            mean += ws[i] * x;
        }
    }
    double m2 = 0, m3 = 0, m4 = 0;
    for (int i = 0; i < count; ++i) {
        double d = xs[i] - mean, w = ws[i] * d * d;
        m2 += w;
        m3 += w * d;
        m4 += w * d * d;
    }
    out[0] = mean;
    out[3] = m2;
    out[4] = m3;
    out[5] = m4;
}

// The point of a 128-point grid on [low, high] where the density is largest.
double gridMode(int df, int k, double low, double high, GridCache& cache) {
    double step = (high - low) / 127, best = -1, at = 0, x = low;
    for (int i = 0; i < 128; ++i, x += step) {
        double f = density(x, df, k, cache);
        if (f > best) {
            best = f;
            at = x;
        }
    }
    return at;
}

// The summary of the .C entry point: over the central 98 % (not rescaled by
// its mass), the mode on a 128-point grid over it; NA where the quantiles are
// (df > 160 or k > 24, k != 2).
void summaryOnGrid(int df, int k, GridCache& cache, double* out) {
    for (int j = 0; j < 6; ++j) out[j] = R_NaReal;
    if (df < 1 || k < 1) return;
    double lo = quantile(0.01, df, k, cache), hi = quantile(0.99, df, k, cache);
    if (!R_finite(lo) || !R_finite(hi)) return;
    moments(df, k, lo, hi, cache, out);
    out[1] = quantile(0.5, df, k, cache);
    out[2] = gridMode(df, k, lo, hi, cache);
}

// ---- Kernels of the R functions: base R's domain rules, tails and logs ----

bool validParameters(double df, double k) { return df >= 1 && k >= 1; }

double densityKernel(double x, double dfValue, double kValue, bool giveLog, GridCache& cache) {
    if (!validParameters(dfValue, kValue)) return R_NaN;
    int df = static_cast<int>(dfValue), k = static_cast<int>(kValue);
    double zero = giveLog ? R_NegInf : 0;
    if (!(x >= 1) || std::isinf(x)) return zero;
    if (k == 1) return x == 1 ? R_PosInf : zero;  // the point 1, as a normal of sd 0
    double v;
    if (k == 2) v = kLn2 + Rf_df(x, df, df, 1);
    else if (x == 1) v = R_NegInf;
    else v = logDensity(point(x, std::log1p(x - 1), df, k), cache);
    return giveLog ? v : std::exp(v);
}

double probabilityKernel(double x, double dfValue, double kValue, bool lower, bool logp,
                         GridCache& cache) {
    if (!validParameters(dfValue, kValue)) return R_NaN;
    int df = static_cast<int>(dfValue), k = static_cast<int>(kValue);
    // k = 1 is the point 1: every x >= 1 has the whole mass below it.
    bool zero = x < 1 || (x == 1 && k > 1), one = std::isinf(x) || (k == 1 && x >= 1);
    if (zero || one) {
        bool atOne = one == lower;
        return logp ? (atOne ? 0 : R_NegInf) : (atOne ? 1 : 0);
    }
    double v;
    if (k == 2) {
        v = logTwoTail(x, df, !lower);
    } else {
        // A log tail above ln 1/2 is taken from the other tail's, so that it
        // keeps its digits as it nears 0.
        Point e = point(x, std::log1p(x - 1), df, k);
        v = lower ? logLowerTail(e, cache) : logUpperTail(e, cache);
        if (logp && v > -kLn2) v = log1mexp(lower ? logUpperTail(e, cache) : logLowerTail(e, cache));
    }
    return logp ? v : std::exp(v);
}

double quantileKernel(double p, double dfValue, double kValue, bool lower, bool logp,
                      GridCache& cache) {
    if (!validParameters(dfValue, kValue)) return R_NaN;
    int df = static_cast<int>(dfValue), k = static_cast<int>(kValue);
    if (logp ? !(p <= 0) : !(p >= 0 && p <= 1)) return R_NaN;
    // Both tails' logs from the one given, each without cancellation.
    double given = logp ? p : std::log(p);
    double other = logp ? log1mexp(p) : std::log1p(-p);
    double logLower = lower ? given : other, logUpper = lower ? other : given;
    if (k == 1) return 1;
    if (logLower == R_NegInf) return 1;
    if (logUpper == R_NegInf) return R_PosInf;
    if (k == 2) return twoQuantile(logLower, logUpper, df);
    return solveQuantile(logLower, logUpper, df, k, cache);
}

// The summary of the R function: the same moments over the central 98 % for
// any df and k, the mode refined around the best of 16 points on ln x (the
// density is unimodal; k = 2: the folded F density falls from 1); k = 1 is
// the point 1.
void summaryKernel(double dfValue, double kValue, GridCache& cache, double* out) {
    if (!validParameters(dfValue, kValue)) {
        for (int j = 0; j < 6; ++j) out[j] = R_NaN;
        return;
    }
    int df = static_cast<int>(dfValue), k = static_cast<int>(kValue);
    if (k == 1) {
        double point[6] = {1, 1, 1, 0, 0, 0};
        for (int j = 0; j < 6; ++j) out[j] = point[j];
        return;
    }
    auto q = [&](double p) { return quantileKernel(p, dfValue, kValue, true, false, cache); };
    double lo = q(0.01), hi = q(0.99);
    moments(df, k, lo, hi, cache, out);
    out[1] = q(0.5);
    if (k == 2) {
        out[2] = 1;
        return;
    }
    auto f = [&](double y) { return logDensity(point(std::exp(y), y, df, k), cache); };
    double a = std::log(lo), b = std::log(hi), step = (b - a) / 15, at = a, best = R_NegInf;
    for (int i = 0; i < 16; ++i) {
        double y = a + i * step, v = f(y);
        if (v > best) {
            best = v;
            at = y;
        }
    }
    // Ten golden sections, then the vertex of the parabola through three
    // points about the best, twice, the second time 1e-4 of the grid apart.
    double left = std::fmax(at - step, a / 2), right = at + step;
    Peak peak = goldenMaximum(&left, &right, f, 10);
    double y = peak.x, fy = peak.value;
    double widths[2] = {(right - left) / 2, 1e-4 * step};
    for (double h : widths) {
        double fm = y - h > 0 ? f(y - h) : R_NegInf, fp = f(y + h);
        double curvature = fp - 2 * fy + fm;
        if (!(curvature < 0)) break;
        double shift = h * (fm - fp) / (2 * curvature);
        if (!(std::fabs(shift) <= h)) break;
        y += shift;
        fy = f(y);
    }
    out[2] = std::exp(y);
}

}  // namespace

// ---- Exported scalar functions ---------------------------------------------
// Each takes the grid of its df from transient memory and releases it on return.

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
    const void* mark = vmaxget();
    GridCache cache = emptyCache();
    double v = lowerTail(x, df, k, cache);
    vmaxset(mark);
    return v;
}

double qmaxfratio(double x, int df, int k) {
    const void* mark = vmaxget();
    GridCache cache = emptyCache();
    double v = upperTail(x, df, k, cache);
    vmaxset(mark);
    return v;
}

double fmaxfratio(double x, int df, int k) {
    const void* mark = vmaxget();
    GridCache cache = emptyCache();
    double v = density(x, df, k, cache);
    vmaxset(mark);
    return v;
}

// The lower-tail quantile, solved to rounding level from the table's Johnson
// curve; NA for df > 160 or k > 24 (k != 2), never below 1.000001.
double xmaxfratio(double p, int df, int k) {
    const void* mark = vmaxget();
    GridCache cache = emptyCache();
    double v = quantile(p, df, k, cache);
    vmaxset(mark);
    return v;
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

// Moments over the central 98 % (not rescaled by its mass) and a 128-point
// grid mode. Where the 1 % and 99 % quantiles are undefined (df > 160 or
// k > 24, k != 2) there is nothing to integrate over.
void smaxFratio(int df, int k, double* mean, double* median, double* mode, double* variance,
                double* third, double* fourth) {
    const void* mark = vmaxget();
    GridCache cache = emptyCache();
    double out[6];
    summaryOnGrid(df, k, cache, out);
    vmaxset(mark);
    *mean = out[0];
    *median = out[1];
    *mode = out[2];
    *variance = out[3];
    *third = out[4];
    *fourth = out[5];
}

namespace {

// result[i] = scalar(a[i], df[i], k[i], cache) for the .C entry points, with
// one grid cache for the call and an interrupt check every `checkEvery`
// elements (an element takes at most a few milliseconds, a quantile a few tens).
template <class Scalar>
void mapWithGrids(int count, double* result, Scalar scalar, const double* a, const int* df,
                  const int* k, int checkEvery) {
    GridCache cache = emptyCache();
    for (int i = 0; i < count; ++i) {
        result[i] = scalar(a[i], df[i], k[i], cache);
        if ((i + 1) % checkEvery == 0) R_CheckUserInterrupt();
    }
}

}  // namespace

extern "C" {

SEXP velm_dmaxFratio(SEXP x, SEXP df, SEXP k, SEXP log) {
    bool giveLog = velmora::readFlag(log);
    GridCache cache = emptyCache();
    return velmora::mapCall({x, df, k}, {"x", "df", "k"}, 1u << 1 | 1u << 2,
                            [&](const double* v) {
                                return densityKernel(v[0], v[1], v[2], giveLog, cache);
                            }, 16);
}

SEXP velm_pmaxFratio(SEXP q, SEXP df, SEXP k, SEXP lowerTail, SEXP logP) {
    bool lower = velmora::readFlag(lowerTail), logp = velmora::readFlag(logP);
    GridCache cache = emptyCache();
    return velmora::mapCall({q, df, k}, {"q", "df", "k"}, 1u << 1 | 1u << 2,
                            [&](const double* v) {
                                return probabilityKernel(v[0], v[1], v[2], lower, logp, cache);
                            }, 16);
}

SEXP velm_qmaxFratio(SEXP p, SEXP df, SEXP k, SEXP lowerTail, SEXP logP) {
    bool lower = velmora::readFlag(lowerTail), logp = velmora::readFlag(logP);
    GridCache cache = emptyCache();
    return velmora::mapCall({p, df, k}, {"p", "df", "k"}, 1u << 1 | 1u << 2,
                            [&](const double* v) {
                                return quantileKernel(v[0], v[1], v[2], lower, logp, cache);
                            }, 1);
}

// One scratch array of k doubles for the sets' draws, as long as the largest
// valid k of the call.
// The variates keep running extremes: no scratch sized by k.
SEXP velm_rmaxFratio(SEXP n, SEXP df, SEXP k) {
    return velmora::drawCall(n, {df, k}, {"df", "k"}, 1u | 1u << 1,
                             [](double* buffer, int b, const double* v, bool valid) {
                                 if (!valid) return;
                                 if (!(v[0] >= 1 && v[1] >= 1)) {
                                     for (int i = 0; i < b; ++i) buffer[i] = R_NaN;
                                     return;
                                 }
                                 rmaxFratio(buffer, b, static_cast<int>(v[0]),
                                            static_cast<int>(v[1]), nullptr);
                             });
}

SEXP velm_smaxFratio(SEXP df, SEXP k) {
    GridCache cache = emptyCache();
    return velmora::summaryCall({df, k}, {"df", "k"}, 1u | 1u << 1,
                                {"mean", "median", "mode", "variance", "third", "fourth"},
                                [&](const double* v, double* row) {
                                    summaryKernel(v[0], v[1], cache, row);
                                });
}

void pmaxFratioR(double* x, int* df, int* k, int* count, double* result) {
    mapWithGrids(*count, result, lowerTail, x, df, k, 16);
}

void umaxFratioR(double* x, int* df, int* k, int* count, double* result) {
    mapWithGrids(*count, result, upperTail, x, df, k, 16);
}

void dmaxFratioR(double* x, int* df, int* k, int* count, double* result) {
    mapWithGrids(*count, result, density, x, df, k, 16);
}

void qmaxFratioR(double* p, int* df, int* k, int* count, double* result) {
    mapWithGrids(*count, result, quantile, p, df, k, 1);
}

// The variates need no scratch of their own.
void rmaxFratioR(int* df, int* k, int* total, int* count, double* result) {
    velmora::drawSets(*total, *count, result, [&](double* buffer, int b, int i) {
        rmaxFratio(buffer, b, df[i], k[i], nullptr);
    });
}

void smaxFratioR(int* df, int* k, int* count, double* mean, double* median, double* mode,
                 double* variance, double* third, double* fourth) {
    GridCache cache = emptyCache();
    velmora::forElements(*count, [&](int i) {
        double out[6];
        summaryOnGrid(df[i], k[i], cache, out);
        mean[i] = out[0];
        median[i] = out[1];
        mode[i] = out[2];
        variance[i] = out[3];
        third[i] = out[4];
        fourth[i] = out[5];
        R_CheckUserInterrupt();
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
    {"dmaxFratio", velmora::entry(&velm_dmaxFratio), 4},
    {"pmaxFratio", velmora::entry(&velm_pmaxFratio), 5},
    {"qmaxFratio", velmora::entry(&velm_qmaxFratio), 5},
    {"rmaxFratio", velmora::entry(&velm_rmaxFratio), 3},
    {"smaxFratio", velmora::entry(&velm_smaxFratio), 2},
    {nullptr, nullptr, 0}};
