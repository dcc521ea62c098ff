// Classic and generalized hypergeometric distributions. P(x) = C(a, x)
// C(N - a, k - x) / C(N, k) with the binomial coefficients taken through the
// gamma function; real triples fall into ten types (classic, IAi ... IV).
// Tails sum exact term ratios; the classic tail falls back to Peizer's normal
// approximation (Peizer & Pratt, JASA 1968) when the exact sum overflows, and
// the IIB/IIIB types are normalised by Gauss's sum of 2F1 at 1.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include <R.h>
#include <Rmath.h>

#include "velmora/velmora.h"

const char* hyperNames[10] = {"classic", "IAi", "IAii", "IB",   "IIA",
                              "IIB",     "IIIA", "IIIB", "IV", "no type"};

namespace {

// The smallest count y in [lo, hi] with reaches(y), reaches being false
// below that count and true from it on: from the start x, doubling steps to
// a bracket, then bisection.
template <class Reaches>
double bracketSearch(double x, double lo, double hi, Reaches reaches) {
    double good, bad;
    if (reaches(x)) {
        good = x;
        bad = lo - 1;
        for (double step = 1; good > lo; step *= 2) {
            double y = std::max(lo, good - step);
            if (!reaches(y)) {
                bad = y;
                break;
            }
            good = y;
        }
    } else {
        bad = x;
        good = hi;
        for (double step = 1; bad < hi; step *= 2) {
            double y = std::min(hi, bad + step);
            if (reaches(y)) {
                good = y;
                break;
            }
            bad = y;
        }
    }
    while (good - bad > 1) {
        double mid = std::floor(bad + (good - bad) / 2);
        if (reaches(mid)) good = mid;
        else bad = mid;
    }
    return good;
}


const double kUnderflowCut = -709.1962086421661;  // ln 1e-308
const double kIntMax = 2147483647.0;
// How far the quantile search of a type without an upper end may climb
// beyond its normal-approximation start before it gives up (NA).
const double kSearchSteps = 1e7;

double L(double y) { return loggamma(y); }

double expCut(double v) { return v < kUnderflowCut ? 0 : std::exp(v); }

// A probability from its logarithm. For counts near 2^31 the log-gamma
// sums keep only about five digits and can come out just above 0; no
// probability exceeds 1.
double probability(double v) { return expCut(std::min(v, 0.0)); }

// Every parameter a 32-bit integer could hold: false for NaN and infinities.
// Supports and classic parameters are converted to int, so larger triples
// are NA everywhere.
bool representable(double a, double k, double N) {
    return std::fabs(a) <= kIntMax && std::fabs(k) <= kIntMax && std::fabs(N) <= kIntMax;
}

// ln |Gamma(y)| and the sign of Gamma(y). Negative arguments use the
// reflection Gamma(y) Gamma(1 - y) = pi / sin(pi y), so the time is bounded
// and the sign is known; poles give +inf.
double signedLogGamma(double y, int* sign) {
    *sign = 1;
    if (y > 0 || std::isnan(y)) return L(y);
    if (y == std::floor(y)) return R_PosInf;
    double m = std::floor(y), f = y - m;
    double sine = std::sin(M_PI * std::min(f, 1 - f));
    if (std::fmod(m, 2) != 0) *sign = -1;
    return std::log(M_PI) - std::log(sine) - L(1 - y);
}

// Accumulates sum +- ln |Gamma(y)| and the product of the signs.
struct SignedSum {
    double value = 0;
    int sign = 1;
    void add(double y) { term(y, 1); }
    void sub(double y) { term(y, -1); }
    void term(double y, int direction) {
        int s;
        value += direction * signedLogGamma(y, &s);
        sign *= s;
    }
};

// (p, q): the roles of a and k in the formulas of each type.
void roles(double a, double k, hyperType type, double* p, double* q) {
    bool exchange = type == IAii || type == IIIA || type == IIIB;
    *p = exchange ? k : a;
    *q = exchange ? a : k;
}

bool finiteType(hyperType type) {
    return type == classic || type == IAi || type == IAii || type == IIA || type == IIIA;
}

// Upper end of the support of a finite general type.
double upperEnd(double a, double k, hyperType type) {
    return type == IAi || type == IIA ? std::trunc(k) : std::trunc(a);
}

// Gauss: 2F1(-q, -p; c; 1) = Gamma(c) Gamma(N + 1) / (Gamma(N - p + 1)
// Gamma(N - q + 1)), c = N - p - q + 1; NA where c is a negative whole number
// or the value is no positive number.
double gaussSum(double p, double q, double N) {
    double c = N - p - q + 1;
    if (c <= 0 && c == std::floor(c)) return R_NaReal;
    SignedSum g;
    g.add(c);
    g.add(N + 1);
    g.sub(N - p + 1);
    g.sub(N - q + 1);
    double G = g.sign * std::exp(g.value);
    return std::isfinite(G) && G > 0 ? G : R_NaReal;
}

// Triples that pass the classification without being a distribution: IIA
// with N >= a (the terms change sign over the support), and IIB/IIIB whose
// normalising constant does not exist.
bool isDistribution(double a, double k, double N, hyperType type) {
    if (type == IIA) return N < a;
    if (type == IIB || type == IIIB) {
        double c = N - a - k + 1;
        return !(c <= 0 && c == std::floor(c));
    }
    return true;
}

// The lower tail of a general type walked count by count: value() after i
// steps is pgenhypergeometric(i), computed by the same operations.
// Beyond `settle` every term ratio lies in (0, 1) (it is below 1 once
// i (N + 2) > (1 + p)(1 + q), N > -1 for the unbounded types), so the terms
// only shrink: once a term leaves the running sum unchanged, no later term
// changes it either, and `settled` marks that the sum is final.
struct TailWalk {
    double p, q, N, u, invG;
    bool gauss;
    double t, s;
    int i;
    double settle;
    bool settled;

    TailWalk(double a, double k, double n, hyperType type)
        : N(n), t(1), s(1), i(0), settled(false) {
        roles(a, k, type, &p, &q);
        settle = N + 2 > 0 ? 2 * std::fabs((1 + p) * (1 + q)) / (N + 2) +
                                 std::max(std::max(std::fabs(p), std::fabs(q)),
                                          std::fabs(p + q - N)) + 2
                           : R_PosInf;
        gauss = type == IIB || type == IIIB;
        u = 0;
        invG = 0;
        if (gauss) {
            invG = 1 / gaussSum(p, q, N);
        } else {
            SignedSum v;
            if (type == IIA || type == IIIA) {
                v.add(p + q - N);
                v.add(-N);
                v.sub(p - N);
                v.sub(q - N);
            } else {
                v.add(N - p + 1);
                v.add(N - q + 1);
                v.sub(N - p - q + 1);
                v.sub(N + 1);
            }
            u = v.sign > 0 ? v.value : R_NaReal;
        }
    }
    void step() {
        ++i;
        double before = s;
        // The ratio is formed apart from the running term, so the division
        // does not wait for the previous step.
        t *= (i - 1 - q) * (i - 1 - p) / ((i + N - p - q) * i);
        s = s + t;
        if (s == before && i > settle && t >= 0 && std::isfinite(s)) settled = true;
    }
    double value() const {
        if (gauss) return std::min(1.0, s * invG);
        return probability(u + std::log(s));
    }
};

// The normal-approximation start of the quantile searches.
double normalStart(double P, double mean, double variance) {
    double z = Rf_qnorm5(P, 0, 1, 1, 0);
    return std::floor(mean + 0.5 + z * std::sqrt(variance));
}

// Central moments by direct summation over a finite support.
void summedMoments(double lo, double hi, double (*f)(int, const double*), const double* parms,
                   double* mean, double* variance, double* third, double* fourth) {
    double m = 0;
    for (double x = lo; x <= hi; ++x) m += x * f(static_cast<int>(x), parms);
    double m2 = 0, m3 = 0, m4 = 0;
    for (double x = lo; x <= hi; ++x) {
        double w = f(static_cast<int>(x), parms), d = x - m;
        m2 += w * d * d;
        m3 += w * d * d * d;
        m4 += w * d * d * d * d;
    }
    *mean = m;
    *variance = m2;
    *third = m3;
    *fourth = m4;
}

double classicAt(int x, const double* parms) {
    return fhypergeometric(x, static_cast<int>(parms[0]), static_cast<int>(parms[1]),
                           static_cast<int>(parms[2]));
}

double generalAt(int x, const double* parms) {
    return fgenhypergeometric(x, parms[0], parms[1], parms[2], static_cast<hyperType>(parms[3]));
}

// The density of a count for any type but noType.
double densityOf(double x, double a, double k, double N, hyperType type) {
    int X = static_cast<int>(x);
    if (type == classic)
        return fhypergeometric(X, static_cast<int>(a), static_cast<int>(k), static_cast<int>(N));
    return fgenhypergeometric(X, a, k, N, type);
}

// The mode: the closed-form count `guess`, unless a candidate end of the
// support is clearly more probable (the closed forms can point outside the
// support, or at the least probable count of a U-shaped density).
double modeAmong(double guess, double lo, double hi, double a, double k, double N,
                 hyperType type) {
    double mode = guess, best = densityOf(guess, a, k, N, type);
    for (double end : {lo, hi}) {
        if (end == guess || !(end <= kIntMax)) continue;
        double f = densityOf(end, a, k, N, type);
        if (f > best * (1 + 1e-9)) {
            best = f;
            mode = end;
        }
    }
    return mode;
}

double quantileAsDouble(int q) { return q == NA_INTEGER ? R_NaReal : static_cast<double>(q); }

}  // namespace

// ---- Types and supports

bool isint(double x) { return x == std::floor(x); }

hyperType typeHyper(double a, double k, double N) {
    bool aInt = a == std::floor(a), kInt = k == std::floor(k), NInt = N == std::floor(N);
    if (a > 0 && k > 0 && N > 0) {
        if (aInt && kInt && NInt) return classic;
        if (kInt && k - 1 < a && a < N - (k - 1)) return IAi;
        if (aInt && a - 1 < k && k < N - (a - 1)) return IAii;
        if (!aInt && !kInt && std::floor(a) == std::floor(k) && a + k - 1 < N) return IB;
        return noType;
    }
    if (a < 0) {
        if (k > 0 && N < a + k - 1) {
            if (kInt) return IIA;
            if (N > -1 && std::floor(k) == std::floor(a + k - 1 - N)) return IIB;
            return noType;
        }
        if (k < 0 && N > -1) return IV;
        return noType;
    }
    if (a > 0 && k < 0) {
        if (aInt && N < k - 1) return IIIA;
        if (!aInt && N > -1 && N < a + k - 1 && std::floor(a) == std::floor(a + k - 1 - N))
            return IIIB;
        return noType;
    }
    return noType;
}

// Bounds are compared as doubles, so no parameter is ever converted to int.
int checkHyperArgument(int x, double a, double k, double N, hyperType type) {
    if (type > IV || x < 0) return 0;
    switch (type) {
    case classic:
        return x >= std::trunc(a + k - N) && x <= std::min(std::trunc(a), std::trunc(k));
    case IAi:
    case IIA:
        return x <= std::trunc(k);
    case IAii:
    case IIIA:
        return x <= std::trunc(a);
    default:
        return 1;
    }
}

// ---- Classic (counts are formed in double precision: sums of counts may
// exceed the int range)

namespace {

// One classic design. The parameter-only parts of the density and of the
// tails (the log-probability G of the support's end that a tail sum starts
// from, one per side) are computed once, on first use, so that a quantile
// search and a run of elements with the same design share them.
struct ClassicDesign {
    double A, K, n, lo, hi, s, b;
    bool valid;
    double prefix;
    bool prefixKnown;
    double G[2];
    bool known[2];

    ClassicDesign(int a, int k, int N)
        : A(a), K(k), n(N), lo(std::max(0.0, A + K - n)), hi(std::min(A, K)), s(hi),
          b(std::max(A, K)), valid(a >= 0 && k >= 0 && lo <= hi), prefix(0),
          prefixKnown(false) {
        known[0] = known[1] = false;
    }

    bool same(double a, double k, double N) const { return a == A && k == K && N == n; }

    double density(double X) {
        if (!valid) return R_NaReal;
        if (X < lo || X > hi) return 0;
        if (!prefixKnown) {
            prefix = L(K + 1) + L(n - K + 1) + L(A + 1) + L(n - A + 1) - L(n + 1);
            prefixKnown = true;
        }
        return probability(prefix - L(X + 1) - L(K - X + 1) - L(A - X + 1) -
                           L(X + n - A - K + 1));
    }

    double lowerTail(double X) {
        if (!valid || X < lo || X > hi) return R_NaReal;
        return tailAt(X);
    }

    // The lower tail at a count of the support.
    double tailAt(double X) {
        if (X == s) return 1;
        double B = b, e = s + B - n, first = std::max(e, 0.0);
        bool complement = X - first > s - X;
        if (complement) {
            X = s - X - 1;
            B = n - B;
            e = s + B - n;
            first = std::max(e, 0.0);
        }
        if (!known[complement]) {
            double g = L(B + 1) + L(n - B + 1) + L(s + 1) + L(n - s + 1) - L(n + 1) -
                       L(B - first + 1) - L(s - first + 1) - L(first - e + 1);
            if (first != 0) g -= L(first + 1);
            G[complement] = g;
            known[complement] = true;
        }
        double H = 1;
        bool exact = std::isfinite(G[complement]);
        if (exact) {
            // The ratio of each term is formed apart from the running term,
            // so the divisions do not wait for one another.
            double t = 1, w = B - first;
            for (double i = first + 1; i <= X; ++i, --w) {
                t *= (w * (s - B + w)) / (i * (i - e));
                H += t;
                if (!std::isfinite(H)) break;  // overflowed: it stays so
            }
            exact = std::isfinite(H);
        }
        if (!exact) {
            double h = PeizerHypergeometric(static_cast<int>(X), static_cast<int>(B),
                                            static_cast<int>(s), static_cast<int>(n));
            return complement ? 1 - h : h;
        }
        double v = G[complement] + std::log(H);
        if (v < kUnderflowCut) return complement ? 1 : 0;
        return complement ? 1 - probability(v) : probability(v);
    }

