// Distribution of Pearson's correlation coefficient r of N pairs from a
// bivariate normal population with correlation rho. The exported functions:
// the exact density by its hypergeometric series, probabilities by Romberg
// integration over theta with r = -cos(theta), quantiles by Newton's method
// from Fisher's z, variates from simulated samples, and series moments in
// 1 / (N + 6). The R functions: the density and tails over Fisher's z in log
// space, tails by Gauss-Legendre pieces from the point outwards, quantiles
// by a bracketed Newton iteration on z.
#include <cmath>

#include <R.h>
#ifndef R_NO_REMAP
#define R_NO_REMAP
#endif
#include <Rinternals.h>
#include <Rmath.h>

#include "velmora/velmora.h"

namespace {

const double kLogSqrtPi = 0.5723649429247001;

// The hand-over values of the exported callbacks, written by the exported
// functions; the numerics never read them.
double corrRho, corrTarget;
int corrN;

bool validParameters(double rho, int N) { return N > 2 && rho >= -1 && rho <= 1; }

bool validValue(double r) { return r >= -1 && r <= 1; }

// 2F1(1/2, 1/2; N - 1/2; z) by its series, at most 100 terms.
double hypergeometric(double z, int N) {
    double S = 1, t = 1;
    for (int i = 1; i <= 100; ++i) {
        t *= ((i - 0.5) * (i - 0.5) / (N - 0.5 + i - 1)) * (z / i);
        if (S + t == S) break;
        S += t;
    }
    return S;
}

// For small N the series above converges like z^i i^(3/2 - N), too slowly
// near z = 1 for 100 terms (an error of 1e-4 at N = 3, z = 0.995). There it
// is continued to 1 - z (Abramowitz and Stegun 15.3.6; c - a - b = N - 3/2 is
// never a whole number):
// 2F1 = G 2F1(1/2, 1/2; 5/2 - N; w) + (-1)^(N+1) w^(N - 3/2) 2F1(N - 1, N - 1; N - 1/2; w),
// w = 1 - z, G = Gamma(N - 1/2) Gamma(N - 3/2) / Gamma(N - 1)^2.
const double kSeriesLimit = 0.7;
const int kSmallN = 30;

double seriesIn(double a, double b, double c, double w) {
    double S = 1, t = 1;
    for (int k = 1; k <= 400; ++k) {
        t *= (a + k - 1) * (b + k - 1) / ((c + k - 1) * k) * w;
        S += t;
        if (k > 2 * kSmallN && std::fabs(t) <= 1e-17 * std::fabs(S)) break;
    }
    return S;
}

double hypergeometricNearOne(double w, int N) {
    double n = N;
    double G = std::exp(loggamma(n - 0.5) + loggamma(n - 1.5) - 2 * loggamma(n - 1));
    double sign = N % 2 ? 1 : -1;
    return G * seriesIn(0.5, 0.5, 2.5 - n, w) +
           sign * std::pow(w, n - 1.5) * seriesIn(n - 1, n - 1, n - 0.5, w);
}

// ln(1 - x^2), without the rounding of 1 - x^2 near x = 0, which the large
// powers of a large N would multiply.
double log1mSquare(double x) {
    return std::fabs(x) < 0.5 ? std::log1p(-x * x) : std::log((1 - x) * (1 + x));
}

// ln Gamma(N) - ln Gamma(N - 1/2) - ln sqrt(pi); for large N as -ln B(N - 1/2, 1/2),
// which does not lose the digits of the two large log-gammas.
double logConstant(int N) {
    double n = N;
    if (N > 10000) return -Rf_lbeta(n - 0.5, 0.5);
    return loggamma(n) - loggamma(n - 0.5) - kLogSqrtPi;
}

// 1 - rho r given 1 - |r|. Near rho r = 1 both are near +-1 with one sign,
// and 1 - |rho r| = (1 - |r|) + |r| (1 - |rho|) keeps the digits that
// 1 - rho r loses, which the power 3/2 - N would multiply.
double oneMinusProduct(double r, double rho, double oneMinusAbsR) {
    if (rho * r <= 0.5) return 1 - rho * r;
    return oneMinusAbsR + std::fabs(r) * (1 - std::fabs(rho));
}

// The density with its factor (1 - r^2)^((N - 4) / 2) given as a logarithm,
// so that the integrand over theta can supply sin(theta)^(N - 3) instead;
// oneMinusAbsR is 1 - |r|, which the integrand over theta knows better.
double densityWith(double r, double rho, int N, double logWeight, double oneMinusAbsR) {
    double n = N;
    double v = oneMinusProduct(r, rho, oneMinusAbsR);
    double E = logConstant(N) + ((n - 1) / 2) * log1mSquare(rho) + logWeight +
               (1.5 - n) * (rho * r <= 0.5 ? std::log1p(-rho * r) : std::log(v));
    double z = 1 - v / 2;
    double S = z > kSeriesLimit && N <= kSmallN ? hypergeometricNearOne(v / 2, N) : hypergeometric(z, N);
    return ((n - 2) / ((n - 1) * M_SQRT2)) * std::exp(E) * S;
}

// The density of theta = arccos(-r): f(r) sin(theta), whose factor
// sin(theta)^(N - 3) takes away the singularity of f at r = +-1 for N = 3 and
// leaves a smooth integrand for every N.
double thetaDensity(double theta, double rho, int N) {
    double r = -std::cos(theta);
    double logWeight = N == 3 ? 0
                       : std::fabs(r) < 0.5 ? (N - 3) * log1mSquare(r) / 2
                                            : (N - 3) * std::log(std::sin(theta));
    double half = theta / 2;
    double oneMinusAbsR = r < 0 ? 2 * std::sin(half) * std::sin(half) : 2 * std::cos(half) * std::cos(half);
    return densityWith(r, rho, N, logWeight, oneMinusAbsR);
}

// The end pieces of the integral below come last. Beside other pieces, an
// end piece adds at most its width times the density at its inner edge (the
// density falls towards the ends); it is left out when that bound is below
// 1e-17 of the rest, which spares Romberg's slow way through a piece that is
// all far tail.
template <class Density>
double endPiece(double a, double b, double edge, double rest, Density density) {
    if (rest > 0 && density(edge) * (b - a) < 1e-17 * rest) return 0;
    return velmora::integral(a, b, density, 3e-8);
}

// An integral of the theta density, NA where it falls outside
// [-0.0001, 1.0001], else clamped to [0, 1]. It is taken in pieces one
// standard deviation of Fisher's z = atanh(r) wide, within ten of them of
// atanh(rho), and one piece for each end beyond: over the whole range at
// once, Romberg's test can pass early by chance (an error of 3e-6 at N = 26)
// and for N beyond 1e7 its finest grid is coarser than the distribution.
double probability(double from, double to, double rho, int N) {
    auto density = [=](double theta) { return thetaDensity(theta, rho, N); };
    double z0 = std::atanh(rho), dz = 1 / std::sqrt(N - 1.0);
    double d = 0, a = from, lowEdge = from;
    for (int k = -10; k <= 10 && a < to; ++k) {
        double b = std::fmin(to, std::acos(-std::tanh(z0 + k * dz)));
        if (b <= a) continue;
        if (k == -10 && b < to)
            lowEdge = b;
        else
            d += velmora::integral(a, b, density, 3e-8);
        a = b;
    }
    if (a < to) d += endPiece(a, to, a, d, density);
    if (lowEdge > from) d += endPiece(from, lowEdge, lowEdge, d, density);
    if (d < -0.0001 || d > 1.0001) return R_NaReal;
    return std::fmin(1.0, std::fmax(0.0, d));
}

}  // namespace

