// Kruskal-Wallis statistic H for c groups and N observations, rank or
// normal-scores form: H / (N - 1) is approximated by a beta distribution with
// mean (c - 1) / (N - 1) and the exact variance V of the statistic, which
// depends on the group sizes only through U, the sum of their reciprocals.
#include <cmath>

#include <R.h>
#include <Rmath.h>

#include "velmora/velmora.h"

namespace {

struct KruskalShape {
    double alpha, beta;
    bool valid;
};

double maxU(double c, double N) { return c - 1 + 1 / (N - c + 1); }

bool validU(int c, int N, double U) { return U > 0 && U <= maxU(c, N); }

double statisticVariance(int c, int N, double U, int normalScores) {
    return normalScores ? varNormalScores(N, c, U) : varKruskal_Wallis(N, c, U);
}

// Beta shapes of H / (N - 1). Outside the domain of U, or where the shapes
// are not positive (too few groups or observations), there is no
// distribution and every function gives NA.
KruskalShape shape(int c, int N, double U, int normalScores) {
    KruskalShape s = {0, 0, false};
    if (!validU(c, N, U)) return s;
    double C = c, n = N;
    double V = statisticVariance(c, N, U, normalScores);
    double m = ((C - 1) * (n - C) - V) / (V * (n - 1));
    s.alpha = (C - 1) * m;
    s.beta = (n - C) * m;
    s.valid = s.alpha > 0 && s.beta > 0 && std::isfinite(s.alpha) && std::isfinite(s.beta);
    return s;
}

double lowerTail(double H, int N, const KruskalShape& s) {
    return Rf_pbeta(H / (N - 1.0), s.alpha, s.beta, 1, 0);
}

double quantile(double p, int N, const KruskalShape& s) {
    return (N - 1.0) * Rf_qbeta(p, s.alpha, s.beta, 1, 0);
}

// Sums of the squares and fourth powers of the scores
// a_i = qnorm((i - 0.375) / (N + 0.25)), i = 1 .. K. Past the first
// kExactScores terms the scores vary slowly, and the rest of each sum is the
// midpoint-rule integral of z^2 (z^4) in closed form, corrected by its first
// Euler-Maclaurin term: that agrees with the plain sum to rounding and keeps
// the cost bounded for any N.
void scoreSums(double N, double K, double* S2, double* S4) {
    const double kExactScores = 50000;
    double A = N + 0.25;
    double last = K < 2 * kExactScores ? K : kExactScores - 1;
    *S2 = *S4 = 0;
    for (double i = 1; i <= last; ++i) {
        double a = Rf_qnorm5((i - 0.375) / A, 0, 1, 1, 0);
        *S2 += a * a;
        *S4 += a * a * a * a;
    }
    if (last == K) return;
    double ulo = (last + 0.5 - 0.375) / A, uhi = (K + 0.5 - 0.375) / A;
    double zlo = Rf_qnorm5(ulo, 0, 1, 1, 0), zhi = Rf_qnorm5(uhi, 0, 1, 1, 0);
    double flo = Rf_dnorm4(zlo, 0, 1, 0), fhi = Rf_dnorm4(zhi, 0, 1, 0);
    // Antiderivatives over i of z^2 and z^4 (z = z(i)), and dz/di.
    double I2 = A * ((uhi - zhi * fhi) - (ulo - zlo * flo));
    double I4 = A * ((3 * uhi - (zhi * zhi * zhi + 3 * zhi) * fhi) -
                     (3 * ulo - (zlo * zlo * zlo + 3 * zlo) * flo));
    double dlo = 1 / (A * flo), dhi = 1 / (A * fhi);
    *S2 += I2 - (2 * zhi * dhi - 2 * zlo * dlo) / 24;
    *S4 += I4 - (4 * zhi * zhi * zhi * dhi - 4 * zlo * zlo * zlo * dlo) / 24;
}

}  // namespace

double KruskalWallisMaxU(int c, int N) { return maxU(c, N); }

double varKruskal_Wallis(double N, double c, double U) {
    return 2 * (c - 1) - 0.4 * (3 * c * c - 6 * c + N * (2 * c * c - 6 * c + 1)) / (N * (N + 1)) -
           1.2 * U;
}