    // Smallest count whose lower tail reaches p, by a local search from the
    // normal approximation clamped to the support (the start only decides
    // where the search begins).
    int quantile(double p) {
        if (p < 0 || p > 1) velmora::fail("Probability must be in the 0 to 1 range");
        if (std::isnan(p) || !valid) return NA_INTEGER;
        double mean = A * K / n;
        double variance = n > 1 ? mean * (n - A) * (n - K) / (n * (n - 1)) : 0;
        double start = normalStart(p, mean, variance);
        if (std::isnan(start)) start = p < 0.5 ? lo : hi;
        int i = static_cast<int>(std::min(hi, std::max(lo, start)));
        if (p <= tailAt(i)) {
            while (i != lo && p <= tailAt(i - 1)) --i;
            return i;
        }
        do ++i;
        while (!(p <= tailAt(i)));
        return i;
    }
};

}  // namespace

double fhypergeometric(int x, int a, int k, int N) { return ClassicDesign(a, k, N).density(x); }

double phypergeometric(int x, int a, int k, int N) {
    return ClassicDesign(a, k, N).lowerTail(x);
}

double qhypergeometric(int x, int a, int k, int N) { return 1 - phypergeometric(x, a, k, N); }

double PeizerHypergeometric(int x, int b, int c, int N) {
    const double sixth = 0.16666666666666666;
    double n = N, B0 = b, C0 = c;
    double A = x + 0.5;
    double B = C0 - A, Bs, C = B0 - A, Cs;
    if (B > 0.5) {
        Bs = B - sixth + 0.02 / (B + 0.5);
    } else {
        B = 0.5;
        Bs = 0.3533333333333334;
    }
    if (C > 0.5) {
        Cs = C - sixth + 0.02 / (C + 0.5);
    } else {
        C = 0.5;
        Cs = 0.3533333333333334;
    }
    double D = A + (n - C0) - B0;
    double T = A * std::log(A * n / (C0 * B0)) + B * std::log(B * n / ((n - B0) * C0)) +
               C * std::log(C * n / ((n - C0) * B0)) +
               D * std::log(D * n / ((n - C0) * (n - B0)));
    double W = 2 * T * (n - B0) * B0 * (n - C0) * C0 * (n - sixth) /
               (n * (n - C0 + sixth) * (C0 + sixth) * (B0 + sixth) * (n - B0 + sixth));
    double R = 0.01 / (C0 + 1), S = 0.01 / (B0 + 1), U = 0.01 / (n - C0 + 1),
           V = 0.01 / (n - B0 + 1);
    double Q = (A + sixth + 0.02 / (A + 0.5) + R + S) * (D + sixth + 0.02 / (D + 0.5) + U + V) -
               (Bs + R + V) * (Cs + U + S);
    double z = std::sqrt(W) * Q / std::fabs(A * D - B * C);
    return Rf_pnorm5(z, 0, 1, 1, 0);
}

int xhypergeometric(double p, int a, int k, int N) {
    return velmora::reported([&] { return ClassicDesign(a, k, N).quantile(p); });
}

void rhypergeometric(double* result, int n, int a, int k, int N) {
    GetRNGstate();
    for (int j = 0; j < n; ++j) result[j] = quantileAsDouble(xhypergeometric(unif_rand(), a, k, N));
    PutRNGstate();
}

// ---- General types

double GaussianHypergometricFcn(double a, double b, double c, double z) {
    if (c < 0 && c == std::floor(c)) return R_NaReal;
    double sum = 1, term = 1;
    for (int i = 1;; ++i) {
        term *= (a + i - 1) * (b + i - 1) / (c + i - 1) * (z / i);
        double next = sum + term;
        if (next == sum || i == 100) return sum;
        sum = next;
    }
}

// Densities carry the sign of every gamma function: ln |value| plus a sign,
// so a count in the support never meets NaN. Outside a finite support the
// density is 0; a negative value (no distribution) is NA.
double fgenhypergeometric(int x, double a, double k, double N, hyperType type) {
    if (!checkHyperArgument(x, a, k, N, type)) return 0;
    if (!isDistribution(a, k, N, type)) return R_NaReal;
    double p, q, X = x;
    roles(a, k, type, &p, &q);
    if (type == IIB || type == IIIB) {
        double G = gaussSum(p, q, N), c = N - p - q + 1, f;
        if (x < 1000) {
            f = 1;
            for (double j = 0; j < X; ++j) f *= (j - p) * (j - q) / ((j + 1) * (c + j));
        } else {
            SignedSum v;
            v.add(X - p);
            v.add(X - q);
            v.add(c);
            v.sub(-p);
            v.sub(-q);
            v.sub(X + 1);
            v.sub(X + c);
            f = v.sign * expCut(v.value);
        }
        f /= G;
        return f >= 0 ? f : R_NaReal;
    }
    SignedSum v;
    if (type == IIA || type == IIIA) {
        v.add(X - p);
        v.add(p + q - N - X);
        v.add(q + 1);
        v.add(-N);
        v.sub(q - N);
        v.sub(X + 1);
        v.sub(-p);
        v.sub(q - X + 1);
        v.sub(p - N);
    } else if (type == IV) {
        v.add(X - a);
        v.add(N - a + 1);
        v.add(X - k);
        v.add(N - k + 1);
        v.sub(N + 1);
        v.sub(X + 1);
        v.sub(-a);
        v.sub(N - a - k + X + 1);
        v.sub(-k);
    } else {
        v.add(p + 1);
        v.add(N - p + 1);
        v.add(q + 1);
        v.add(N - q + 1);
        v.sub(N + 1);
        v.sub(X + 1);
        v.sub(p - X + 1);
        v.sub(q - X + 1);
        v.sub(N - p - q + X + 1);
    }
    if (std::isnan(v.value)) return R_NaReal;
    return v.sign > 0 ? probability(v.value) : R_NaReal;
}

double pgenhypergeometric(int x, double a, double k, double N, hyperType type) {
    if (!checkHyperArgument(x, a, k, N, type) || !isDistribution(a, k, N, type)) return R_NaReal;
    if (finiteType(type) && x == upperEnd(a, k, type)) return 1;
    TailWalk w(a, k, N, type);
    // The tail only grows; once it is 1 the rest of the sum cannot change it.
    while (w.i < x && !w.settled) {
        w.step();
        if ((w.i & 1023) == 0 && w.value() >= 1) return 1;
    }
    double v = w.value();
    return std::isnan(v) ? R_NaReal : v;
}

double qgenhypergeometric(int x, double a, double k, double N, hyperType type) {
    return 1 - pgenhypergeometric(x, a, k, N, type);
}

// Smallest count whose lower tail reaches P. The tail is walked up from 0
// (it grows with the count, so the first count that reaches P is the
// answer); the walk ends at the upper end of a finite support, where the tail
// is 1, and for the unbounded types kSearchSteps counts beyond the normal
// approximation's start, giving NA.
namespace {

int generalQuantile(double P, double a, double k, double N, hyperType type) {
    if (P < 0 || P > 1) velmora::fail("Probability must be in the 0 to 1 range");
    if (std::isnan(P) || !isDistribution(a, k, N, type)) return NA_INTEGER;
    double mean = a * k / N;
    double start = normalStart(P, mean, mean * (N - a) * (N - k) / (N * (N - 1)));
    if (!(start >= 0 && start <= kIntMax)) start = 0;  // as the int conversion would
    double limit;
    if (finiteType(type)) {
        limit = upperEnd(a, k, type);
    } else {
        limit = std::min(kIntMax, start + kSearchSteps);
    }
    TailWalk w(a, k, N, type);
    // Below sLow the tail is certainly below P: those counts need no exp/log.
    double sLow = 0;
    if (!w.gauss && P > 0 && std::isfinite(w.u)) sLow = std::exp(std::log(P) - w.u) * (1 - 1e-9);
    for (;;) {
        while (w.s < sLow && w.i < limit && !w.settled) w.step();
        if (finiteType(type) && w.i == limit) return w.i;
        double v = w.value();
        if (std::isnan(v)) return NA_INTEGER;
        if (v >= P) return w.i;
        // A final sum below P: the upper end of a finite support, else NA.
        if (w.settled) return finiteType(type) ? static_cast<int>(limit) : NA_INTEGER;
        if (w.i >= limit) return NA_INTEGER;
        w.step();
    }
}

}  // namespace

int xgenhypergeometric(double P, double a, double k, double N, hyperType type) {
    return velmora::reported([&] { return generalQuantile(P, a, k, N, type); });
}

namespace {

// The mode and the moments of sghyper, for a triple that is a distribution.
// Finite types use the closed-form moments wherever their denominators are
// not zero (else sums over the support); the unbounded types keep their
// guards on the total M.
void summaryMoments(double a, double k, double N, double* mean, double* mode, double* variance,
                    double* third, double* fourth, hyperType type) {
    if (type == IIB || type == IIIB) {
        // The interior peak, unless the density is higher at 0.
        *mode = modeAmong(std::trunc(std::max(a, k)) + 1, 0, R_PosInf, a, k, N, type);
        return;
    }
    bool finite = finiteType(type);
    double s = finite && type != IIA && type != IIIA ? std::min(a, k) : std::max(a, k);
    double t = finite && type != IIA && type != IIIA ? std::max(a, k) : std::min(a, k);
    double u = N - t, M = t + u;
    *mode = std::floor((s + 1) * (t + 1) / (M + 2));
    double fourthFactor = (6 - s) * 3 * t * u * s / M + 6 * s * s + (s - 2) * 3 * t * u +
                          (M + 1 - 6 * s) * M - 18 * t * u * s * s / (M * M);
    if (finite) {
        double lo = type == classic ? std::max(0.0, a + k - N) : 0;
        double hi = type == classic ? std::min(a, k) : upperEnd(a, k, type);
        if (M == 0 || M == 1 || M == 2 || M == 3) {
            double parms[4] = {a, k, N, static_cast<double>(type)};
            summedMoments(lo, hi, type == classic ? classicAt : generalAt, parms, mean, variance,
                          third, fourth);
        } else {
            *mean = s * t / M;
            *variance = (M - s) * u * *mean / ((M - 1) * M);
            *third = (u - t) * (M - 2 * s) * *variance / ((M - 2) * M);
            *fourth = *variance / ((M - 3) * (M - 2)) * fourthFactor;
        }
        // Term ratios cross 1 at most once, so the most probable count is the
        // closed form's count clamped to the support or one of its ends (at
        // M = -2 the ratios are all above or all below 1).
        double guess = std::isfinite(*mode) ? std::min(hi, std::max(lo, *mode)) : lo;
        *mode = modeAmong(guess, lo, hi, a, k, N, type);
        return;
    }
    // Unimodal: a closed form below 0 means the density falls from 0.
    *mode = std::max(0.0, *mode);
    *mean = M > 0 ? s * t / M : R_NaReal;
    double v = M > 1 ? (M - s) * u * *mean / ((M - 1) * M) : 0;
    *variance = M > 1 ? v : R_NaReal;
    *third = M > 3 ? (u - t) * (M - 2 * s) * v / ((M - 2) * M) : R_NaReal;
    *fourth = M > 4 ? v / ((M - 3) * (M - 2)) * fourthFactor : R_NaReal;
}

}  // namespace

void sghyper(double a, double k, double N, double* mean, double* median, double* mode,
             double* variance, double* third, double* fourth, hyperType type) {
    if (type == noType) return;
    *mean = *median = *mode = *variance = *third = *fourth = R_NaReal;
    if (!representable(a, k, N) || !isDistribution(a, k, N, type)) return;
    if (type == classic && (N < a || N < k)) return;
    int med = type == classic ? xhypergeometric(0.5, static_cast<int>(a), static_cast<int>(k),
                                                static_cast<int>(N))
                              : xgenhypergeometric(0.5, a, k, N, type);
    *median = quantileAsDouble(med);
    summaryMoments(a, k, N, mean, mode, variance, third, fourth, type);
}

void rgenhypergeometric(double* result, int n, double a, double k, double N, hyperType type) {
    GetRNGstate();
    for (int j = 0; j < n; ++j)
        result[j] = quantileAsDouble(xgenhypergeometric(unif_rand(), a, k, N, type));
    PutRNGstate();
}

// ---- Kernels of the R functions: exact tails and logs for every type ----
//
// The classic law uses the saddle-point form of the binomial probabilities
// (the Stirling error and the deviance bd0), so that densities keep their
// digits for any population; each tail is summed directly from the count
// outward, away from the centre, as a ratio series. The general types work
// with the term t(x) = P(x) / P(0), whose ratios are rational in x; the
// unbounded types add an asymptotic upper tail (a Stirling series of the
// gamma ratios summed with Hurwitz zeta functions) beyond a threshold.