double fcorrelation(double r, double rho, int N) {
    if (!validParameters(rho, N) || !validValue(r)) return R_NaReal;
    if (std::fabs(r) == 1) return 0;
    return densityWith(r, rho, N, ((N - 4) / 2.0) * log1mSquare(r), 1 - std::fabs(r));
}

// At rho = +-1 every sample correlation is rho: the tails are steps.
double pcorrelation(double r, double rho, int N) {
    corrRho = rho;
    corrN = N;
    if (!validParameters(rho, N) || !validValue(r)) return R_NaReal;
    if (rho == -1 || r == 1) return 1;
    if (rho == 1 || r == -1) return 0;
    return probability(0, std::acos(-r), rho, N);
}

// Integrated from r up, so that small upper tails keep their digits.
double qcorrelation(double r, double rho, int N) {
    corrRho = rho;
    corrN = N;
    if (!validParameters(rho, N) || !validValue(r)) return R_NaReal;
    if (rho == -1 || r == 1) return 0;
    if (rho == 1 || r == -1) return 1;
    return probability(std::acos(-r), M_PI, rho, N);
}

double fcorrelationCallback(double x) { return fcorrelation(x, corrRho, corrN); }

double xcorrelationCallback(double x) { return pcorrelation(x, corrRho, corrN) - corrTarget; }