namespace {

// The variance of the normal-scores statistic from the sums of the squares
// and fourth powers of the K = N / 2 scores of one half of the sample.
double varianceFromSums(double N, double c, double U, double S2, double S4) {
    double T = 4 * S2 * S2;
    double A = 2 * (c - 1) * (N - c) / (N + 1);
    double B = 2 * (c - 1) * (N - c) + c * c * (N + 1) - U * N * (N + 1);
    return A - (B / (N * (N + 1))) *
                   (2 * (N - 1) * (N - 1) * N * (N + 1) * S4 - 3 * (N - 1) * (N - 1) * (N - 1) * T) /
                   ((N - 1) * (N - 2) * (N - 3) * T);
}

}  // namespace

double varNormalScores(double N, double c, double U) {
    double K = std::trunc(N / 2 + 0.1);
    double S2, S4;
    scoreSums(N, K, &S2, &S4);
    return varianceFromSums(N, c, U, S2, S4);
}

double pKruskal_Wallis(double H, int c, int N, double U, int normalScores) {
    if (!(H >= 0)) return R_NaReal;
    KruskalShape s = shape(c, N, U, normalScores);
    if (!s.valid) return R_NaReal;
    return lowerTail(H, N, s);
}

double qKruskal_Wallis(double H, int c, int N, double U, int normalScores) {
    if (!(H >= 0)) return R_NaReal;
    KruskalShape s = shape(c, N, U, normalScores);
    if (!s.valid) return R_NaReal;
    return 1 - lowerTail(H, N, s);
}

double fKruskal_Wallis(double H, int c, int N, double U, int normalScores) {
    return (pKruskal_Wallis(H + 0.001, c, N, U, normalScores) -
            pKruskal_Wallis(H, c, N, U, normalScores)) /
           0.001;
}

double xKruskal_Wallis(double p, int c, int N, double U, int normalScores) {
    if (!(p >= 0 && p <= 1)) return R_NaReal;
    KruskalShape s = shape(c, N, U, normalScores);
    if (!s.valid) return R_NaReal;
    return quantile(p, N, s);
}

void rKruskal_Wallis(double* buffer, int n, int c, int N, double U, int normalScores) {
    KruskalShape s = shape(c, N, U, normalScores);
    GetRNGstate();
    for (int i = 0; i < n; ++i) {
        double u = unif_rand();
        buffer[i] = s.valid ? quantile(u, N, s) : R_NaReal;
    }
    PutRNGstate();
}

// Density-weighted moments about the exact mean c - 1 over a 128-point grid
// of the central 98 % of the distribution, and the grid mode.
void sKruskal_Wallis(int c, int N, double U, int normalScores, double* mode, double* third,
                     double* fourth) {
    KruskalShape s = shape(c, N, U, normalScores);
    if (!s.valid) {
        *mode = *third = *fourth = R_NaReal;
        return;
    }
    double low = quantile(0.01, N, s), high = quantile(0.99, N, s);
    double step = (high - low) / 127;
    double best = 0, at = 0, F = 0, S3 = 0, S4 = 0, x = low;
    for (int i = 0; i < 128; ++i, x += step) {
        double f = (lowerTail(x + 0.001, N, s) - lowerTail(x, N, s)) / 0.001;
        if (f > best) {
            best = f;
            at = x;
        }
        double d = x - (c - 1.0);
        F += f;
        S3 += f * d * d * d;
        S4 += f * d * d * d * d;
    }
    *mode = at;
    *third = S3 / F;
    *fourth = S4 / F;
}

// ---- Kernels of the R functions --------------------------------------
// The same beta approximation, with its density, tails and quantiles from
// R's beta functions in the requested tail and scale, and the normal-scores
// variance from the exact expected normal scores (up to kExactNormalScores
// observations; Blom's scores beyond).

