// Special functions and small utilities: log-gamma by the Stirling series
// shifted up to 7, normal and chi-square deviate fillers, the normal density
// and its odd derivatives, chi-square and F density derivatives, and a
// forward Fisher-Yates shuffle.
#include <cmath>

#include <R.h>
#include <Rmath.h>

#include "velmora/toolkit.h"

double loggamma(double x) {
    if (x == 1 || x == 2) return 0;
    return loggammaStirling(x);
}

// ln of the product x (x + 1) ... (z - 1), z the first of x, x + 1, ... at
// least 7. Once the product is 0 or infinite only its sign can change, and
// the factors still to come decide it, so the loop stops there: the result
// is what running it to the end would give, in bounded time.
static double logShiftProduct(double& z) {
    double P = 1;
    while (z < 7) {
        P *= z;
        z += 1;
        if (P == 0 || std::isinf(P) || std::isnan(P)) break;
    }
    if (z >= 7 || std::isnan(P)) return std::log(P);
    // Every z + j below is exact: |z| <= 2^53 and z's magnitude falls.
    double start = z;
    double remaining = 7 - std::floor(start);  // factors start, start + 1, ... below 7
    z = start + remaining;
    if (P == 0) return std::log(P);  // -inf whatever its sign
    if (start == std::floor(start) && start <= 0) return NAN;  // a factor 0 meets inf
    double negatives = start < 0 ? -std::floor(start) : 0;
    if (std::fmod(negatives, 2) == 1) P = -P;
    return std::log(P);
}

double loggammaStirling(double x) {
    const double kLimit = 9007199254740992.0;  // 2^53: below -2^53, z + 1 == z
    if (x < -kLimit) return NAN;
    double z = x, C = 0;
    if (x < 7) C = -logShiftProduct(z);
    double w = 1 / (z * z);
    double S = 0.08333333333333333 -
               w * (0.002777777777777778 -
                    w * (0.0007936507936507937 - w * (0.0005952380952380953 - w * 0.0008417508417508417)));
    return (z - 0.5) * std::log(z) - z + 0.9189385332046728 + C + S / z;
}

void rgauss(double* buffer, int n, double mean, double sd) {
    GetRNGstate();
    for (int i = 0; i < n; ++i) buffer[i] = Rf_rnorm(mean, sd);
    PutRNGstate();
}

void rdchisq(double* buffer, int n, int df) {
    GetRNGstate();
    for (int i = 0; i < n; ++i) buffer[i] = Rf_rchisq(static_cast<double>(df));
    PutRNGstate();
}

double phi0(double x) { return 0.398942280401433 * std::exp(-x * x / 2); }

double phi3(double x, double density) { return density * x * (3 - x * x); }

double phi5(double x, double density) {
    double x2 = x * x;
    return -density * x * (x2 * (x2 - 10) + 15);
}

double phi7(double x, double density) {
    double x2 = x * x;
    return density * x * (x2 * (x2 * (21 - x2) - 105) + 105);
}

double fpchisq(double x, int df) {
    return Rf_dchisq(x, df, 0) * ((df / 2.0 - 1) / x - 0.5);
}

double fpfdist(double x, double m, double n) {
    return Rf_df(x, m, n, 0) * ((m / 2 - 1) / x - m * (m + n) / (2 * (n + m * x)));
}

void Permute(int* values, int n) {
    GetRNGstate();
    for (int i = 1; i < n; ++i) {
        double u = unif_rand();
        int j = static_cast<int>(u * (i + 1));
        int t = values[i];
        values[i] = values[j];
        values[j] = t;
    }
    PutRNGstate();
}