double xcorrelation(double p, double rho, int N) {
    corrTarget = p;
    corrRho = rho;
    corrN = N;
    if (!validParameters(rho, N) || !(p >= 0 && p <= 1)) return R_NaReal;
    double z = Rf_qnorm5(p, 0, 1, 1, 0);
    double h = std::exp(2 * (std::log((1 + rho) / (1 - rho)) / 2 + z / std::sqrt(N - 3.0)));
    double r0 = (h - 1) / (h + 1);
    return velmora::reported([&] {
        return velmora::newtonRoot(
            r0, 0, [=](double x) { return pcorrelation(x, rho, N) - p; },
            [=](double x) { return fcorrelation(x, rho, N); }, 3e-8);
    });
}

namespace {

// Pairs of a variate held at a time: larger samples are drawn in blocks.
const int kPairBlock = 1 << 17;
// Normal deviates drawn between two checks for an interrupt, at most.
const long long kDrawsPerCheck = 1LL << 20;

// Means, sums of squares and of products of the pairs so far, updated one
// pair at a time (Welford's method).
struct PairSums {
    double xbar, ybar, Sxx, Syy, Sxy;
    int count;
};

// Adds m pairs: x the standard normals, e the normals of sd sqrt(1 - rho^2)
// that make y = rho x + e.
void addPairs(PairSums& s, const double* x, const double* e, int m, double rho) {
    for (int i = 0; i < m; ++i) {
        double y = rho * x[i] + e[i];
        int j = ++s.count;
        double dy = y - s.ybar;
        s.ybar += dy / j;
        s.Syy += dy * (y - s.ybar);
        double dx = x[i] - s.xbar;
        s.xbar += dx / j;
        s.Sxx += dx * (x[i] - s.xbar);
        s.Sxy += dy * (x[i] - s.xbar);
    }
}

SEXP seedVector() { return Rf_findVarInFrame(R_GlobalEnv, Rf_install(".Random.seed")); }

// Whether .Random.seed holds all of the state behind R's normal deviates, so
// that writing back a copy replays them: not for a user-supplied uniform or
// normal generator, nor for Box-Muller, which keeps a second deviate aside.
// The kinds are coded as .Random.seed[1] documents.
bool replayable(SEXP seed) {
    if (TYPEOF(seed) != INTSXP || XLENGTH(seed) < 1) return false;
    int code = INTEGER(seed)[0], uniform = code % 100, normal = code % 10000 / 100;
    return uniform != 5 && normal != 2 && normal != 3;
}

// A copy of .Random.seed: a place in R's stream to come back to.
struct StreamMark {
    int* seed;
    int length;
};

void markStream(StreamMark& m) {
    const int* seed = INTEGER(seedVector());
    for (int i = 0; i < m.length; ++i) m.seed[i] = seed[i];
}

// Back to the marked place; the next GetRNGstate reads it.
void resumeStream(const StreamMark& m) {
    SEXP seed = PROTECT(Rf_allocVector(INTSXP, m.length));
    for (int i = 0; i < m.length; ++i) INTEGER(seed)[i] = m.seed[i];
    Rf_defineVar(Rf_install(".Random.seed"), seed, R_GlobalEnv);
    UNPROTECT(1);
}

}  // namespace