namespace {

// What one call's kernel keeps between elements, which mostly share their
// parameters: the score sums of the last N seen (the exact scores cost a few
// milliseconds for large N, Blom's score sums as much beyond), and the shape
// of the last parameter set.
struct ScoreSums {
    int N = -1;
    double S2 = 0, S4 = 0;
    double key[4] = {NAN, NAN, NAN, NAN};
    KruskalShape shape = {0, 0, false};
};

double exactVariance(int c, int N, double U, bool normalScores, ScoreSums& sums) {
    if (!normalScores) return varKruskal_Wallis(N, c, U);
    if (N > kExactNormalScores || N < 4) return varNormalScores(N, c, U);
    if (sums.N != N) {
        int K = N / 2;
        double* e = reinterpret_cast<double*>(R_alloc(K, sizeof(double)));
        expectedNormalScores(N, K, e);
        sums.S2 = sums.S4 = 0;
        for (int j = 0; j < K; ++j) {
            sums.S2 += e[j] * e[j];
            sums.S4 += e[j] * e[j] * e[j] * e[j];
        }
        sums.N = N;
    }
    return varianceFromSums(N, c, U, sums.S2, sums.S4);
}

KruskalShape exactShape(double c, double N, double U, double normalScores, ScoreSums& sums) {
    bool scores = normalScores != 0;
    if (c == sums.key[0] && N == sums.key[1] && U == sums.key[2] && scores == (sums.key[3] != 0))
        return sums.shape;
    KruskalShape s = {0, 0, false};
    int ci = static_cast<int>(c), Ni = static_cast<int>(N);
    if (validU(ci, Ni, U)) {
        double V = exactVariance(ci, Ni, U, scores, sums);
        double m = ((c - 1) * (N - c) - V) / (V * (N - 1));
        s.alpha = (c - 1) * m;
        s.beta = (N - c) * m;
        s.valid = s.alpha > 0 && s.beta > 0 && std::isfinite(s.alpha) && std::isfinite(s.beta);
    }
    sums.key[0] = c;
    sums.key[1] = N;
    sums.key[2] = U;
    sums.key[3] = scores;
    sums.shape = s;
    return s;
}

const unsigned kWholeCN = 1u << 1 | 1u << 2;  // c and N, after the statistic

}  // namespace