namespace {

const double kLn2Pi = 1.8378770664093454836;
const double kLn2 = 0.69314718055994530942;
const double kEpsilon = 2.220446049250313e-16;
const double kInf = std::numeric_limits<double>::infinity();
// A partial sum is rescaled when it passes this size.
const double kRescale = 1e280;
// Loops that may run long check for an interrupt every so many steps.
const long kCheckEvery = 1L << 20;

// ln(1 - e^l) for l <= 0, accurate on both sides of ln 1/2.
double log1mexp(double l) {
    return l > -kLn2 ? std::log(-std::expm1(l)) : std::log1p(-std::exp(l));
}

// ln(e^u + e^v).
double logAdd(double u, double v) {
    if (u < v) std::swap(u, v);
    if (v == -kInf) return u;
    return u + std::log1p(std::exp(v - u));
}

// The Stirling series of ln Gamma(w) - (w - 1/2) ln w + w - ln(2 pi) / 2,
// for w >= 10 (error below 1e-17 there).
double stirlingSeries(double w) {
    double r = 1 / w, r2 = r * r;
    return r * (1.0 / 12 -
                r2 * (1.0 / 360 -
                      r2 * (1.0 / 1260 -
                            r2 * (1.0 / 1680 -
                                  r2 * (1.0 / 1188 - r2 * (691.0 / 360360 - r2 / 156))))));
}

// The Stirling error ln n! - ln(sqrt(2 pi n) (n / e)^n) of a whole n > 0.
double stirlerr(double n) {
    // n = 0 ... 100, to 20 digits (mpmath).
    static const double small[101] = {
        0, 0.08106146679532725822, 0.041340695955409294094, 0.027677925684998339149,
        0.020790672103765093112, 0.016644691189821192163, 0.013876128823070747999,
        0.011896709945891770095, 0.010411265261972096497, 0.0092554621827127329177,
        0.0083305634333628712565, 0.007573675487951840795, 0.0069428401072095298657,
        0.0064089941880042070684, 0.0059513701127588477356, 0.005554733551962801371,
        0.0052076559196096404407, 0.0049013959484347378607, 0.0046291537493340285924,
        0.0043855602492323242683, 0.0041663196919969224575, 0.0039679542186408596173,
        0.0037876180684444345779, 0.0036229602246830947074, 0.0034720213829787669629,
        0.0033331556367280928758, 0.0032049702280550380112, 0.0030862786826087770633,
        0.002976063983550408826, 0.0028734493623524663876, 0.0027776749297526936036,
        0.0026880788285311428678, 0.0026040819192516564224, 0.002525175249756784364,
        0.0024509097354381183431, 0.0023808876082341119857, 0.0023147552905146838668,
        0.0022521974243375237422, 0.002192931843287834061, 0.0021367053177525001958,
        0.0020832899383024217487, 0.0020324800282566306693, 0.00198408949724579555,
        0.001937949563995799462, 0.0018939067896006345369, 0.0018518213729931795164,
        0.001811565668719630627, 0.0017730228939128538681, 0.001736085996876597315,
        0.0017006566641960617082, 0.0016666444469833655099, 0.0016339659899078576955,
        0.0016025443491763206721, 0.001572308387716159705, 0.0015431922375547636753,
        0.0015151348208436029197, 0.0014880794221971373835, 0.0014619733060452677154,
        0.0014367673735671189321, 0.0014124158545104490226, 0.0013888760298270132647,
        0.001366107981587896049, 0.0013440743670990404561, 0.0013227402145282561157,
        0.0013020727376910495363, 0.0012820411679321568062, 0.0012626166012897153848,
        0.001243771859345481474, 0.0012254813623523210339, 0.001207721013393527451,
        0.0011904680924708464174, 0.0011737011595423758866, 0.0011573999656402614263,
        0.0011415453712934528069, 0.0011261192715645378553, 0.0011111045270833704034,
        0.0010964849005251827754, 0.0010822449980382530043, 0.0010683702151769563575,
        0.0010548466869410077596, 0.0010416612415616190685, 0.0010288013577107775094,
        0.0010162551248414397138, 0.0010040112063945989169, 0.00099205880563432864116,
        0.00098038763389438960408, 0.00096898788104011720283, 0.00095785018796735515255,
        0.00094696562097640332931, 0.00093632564787351195977, 0.00092592211566556204513,
        0.00091574722972538333771, 0.00090579353431581720022, 0.00089605389437025650492,
        0.00088652147843609806712, 0.00087718974269542195055, 0.00086805241598435221092,
        0.00085910348573903140295, 0.00085033718480202405939, 0.00084174797902831244649,
        0.00083333055563491468338
    };
    if (n > 100) {
        // As few terms as keep the error below 3e-17.
        double r = 1 / n, r2 = r * r;
        if (n > 500) return r * (1.0 / 12 - r2 / 360);
        if (n > 80) return r * (1.0 / 12 - r2 * (1.0 / 360 - r2 / 1260));
        return r * (1.0 / 12 - r2 * (1.0 / 360 - r2 * (1.0 / 1260 - r2 / 1680)));
    }
    if (n != std::floor(n)) {
        // A real n (the general types): small enough for the log-gamma form.
        return n > 0 ? lgammafn(n + 1) - (n + 0.5) * std::log(n) + n - 0.5 * kLn2Pi : R_NaN;
    }
    return n >= 0 ? small[static_cast<int>(n)] : R_NaN;
}

// The deviance term x ln(x / m) + m - x, by its series where x is near m.
double bd0(double x, double m) {
    double d = x - m;
    if (std::fabs(d) < 0.1 * (x + m)) {
        double v = d / (x + m), s = d * v, e = 2 * x * v, v2 = v * v;
        static const double odd[16] = {1, 1.0 / 3, 1.0 / 5, 1.0 / 7, 1.0 / 9, 1.0 / 11,
                                       1.0 / 13, 1.0 / 15, 1.0 / 17, 1.0 / 19, 1.0 / 21,
                                       1.0 / 23, 1.0 / 25, 1.0 / 27, 1.0 / 29, 1.0 / 31};
        for (int j = 1; j < 200; ++j) {
            e *= v2;
            double next = s + (j < 16 ? e * odd[j] : e / (2 * j + 1));
            if (next == s) break;
            s = next;
        }
        return s;
    }
    return x * std::log(x / m) + m - x;
}

// ln of the binomial probability of x in n trials, success probability p
// (q = 1 - p formed apart), stirlerr(n) given as sn.
double logBinomial(double x, double n, double p, double q, double sn) {
    if (x == 0) {
        if (n == 0) return 0;
        return p < 0.1 ? -bd0(n, n * q) - n * p : n * std::log(q);
    }
    if (x == n) return q < 0.1 ? -bd0(n, n * p) - n * q : n * std::log(p);
    double lc = sn - stirlerr(x) - stirlerr(n - x) - bd0(x, n * p) - bd0(n - x, n * q);
    return lc - 0.5 * (kLn2Pi + std::log(x) + std::log1p(-x / n));
}

// A count as the kernels read it: a value within a few ulps of a whole
// number counts as that number.
bool nearWhole(double x, double* whole) {
    double r = std::nearbyint(x);
    *whole = r;
    return std::fabs(x - r) <= 4 * kEpsilon * std::max(1.0, std::fabs(x));
}

// The largest count X with X <= x, attainable values within a few ulps.
double countBelow(double x) {
    double r;
    return nearWhole(x, &r) ? r : std::floor(x);
}

// A quantile target: ln P (lower) or ln(1 - P) (upper) with P the
// probability P[X <= x] to be reached.
struct Target {
    double value;
    bool lower;
};

// ---- Classic

struct ClassicLaw {
    double A, K, N, B, lo, hi, p, q, sA, sB, core, scale, mean;
    // N - A = B + Blo exactly (Blo is 0 for whole A and N).
    double Blo;
    bool valid;

    void set(double a, double k, double n) {
        A = a;
        K = k;
        N = n;
        valid = A <= N && K <= N && std::isfinite(N);
        if (!valid) return;
        B = N - A;
        double back = B - N;
        Blo = (N - (B - back)) + (-A - back);
        lo = std::max(0.0, A + K - N);
        hi = std::min(A, K);
        p = K / N;
        q = (N - K) / N;
        sA = A > 0 ? stirlerr(A) : 0;
        sB = B > 0 ? stirlerr(B) : 0;
        // ln of the binomial probability of K in N trials at p = K / N.
        core = K < N ? stirlerr(N) - stirlerr(K) - stirlerr(N - K) : 0;
        scale = 2 * M_PI * (N / (N - K)) / K;
        mean = A * p;
    }

    // bd0(x, n r) with the product n r taken with its rounding error: the
    // errors of the four products, each about (n r - x) ulps, would not
    // cancel.
    static double deviance(double x, double n, double r) {
        double m = n * r, error = std::fma(n, r, -m);
        return bd0(x, m) + error * (1 - x / m);
    }

    // ln P(x) for a whole x in [lo, hi]: the two binomial probabilities of
    // the sample's marked and unmarked items over that of the sample size,
    // their three normalising square roots taken in one logarithm.
    double logDensity(double x) const {
        double y = K - x;
        // Where N - A is rounded to B (real A and N), the first-order change
        // of ln P from B to N - A: Blo (ln q + psi(B + 1) - psi(B - y + 1)),
        // ln q from the binomial factors that then no longer cancel.
        double shift = Blo != 0 ? Blo * std::log(q * ((B + 0.5) / (B - y + 0.5))) : 0;
        if (!(x > 0 && x < A && y > 0 && y < B))
            return logBinomial(x, A, p, q, sA) + logBinomial(y, B, p, q, sB) - logDenominator() + shift;
        double lc = sA - stirlerr(x) - stirlerr(A - x) - deviance(x, A, p) - deviance(A - x, A, q) +
                    sB - stirlerr(y) - stirlerr(B - y) - deviance(y, B, p) - deviance(B - y, B, q) -
                    core;
        return lc - 0.5 * std::log(scale * (x * ((A - x) / A)) * (y * ((B - y) / B))) + shift;
    }

    // ln of the binomial probability of K in N trials at p = K / N (needed at
    // the ends of the support only).
    double logDenominator() const {
        return K < N ? core - 0.5 * (2 * kLn2Pi - std::log(scale)) : 0;
    }

    double sd() const { return N > 1 ? std::sqrt(mean * q * B / (N - 1)) : 0; }

    // The tail on one side of a whole x in [lo, hi), relative to its first
    // term: below, the sum over i <= x of P(i) / P(x); above, the sum over
    // i > x of P(i) / P(x + 1). A ratio series, ended where its terms no
    // longer count.
    double sideSum(double x, bool below) const {
        double t = 1, s = 1;
        long steps = 0;
        if (below) {
            for (double i = x; i > lo; --i) {
                t *= i * (B - K + i) / ((A - i + 1) * (K - i + 1));
                s += t;
                if (t < s * 1e-17) break;
                if (++steps % kCheckEvery == 0) R_CheckUserInterrupt();
            }
        } else {
            for (double i = x + 1; i < hi; ++i) {
                t *= (A - i) * (K - i) / ((i + 1) * (B - K + i + 1));
                s += t;
                if (t < s * 1e-17) break;
                if (++steps % kCheckEvery == 0) R_CheckUserInterrupt();
            }
        }
        return s;
    }

    // ln P[X <= x] and ln P[X > x] for a whole x in [lo, hi]: the tail on the
    // side of x away from the mean is summed, the other is its complement.
    void logTails(double x, double* lower, double* upper) const {
        if (x >= hi) {
            *lower = 0;
            *upper = -kInf;
            return;
        }
        if (x < mean) {
            *lower = logDensity(x) + std::log(sideSum(x, true));
            *upper = log1mexp(*lower);
        } else {
            *upper = logDensity(x + 1) + std::log(sideSum(x, false));
            *lower = log1mexp(*upper);
        }
    }

    bool reaches(double x, Target g) const {
        double l, u;
        logTails(x, &l, &u);
        return g.lower ? l >= g.value - 4 * kEpsilon : u <= g.value + 4 * kEpsilon;
    }

    // One tail at a whole x in [lo, hi), as the distribution function gives
    // it: the same sums as logTails, without the logarithms it does not need.
    double tail(double x, bool lower, bool logp) const {
        bool below = x < mean;
        double s = sideSum(x, below);
        double ld = logDensity(below ? x : x + 1);
        bool direct = below == lower;
        if (logp || ld < -700) {
            double l = std::min(0.0, ld + std::log(s));
            return direct ? (logp ? l : std::exp(l)) : (logp ? log1mexp(l) : -std::expm1(l));
        }
        double v = std::min(1.0, std::exp(ld) * s);
        return direct ? v : 1 - v;
    }

    // P(x + 1) / P(x).
    double up(double x) const { return (A - x) * (K - x) / ((x + 1) * (B - K + x + 1)); }

    // The smallest whole x in [lo, hi] that reaches the target. The target
    // is taken on the side where it is at most 1/2; a start a little short
    // of the Cornish-Fisher estimate is walked toward the answer, each step
    // adding one probability to the tail (never subtracting one).
    double quantile(Target g) const {
        if (g.value > -kLn2) g = Target{log1mexp(g.value), !g.lower};
        if (g.value < -700) return search(g);
        double P = std::exp(g.value) * (g.lower ? 1 - 4 * kEpsilon : 1 + 4 * kEpsilon);
        // A short support is walked from the end of the target's tail.
        if (hi - lo <= 48) {
            double x = g.lower ? lo : hi, f = std::exp(logDensity(x));
            if (f > 1e-280) {
                if (g.lower) {
                    double tail = f;
                    while (tail < P && x < hi) {
                        f *= up(x);
                        ++x;
                        double before = tail;
                        tail += f;
                        if (tail >= P && (near(before, P) || near(tail, P))) return settle(x, g);
                    }
                    return x;
                }
                double tail = 0;
                while (x > lo) {
                    double before = tail;
                    tail += f;
                    if (tail > P) return near(before, P) || near(tail, P) ? settle(x, g) : x;
                    --x;
                    f /= up(x);
                }
                return lo;
            }
        }
        double sd = this->sd();
        if (!(sd > 0)) return search(g);
        double z = Rf_qnorm5(g.value, 0, 1, g.lower, 1);
        double skew = (N - 2 * A) * (N - 2 * K) * std::sqrt(N - 1) /
                      ((N - 2) * std::sqrt(N * A * K) * std::sqrt(B * (N - K)));
        if (!std::isfinite(skew)) skew = 0;
        double estimate = mean + sd * (z + skew * (z * z - 1) / 6) - 0.5;
        if (g.lower) {
            double x = std::min(hi, std::max(lo, std::floor(estimate) - 1));
            // P[X <= x], summed down from x.
            double f = std::exp(logDensity(x)), t = 1, S = 1;
            for (double i = x; i > lo; --i) {
                t *= i * (B - K + i) / ((A - i + 1) * (K - i + 1));
                S += t;
                if (t < S * 1e-17) break;
            }
            double tail = f * S;
            if (!(f > 0) || tail >= P) return search(g);
            for (int steps = 0; steps < 64 && x < hi; ++steps) {
                f *= up(x);
                ++x;
                double before = tail;
                tail += f;
                if (tail >= P) return near(before, P) || near(tail, P) ? settle(x, g) : x;
            }
            return search(g);
        }
        double x = std::min(hi, std::max(lo, std::ceil(estimate) + 1));
        if (x == hi) return search(g);
        // P[X > x], summed up from x + 1.
        double f1 = std::exp(logDensity(x + 1)), t = 1, S = 1;
        for (double i = x + 1; i < hi; ++i) {
            t *= up(i);
            S += t;
            if (t < S * 1e-17) break;
        }
        double tail = f1 * S;
        if (!(f1 > 0) || tail > P) return search(g);
        // P[X > x - 1] adds P(x).
        double f = f1 / up(x);
        for (int steps = 0; steps < 64 && x > lo; ++steps) {
            double before = tail;
            tail += f;
            if (tail > P) return near(before, P) || near(tail, P) ? settle(x, g) : x;
            --x;
            f /= up(x);
        }
        return x > lo ? search(g) : lo;
    }