// Each variate is the correlation of N simulated pairs: N standard normals
// x, then N normals e of sd sqrt(1 - rho^2), y = rho x + e. Up to kPairBlock
// pairs are held at once. For larger N the x and e streams are read block
// by block, alternately, by returning to a copy of R's generator state: one
// pass over the x normals finds where the e normals start, then each block
// of x normals is drawn again beside its block of e normals. The stream
// consumed and left behind, and every operation on the pairs, are those of
// holding all N pairs, at the cost of N more normal deviates per variate.
// Blocks, and runs of smaller variates, check for an interrupt. Where R's
// state cannot be replayed (user-supplied generators, Box-Muller) the N
// pairs are held at once.
void rcorrelation(double* buffer, int N, double rho, int n) {
    if (!validParameters(rho, N)) {
        for (int k = 0; k < n; ++k) buffer[k] = R_NaReal;
        return;
    }
    const void* vmax = vmaxget();
    int block = N;
    StreamMark xMark = {nullptr, 0}, eMark = {nullptr, 0};
    if (N > kPairBlock && n > 0) {
        // Makes .Random.seed current (and seeds R's generator if it has not been).
        GetRNGstate();
        PutRNGstate();
        SEXP seed = seedVector();
        if (replayable(seed)) {
            block = kPairBlock;
            xMark.length = eMark.length = LENGTH(seed);
            xMark.seed = reinterpret_cast<int*>(R_alloc(xMark.length, sizeof(int)));
            eMark.seed = reinterpret_cast<int*>(R_alloc(eMark.length, sizeof(int)));
        }
    }
    double* x = reinterpret_cast<double*>(S_alloc(block, sizeof(double)));
    double* e = reinterpret_cast<double*>(S_alloc(block, sizeof(double)));
    double sd = std::sqrt((1 - rho) * (1 + rho));
    long long sinceCheck = 0;
    for (int k = 0; k < n; ++k) {
        PairSums s = {0, 0, 0, 0, 0, 0};
        if (block == N) {
            rgauss(x, N, 0, 1);
            rgauss(e, N, 0, sd);
            addPairs(s, x, e, N, rho);
            sinceCheck += 2LL * N;
            if (sinceCheck >= kDrawsPerCheck) {
                sinceCheck = 0;
                R_CheckUserInterrupt();
            }
        } else {
            rgauss(x, block, 0, 1);
            markStream(xMark);
            for (int done = block; done < N; done += block) {
                rgauss(e, N - done < block ? N - done : block, 0, 1);
                R_CheckUserInterrupt();
            }
            for (int done = 0; done < N; done += block) {
                int m = N - done < block ? N - done : block;
                if (done > 0) {
                    resumeStream(xMark);
                    rgauss(x, m, 0, 1);
                    markStream(xMark);
                    resumeStream(eMark);
                }
                rgauss(e, m, 0, sd);
                markStream(eMark);
                addPairs(s, x, e, m, rho);
                R_CheckUserInterrupt();
            }
        }
        buffer[k] = s.Sxy / std::sqrt(s.Syy * s.Sxx);
    }
    vmaxset(vmax);
}

// ---- Kernels of the R functions: the distribution over Fisher's z --------
//
// With z = atanh(r) and zeta = atanh(rho), 1 - r^2 = sech^2 z and
// 1 - rho r = cosh(z - zeta) / (cosh z cosh zeta), so the density of z is
// g(z) = K cosh(zeta)^(-1/2) cosh(z)^(1/2) cosh(z - zeta)^(3/2 - N) S,
// S = 2F1(1/2, 1/2; N - 1/2; 1 - w), w = (1 - rho r) / 2: nearly a location
// family in z, smooth, with exponential tails, whose logarithm has no
// cancellation anywhere (the log-cosines are formed from |x|). The tails are
// integrals of g from the point outwards by Gauss-Legendre pieces, scaled by
// g at the point, so that they keep their digits down to the smallest
// doubles; the tail that holds the mode is one minus the other.

namespace {

// Sixteen-point Gauss-Legendre rule on [-1, 1]: nodes and weights of the
// positive half.
const double kNodes[8][2] = {
    {0.98940093499164993, 0.027152459411754095}, {0.94457502307323258, 0.062253523938647893},
    {0.86563120238783174, 0.095158511682492785}, {0.75540440835500303, 0.12462897125553387},
    {0.61787624440264375, 0.14959598881657673},  {0.45801677765722739, 0.16915651939500254},
    {0.28160355077925891, 0.18260341504492359},  {0.09501250983763744, 0.1894506104550685}};

// ln cosh x, near 0 as ln(1 + 2 sinh^2(x / 2)), which keeps the digits of
// x^2 / 2 that the large N multiplies.
double logCosh(double x) {
    double a = std::fabs(x);
    if (a < 1) {
        double s = std::sinh(a / 2);
        return std::log1p(2 * s * s);
    }
    return a + std::log1p(std::exp(-2 * a)) - M_LN2;
}

struct Pearson {
    int N;
    double n, zeta, logCoshZeta, logK, G;

