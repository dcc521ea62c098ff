// Distribution of Pearson's correlation coefficient r of N pairs from a
// bivariate normal population with correlation rho: the exact density by its
// hypergeometric series, probabilities by Romberg integration of the density
// over theta with r = -cos(theta), quantiles by Newton's method from Fisher's
// z, variates from simulated samples, and series moments in 1 / (N + 6).
#include <cmath>

#include <R.h>
#define R_NO_REMAP
#include <Rinternals.h>
#include <Rmath.h>

#include "velmora/velmora.h"

namespace {

const double kLogSqrtPi = 0.5723649429247001;

// Parameters of the callbacks and the quantile's target probability.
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
double thetaDensity(double theta) {
    double r = -std::cos(theta);
    double logWeight = corrN == 3 ? 0
                       : std::fabs(r) < 0.5 ? (corrN - 3) * log1mSquare(r) / 2
                                            : (corrN - 3) * std::log(std::sin(theta));
    double half = theta / 2;
    double oneMinusAbsR = r < 0 ? 2 * std::sin(half) * std::sin(half) : 2 * std::cos(half) * std::cos(half);
    return densityWith(r, corrRho, corrN, logWeight, oneMinusAbsR);
}

// The end pieces of the integral below come last. Beside other pieces, an
// end piece adds at most its width times the density at its inner edge (the
// density falls towards the ends); it is left out when that bound is below
// 1e-17 of the rest, which spares Romberg's slow way through a piece that is
// all far tail.
double endPiece(double a, double b, double edge, double rest) {
    if (rest > 0 && thetaDensity(edge) * (b - a) < 1e-17 * rest) return 0;
    return Integral(a, b, thetaDensity, 3e-8);
}

// An integral of the theta density, NA where it falls outside
// [-0.0001, 1.0001], else clamped to [0, 1]. It is taken in pieces one
// standard deviation of Fisher's z = atanh(r) wide, within ten of them of
// atanh(rho), and one piece for each end beyond: over the whole range at
// once, Romberg's test can pass early by chance (an error of 3e-6 at N = 26)
// and for N beyond 1e7 its finest grid is coarser than the distribution.
double probability(double from, double to) {
    double z0 = std::atanh(corrRho), dz = 1 / std::sqrt(corrN - 1.0);
    double d = 0, a = from, lowEdge = from;
    for (int k = -10; k <= 10 && a < to; ++k) {
        double b = std::fmin(to, std::acos(-std::tanh(z0 + k * dz)));
        if (b <= a) continue;
        if (k == -10 && b < to)
            lowEdge = b;
        else
            d += Integral(a, b, thetaDensity, 3e-8);
        a = b;
    }
    if (a < to) d += endPiece(a, to, a, d);
    if (lowEdge > from) d += endPiece(from, lowEdge, lowEdge, d);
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
    return probability(0, std::acos(-r));
}

// Integrated from r up, so that small upper tails keep their digits.
double qcorrelation(double r, double rho, int N) {
    corrRho = rho;
    corrN = N;
    if (!validParameters(rho, N) || !validValue(r)) return R_NaReal;
    if (rho == -1 || r == 1) return 0;
    if (rho == 1 || r == -1) return 1;
    return probability(std::acos(-r), M_PI);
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
    return NewtonRoot(r0, 0, xcorrelationCallback, fcorrelationCallback, 3e-8);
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
            double v = fcorrelationCallback(x);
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
    {nullptr, nullptr, 0}};
