// Classic and generalized hypergeometric distributions. P(x) = C(a, x)
// C(N - a, k - x) / C(N, k) with the binomial coefficients taken through the
// gamma function; real triples fall into ten types (classic, IAi ... IV).
// Tails sum exact term ratios; the classic tail falls back to Peizer's normal
// approximation (Peizer & Pratt, JASA 1968) when the exact sum overflows, and
// the IIB/IIIB types are normalised by Gauss's sum of 2F1 at 1.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include <R.h>
#include <Rmath.h>

#include "velmora/velmora.h"

const char* hyperNames[10] = {"classic", "IAi", "IAii", "IB",   "IIA",
                              "IIB",     "IIIA", "IIIB", "IV", "no type"};

namespace {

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
        if (p < 0 || p > 1) Rf_error("\nProbability must be in the 0 to 1 range");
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

int xhypergeometric(double p, int a, int k, int N) { return ClassicDesign(a, k, N).quantile(p); }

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
int xgenhypergeometric(double P, double a, double k, double N, hyperType type) {
    if (P < 0 || P > 1) Rf_error("\nProbability must be in the 0 to 1 range");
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

// Finite types use the closed-form moments wherever their denominators are
// not zero (else sums over the support); the unbounded types keep their
// guards on the total M.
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

void rgenhypergeometric(double* result, int n, double a, double k, double N, hyperType type) {
    GetRNGstate();
    for (int j = 0; j < n; ++j)
        result[j] = quantileAsDouble(xgenhypergeometric(unif_rand(), a, k, N, type));
    PutRNGstate();
}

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
    return quantileAsDouble(xgenhypergeometric(p, a, k, N, t));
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
    mapWithMemo<double, quantileAt>(*count, result, p, a, k, N);
}

void sghyperR(double* a, double* k, double* N, int* count, double* mean, double* median,
              double* mode, double* variance, double* third, double* fourth) {
    velmora::forElements(*count, [&](int i) {
        sghyper(a[i], k[i], N[i], &mean[i], &median[i], &mode[i], &variance[i], &third[i],
                &fourth[i], typeHyper(a[i], k[i], N[i]));
    });
}

void rghyperR(double* a, double* k, double* N, int* count, int* sets, double* result) {
    velmora::drawSets(*count, *sets, result, [&](double* buffer, int b, int i) {
        hyperType t = typeHyper(a[i], k[i], N[i]);
        if (t == noType) Rf_error("\nParameters are for no recognized type");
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
    });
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
    {nullptr, nullptr, 0}};