    static bool near(double v, double P) { return std::fabs(v - P) <= 1e-11 * P; }

    // A walk that ended within rounding of the target: the answer by the
    // tails as the distribution function computes them, so that q(p(x)) = x.
    double settle(double x, Target g) const {
        while (x > lo && reaches(x - 1, g)) --x;
        while (x < hi && !reaches(x, g)) ++x;
        return x;
    }

    // The same by doubling steps to a bracket, then bisection, comparing
    // log tails.
    double search(Target g) const {
        double z = Rf_qnorm5(g.value, 0, 1, g.lower, 1);
        double x = std::floor(mean + z * sd() + 0.5);
        if (!(x >= lo)) x = lo;
        if (x > hi) x = hi;
        return bracketSearch(x, lo, hi, [&](double y) { return reaches(y, g); });
    }
};

// ---- General types

// ln |Gamma(y)| and its sign by R's own log-gamma function, accurate to
// rounding; poles give +inf.
double exactLogGamma(double y, int* sign) {
    *sign = 1;
    if (y <= 0 && y == std::floor(y)) return kInf;
    return lgammafn_sign(y, sign);
}

struct ExactSum {
    double value = 0;
    int sign = 1;
    void add(double y) { term(y, 1); }
    void sub(double y) { term(y, -1); }
    void term(double y, int direction) {
        int s;
        value += direction * exactLogGamma(y, &s);
        sign *= s;
    }
};

// a + b, and its rounding error in *error.
double twoSum(double a, double b, double* error) {
    double s = a + b, bb = s - a;
    *error = (a - (s - bb)) + (b - bb);
    return s;
}

// a b - c d with one rounding: the error of the product c d is taken
// exactly by a fused multiply-add.
double productDifference(double a, double b, double c, double d) {
    double cd = c * d;
    double error = std::fma(c, d, -cd);
    return std::fma(a, b, -cd) - error;
}

// ln(u / v) given u - v = d exactly: ln(1 + d / v) near 1.
double lnRatio(double u, double v, double d) {
    return u < v / 2 || u > 2 * v ? std::log(u / v) : std::log1p(d / v);
}

// (1 + t) ln(1 + t) - t for t > -1, accurate for small t: its power
// series sum_{n >= 2} (-t)^n / (n (n - 1)) below 0.1.
double convexGap(double t) {
    if (std::fabs(t) < 0.1) {
        double term = t * t, sum = 0;
        for (int n = 2; n < 40; ++n) {
            double add = term / (n * (n - 1.0));
            sum += add;
            if (std::fabs(add) <= 1e-17 * sum) break;
            term *= -t;
        }
        return sum;
    }
    return std::fabs(t) < 0.5 ? log1pmx(t) + t * std::log1p(t) : (1 + t) * std::log1p(t) - t;
}

// ln |Gamma(z + d) / Gamma(z)| - d ln z and the sign of the ratio, for
// z > 0. For z and z + d from 10 up, the Stirling forms are subtracted
// analytically, (z + d - 1/2) ln(1 + u) - d with u = d / z written as
// z ((1 + u) ln(1 + u) - u) - ln(1 + u) / 2, which keeps its digits when
// d is large but small against z.
double logGammaExcess(double z, double d, int* sign) {
    if (z >= 10 && z + d >= 10) {
        *sign = 1;
        double u = d / z;
        return z * convexGap(u) - 0.5 * std::log1p(u) + stirlingSeries(z + d) - stirlingSeries(z);
    }
    int s1, s2;
    double v = exactLogGamma(z + d, &s1) - exactLogGamma(z, &s2);
    *sign = s1 * s2;
    return v - d * std::log(z);
}

// ln |Gamma(z + d) / Gamma(z)| and its sign, keeping its digits where z and
// z + d are large (the Stirling forms are subtracted analytically).
double logGammaRatio(double z, double d, int* sign) {
    if (z >= 10 && z + d >= 10) return logGammaExcess(z, d, sign) + d * std::log(z);
    int s1, s2;
    double v = exactLogGamma(z + d, &s1) - exactLogGamma(z, &s2);
    *sign = s1 * s2;
    return v;
}

// Bernoulli numbers B_0 ... B_33 (B_1 = -1/2).
const double kBernoulli[34] = {1.0, -0.5, 0.16666666666666666667, 0.0, -0.033333333333333333333,
    0.0, 0.023809523809523809524, 0.0, -0.033333333333333333333, 0.0, 0.075757575757575757576,
    0.0, -0.25311355311355311355, 0.0, 1.1666666666666666667, 0.0, -7.0921568627450980392, 0.0,
    54.971177944862155388, 0.0, -529.12424242424242424, 0.0, 6192.1231884057971014, 0.0,
    -86580.253113553113553, 0.0, 1425517.1666666666667, 0.0, -27298231.067816091954, 0.0,
    601580873.90064236838, 0.0, -15116315767.092156863, 0.0};

// The Bernoulli polynomial B_n(x), n <= 33.
double bernoulliPolynomial(int n, double x) {
    double v = 0, binom = 1;
    for (int j = 0; j <= n; ++j) {
        if (j > 0) binom = binom * (n - j + 1) / j;
        v += binom * kBernoulli[j] * std::pow(x, n - j);
    }
    return v;
}

// Terms of the asymptotic series.
const int kSeries = 30;

// A scaled partial sum: the value is s e^shift.
struct ScaledSum {
    double s = 0, shift = 0;
    void rescale(double* t) {
        if (s > kRescale) {
            s /= kRescale;
            *t /= kRescale;
            shift += std::log(kRescale);
        }
    }
    double log() const { return std::log(s) + shift; }
};

// The polygamma function psi^(n)(x) for x > 0 and n = 0 ... 8: the
// recurrence up to x >= 20, then the asymptotic series.
double polygamma(double x, int n) {
    double shift = 0, factN = 1;
    for (int i = 2; i <= n; ++i) factN *= i;  // n!
    while (x < 20) {
        // psi^(n)(x) = psi^(n)(x + 1) + (-1)^(n+1) n! / x^(n+1)
        shift += (n % 2 ? 1 : -1) * factN / std::pow(x, n + 1);
        ++x;
    }
    double r = 1 / x, r2 = r * r, v;
    if (n == 0) {
        v = std::log(x) - 0.5 * r;
        double power = r2;
        for (int k = 1; k <= 8; ++k, power *= r2) v -= kBernoulli[2 * k] / (2 * k) * power;
    } else {
        // (-1)^(n+1) [(n-1)!/x^n + n!/(2 x^(n+1)) + sum B_2k (2k+n-1)!/((2k)! x^(2k+n))]
        double factN1 = factN / n, xn = std::pow(r, n);
        v = factN1 * xn + factN * xn * r / 2;
        double power = xn * r2, rise = factN1;  // (2k + n - 1)! / (2k)!
        for (int k = 1; k <= 8; ++k, power *= r2) {
            rise = rise * (2 * k + n - 2) * (2 * k + n - 1) / ((2 * k - 1) * (2 * k));
            v += kBernoulli[2 * k] * rise * power;
        }
        if (n % 2 == 0) v = -v;
    }
    return v + shift;
}

// Gauss-Legendre rule of 20 points on [-1, 1]: the positive nodes and their
// weights (mpmath, 20 digits).
const double kNodes[10] = {0.99312859918509492479, 0.96397192727791379127,
                           0.91223442825132590587, 0.83911697182221882339,
                           0.74633190646015079261, 0.63605368072651502545,
                           0.510867001950827098,   0.37370608871541956067,
                           0.22778585114164507808, 0.076526521133497333755};
const double kWeights[10] = {0.017614007139152118312, 0.040601429800386941331,
                             0.06267204833410906357,  0.083276741576704748725,
                             0.10193011981724043504,  0.11819453196151841731,
                             0.1316886384491766269,   0.14209610931838205133,
                             0.14917298647260374679,  0.1527533871307258507};
// The rule of 10 points (mpmath, 20 digits).
const double kNodes10[5] = {0.97390652851717172008, 0.86506336668898451073,
                            0.67940956829902440623, 0.4333953941292471908,
                            0.14887433898163121088};
const double kWeights10[5] = {0.066671344308688137594, 0.14945134915058059315,
                              0.219086362515982044, 0.26926671930999635509,
                              0.29552422471475287017};
// The Euler-Maclaurin middle: at most kPanels Gauss-Legendre panels, over
// each of which the log of the density changes by about kSpan at most; the
// panels cover the window where the density is within kWindow e-folds of
// its largest value.
const int kPanels = 2048;
const double kSpan = 16;
const double kWindow = 1000;

struct GeneralLaw {
    double a, k, N, p, q, c, clo, hi, lf0;
    hyperType type;
    bool finite, valid;
    // IIA and IIIA with a wide support, whose density behaves as
    // (x - xL)^alpha (xR - x)^beta, and IAi and IAii with a wide spread: the
    // middle [emLo, emHi], where the density changes by at most 1/8 of
    // itself per count, is summed by the Euler-Maclaurin formula, its
    // integral by Gauss-Legendre panels sized to the local slope and
    // curvature of ln P; the ends are summed directly. All of it is kept in
    // logs, so far tails keep their digits however small they are.
    // IAi and IAii: the saddle-point form of the classic density, which
    // holds for real a and N.
    ClassicLaw saddle;
    bool useSaddle;
    bool em;
    double lnFixed;
    int signFixed;
    // Both exponents large: ln P(x) is formed about the count c0 nearest
    // the mode of the power form, (q + 1) (alpha + 1) / (alpha + beta + 2),
    // so its large terms do not cancel; lnCentred is the constant part.
    bool centred;
    double c0, lnCentred;
    // IAi and IAii: ln P at the centre of the last panel.
    mutable bool cacheSet = false;
    mutable double cacheE = 0, cacheBase = 0;
    double emLo, emHi, xL, xR;
    // ln P[X < emLo] plus the corner term at emLo, ln P[X > emHi] plus the
    // corner term at emHi.
    double lnEndLo, lnEndHi;
    // Both tails at emLo and emHi - 1, where quantiles decide whether they
    // lie in an end; about where the lower tail passes 1/2.
    double endLower[2], endUpper[2], median;
    // ln P[X >= emLo] and ln P[X <= emHi - 1], which the ends add to their
    // direct sums.
    double lnFromLo, lnToHi;
    // ln Gamma(q + 1 + alpha + beta + 1) / Gamma(q + 1) less its power, and
    // its sign.
    double lnTotalExcess;
    int signTotal;
    int panels;
    // Panel edges over the window [edge[0], edge[panels]]; lnBelow[j] is ln
    // of lnEndLo's value plus the integral from emLo to edge[j], lnAbove[j]
    // of lnEndHi's value plus the integral from edge[j] to emHi.
    double edge[kPanels + 1], lnBelow[kPanels + 1], lnAbove[kPanels + 1];
    // The unbounded types: ln |C| of t(x) ~ C x^-sigma sum h_n x^-n, the
    // threshold m0 of the asymptotic tail and ln P[X > m0 - 1].
    double lnC, sigma, m0, lnUm;
    int signC;
    double h[kSeries + 1], g[kSeries + 1];