    Pearson(int N_, double rho) : N(N_), n(N_), zeta(std::atanh(rho)) {
        logCoshZeta = logCosh(zeta);
        logK = logConstant(N) + std::log((n - 2) / ((n - 1) * M_SQRT2));
        G = N <= kSmallN ? std::exp(loggamma(n - 0.5) + loggamma(n - 1.5) - 2 * loggamma(n - 1)) : 0;
    }

    // 2F1(1/2, 1/2; N - 1/2; 1 - w); near 1 - w = 1 for small N by the
    // continuation to w, whose first series has a negative c: its terms may
    // grow again until k passes N.
    double series(double w) const {
        double x = 1 - w;
        if (!(x > kSeriesLimit && N <= kSmallN)) return hypergeometric(x, N);
        double S1 = 1, t = 1, c = 2.5 - n;
        for (int k = 1; k <= 400; ++k) {
            t *= (k - 0.5) * (k - 0.5) / ((c + k - 1) * k) * w;
            S1 += t;
            if (k > N + 1 && std::fabs(t) <= 1e-17 * std::fabs(S1)) break;
        }
        double S2 = 1;
        t = 1;
        for (int k = 1; k <= 400; ++k) {
            t *= (n + k - 2) * (n + k - 2) / ((n - 1.5 + k) * k) * w;
            S2 += t;
            if (std::fabs(t) <= 1e-17 * S2) break;
        }
        double sign = N % 2 ? 1 : -1;
        return G * S1 + sign * std::exp((n - 1.5) * std::log(w)) * S2;
    }

    double logDensityZ(double z) const {
        double d = z - zeta, lcd = logCosh(d), lcz = logCosh(z);
        double w = std::exp(lcd - lcz - logCoshZeta - M_LN2);
        return logK - 0.5 * logCoshZeta + 0.5 * lcz - (n - 1.5) * lcd + std::log(series(w));
    }

    // The slope of ln g without the series' share, which is small: a scale
    // for the integration below.
    double rate(double z) const { return 0.5 * std::tanh(z) - (n - 1.5) * std::tanh(z - zeta); }

    // The integral of g / g(z0) over [z0, z0 + dir w] by the 16-point
    // Gauss-Legendre rule, h0 = ln g(z0).
    double piece(double z0, int dir, double w, double h0) const {
        double half = w / 2, middle = z0 + dir * half, sum = 0;
        for (const auto& node : kNodes)
            sum += node[1] * (std::exp(logDensityZ(middle - half * node[0]) - h0) +
                              std::exp(logDensityZ(middle + half * node[0]) - h0));
        return sum * half;
    }

    // ln of the integral of g from z0 outwards (dir = +1: to +Inf, -1: to
    // -Inf), in pieces that double in width from the scale of the
    // integrand's fall at z0 (one deviation, or 1 / slope, the smaller),
    // until a piece adds less than 1e-17 of the sum.
    double logTailDirect(double z0, int dir) const {
        double h0 = logDensityZ(z0);
        double fall = std::fmax(0.0, -dir * rate(z0));
        double w = 0.5 / (fall + std::sqrt(n - 1.5)), at = z0, sum = 0;
        for (int k = 0; k < 64; ++k, w *= 2) {
            double add = piece(at, dir, w, h0);
            if (!std::isfinite(add)) break;
            sum += add;
            at += dir * w;
            if (add <= 1e-17 * sum) break;
        }
        return h0 + std::log(sum);
    }

