// One sweep of the coordinate-wise Gibbs update of the coefficients of a
// Gaussian linear model with independent normal priors and a likelihood
// raised to a power w: each coefficient in turn is drawn from its normal full
// conditional and the residuals follow it. Reached through .Call.
#include <cmath>

#ifndef R_NO_REMAP
#define R_NO_REMAP
#endif
#include <R.h>
#include <Rinternals.h>

#include "velmora/velmora.h"

extern "C" SEXP velm_sample_beta(SEXP mArg, SEXP nArg, SEXP XArg, SEXP qArg, SEXP bArg,
                                 SEXP rArg, SEXP vArg, SEXP sArg, SEXP cArg, SEXP wArg) {
    GetRNGstate();
    int m = Rf_asInteger(mArg), n = Rf_asInteger(nArg);
    double s = Rf_asReal(sArg), c = Rf_asReal(cArg), w = Rf_asReal(wArg);
    // A double vector comes back as itself, so b and r are updated in the
    // caller's objects.
    SEXP Xv = Rf_protect(Rf_coerceVector(XArg, REALSXP));
    SEXP qv = Rf_protect(Rf_coerceVector(qArg, REALSXP));
    SEXP bv = Rf_protect(Rf_coerceVector(bArg, REALSXP));
    SEXP rv = Rf_protect(Rf_coerceVector(rArg, REALSXP));
    SEXP vv = Rf_protect(Rf_coerceVector(vArg, REALSXP));
    // The sweep reads and writes by m and n: vectors shorter than they imply
    // would be read and written out of bounds.
    if (m == NA_INTEGER || n == NA_INTEGER || m < 0 || n < 0 ||
        XLENGTH(Xv) < static_cast<R_xlen_t>(m) * n || XLENGTH(qv) < n || XLENGTH(bv) < n ||
        XLENGTH(vv) < n || XLENGTH(rv) < m)
        Rf_error("\nThe lengths of the vectors do not match m and n");
    const double* X = REAL(Xv);
    const double* q = REAL(qv);
    double* b = REAL(bv);
    double* r = REAL(rv);
    const double* v = REAL(vv);
    double* t = reinterpret_cast<double*>(R_alloc(m, sizeof(double)));

    // Each pass over the residuals first takes back the previous coefficient
    // as drawn (r_j - b t_j), then excludes the current one: the operations
    // on every r_j and their order are those of one pass per step.
    double drawn = 0;
    for (int i = 0; i < n; ++i) {
        const double* column = X + static_cast<R_xlen_t>(i) * m;
        double bi = b[i], S = 0;
        if (i == 0) {
            for (int j = 0; j < m; ++j) {
                double tj = column[j], rj = r[j] + tj * bi;
                t[j] = tj;
                r[j] = rj;
                S = S + rj * tj;
            }
        } else {
            for (int j = 0; j < m; ++j) {
                double tj = column[j], rj = r[j] - drawn * t[j];
                rj = rj + tj * bi;
                t[j] = tj;
                r[j] = rj;
                S = S + rj * tj;
            }
        }
        double P = 1 / v[i] + w * q[i] / s;
        double mu = (S * w / s) / P;
        double sigma = std::sqrt(1 / P);
        drawn = mu + sigma * norm_rand();
        // The residuals keep the drawn value; only the coefficient is raised.
        b[i] = c > std::fabs(drawn) ? c : drawn;
    }
    if (n > 0)
        for (int j = 0; j < m; ++j) r[j] = r[j] - drawn * t[j];

    SEXP result = Rf_protect(Rf_allocVector(VECSXP, 2));
    SET_VECTOR_ELT(result, 0, bv);
    SET_VECTOR_ELT(result, 1, rv);
    PutRNGstate();
    Rf_unprotect(6);
    return result;
}

// Registration of the sampler with R.
extern const R_CallMethodDef samplerCallEntries[] = {
    {"velm_sample_beta", velmora::entry(&velm_sample_beta), 10},
    {nullptr, nullptr, 0}};