    void set(double A, double Kk, double NN, hyperType t) {
        a = A;
        k = Kk;
        N = NN;
        type = t;
        valid = isDistribution(a, k, N, t);
        if (!valid) return;
        roles(a, k, t, &p, &q);
        // c and its rounding error: N - p - q + 1 = c + clo exactly.
        double e1, e2, e3;
        c = twoSum(twoSum(twoSum(N, -p, &e1), -q, &e2), 1, &e3);
        clo = e1 + e2 + e3;
        finite = finiteType(t);
        hi = finite ? upperEnd(a, k, t) : kInf;
        ExactSum v;
        double pair = 0;
        if (t == IIA || t == IIIA) {
            // Gamma(p + q - N) / Gamma(q - N) and Gamma(-N) / Gamma(p - N)
            // as ratios: q and N may be large.
            int s1, s2;
            pair = logGammaRatio(q - N, p, &s1) + logGammaRatio(p - N, -p, &s2);
            v.sign = s1 * s2;
        } else {
            v.add(N - p + 1);
            v.add(N - q + 1);
            v.sub(c);
            v.sub(N + 1);
        }
        lf0 = v.value + pair;
        if (v.sign < 0 || std::isnan(lf0)) valid = false;
        em = false;
        useSaddle = false;
        cacheSet = false;
        if (valid && (t == IAi || t == IAii)) {
            saddle.set(p, q, N);
            useSaddle = saddle.valid;
            if (useSaddle) setMiddle();
        }
        if (finite && valid && (t == IIA || t == IIIA)) {
            // The part of ln P(x) that does not depend on x:
            // ln Gamma(-N) / (Gamma(-p) Gamma(p - N)), the reciprocal beta
            // function of the two exponents plus one where both are positive.
            double alpha = -p - 1, beta = p - N - 1;
            if (alpha > -1 && beta > -1) {
                lnFixed = -lbeta(alpha + 1, beta + 1);
                signFixed = 1;
            } else {
                ExactSum f;
                f.add(-N);
                f.sub(-p);
                f.sub(p - N);
                lnFixed = f.value;
                signFixed = f.sign;
            }
            // -ln B(A, B) + A ln w + B ln(1 - w), w = A / (A + B), by the
            // Stirling forms, which leave no large terms; then the change
            // from the mode fraction w to c0 / z, whose first-order terms
            // cancel.
            double A = alpha + 1, B = beta + 1, z = q + 1, zw = z * (A / (A + B));
            lnTotalExcess = logGammaExcess(z, alpha + beta + 1, &signTotal);
            c0 = std::floor(zw + 0.5);
            centred = A >= 10 && B >= 10 && c0 >= 1 && c0 <= z - 1;
            if (centred) {
                double K0 = 0.5 * (std::log(A) + std::log(B) - std::log(A + B) - kLn2Pi) -
                            stirlingSeries(A) - stirlingSeries(B) + stirlingSeries(A + B);
                double d = c0 - zw;
                lnCentred = K0 + A * log1pmx(d / zw) + B * log1pmx(-d / (z - zw)) - std::log(c0) -
                            std::log(z - c0) + std::log(z);
            }
            setMiddle();
        }
        if (finite || !valid) return;
        ExactSum w;
        w.add(c);
        w.sub(-p);
        w.sub(-q);
        lnC = w.value;
        signC = w.sign;
        sigma = N + 2;
        double alpha = std::max(std::max(std::fabs(p), std::fabs(q)), std::fabs(c));
        m0 = std::ceil(std::max(std::max(64.0, 4 * alpha), sigma + kSeries + 2));
        // ln t(x) = ln C - sigma ln x + sum g_n x^-n; h = the series of exp.
        for (int n = 1; n <= kSeries; ++n) {
            double b = bernoulliPolynomial(n + 1, -p) + bernoulliPolynomial(n + 1, -q) -
                       bernoulliPolynomial(n + 1, 1) - bernoulliPolynomial(n + 1, c);
            g[n] = (n % 2 ? 1 : -1) * b / (n * (n + 1.0));
        }
        h[0] = 1;
        for (int n = 1; n <= kSeries; ++n) {
            double s = 0;
            for (int j = 1; j <= n; ++j) s += j * g[j] * h[n - j];
            h[n] = s / n;
        }
        lnUm = lf0 + logTailSum(m0);
    }

    // The middle of an IIA or IIIA law: each power changes by at most 1/8
    // of itself per count; the panels start at the mode of the power form.
    bool powerRange(double* start) {
        double alpha = -p - 1, beta = p - N - 1;
        emLo = std::max(64.0, std::ceil(8 * (std::fabs(alpha) + 12)));
        emHi = hi - std::max(64.0, std::ceil(8 * (std::fabs(beta) + 12)));
        if (!(hi >= 4000 && emHi - emLo >= 1000)) return false;
        xL = p;
        xR = p + q - N;
        if (alpha > 0 && beta > 0) *start = std::floor((alpha * xR + beta * xL) / (alpha + beta));
        else *start = logDensity(emLo) >= logDensity(emHi) ? emLo : emHi;
        return true;
    }

    // The slope of ln P for IAi and IAii: psi(p - x + 1) + psi(q - x + 1) -
    // psi(x + 1) - psi(c + x).
    double classicSlope(double x) const {
        return polygamma(p - x + 1, 0) + polygamma(q - x + 1, 0) - polygamma(x + 1, 0) -
               polygamma(c + x, 0);
    }

    // The middle of an IAi or IAii law with a spread of 200 counts or more:
    // every gamma argument at least 1000 (so the higher derivatives of ln P
    // are small) and a slope of ln P within 1/8; beyond it the terms fall
    // by 1/8 or more per count. The panels start at the mode.
    bool classicRange(double* start) {
        double lo = std::max(999.0, std::ceil(1000 - c)), up = std::floor(std::min(p, q) - 999);
        if (!(hi >= 20000 && up - lo >= 1000)) return false;
        // A spread under 200 counts is walked faster than the middle is set up.
        double variance = p * q * (N - p) * (N - q) / (N * N * (N - 1));
        if (!(variance >= 40000)) return false;
        // The smallest count of [lo, up] with a slope at most `level` (the
        // slope falls with x).
        auto cross = [&](double level) {
            double a0 = lo, b0 = up;
            if (classicSlope(a0) <= level) return a0;
            if (classicSlope(b0) > level) return b0;
            while (b0 - a0 > 1) {
                double mid = std::floor(a0 + (b0 - a0) / 2);
                if (classicSlope(mid) > level) a0 = mid;
                else b0 = mid;
            }
            return b0;
        };
        emLo = cross(0.125);
        emHi = cross(-0.125);
        *start = cross(0);
        xL = std::max(-1.0, -c);
        xR = std::min(p, q) + 1;
        return emHi - emLo >= 1000;
    }

    void setMiddle() {
        double start;
        bool power = type == IIA || type == IIIA;
        if (!(power ? powerRange(&start) : classicRange(&start))) return;
        lnEndLo = logAdd(logOutward(emLo - 1, -1), logDensity(emLo) + std::log(0.5 - correction(emLo)));
        lnEndHi = logAdd(logOutward(emHi + 1, 1), logDensity(emHi) + std::log(0.5 + correction(emHi)));
        if (std::isnan(lnEndLo) || std::isnan(lnEndHi)) return;
        // The window: panels from about the largest density outward, each
        // way until the density is kWindow e-folds below the largest seen.
        start = std::min(emHi, std::max(emLo, start));
        double top = logDensity(start);
        if (std::isnan(top)) return;
        // The edges right of the start go to lnAbove, those left of it to
        // lnBelow, for now: a sweep writes at most `room` of them, and fails
        // where a density does or the panels run out.
        auto sweep = [&](int direction, double* out, int room, int* n) {
            for (double e = start; direction < 0 ? e > emLo : e < emHi;) {
                if (*n >= room) return false;
                e = direction < 0 ? std::max(emLo, stepDown(e)) : std::min(emHi, stepUp(e));
                out[(*n)++] = e;
                double l = logDensity(e);
                if (std::isnan(l)) return false;
                top = std::max(top, l);
                if (l < top - kWindow) break;
            }
            return true;
        };
        int nr = 0, nl = 0;
        lnAbove[nr++] = start;
        if (!sweep(1, lnAbove, kPanels + 1, &nr) || !sweep(-1, lnBelow, kPanels + 1 - nr, &nl))
            return;
        panels = nl + nr - 1;
        int n = 0;
        for (int i = nl - 1; i >= 0; --i) edge[n++] = lnBelow[i];
        for (int i = 0; i < nr; ++i) edge[n++] = lnAbove[i];
        // Panel integrals, then both cumulative sums.
        for (int j = 0; j < panels; ++j) lnAbove[j] = lnIntegral(edge[j], edge[j + 1]);
        lnBelow[0] = lnLeft(edge[0]);
        for (int j = 0; j < panels; ++j) lnBelow[j + 1] = logAdd(lnBelow[j], lnAbove[j]);
        lnAbove[panels] = lnRight(edge[panels]);
        for (int j = panels - 1; j >= 0; --j) lnAbove[j] = logAdd(lnAbove[j + 1], lnAbove[j]);
        em = !std::isnan(lnBelow[panels]) && !std::isnan(lnAbove[0]);
        if (!em) return;
        int j = 0;
        while (j < panels && lnBelow[j] < -kLn2) ++j;
        median = edge[j];
        lnFromLo = lnUpperSum(emLo);
        lnToHi = lnLowerSum(emHi - 1);
        middleTails(emLo, &endLower[0], &endUpper[0]);
        middleTails(emHi - 1, &endLower[1], &endUpper[1]);
    }

    // The width of a panel at x: over it the slope and the curvature of
    // ln P change ln P by at most kSpan (the digamma functions of its gamma
    // functions taken as logarithms, their slopes as reciprocals).
    double panelWidth(double x) const {
        if (type == IAi || type == IAii) {
            // psi(y) ~ ln(y - 1/2), psi'(y) ~ 1 / (y - 1/2).
            double y1 = x + 0.5, y2 = p - x + 0.5, y3 = q - x + 0.5, y4 = c + x - 0.5;
            double d1 = std::fabs(std::log((y2 / y1) * (y3 / y4)));
            double d2 = 1 / y1 + 1 / y2 + 1 / y3 + 1 / y4;
            return 2 * kSpan / (d1 + std::sqrt(d1 * d1 + 4 * kSpan * d2));
        }
        double alpha = -p - 1, beta = p - N - 1, z1 = x + 1, z2 = q - x + 1;
        double d1 = std::fabs(std::log1p(alpha / z1) - std::log1p(beta / z2));
        double d2 = std::fabs(alpha / (z1 * (z1 + alpha))) + std::fabs(beta / (z2 * (z2 + beta)));
        return 2 * kSpan / (d1 + std::sqrt(d1 * d1 + 4 * kSpan * d2));
    }

    // The next panel edge above u and below v, a whole number; no panel more
    // than doubles its distance to a singular point.
    double stepUp(double u) const {
        double v = std::min(u + panelWidth(u), std::min(xL + (u - xL) * 2, xR - (xR - u) / 2));
        return std::max(u + 1, std::floor(v));
    }
    double stepDown(double v) const {
        double u = std::max(v - panelWidth(v), std::max(xL + (v - xL) / 2, xR - (xR - v) * 2));
        return std::min(v - 1, std::ceil(u));
    }

    // ln of the integral of the density over one panel [u, v], by the rule of
    // 20 points or, for a panel far below the sum it joins, of 10. Edges are
    // whole, so the centre is exact.
    double lnIntegral(double u, double v, bool coarse = false) const {
        const double* nodes = coarse ? kNodes10 : kNodes;
        const double* weights = coarse ? kWeights10 : kWeights;
        int m = coarse ? 5 : 10;
        double half = (v - u) / 2, centre = (u + v) / 2, l[20], top = -kInf;
        for (int i = 0; i < m; ++i) {
            double d = half * nodes[i];
            l[2 * i] = logDensityAt(centre, d);
            l[2 * i + 1] = logDensityAt(centre, -d);
        }
        for (int i = 0; i < 2 * m; ++i) {
            if (std::isnan(l[i])) return R_NaN;
            top = std::max(top, l[i]);
        }
        if (top == -kInf || !(half > 0)) return -kInf;
        double s = 0;
        for (int i = 0; i < m; ++i)
            s += weights[i] * (std::exp(l[2 * i] - top) + std::exp(l[2 * i + 1] - top));
        return top + std::log(s * half);
    }

    // Whether the panels beyond one of ln value `piece`, after one of
    // `last`, no longer change the sum s: outside the window they fall at
    // least as fast as these two did.
    static bool negligible(double piece, double last, double s) {
        if (!(piece < last) || last == kInf) return false;
        double d = piece - last;
        return piece + d - log1mexp(d) < s - 38;
    }

    // ln of lnEndLo's value plus the integral over [emLo, x] (direction -1),
    // or of lnEndHi's value plus the integral over [x, emHi] (direction 1),
    // by panels outward from x until they fall far below the sum (outside
    // the window the density falls outward).
    double lnOutwardIntegral(double x, int direction) const {
        double s = -kInf, last = kInf;
        double bound = direction < 0 ? emLo : emHi;
        for (double e = x; direction < 0 ? e > bound : e < bound;) {
            double next = direction < 0 ? std::max(bound, stepDown(e)) : std::min(bound, stepUp(e));
            // Where the last panel was e^24 below the sum, the next (smaller
            // still) needs no more than the coarse rule.
            double piece = direction < 0 ? lnIntegral(next, e, last < s - 24)
                                         : lnIntegral(e, next, last < s - 24);
            s = logAdd(s, piece);
            if (negligible(piece, last, s)) return s;
            last = piece;
            e = next;
        }
        return logAdd(s, direction < 0 ? lnEndLo : lnEndHi);
    }
    double lnLeft(double x) const { return lnOutwardIntegral(x, -1); }
    double lnRight(double y) const { return lnOutwardIntegral(y, 1); }

    // The Euler-Maclaurin terms sum_j B_2j / (2j)! f^(2j-1)(x) / f(x),
    // j = 1 ... 5, with the derivatives of f = e^g from the polygamma
    // functions. Terms are added until they fall below 1e-17 of the scale
    // of the tails: the distance to the nearer singular point, or 1/|g'|
    // where that is shorter.
    double correction(double x) const {
        // xR - x = (q - x) + (p - N), exact where x is near a large q.
        bool classic = type == IAi || type == IAii;
        double gd[10], u[10], right = (q - x) + (p - N);
        double scale = classic ? std::min(x - xL, xR - x) : std::min(x - p, right), fact = 2, v = 0;
        u[0] = 1;
        int known = 0;
        for (int j = 1; j <= 5; ++j) {
            int need = 2 * j - 1;
            for (int r = known + 1; r <= need; ++r) {
                double sign = r % 2 ? -1 : 1;
                if (classic)
                    gd[r] = -polygamma(x + 1, r - 1) - polygamma(c + x, r - 1) -
                            sign * (polygamma(p - x + 1, r - 1) + polygamma(q - x + 1, r - 1));
                else
                    gd[r] = polygamma(x - p, r - 1) - polygamma(x + 1, r - 1) +
                            sign * (polygamma(right, r - 1) - polygamma(q - x + 1, r - 1));
                double s = 0, binom = 1;
                for (int i = 0; i < r; ++i) {
                    s += binom * gd[i + 1] * u[r - 1 - i];
                    binom = binom * (r - 1 - i) / (i + 1);
                }
                u[r] = s;
            }
            if (j == 1) scale = std::min(scale, 1 / std::fabs(gd[1]));
            known = need;
            double term = kBernoulli[2 * j] / fact * u[need];
            v += term;
            if (std::fabs(term) < 1e-17 * scale) break;
            fact *= (2 * j + 1) * (2 * j + 2.0);
        }
        return v;
    }