    // Where the mode of g lies about: zeta (a shift of order 1 / N).
    double logTail(double z0, bool lower) const {
        int dir = lower ? -1 : 1;
        if ((z0 - zeta) * dir >= 0) return logTailDirect(z0, dir);
        double other = logTailDirect(z0, -dir);
        return std::log1p(-std::exp(other));
    }
};

bool validKernel(double rho, double N) { return N >= 3 && rho >= -1 && rho <= 1; }

double densityKernel(double x, double N, double rho, bool giveLog) {
    if (!validKernel(rho, N)) return R_NaN;
    double zero = giveLog ? R_NegInf : 0;
    if (!(std::fabs(x) <= 1)) return zero;
    if (std::fabs(rho) == 1) return x == rho ? R_PosInf : zero;
    int n = static_cast<int>(N);
    double logf;
    if (std::fabs(x) == 1) {
        // The limit at the ends: unbounded for N = 3, 0 for N > 4.
        if (n == 3) return R_PosInf;
        if (n > 4) return zero;
        double v = 1 - rho * x;
        logf = logConstant(4) + std::log(2 / (3 * M_SQRT2)) + 1.5 * log1mSquare(rho) - 2.5 * std::log(v) +
               std::log(hypergeometric(1 - v / 2, 4));
    } else {
        Pearson P(n, rho);
        logf = P.logDensityZ(std::atanh(x)) - log1mSquare(x);
    }
    return giveLog ? logf : std::exp(logf);
}

// ln of the tail beyond r. At rho = 0, r sqrt((N - 2) / (1 - r^2)) is
// Student's t with N - 2 degrees of freedom.
double logTailKernel(double r, double N, double rho, bool lower) {
    if (rho == 0) {
        double t = r * std::sqrt((N - 2) / ((1 - r) * (1 + r)));
        return Rf_pt(t, N - 2, lower, 1);
    }
    return Pearson(static_cast<int>(N), rho).logTail(std::atanh(r), lower);
}

double probabilityKernel(double r, double N, double rho, bool lower, bool logp) {
    if (!validKernel(rho, N)) return R_NaN;
    // Steps at rho = +-1, where every sample correlation is rho; beyond the
    // ends of the support 0 or 1.
    bool above = std::fabs(rho) == 1 ? r >= rho : r >= 1;
    if (std::fabs(rho) == 1 || r <= -1 || r >= 1) {
        bool one = above == lower;
        return logp ? (one ? 0 : R_NegInf) : (one ? 1 : 0);
    }
    if (rho == 0 && !logp) return Rf_pt(r * std::sqrt((N - 2) / ((1 - r) * (1 + r))), N - 2, lower, 0);
    double v = logTailKernel(r, N, rho, lower);
    return logp ? v : std::exp(v);
}

// The quantile on z by Newton's method on the logarithm of the tail the
// target names, from Fisher's approximation z ~ N(zeta + rho / (2 (N - 1)),
// 1 / (N - 3)), kept inside a bracket of the root that every evaluation
// narrows (a step that leaves it bisects, or doubles outwards while one side
// is open).
double quantileKernel(double p, double N, double rho, bool lower, bool logp) {
    if (!validKernel(rho, N)) return R_NaN;
    double logTarget = logp ? p : std::log(p);
    if (!(p >= (logp ? -INFINITY : 0) && logTarget <= 0)) return R_NaN;
    if (logTarget == -INFINITY) return lower ? -1 : 1;
    if (logTarget == 0) return lower ? 1 : -1;
    if (std::fabs(rho) == 1) return rho;
    int n = static_cast<int>(N);
    Pearson P(n, rho);
    double zq = Rf_qnorm5(p, 0, 1, lower, logp);
    double z = P.zeta + rho / (2 * (N - 1)) + zq / std::sqrt(std::fmax(N - 3, 0.5));
    // After the first evaluation, a move of at most one deviation, over which
    // the density changes by at most a factor of about e, updates the tail by
    // the integral over the move (one Gauss-Legendre piece) where that
    // changes it by less than half; other moves evaluate it anew.
    auto fullTail = [&](double at) {
        return rho == 0 ? logTailKernel(std::tanh(at), N, rho, lower) : P.logTail(at, lower);
    };
    double deviation = 1 / std::sqrt(N - 1.5), width = deviation;
    double lo = -INFINITY, hi = INFINITY;
    double logT = fullTail(z);
    for (int i = 0; i < 200; ++i) {
        double h = P.logDensityZ(z);
        double residual = logT - logTarget;
        double increasing = lower ? residual : -residual;
        if (increasing > 0) hi = z; else if (increasing < 0) lo = z; else break;
        double slope = std::exp(h - logT);
        double next = z - residual / (lower ? slope : -slope);
        bool newton = std::isfinite(next) && next > lo && next < hi;
        if (!newton) {
            if (std::isfinite(lo) && std::isfinite(hi)) next = (lo + hi) / 2;
            else if (std::isfinite(lo)) next = lo + std::fmax(width, 2 * std::fabs(z - lo));
            else next = hi - std::fmax(width, 2 * std::fabs(hi - z));
            width *= 2;
        }
        // A Newton step from a residual (a relative error of the tail) below
        // 1e-9 leaves one of order its square: that step is the last.
        double size = std::fabs(next - z), scale = std::fmax(1.0, std::fabs(next));
        bool done = size <= 4e-16 * scale || (newton && std::fabs(residual) <= 1e-9) ||
                    (std::isfinite(lo) && std::isfinite(hi) && hi - lo <= 4e-16 * scale);
        if (done) {
            z = next;
            break;
        }
        bool updated = false;
        if (size <= deviation && size * std::fabs(P.rate(z)) <= 1) {
            int dir = next > z ? 1 : -1;
            double ratio = P.piece(z, dir, size, h) * std::exp(h - logT);
            double change = lower == (dir > 0) ? ratio : -ratio;
            if (change > -0.5 && std::isfinite(change)) {
                logT += std::log1p(change);
                updated = true;
            }
        }
        z = next;
        if (!updated) logT = fullTail(z);
    }
    return std::tanh(z);
}

// Series moments, the median, and the 128-point grid mode of the library's
// summary; N = 3 has no mode (the density is unbounded at both ends), and
// rho = +-1 is a point mass.
void summaryKernel(double N, double rho, double* row) {
    if (!validKernel(rho, N)) {
        for (int j = 0; j < 6; ++j) row[j] = R_NaN;
        return;
    }
    if (std::fabs(rho) == 1) {
        row[0] = row[1] = row[2] = rho;
        row[3] = row[4] = row[5] = 0;
        return;
    }
    int n = static_cast<int>(N);
    double q = 1.0 / (N + 6.0), h = rho * rho, l = 1 - rho * rho;
    row[0] = rho - (rho * l * q / 2) * (1 + 2.25 * q * (h + 3) + 0.375 * q * q * (121 + 70 * h + 25 * h * h));
    row[1] = quantileKernel(-M_LN2, N, rho, true, true);
    if (n == 3) {
        row[2] = NA_REAL;
    } else {
        double best = -1, at = 0, x = -1;
        for (int k = 0; k < 128; ++k, x += 0.015748031496062992) {
            double v = fcorrelation(x, rho, n);
            if (v > best) {
                best = v;
                at = x;
            }
        }
        row[2] = at;
    }
    row[3] = q * l * l * (1 + (q / 2) * (14 + 11 * h) + (q * q / 2) * (98 + 130 * h + 75 * h * h));
    row[4] = -rho * q * q * l * l * l * (6 + q * (69 + 88 * h) + 0.75 * q * q * (797 + 1691 * h + 1560 * h * h));
    row[5] = 3 * q * q * l * l * l * l * (1 + q * (12 + 35 * h) + 0.25 * q * q * (436 + 2028 * h + 3025 * h * h));
}

}  // namespace

