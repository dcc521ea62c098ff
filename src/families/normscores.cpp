// Expected values of the largest order statistics of a standard normal
// sample. Exact ones by numerical integration of x times the density of each
// order statistic, and the approximation of Royston, J. P. (1982), Algorithm
// AS 177: Expected normal order statistics (exact and approximate), Applied
// Statistics 31, 161-165: the upper-tail area of each score is a fitted power
// formula with a small-sample correction, turned into a deviate by the normal
// quantile.
#include <cmath>

#include <R.h>
#include <Rmath.h>

#include "velmora/velmora.h"

namespace {

// Index 0 unused so that rows match ranks 1 to 4 (rank 4 serves all above).
const double EPS[5] = {0, 0.419885, 0.450536, 0.456936, 0.468488};
const double DL1[5] = {0, 0.112063, 0.121770, 0.239299, 0.215159};
const double DL2[5] = {0, 0.080122, 0.111348, -0.211867, -0.115049};
const double GAM[5] = {0, 0.474798, 0.469051, 0.208597, 0.259784};
const double LAM[5] = {0, 0.282765, 0.304856, 0.407708, 0.414093};
const double BB = -0.283833, D = -0.106136, B1 = 0.5641896;

const double C1[8] = {0, 9.5, 28.7, 1.9, 0, -7.0, -6.2, -1.6};
const double C2[8] = {0, -6195, -9569, -6728, -17614, -8278, -3570, 1075};
const double C3[8] = {0, 93380, 175160, 410400, 2157600, 2376000, 2065000, 2065000};

double tailArea(int i, int n, int row, double exponent) {
    double A = n;
    double e1 = (i - EPS[row]) / (A + GAM[row]);
    double e2 = std::pow(e1, exponent);
    return e1 + e2 * (DL1[row] + e2 * DL2[row]) / A - nscorCorrection(i, n);
}

}  // namespace

double nscorCorrection(int i, int n) {
    if (static_cast<long long>(i) * n == 4) return 0.000019;
    if (i < 1 || i > 7) return 0;
    if (i != 4 && n > 20) return 0;
    if (i == 4 && n > 40) return 0;
    double a = 1 / (static_cast<double>(n) * n);
    return (C1[i] + a * (C2[i] + a * C3[i])) * 1e-6;
}

namespace {

// The approximation for 1 <= n2 <= n / 2.
void approximateScores(double* s, int n, int n2) {
    s[0] = B1;
    if (n == 2) return;
    int K = n2 < 3 ? n2 : 3;
    for (int i = 1; i <= K; ++i) s[i - 1] = tailArea(i, n, i, LAM[i]);
    for (int i = 4; i <= n2; ++i) s[i - 1] = tailArea(i, n, 4, LAM[4] + BB / (i + D));
    for (int j = 0; j < n2; ++j) s[j] = -Rf_qnorm5(s[j], 0, 1, 1, 0);
}

}  // namespace

void nscor2(double* s, int* n, int* n2) {
    if (*n2 > *n / 2) Rf_error("\nn2>n");
    if (*n <= 1) Rf_error("\nn<=1");
    if (*n > 2000) Rf_warning("\nValues may be inaccurate because of the size of N");
    if (*n2 < 1) return;
    approximateScores(s, *n, *n2);
}

namespace {

// The trapezoidal rule on a uniform grid converges geometrically for these
// smooth, fast-decaying integrands: with a step of half the smallest standard
// deviation of an order statistic (that of the median, about
// 1.2533 / sqrt(n + 2)) its error is below e^-50 of the integral. Each
// integral runs over the grid points where the integrand is within e^-46 of
// its largest value, and the expectation is the ratio of the sums of x f and
// f, so no normalising constant (no log-gamma of large arguments) enters.
const double kGridEnd = 11;  // beyond this the largest of 10^4 has < e^-46 of its density
const double kWindow = 46;

}  // namespace

void expectedNormalScores(int n, int count, double* s) {
    double h = std::fmin(0.02, 0.5 * 1.2533141373155003 / std::sqrt(n + 2.0));
    int K = static_cast<int>(std::ceil(kGridEnd / h));
    // logPhi[k + K] = ln Phi(k h); ln(1 - Phi(x)) is ln Phi(-x).
    double* logPhi = reinterpret_cast<double*>(R_alloc(2 * K + 1, sizeof(double)));
    for (int k = -K; k <= K; ++k) logPhi[k + K] = Rf_pnorm5(k * h, 0, 1, 1, 1);
    for (int j = 1; j <= count; ++j) {
        // Rank j from the top: density proportional to
        // Phi^(n - j) (1 - Phi)^(j - 1) phi.
        double a = n - j, b = j - 1;
        auto g = [&](int k) {
            double x = k * h;
            return a * logPhi[k + K] + b * logPhi[K - k] - x * x / 2;
        };
        double start = -Rf_qnorm5((j - 0.375) / (n + 0.25), 0, 1, 1, 0);
        int peak = static_cast<int>(std::lround(start / h));
        if (peak > K) peak = K;
        if (peak < -K) peak = -K;
        double top = g(peak);
        while (peak < K && g(peak + 1) > top) top = g(++peak);
        while (peak > -K && g(peak - 1) > top) top = g(--peak);
        double S0 = 1, S1 = peak * h;
        for (int k = peak + 1; k <= K; ++k) {
            double d = g(k) - top;
            if (d < -kWindow) break;
            double f = std::exp(d);
            S0 += f;
            S1 += k * h * f;
        }
        for (int k = peak - 1; k >= -K; --k) {
            double d = g(k) - top;
            if (d < -kWindow) break;
            double f = std::exp(d);
            S0 += f;
            S1 += k * h * f;
        }
        s[j - 1] = S1 / S0;
    }
}

extern "C" {

void normOrdR(double* s, int* n, int* n2) { nscor2(s, n, n2); }

// All N expected normal order statistics, ascending: exact up to
// kExactNormalScores, the approximation beyond (with its warning).
SEXP velm_normOrder(SEXP NArg) {
    if (XLENGTH(NArg) == 0) return Rf_allocVector(REALSXP, 0);
    double v = Rf_asReal(NArg);
    if (XLENGTH(NArg) != 1 || !(TYPEOF(NArg) == REALSXP || TYPEOF(NArg) == INTSXP) ||
        ISNAN(v))
        Rf_error("argument 'N' must be a single number");
    if (!velmora::isWhole(v) || v < 0) Rf_error("argument 'N' must be a whole number >= 0");
    int N = static_cast<int>(v), half = N / 2;
    SEXP result = Rf_protect(Rf_allocVector(REALSXP, N));
    double* out = REAL(result);
    double* top = reinterpret_cast<double*>(R_alloc(half > 0 ? half : 1, sizeof(double)));
    if (N > kExactNormalScores) {
        Rf_warning("Values may be inaccurate because of the size of N");
        approximateScores(top, N, half);
    } else if (half > 0) {
        expectedNormalScores(N, half, top);
    }
    for (int j = 0; j < half; ++j) {
        out[j] = -top[j];
        out[N - 1 - j] = top[j];
    }
    if (N % 2 == 1) out[half] = 0;
    Rf_unprotect(1);
    return result;
}

}  // extern "C"

// Registration of this family's entry points with R.
extern const R_CMethodDef normScoresCEntries[] = {
    {"normOrdR", velmora::entry(&normOrdR), 3, nullptr},
    {nullptr, nullptr, 0, nullptr}};

extern const R_CallMethodDef normScoresCallEntries[] = {
    {"normOrder", velmora::entry(&velm_normOrder), 1},
    {nullptr, nullptr, 0}};