    // The panel [edge[j], edge[j + 1]) holding x (the last one for its end).
    int panelOf(double x) const {
        int lo = 0, up = panels - 1;
        while (lo < up) {
            int mid = (lo + up + 1) / 2;
            if (edge[mid] <= x) lo = mid;
            else up = mid - 1;
        }
        return lo;
    }

    // ln P[X <= x] for x in [emLo, emHi - 1] by the formula, which
    // interpolates between counts. Right of the window it is the complement
    // of a tail too small to matter against 1.
    double lnLowerSum(double x) const {
        double base;
        if (x <= edge[0]) {
            base = lnLeft(x);
        } else if (x <= edge[panels]) {
            int j = panelOf(x);
            base = logAdd(lnBelow[j], lnIntegral(edge[j], x));
        } else {
            return log1mexp(lnUpperSum(x + 1));
        }
        return logAdd(base, logDensity(x) + std::log(0.5 + correction(x)));
    }

    // ln P[X >= y] for y in [emLo + 1, emHi], likewise.
    double lnUpperSum(double y) const {
        double base;
        if (y >= edge[panels]) {
            base = lnRight(y);
        } else if (y >= edge[0]) {
            int j = panelOf(y);
            base = logAdd(lnAbove[j + 1], lnIntegral(y, edge[j + 1]));
        } else {
            return log1mexp(lnLowerSum(y - 1));
        }
        return logAdd(base, logDensity(y) + std::log(0.5 - correction(y)));
    }

    // Beyond the window, where the density is kWindow e-folds below its
    // largest value, the smaller tail is below e^-970 (at most 2^31 counts):
    // 0 as a probability, the larger exactly 1. True there.
    bool beyondWindow(double x, double* lower, double* upper) const {
        if (!em) return false;
        bool right = x + 1 > edge[panels] && edge[panels] < emHi;
        bool left = x < edge[0] && edge[0] > emLo;
        if (!right && !left) return false;
        *lower = right ? 0 : -kInf;
        *upper = right ? -kInf : 0;
        return true;
    }

    // Both tails, in logs, from the sums of each: the one summed first is
    // kept where it is the smaller, and the other is its complement;
    // otherwise the other is summed too, and if that is the smaller it is
    // kept and the first becomes its complement.
    template <class First, class Second>
    static void smallerTail(First first, Second second, double* a, double* b) {
        *a = first();
        if (*a < -kLn2) {
            *b = log1mexp(*a);
            return;
        }
        *b = second();
        if (*b < -kLn2) *a = log1mexp(*b);
    }

    // Both tails where the middle formula serves; false elsewhere.
    bool middleTails(double x, double* lower, double* upper) const {
        if (!em) return false;
        if (x >= emLo && x <= emHi - 1) {
            // Right of the window or of the median the upper tail goes first.
            auto lowerSum = [&] { return lnLowerSum(x); };
            auto upperSum = [&] { return lnUpperSum(x + 1); };
            if (x + 1 > edge[panels] || x >= median) smallerTail(upperSum, lowerSum, upper, lower);
            else smallerTail(lowerSum, upperSum, lower, upper);
            return true;
        }
        // The ends, summed directly.
        if (x < emLo) {
            *lower = logOutward(x, -1);
            *upper = *lower < -kLn2 ? log1mexp(*lower) : logAdd(lnFromLo, logBackSum(x + 1, emLo - 1));
            return true;
        }
        *upper = logOutward(x + 1, 1);
        *lower = *upper < -kLn2 ? log1mexp(*upper) : logAdd(lnToHi, logBackSum(emHi, x));
        return true;
    }

    // The smallest count of [emLo, emHi - 1] reaching the target, which is
    // reached at emHi - 1 but not at emLo: Newton steps on the log of the
    // tail from the panel where the table passes the target, then a
    // whole-number finish by the tails the probability functions give.
    double middleQuantile(Target g) const {
        double T = g.value;
        bool lowerSide = g.lower;
        // h rises with x; the answer is the smallest count with h >= 0.
        auto h = [&](double x) { return lowerSide ? lnLowerSum(x) - T : T - lnUpperSum(x + 1); };
        int lo = 0, up = panels;
        while (lo < up) {
            int mid = (lo + up) / 2;
            if (lowerSide ? lnBelow[mid] >= T : lnAbove[mid] <= T) up = mid;
            else lo = mid + 1;
        }
        double a0 = emLo, b0 = emHi - 1, x = edge[0];
        if (lo > 0 && lo <= panels) {
            // The edge as a cubic in the log of the tail through the four
            // edges about the crossing (inverse interpolation), kept within
            // the panel; linear where fewer edges or a flat tail allow no more.
            const double* tail = lowerSide ? lnBelow : lnAbove;
            double f = (T - tail[lo - 1]) / (tail[lo] - tail[lo - 1]);
            x = edge[lo - 1] + (std::isfinite(f) ? f : 0.5) * (edge[lo] - edge[lo - 1]);
            int i0 = std::max(0, std::min(panels - 3, lo - 2));
            if (panels >= 3) {
                double y = 0;
                for (int i = i0; i < i0 + 4; ++i) {
                    double w = edge[i];
                    for (int m = i0; m < i0 + 4; ++m)
                        if (m != i) w *= (T - tail[m]) / (tail[i] - tail[m]);
                    y += w;
                }
                if (y > edge[lo - 1] && y < edge[lo]) x = y;
            }
        } else if (lo > panels) {
            x = edge[panels];
        }
        x = std::min(b0, std::max(a0, x));
        for (int it = 0; it < 60; ++it) {
            double v = h(x);
            if (std::isnan(v)) break;
            if (v < 0) a0 = x;
            else b0 = x;
            if (b0 - a0 < 0.5) break;
            // The slope of ln P[X <= x] is about P(x) / P[X <= x], that of
            // ln P[X >= x + 1] about -P(x + 1) / P[X >= x + 1].
            double slope = lowerSide ? std::exp(logDensity(x) - (v + T))
                                     : std::exp(logDensity(x + 1) - (T - v));
            double next = x - v / slope;
            if (!(next > a0 && next < b0)) next = a0 + (b0 - a0) / 2;
            bool done = std::fabs(next - x) < 0.25;
            x = next;
            if (done) break;
        }
        double r = std::min(emHi - 1, std::max(emLo, std::ceil(x)));
        return bracketSearch(r, emLo, emHi - 1, [&](double y) { return reaches(y, g); });
    }

    // The ratio t(i) / t(i - 1).
    // Near a large q, i - 1 + c is formed as (i - 1 - q) + (N - p + 1), whose
    // parts are exact or small: c itself carries the rounding of q.
    double ratio(double i) const {
        double d = i - 1 - q, e = std::fabs(d) < i ? d + (N - p + 1) : i - 1 + c;
        return (i - 1 - p) * d / (i * e);
    }

    // ln P(x) for a whole x in the support (NaN where the formula fails).
    double logDensity(double x) const { return logDensityAt(x, 0); }

    // ln P at x = e + d for a whole or half-whole e: a node d away from the
    // centre e of a panel. Where x itself is rounded (counts near 2^31), the
    // terms that must cancel are formed from e and d, so they cancel exactly.
    double logDensityAt(double e, double d) const {
        double x = e + d;
        if (!finite) {
            int s1, s2;
            double v = logGammaRatio(x + 1, -p - 1, &s1) + logGammaRatio(x + c, -q - c, &s2);
            if (s1 * s2 * signC < 0) return R_NaN;
            return lf0 + lnC + v;
        }
        ExactSum v;
        if (type == IIA || type == IIIA) {
            // P(x) = G(x + 1 + alpha) / G(x + 1) G(q - x + 1 + beta) / G(q - x + 1)
            // G(q + 1) / G(q + 2 + alpha + beta) times the fixed part: the
            // ratios of gamma functions as powers of (x + 1) / (q + 1) and
            // 1 - x / (q + 1) times what the Stirling forms leave, so the
            // digits lost grow with ln P(x), not with the exponents or q.
            // e + 1 - c0, q - e + 1 - (z - c0) and the products below are
            // exact or rounded once.
            double alpha = -p - 1, beta = p - N - 1, z = q + 1, D = alpha + beta + 1;
            double y1 = (e + 1) + d, y2 = (q - e + 1) - d;
            int s1 = 1, s2 = 1;
            double v;
            if (z >= 11 && signTotal > 0) {
                // The three excesses together, which for large exponents are
                // large and nearly cancel: with u = d / y for each ratio and
                // w = D / z, sum y h(u) - z h(w) = (1 + w) sum y h(t) - w,
                // t = (u - w) / (1 + w) and h(t) = (1 + t) ln(1 + t) - t,
                // since the y add up to z + 1 and the d to D - 1. Each excess
                // is y h(u) - ln(1 + u) / 2 plus the Stirling series; near an
                // end, where that form fails, the excess is taken exactly
                // less its y h(u).
                double w = D / z, zD = z + D;
                double n1 = productDifference(alpha, q - e, beta + 1, e + 1) - D * d;
                double n2 = productDifference(beta, e, alpha + 1, q - e + 1) + D * d;
                double t1 = n1 / (y1 * zD), t2 = n2 / (y2 * zD);
                v = (1 + w) * (y1 * convexGap(t1) + y2 * convexGap(t2)) - w +
                    0.5 * std::log1p(w) - stirlingSeries(zD) + stirlingSeries(z);
                auto part = [](double y, double shift, int* sign) {
                    if (y >= 11)
                        return stirlingSeries(y + shift) - stirlingSeries(y) - 0.5 * std::log1p(shift / y);
                    return logGammaExcess(y, shift, sign) - y * convexGap(shift / y);
                };
                v += part(y1, alpha, &s1) + part(y2, beta, &s2);
            } else {
                v = logGammaExcess(y1, alpha, &s1) + logGammaExcess(y2, beta, &s2) - lnTotalExcess;
            }
            if (s1 * s2 * signTotal * signFixed < 0 || std::isnan(v)) return R_NaN;
            if (centred) {
                // The powers about c0.
                double w = z - c0;
                return v + alpha * lnRatio(y1, c0, (e + 1 - c0) + d) +
                       beta * lnRatio(y2, w, ((q - e + 1) - w) - d) + lnCentred;
            }
            // (z - x) / z = y2 / z near the upper end.
            double rest = 2 * x < z ? std::log1p(-x / z) : std::log(y2 / z);
            return v + alpha * std::log(y1 / z) + beta * rest - std::log(z) + lnFixed;
        } else {
            if (d != 0 && useSaddle) {
                // A panel node d from its centre e (all gamma arguments
                // large): ln P(e) plus the change, whose terms d ln y cancel
                // as one logarithm of a ratio of products; the arguments are
                // split into a rounded value and its exact error.
                if (!cacheSet || e != cacheE) {
                    cacheE = e;
                    cacheBase = logDensityAt(e, 0);
                    cacheSet = true;
                }
                double b1 = e + 1, lo2, lo3, lo4;
                double b2 = twoSum(p + 1, -e, &lo2), b3 = twoSum(q + 1, -e, &lo3);
                double b4 = twoSum(c, e, &lo4);
                lo4 += clo;
                double ratio = (productDifference(b2, b3, b1, b4) + b2 * lo3 + lo2 * b3 - b1 * lo4) /
                               (b1 * b4);
                int sign;
                double change = d * std::log1p(ratio) -
                                (logGammaExcess(b1, d, &sign) + logGammaExcess(b4, d, &sign) +
                                 logGammaExcess(b2, -d, &sign) + logGammaExcess(b3, -d, &sign));
                return cacheBase + change;
            }
            if (useSaddle && x > 0 && x < p && q - x > 0 && q - x < N - p)
                return saddle.logDensity(x);
            v.add(p + 1);
            v.add(N - p + 1);
            v.add(q + 1);
            v.add(N - q + 1);
            v.sub(N + 1);
            v.sub(x + 1);
            v.sub(p - x + 1);
            v.sub(q - x + 1);
            v.sub(N - p - q + x + 1);
        }
        return v.sign > 0 ? v.value : R_NaN;
    }


    // ln sum_{x >= m} t(x) for m >= m0, by the asymptotic series.
    double logTailSum(double m) const {
        double r = 1 / m, r2 = r * r, power = 1, total = 0;
        for (int n = 0; n <= kSeries; ++n, power *= r) {
            double term = h[n] * power;
            if (n > 4 && std::fabs(term) < 1e-18 * std::fabs(total)) break;
            // m^(s-1) zeta(s, m) by Euler-Maclaurin, s = sigma + n.
            double s = sigma + n, z = 1 / (s - 1) + 0.5 * r, rise = s, mp = r2, fact = 2;
            for (int j = 1; j <= 15; ++j) {
                double e = kBernoulli[2 * j] / fact * rise * mp;
                z += e;
                if (std::fabs(e) < 1e-18 * z) break;
                rise *= (s + 2 * j - 1) * (s + 2 * j);
                mp *= r2;
                fact *= (2 * j + 1) * (2 * j + 2.0);
            }
            total += term * z;
        }
        return lnC + (1 - sigma) * std::log(m) + std::log(total);
    }