extern "C" {

void dcorrR(double* r, double* rho, int* N, int* count, double* result) {
    velmora::mapElements(*count, result, fcorrelation, r, rho, N);
}

void pcorrR(double* r, double* rho, int* N, int* count, double* result) {
    velmora::mapElements(*count, result, pcorrelation, r, rho, N);
}

void ucorrR(double* r, double* rho, int* N, int* count, double* result) {
    velmora::mapElements(*count, result, qcorrelation, r, rho, N);
}

void qcorrR(double* p, double* rho, int* N, int* count, double* result) {
    velmora::mapElements(*count, result, xcorrelation, p, rho, N);
}

void rcorrR(double* rho, int* N, int* n, int* M, double* result) {
    velmora::drawSets(*n, *M, result,
                      [&](double* buffer, int b, int i) { rcorrelation(buffer, N[i], rho[i], b); });
}

// Series moments in q = 1 / (N + 6), the median by the quantile and the mode
// on a 128-point grid over [-1, 1].
void scorrR(double* rho, int* N, int* count, double* mean, double* median, double* mode,
            double* variance, double* third, double* fourth) {
    velmora::forElements(*count, [&](int i) {
        double r = rho[i];
        if (!validParameters(r, N[i])) {
            mean[i] = median[i] = mode[i] = variance[i] = third[i] = fourth[i] = R_NaReal;
            return;
        }
        corrRho = r;
        corrN = N[i];
        double q = 1.0 / (N[i] + 6.0), h = r * r, l = 1 - r * r;
        mean[i] = r - (r * l * q / 2) * (1 + 2.25 * q * (h + 3) + 0.375 * q * q * (121 + 70 * h + 25 * h * h));
        median[i] = xcorrelation(0.5, r, N[i]);
        double best = -1, at = 0, x = -1;
        for (int k = 0; k < 128; ++k, x += 0.015748031496062992) {
            double v = fcorrelation(x, r, N[i]);
            if (v > best) {
                best = v;
                at = x;
            }
        }
        mode[i] = at;
        third[i] = -r * q * q * l * l * l *
                   (6 + q * (69 + 88 * h) + 0.75 * q * q * (797 + 1691 * h + 1560 * h * h));
        fourth[i] = 3 * q * q * l * l * l * l *
                    (1 + q * (12 + 35 * h) + 0.25 * q * q * (436 + 2028 * h + 3025 * h * h));
        variance[i] = q * l * l * (1 + (q / 2) * (14 + 11 * h) + (q * q / 2) * (98 + 130 * h + 75 * h * h));
    });
}

SEXP velm_dPearson(SEXP x, SEXP N, SEXP rho, SEXP log) {
    bool giveLog = velmora::readFlag(log);
    return velmora::mapCall({x, N, rho}, {"x", "N", "rho"}, 2u, [=](const double* v) {
        return densityKernel(v[0], v[1], v[2], giveLog);
    });
}

SEXP velm_pPearson(SEXP q, SEXP N, SEXP rho, SEXP lowerTail, SEXP logP) {
    bool lower = velmora::readFlag(lowerTail), logp = velmora::readFlag(logP);
    return velmora::mapCall({q, N, rho}, {"q", "N", "rho"}, 2u, [=](const double* v) {
        return probabilityKernel(v[0], v[1], v[2], lower, logp);
    }, 64);
}

SEXP velm_qPearson(SEXP p, SEXP N, SEXP rho, SEXP lowerTail, SEXP logP) {
    bool lower = velmora::readFlag(lowerTail), logp = velmora::readFlag(logP);
    return velmora::mapCall({p, N, rho}, {"p", "N", "rho"}, 2u, [=](const double* v) {
        return quantileKernel(v[0], v[1], v[2], lower, logp);
    }, 16);
}

SEXP velm_rPearson(SEXP n, SEXP N, SEXP rho) {
    return velmora::drawCall(n, {N, rho}, {"N", "rho"}, 1u,
                             [](double* buffer, int b, const double* v, bool valid) {
                                 if (!valid) {
                                     for (int k = 0; k < b; ++k) buffer[k] = NA_REAL;
                                     return;
                                 }
                                 rcorrelation(buffer, static_cast<int>(v[0]), v[1], b);
                             });
}

SEXP velm_sPearson(SEXP N, SEXP rho) {
    return velmora::summaryCall({N, rho}, {"N", "rho"}, 1u,
                                {"mean", "median", "mode", "variance", "third", "fourth"},
                                [](const double* v, double* row) { summaryKernel(v[0], v[1], row); });
}

}  // extern "C"

// Registration of this family's entry points with R.
extern const R_CMethodDef correlationCEntries[] = {
    {"dcorrR", velmora::entry(&dcorrR), 5, nullptr},
    {"pcorrR", velmora::entry(&pcorrR), 5, nullptr},
    {"ucorrR", velmora::entry(&ucorrR), 5, nullptr},
    {"qcorrR", velmora::entry(&qcorrR), 5, nullptr},
    {"rcorrR", velmora::entry(&rcorrR), 5, nullptr},
    {"scorrR", velmora::entry(&scorrR), 9, nullptr},
    {nullptr, nullptr, 0, nullptr}};

extern const R_CallMethodDef correlationCallEntries[] = {
    {"dPearson", velmora::entry(&velm_dPearson), 4},
    {"pPearson", velmora::entry(&velm_pPearson), 5},
    {"qPearson", velmora::entry(&velm_qPearson), 5},
    {"rPearson", velmora::entry(&velm_rPearson), 3},
    {"sPearson", velmora::entry(&velm_sPearson), 2},
    {nullptr, nullptr, 0}};
