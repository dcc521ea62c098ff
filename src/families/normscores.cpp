// Expected values of the largest order statistics of a standard normal
// sample. Royston, J. P. (1982), Algorithm AS 177: Expected normal order
// statistics (exact and approximate), Applied Statistics 31, 161-165: the
// upper-tail area of each score is a fitted power formula with a
// small-sample correction, turned into a deviate by the normal quantile.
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

void nscor2(double* s, int* n, int* n2) {
    if (*n2 > *n / 2) Rf_error("\nn2>n");
    if (*n <= 1) Rf_error("\nn<=1");
    if (*n > 2000) Rf_warning("\nValues may be inaccurate because of the size of N");
    if (*n2 < 1) return;
    s[0] = B1;
    if (*n == 2) return;
    int K = *n2 < 3 ? *n2 : 3;
    for (int i = 1; i <= K; ++i) s[i - 1] = tailArea(i, *n, i, LAM[i]);
    for (int i = 4; i <= *n2; ++i) s[i - 1] = tailArea(i, *n, 4, LAM[4] + BB / (i + D));
    for (int j = 0; j < *n2; ++j) s[j] = -Rf_qnorm5(s[j], 0, 1, 1, 0);
}

extern "C" void normOrdR(double* s, int* n, int* n2) { nscor2(s, n, n2); }

// Registration of this family's entry points with R.
extern const R_CMethodDef normScoresCEntries[] = {
    {"normOrdR", velmora::entry(&normOrdR), 3, nullptr},
    {nullptr, nullptr, 0, nullptr}};

extern const R_CallMethodDef normScoresCallEntries[] = {
    {nullptr, nullptr, 0}};