    // ln P[X > x] for x >= m0 - 1.
    double logUpperFar(double x) const { return lf0 + logTailSum(x + 1); }

    // ln sum_{i=0}^{x} P(i), summed forward from 0.
    double logLowerSum(double x) const {
        ScaledSum S;
        S.s = 1;
        double t = 1;
        for (double i = 1; i <= x; ++i) {
            t *= ratio(i);
            S.s += t;
            S.rescale(&t);
            if (static_cast<long>(i) % kCheckEvery == 0) R_CheckUserInterrupt();
        }
        return lf0 + S.log();
    }

    // ln of P(x) + P(x - 1) + ... + P(0) (direction -1) or of P(x) + P(x + 1)
    // + ... + P(hi) (direction 1) for a finite type.
    double logOutward(double x, int direction) const {
        if (x > hi) return -kInf;
        double top = logDensity(x);
        ScaledSum S;
        S.s = 1;
        double t = 1;
        long steps = 0;
        if (direction < 0) {
            for (double i = x; i > 0; --i) {
                double next = t / ratio(i);
                bool falling = next < t;
                t = next;
                S.s += t;
                S.rescale(&t);
                if (falling && t < S.s * 1e-17) break;
                if (++steps % kCheckEvery == 0) R_CheckUserInterrupt();
            }
        } else {
            for (double i = x + 1; i <= hi; ++i) {
                double next = t * ratio(i);
                bool falling = next < t;
                t = next;
                S.s += t;
                S.rescale(&t);
                if (falling && t < S.s * 1e-17) break;
                if (++steps % kCheckEvery == 0) R_CheckUserInterrupt();
            }
        }
        return top + S.log();
    }

    // ln sum_{i=from}^{to} P(i), summed backward from `to`.
    double logBackSum(double from, double to) const {
        if (from > to) return -kInf;
        double top = logDensity(to);
        ScaledSum S;
        S.s = 1;
        double t = 1;
        for (double i = to; i > from; --i) {
            t /= ratio(i);
            S.s += t;
            S.rescale(&t);
            if (static_cast<long>(to - i) % kCheckEvery == kCheckEvery - 1) R_CheckUserInterrupt();
        }
        return top + S.log();
    }

    // ln P[X <= x] and ln P[X > x] for a whole x >= 0 (x < hi).
    void logTails(double x, double* lower, double* upper) const {
        if (middleTails(x, lower, upper)) return;
        if (finite) {
            // Each tail summed outward from x; the sum stops once its terms
            // fall and no longer change it. Above the mean the upper tail
            // goes first: its terms fall at once.
            auto lowerSum = [&] { return logOutward(x, -1); };
            auto upperSum = [&] { return logOutward(x + 1, 1); };
            if (x > a * k / N) smallerTail(upperSum, lowerSum, upper, lower);
            else smallerTail(lowerSum, upperSum, lower, upper);
            return;
        }
        if (x >= m0 - 1) {
            *upper = logUpperFar(x);
            *lower = log1mexp(*upper);
            return;
        }
        *lower = logLowerSum(x);
        *upper = *lower < -kLn2 ? log1mexp(*lower) : logAdd(lnUm, logBackSum(x + 1, m0 - 1));
    }

    // The smallest count reaching the target, walking forward from 0 over
    // [0, end] (lower targets) or backward from `end`, whose upper tail is
    // e^lnEnd (upper targets).
    double walk(Target g, double end, double lnEnd) const {
        if (g.lower) {
            double T = g.value - 4 * kEpsilon - lf0;
            ScaledSum S;
            S.s = 1;
            double t = 1, i = 0;
            // S e^shift >= e^T, compared without a logarithm per step.
            double threshold = std::exp(T);
            while (i < end && !(S.s >= threshold)) {
                ++i;
                t *= ratio(i);
                S.s += t;
                if (S.s > kRescale) {
                    S.rescale(&t);
                    threshold = std::exp(T - S.shift);
                }
                if (static_cast<long>(i) % kCheckEvery == 0) R_CheckUserInterrupt();
            }
            return i;
        }
        // upper(x - 1) = e^lnEnd + sum_{j=x}^{end} P(j) must stay above the target.
        double room = g.value + 4 * kEpsilon;
        if (lnEnd > room) return end + 1;
        room = lnEnd == -kInf ? room : room + log1mexp(lnEnd - room);
        double top = logDensity(end);
        ScaledSum S;
        S.s = 1;
        double t = 1, x = end;
        while (x > 0 && top + S.log() <= room) {
            t /= ratio(x);
            --x;
            S.s += t;
            S.rescale(&t);
            if (static_cast<long>(end - x) % kCheckEvery == 0) R_CheckUserInterrupt();
        }
        return x;
    }

    bool reaches(double x, Target g) const {
        double l, u;
        logTails(x, &l, &u);
        return g.lower ? l >= g.value - 4 * kEpsilon : u <= g.value + 4 * kEpsilon;
    }

    // A finite support much wider than the spread of the distribution: the
    // normal start, doubling steps to a bracket and bisection, each step a
    // tail summed outward over a few standard deviations.
    double search(Target g, double mean, double sd) const {
        double z = Rf_qnorm5(g.value, 0, 1, g.lower, 1);
        double x = std::min(hi, std::max(0.0, std::floor(mean + z * sd + 0.5)));
        return bracketSearch(x, 0.0, hi, [&](double y) { return reaches(y, g); });
    }

    double quantile(Target g) const {
        if (em) {
            // In an end: a search by the tails the probability functions
            // give there, so quantiles and tails agree.
            auto reached = [&](double y) { return reaches(y, g); };
            auto stored = [&](int i) {
                return g.lower ? endLower[i] >= g.value - 4 * kEpsilon
                               : endUpper[i] <= g.value + 4 * kEpsilon;
            };
            if (stored(0)) return bracketSearch(emLo, 0.0, emLo, reached);
            if (stored(1)) return middleQuantile(g);
            return bracketSearch(emHi, emHi, hi, reached);
        }
        if (finite) {
            double mean = a * k / N, sd = std::sqrt(mean * (N - a) * (N - k) / (N * (N - 1)));
            if (hi > 1000 && sd > 0 && 50 * sd < hi && mean > 0 && mean < hi)
                return search(g, mean, sd);
            return walk(g, hi, -kInf);
        }
        // Is P[X <= m0 - 1] already enough?
        bool near = g.lower ? log1mexp(lnUm) >= g.value : lnUm <= g.value;
        if (near) {
            return walk(g, m0 - 1, lnUm);
        }
        // Beyond: the smallest m >= m0 with ln P[X > m - 1] <= the target, by
        // Newton steps on ln m, then a whole-number finish.
        double target = g.lower ? log1mexp(g.value) : g.value;
        auto excess = [&](double m) { return lf0 + logTailSum(m) - target; };
        double w = std::log(m0);
        // The leading term: P[X > m - 1] ~ e^(lf0 + lnC) m^(1 - sigma) / (sigma - 1).
        double lead = (lf0 + lnC - std::log(sigma - 1) - target) / (sigma - 1);
        if (lead > w) w = lead;
        for (int it = 0; it < 60; ++it) {
            if (w > 690) return kInf;
            double m = std::exp(w), F = excess(m);
            double lt = lnC - sigma * w + logSeries(m), slope = -std::exp(w + lt - logTailSum(m));
            if (!(slope < 0)) slope = -(sigma - 1);
            double next = w - F / slope;
            if (next < std::log(m0)) next = std::log(m0);
            if (std::fabs(next - w) < 1e-13 * std::max(1.0, w)) {
                w = next;
                break;
            }
            w = next;
        }
        if (w > 690) return kInf;
        double m = std::max(m0, std::ceil(std::exp(w)));
        if (m > 4503599627370496.0) return m - 1;
        for (int i = 0; i < 64 && m > m0 && excess(m - 1) <= 4 * kEpsilon; ++i) --m;
        for (int i = 0; i < 64 && excess(m) > 4 * kEpsilon; ++i) ++m;
        return m - 1;
    }

    // ln of sum h_n m^-n.
    double logSeries(double m) const {
        double r = 1 / m, power = 1, total = 0;
        for (int n = 0; n <= kSeries; ++n, power *= r) {
            double term = h[n] * power;
            total += term;
            if (n > 4 && std::fabs(term) < 1e-18 * std::fabs(total)) break;
        }
        return std::log(total);
    }
};

// Every kernel of one call keeps the law of the last parameter set and the
// last element's value: recycled parameters are set up once, and equal
// consecutive elements are not recomputed.
// The probabilities of a classic support and both tails at each count,
// each tail summed from its own end, in R's transient memory: a long run of
// elements with one design then costs a lookup each.
struct ClassicTable {
    double lo = 0, size = 0;
    double *f = nullptr, *lower = nullptr, *upper = nullptr;
    bool ready = false;

    // Values this small are left to the direct sums, which keep their digits.
    static constexpr double kSmallest = 1e-290;

    void build(const ClassicLaw& law) {
        lo = law.lo;
        size = law.hi - law.lo + 1;
        long n = static_cast<long>(size);
        f = reinterpret_cast<double*>(R_alloc(3 * n, sizeof(double)));
        lower = f + n;
        upper = f + 2 * n;
        for (long i = 0; i < n; ++i) f[i] = std::exp(law.logDensity(lo + i));
        double s = 0;
        for (long i = 0; i < n; ++i) lower[i] = s += f[i];
        s = 0;
        for (long i = n - 1; i >= 0; --i) {
            upper[i] = s;
            s += f[i];
        }
        ready = true;
    }
    long index(double x) const { return static_cast<long>(x - lo); }
};

struct Laws {
    double a = R_NaN, k = R_NaN, N = R_NaN;
    hyperType type = noType;
    ClassicLaw classicLaw;
    GeneralLaw general;
    ClassicTable table;
    double uses = 0;
    double last[4] = {R_NaN, R_NaN, R_NaN, R_NaN};
    double lastValue = 0;
    bool nonInteger = false;
    double nonIntegerValue = 0;

    // The type of (a, k, N), NA for no type, NaN for a triple that is no
    // distribution; the law is set up on a change of parameters.
    hyperType use(double A, double K, double NN) {
        if (A == a && K == k && NN == N) {
            ++uses;
            return type;
        }
        uses = 0;
        table.ready = false;
        a = A;
        k = K;
        N = NN;
        type = typeHyper(a, k, N);
        // The general types' sums are indexed by 32-bit counts.
        if (type != classic && !representable(a, k, N)) type = noType;
        if (type == classic) classicLaw.set(a, k, N);
        else if (type != noType) general.set(a, k, N, type);
        return type;
    }
    bool valid() const { return type == classic ? classicLaw.valid : general.valid; }
    double lo() const { return type == classic ? classicLaw.lo : 0; }
    double hi() const { return type == classic ? classicLaw.hi : general.hi; }

    // The classic table, built once a design has served a run of elements
    // long enough to pay for it.
    const ClassicTable* classicTable() {
        if (table.ready) return &table;
        double size = classicLaw.hi - classicLaw.lo + 1;
        if (uses < 32 || size > 65536 || uses < size / 4) return nullptr;
        table.build(classicLaw);
        return &table;
    }

    bool repeated(const double* v) {
        if (v[0] == last[0] && v[1] == last[1] && v[2] == last[2] && v[3] == last[3]) return true;
        for (int j = 0; j < 4; ++j) last[j] = v[j];
        return false;
    }
};

double densityKernel(const double* v, bool giveLog, Laws& laws) {
    hyperType t = laws.use(v[1], v[2], v[3]);
    if (t == noType) return NA_REAL;
    if (!laws.valid()) return R_NaN;
    double x;
    if (!nearWhole(v[0], &x)) {
        if (std::isfinite(v[0]) && !laws.nonInteger) {
            laws.nonInteger = true;
            laws.nonIntegerValue = v[0];
        }
        return giveLog ? -kInf : 0;
    }
    if (x < laws.lo() || x > laws.hi()) return giveLog ? -kInf : 0;
    if (t == classic) {
        if (const ClassicTable* T = laws.classicTable()) {
            double f = T->f[T->index(x)];
            if (f >= ClassicTable::kSmallest) return giveLog ? std::log(f) : f;
        }
    }
    // No probability above 1, where rounding would give one.
    double l = t == classic ? laws.classicLaw.logDensity(x) : laws.general.logDensity(x);
    l = std::min(0.0, l);
    return giveLog ? l : std::exp(l);
}

double probabilityKernel(const double* v, bool lower, bool logp, Laws& laws) {
    hyperType t = laws.use(v[1], v[2], v[3]);
    if (t == noType) return NA_REAL;
    if (!laws.valid()) return R_NaN;
    double x = countBelow(v[0]);
    double l, u;
    if (x < laws.lo()) {
        l = -kInf;
        u = 0;
    } else if (x >= laws.hi()) {
        l = 0;
        u = -kInf;
    } else if (t == classic) {
        const ClassicTable* T = laws.classicTable();
        if (T) {
            long i = T->index(x);
            double want = lower ? T->lower[i] : T->upper[i];
            if (want >= ClassicTable::kSmallest) return logp ? std::log(want) : want;
        }
        return laws.classicLaw.tail(x, lower, logp);
    } else if (logp || !laws.general.beyondWindow(x, &l, &u)) {
        laws.general.logTails(x, &l, &u);
    }
    double r = std::min(0.0, lower ? l : u);
    return logp ? r : std::exp(r);
}

double quantileKernel(const double* v, bool lower, bool logp, Laws& laws) {
    hyperType t = laws.use(v[1], v[2], v[3]);
    if (t == noType) return NA_REAL;
    if (!laws.valid()) return R_NaN;
    double p = v[0];
    if (logp ? !(p <= 0) : !(p >= 0 && p <= 1)) return R_NaN;
    Target g{logp ? p : std::log(p), lower};
    // P[X <= x] >= 0 everywhere, and = 1 only at the upper end.
    if (g.value == (lower ? -kInf : 0.0)) return laws.lo();
    if (g.value == (lower ? 0.0 : -kInf)) return laws.hi();
    if (t == classic) {
        const ClassicTable* T = laws.classicTable();
        if (T && g.value > -660) {
            // The smallest count whose tail passes the target, by bisection
            // over the tabulated tails (monotone by construction).
            double P = std::exp(g.value);
            const double* tail = lower ? T->lower : T->upper;
            long lo = 0, hi = static_cast<long>(T->size) - 1;
            if (lower) {
                P *= 1 - 4 * kEpsilon;
                while (lo < hi) {
                    long mid = lo + (hi - lo) / 2;
                    if (tail[mid] >= P) hi = mid;
                    else lo = mid + 1;
                }
            } else {
                P *= 1 + 4 * kEpsilon;
                while (lo < hi) {
                    long mid = lo + (hi - lo) / 2;
                    if (tail[mid] <= P) hi = mid;
                    else lo = mid + 1;
                }
            }
            // Where the tail there is too small for the table, the direct sums decide.
            const double small = ClassicTable::kSmallest;
            if (tail[lo] >= small && (lo == 0 || tail[lo - 1] >= small)) return T->lo + lo;
        }
        return laws.classicLaw.quantile(g);
    }
    return laws.general.quantile(g);
}

// The lower-tail quantile of a uniform for the variates (one uniform each).
double variate(double u, Laws& laws) {
    double v[4] = {u, laws.a, laws.k, laws.N};
    return quantileKernel(v, true, false, laws);
}

}  // namespace