extern "C" {

SEXP velm_dKruskalWallis(SEXP x, SEXP c, SEXP N, SEXP U, SEXP normalScores, SEXP log) {
    bool giveLog = velmora::readFlag(log);
    ScoreSums sums;
    return velmora::mapCall(
        {x, c, N, U, normalScores}, {"x", "c", "N", "U", "normalScores"}, kWholeCN,
        [=](const double* v) mutable {
            KruskalShape s = exactShape(v[1], v[2], v[3], v[4], sums);
            if (!s.valid) return R_NaN;
            double scale = v[2] - 1;
            double d = Rf_dbeta(v[0] / scale, s.alpha, s.beta, giveLog);
            return giveLog ? d - std::log(scale) : d / scale;
        });
}

SEXP velm_pKruskalWallis(SEXP q, SEXP c, SEXP N, SEXP U, SEXP normalScores, SEXP lowerTail,
                         SEXP logP) {
    bool lower = velmora::readFlag(lowerTail), logp = velmora::readFlag(logP);
    ScoreSums sums;
    return velmora::mapCall(
        {q, c, N, U, normalScores}, {"q", "c", "N", "U", "normalScores"}, kWholeCN,
        [=](const double* v) mutable {
            KruskalShape s = exactShape(v[1], v[2], v[3], v[4], sums);
            if (!s.valid) return R_NaN;
            return Rf_pbeta(v[0] / (v[2] - 1), s.alpha, s.beta, lower, logp);
        });
}

SEXP velm_qKruskalWallis(SEXP p, SEXP c, SEXP N, SEXP U, SEXP normalScores, SEXP lowerTail,
                         SEXP logP) {
    bool lower = velmora::readFlag(lowerTail), logp = velmora::readFlag(logP);
    ScoreSums sums;
    return velmora::mapCall(
        {p, c, N, U, normalScores}, {"p", "c", "N", "U", "normalScores"}, kWholeCN,
        [=](const double* v) mutable {
            KruskalShape s = exactShape(v[1], v[2], v[3], v[4], sums);
            if (!s.valid) return R_NaN;
            if (logp ? !(v[0] <= 0) : !(v[0] >= 0 && v[0] <= 1)) return R_NaN;
            return (v[2] - 1) * Rf_qbeta(v[0], s.alpha, s.beta, lower, logp);
        });
}

// One uniform per variate for every set, valid or not, as the library's
// variates draw.
SEXP velm_rKruskalWallis(SEXP n, SEXP c, SEXP N, SEXP U, SEXP normalScores) {
    ScoreSums sums;
    return velmora::drawCall(
        n, {c, N, U, normalScores}, {"c", "N", "U", "normalScores"}, 1u | 1u << 1,
        [&](double* buffer, int b, const double* v, bool valid) {
            KruskalShape s = {0, 0, false};
            if (valid) s = exactShape(v[0], v[1], v[2], v[3], sums);
            GetRNGstate();
            for (int i = 0; i < b; ++i) {
                double u = unif_rand();
                buffer[i] = s.valid ? (v[1] - 1) * Rf_qbeta(u, s.alpha, s.beta, 1, 0) : R_NaN;
            }
            PutRNGstate();
        });
}

// The moments of (N - 1) B with B the approximating beta variable, in closed
// form; the median its 0.5 quantile, the mode that of the beta density.
SEXP velm_sKruskalWallis(SEXP c, SEXP N, SEXP U, SEXP normalScores) {
    ScoreSums sums;
    return velmora::summaryCall(
        {c, N, U, normalScores}, {"c", "N", "U", "normalScores"}, 1u | 1u << 1,
        {"mean", "median", "mode", "variance", "third", "fourth"},
        [&](const double* v, double* row) {
            KruskalShape s = exactShape(v[0], v[1], v[2], v[3], sums);
            if (!s.valid) {
                for (int j = 0; j < 6; ++j) row[j] = R_NaN;
                return;
            }
            double a = s.alpha, b = s.beta, t = a + b, L = v[1] - 1;
            double var = a * b / (t * t * (t + 1));
            double excess = 6 * ((a - b) * (a - b) * (t + 1) - a * b * (t + 2)) /
                            (a * b * (t + 2) * (t + 3));
            row[0] = v[0] - 1;
            row[1] = L * Rf_qbeta(0.5, a, b, 1, 0);
            row[2] = L * (a <= 1 ? 0 : b <= 1 ? 1 : (a - 1) / (t - 2));
            row[3] = L * L * var;
            row[4] = L * L * L * 2 * a * b * (b - a) / (t * t * t * (t + 1) * (t + 2));
            row[5] = L * L * L * L * (excess + 3) * var * var;
        });
}

void pKruskalWallisR(double* H, int* c, int* N, double* U, int* normalScores, int* count,
                     double* result) {
    velmora::mapElements(*count, result, pKruskal_Wallis, H, c, N, U, normalScores);
}

void uKruskalWallisR(double* H, int* c, int* N, double* U, int* normalScores, int* count,
                     double* result) {
    velmora::mapElements(*count, result, qKruskal_Wallis, H, c, N, U, normalScores);
}

void dKruskalWallisR(double* H, int* c, int* N, double* U, int* normalScores, int* count,
                     double* result) {
    velmora::mapElements(*count, result, fKruskal_Wallis, H, c, N, U, normalScores);
}

void qKruskalWallisR(double* p, int* c, int* N, double* U, int* normalScores, int* count,
                     double* result) {
    velmora::mapElements(*count, result, xKruskal_Wallis, p, c, N, U, normalScores);
}

void rKruskalWallisR(double* result, int* n, int* M, int* c, int* N, double* U,
                     int* normalScores) {
    velmora::recycleDraws(*n, *M, result, rKruskal_Wallis, c, N, U, normalScores);
}

void sKruskalWallisR(int* c, int* N, double* U, int* normalScores, int* count, double* variance,
                     double* mode, double* third, double* fourth) {
    velmora::forElements(*count, [&](int i) {
        sKruskal_Wallis(c[i], N[i], U[i], normalScores[i], &mode[i], &third[i], &fourth[i]);
        variance[i] = std::isnan(mode[i]) ? R_NaReal : statisticVariance(c[i], N[i], U[i], normalScores[i]);
    });
}

}  // extern "C"

// Registration of this family's entry points with R.
extern const R_CMethodDef kruskalCEntries[] = {
    {"pKruskalWallisR", velmora::entry(&pKruskalWallisR), 7, nullptr},
    {"uKruskalWallisR", velmora::entry(&uKruskalWallisR), 7, nullptr},
    {"dKruskalWallisR", velmora::entry(&dKruskalWallisR), 7, nullptr},
    {"qKruskalWallisR", velmora::entry(&qKruskalWallisR), 7, nullptr},
    {"rKruskalWallisR", velmora::entry(&rKruskalWallisR), 7, nullptr},
    {"sKruskalWallisR", velmora::entry(&sKruskalWallisR), 9, nullptr},
    {nullptr, nullptr, 0, nullptr}};

extern const R_CallMethodDef kruskalCallEntries[] = {
    {"dKruskalWallis", velmora::entry(&velm_dKruskalWallis), 6},
    {"pKruskalWallis", velmora::entry(&velm_pKruskalWallis), 7},
    {"qKruskalWallis", velmora::entry(&velm_qKruskalWallis), 7},
    {"rKruskalWallis", velmora::entry(&velm_rKruskalWallis), 5},
    {"sKruskalWallis", velmora::entry(&velm_sKruskalWallis), 4},
    {nullptr, nullptr, 0}};