// ---- Entry points: classify each triple, classic to the integer functions,
// no type (or parameters beyond the int range) to NA.

namespace {

// The design of the last classic element, reused while the parameters stay
// the same (as they do for recycled scalars).
struct ClassicMemo {
    ClassicDesign design{0, 0, 0};
    bool has = false;
    ClassicDesign& get(double a, double k, double N) {
        if (!has || !design.same(a, k, N)) {
            design = ClassicDesign(static_cast<int>(a), static_cast<int>(k), static_cast<int>(N));
            has = true;
        }
        return design;
    }
};

double densityAt(int x, double a, double k, double N, ClassicMemo& memo) {
    hyperType t = typeHyper(a, k, N);
    if (t == noType || !representable(a, k, N)) return R_NaReal;
    if (t == classic) return memo.get(a, k, N).density(x);
    return fgenhypergeometric(x, a, k, N, t);
}

double lowerTailAt(int x, double a, double k, double N, ClassicMemo& memo) {
    hyperType t = typeHyper(a, k, N);
    if (!checkHyperArgument(x, a, k, N, t) || !representable(a, k, N)) return R_NaReal;
    if (t == classic) return memo.get(a, k, N).lowerTail(x);
    return pgenhypergeometric(x, a, k, N, t);
}

double quantileAt(double p, double a, double k, double N, ClassicMemo& memo) {
    hyperType t = typeHyper(a, k, N);
    if (t == noType || !representable(a, k, N)) return R_NaReal;
    if (t == classic) return quantileAsDouble(memo.get(a, k, N).quantile(p));
    return quantileAsDouble(generalQuantile(p, a, k, N, t));
}

double upperTailAt(int x, double a, double k, double N, ClassicMemo& memo) {
    double lower = lowerTailAt(x, a, k, N, memo);
    return std::isnan(lower) ? R_NaReal : 1 - lower;
}

// An element-wise entry point over one memo of the last classic design, so
// that consecutive elements of the same design share its set-up.
template <class T, double (*F)(T, double, double, double, ClassicMemo&)>
void mapWithMemo(int count, double* result, const T* x, const double* a, const double* k,
                 const double* N) {
    ClassicMemo memo;
    velmora::mapElements(count, result, [&memo](T xi, double ai, double ki, double Ni) {
        return F(xi, ai, ki, Ni, memo);
    }, x, a, k, N);
}

}  // namespace

extern "C" {

void dghyperR(int* x, double* a, double* k, double* N, int* count, double* result) {
    mapWithMemo<int, densityAt>(*count, result, x, a, k, N);
}

void pghyperR(int* x, double* a, double* k, double* N, int* count, double* result) {
    mapWithMemo<int, lowerTailAt>(*count, result, x, a, k, N);
}

void ughyperR(int* x, double* a, double* k, double* N, int* count, double* result) {
    mapWithMemo<int, upperTailAt>(*count, result, x, a, k, N);
}

void qghyperR(double* p, double* a, double* k, double* N, int* count, double* result) {
    velmora::reported([&] { mapWithMemo<double, quantileAt>(*count, result, p, a, k, N); });
}

void sghyperR(double* a, double* k, double* N, int* count, double* mean, double* median,
              double* mode, double* variance, double* third, double* fourth) {
    velmora::forElements(*count, [&](int i) {
        sghyper(a[i], k[i], N[i], &mean[i], &median[i], &mode[i], &variance[i], &third[i],
                &fourth[i], typeHyper(a[i], k[i], N[i]));
    });
}

void rghyperR(double* a, double* k, double* N, int* count, int* sets, double* result) {
    velmora::reported([&] {
      velmora::drawSets(*count, *sets, result, [&](double* buffer, int b, int i) {
        hyperType t = typeHyper(a[i], k[i], N[i]);
        if (t == noType) velmora::fail("Parameters are for no recognized type");
        if (!representable(a[i], k[i], N[i])) {
            // Still one uniform per variate, so later sets draw what they would.
            GetRNGstate();
            for (int j = 0; j < b; ++j) {
                unif_rand();
                buffer[j] = R_NaReal;
            }
            PutRNGstate();
        } else if (t == classic) {
            rhypergeometric(buffer, b, static_cast<int>(a[i]), static_cast<int>(k[i]),
                            static_cast<int>(N[i]));
        } else {
            rgenhypergeometric(buffer, b, a[i], k[i], N[i], t);
        }
    }); });
}

void tghyperR(double* a, double* k, double* N, char** result) {
    hyperType t = typeHyper(*a, *k, *N);
    const char* name = hyperNames[t];
    if (t == noType || !representable(*a, *k, *N)) {
        std::snprintf(result[0], 127, "type = %s", name);
        return;
    }
    long long ta = static_cast<long long>(*a), tk = static_cast<long long>(*k);
    switch (t) {
    case classic:
        std::snprintf(result[0], 127, "type = %s -- %lld <= x <= %lld", name,
                      std::max(0LL, static_cast<long long>(*a + *k - *N)), std::min(ta, tk));
        break;
    case IAi:
    case IIA:
        std::snprintf(result[0], 127, "type = %s -- 0 <= x <= %lld", name, tk);
        break;
    case IAii:
    case IIIA:
        std::snprintf(result[0], 127, "type = %s -- 0 <= x <= %lld", name, ta);
        break;
    default:
        std::snprintf(result[0], 127, "type = %s -- x = 0,1,2,...", name);
        break;
    }
}

// The type descriptions of recycled triples, for the R function (a triple
// with a missing value is of no type, as the library classifies it).
SEXP velm_tghyper(SEXP a, SEXP k, SEXP N) {
    int protects = 0;
    velmora::Column col[3];
    bool empty;
    R_xlen_t n = velmora::readColumns({a, k, N}, {"a", "k", "N"}, col, &protects, &empty);
    if (empty) n = 0;
    SEXP result = Rf_protect(Rf_allocVector(STRSXP, n));
    ++protects;
    char text[128];
    char* buffer[1] = {text};
    for (R_xlen_t i = 0; i < n; ++i) {
        double v[3];
        for (int c = 0; c < 3; ++c) v[c] = col[c].values[i % col[c].length];
        text[0] = '\0';
        tghyperR(&v[0], &v[1], &v[2], buffer);
        SET_STRING_ELT(result, i, Rf_mkChar(text));
    }
    Rf_unprotect(protects);
    return result;
}

}  // extern "C"


// ---- The R functions' entry points

extern "C" {

SEXP velm_dghyper(SEXP x, SEXP a, SEXP k, SEXP N, SEXP log) {
    bool giveLog = velmora::readFlag(log);
    Laws laws;
    SEXP result = Rf_protect(velmora::mapCall({x, a, k, N}, {"x", "a", "k", "N"}, 0,
                                              [&](const double* v) {
        if (laws.repeated(v)) return laws.lastValue;
        return laws.lastValue = densityKernel(v, giveLog, laws);
    }));
    if (laws.nonInteger) Rf_warning("non-integer x = %f", laws.nonIntegerValue);
    Rf_unprotect(1);
    return result;
}

SEXP velm_pghyper(SEXP q, SEXP a, SEXP k, SEXP N, SEXP lowerTail, SEXP logP) {
    bool lower = velmora::readFlag(lowerTail), logp = velmora::readFlag(logP);
    Laws laws;
    return velmora::mapCall({q, a, k, N}, {"q", "a", "k", "N"}, 0, [&](const double* v) {
        if (laws.repeated(v)) return laws.lastValue;
        return laws.lastValue = probabilityKernel(v, lower, logp, laws);
    }, 1);
}

SEXP velm_qghyper(SEXP p, SEXP a, SEXP k, SEXP N, SEXP lowerTail, SEXP logP) {
    bool lower = velmora::readFlag(lowerTail), logp = velmora::readFlag(logP);
    Laws laws;
    return velmora::mapCall({p, a, k, N}, {"p", "a", "k", "N"}, 0, [&](const double* v) {
        if (laws.repeated(v)) return laws.lastValue;
        return laws.lastValue = quantileKernel(v, lower, logp, laws);
    }, 1);
}

// Integers where every parameter set has a finite support within the int
// range (or gives NA), doubles where a set is of a type without an upper end.
SEXP velm_rghyper(SEXP n, SEXP a, SEXP k, SEXP N) {
    bool integer = true;
    {
        int protects = 0;
        velmora::Column col[3] = {velmora::readColumn(a, "a", &protects),
                                  velmora::readColumn(k, "k", &protects),
                                  velmora::readColumn(N, "N", &protects)};
        R_xlen_t M = std::max(col[0].length, std::max(col[1].length, col[2].length));
        for (R_xlen_t i = 0; i < M && integer; ++i) {
            double v[3];
            for (int j = 0; j < 3; ++j) v[j] = col[j].values[i % col[j].length];
            hyperType t = typeHyper(v[0], v[1], v[2]);
            if (t == noType) continue;
            double top = t == classic      ? std::min(v[0], v[1])
                         : finiteType(t) ? upperEnd(v[0], v[1], t)
                                         : kInf;
            if (!(top <= INT_MAX)) integer = false;
        }
        Rf_unprotect(protects);
    }
    Laws laws;
    velmora::DrawOptions options;
    options.integer = integer;
    options.chunked = true;
    return velmora::drawCall(n, {a, k, N}, {"a", "k", "N"}, 0,
                             [&](double* buffer, int b, const double* v, bool valid) {
        hyperType t = valid ? laws.use(v[0], v[1], v[2]) : noType;
        GetRNGstate();
        for (int j = 0; j < b; ++j) {
            double u = unif_rand();
            buffer[j] = t == noType ? NA_REAL : variate(u, laws);
            if ((j + 1) % 65536 == 0) {
                // The stream is saved before an interrupt can end the call.
                PutRNGstate();
                R_CheckUserInterrupt();
                GetRNGstate();
            }
        }
        PutRNGstate();
    }, options);
}

// The moments of the library's summary, with the median from the exact
// quantile of 1/2.
SEXP velm_sghyper(SEXP a, SEXP k, SEXP N) {
    static const char* const outputs[6] = {"mean", "median", "mode", "variance", "third", "fourth"};
    Laws laws;
    return velmora::summaryCall({a, k, N}, {"a", "k", "N"}, 0, outputs,
                                [&](const double* v, double* row) {
        hyperType t = laws.use(v[0], v[1], v[2]);
        if (t == noType) return;
        double lo = laws.lo();
        bool valid = laws.valid() && lo <= laws.hi();
        double whole[4] = {0.5, v[0], v[1], v[2]};
        double median = valid ? quantileKernel(whole, true, false, laws) : NA_REAL;
        // As sghyper, with the median computed above.
        if (representable(v[0], v[1], v[2]) && isDistribution(v[0], v[1], v[2], t) &&
            !(t == classic && (v[2] < v[0] || v[2] < v[1])))
            summaryMoments(v[0], v[1], v[2], &row[0], &row[2], &row[3], &row[4], &row[5], t);
        row[1] = median;
    });
}

}  // extern "C"

// Registration of this family's entry points with R.
extern const R_CMethodDef hyperCEntries[] = {
    {"dghyperR", velmora::entry(&dghyperR), 6, nullptr},
    {"pghyperR", velmora::entry(&pghyperR), 6, nullptr},
    {"ughyperR", velmora::entry(&ughyperR), 6, nullptr},
    {"qghyperR", velmora::entry(&qghyperR), 6, nullptr},
    {"sghyperR", velmora::entry(&sghyperR), 10, nullptr},
    {"rghyperR", velmora::entry(&rghyperR), 6, nullptr},
    {"tghyperR", velmora::entry(&tghyperR), 4, nullptr},
    {nullptr, nullptr, 0, nullptr}};

extern const R_CallMethodDef hyperCallEntries[] = {
    {"dghyper", velmora::entry(&velm_dghyper), 5},
    {"pghyper", velmora::entry(&velm_pghyper), 6},
    {"qghyper", velmora::entry(&velm_qghyper), 6},
    {"rghyper", velmora::entry(&velm_rghyper), 4},
    {"sghyper", velmora::entry(&velm_sghyper), 3},
    {"tghyper", velmora::entry(&velm_tghyper), 3},
    {nullptr, nullptr, 0}};
