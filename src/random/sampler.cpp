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

namespace {

// One column's pass: takes back the previous coefficient as drawn
// (r_j - drawn t_j, skipped for the first column), excludes the current one
// (r_j + t_j b_i) and returns the inner product S of the column with the
// residuals. In order, the column is kept in the scratch t for the next pass
// and S is summed as one running sum, as the specified entry point does;
// otherwise t is the previous column of X itself, S is summed in four
// interleaved partial sums, which the processor overlaps, and Q receives the
// column's sum of squares.
template <bool InOrder, bool First>
double columnPass(const double* __restrict__ column, double* t, double* __restrict__ r, int m,
                  double bi, double drawn, double* Q) {
    if (InOrder) {
        double S = 0;
        for (int j = 0; j < m; ++j) {
            double tj = column[j], rj = First ? r[j] : r[j] - drawn * t[j];
            rj = rj + tj * bi;
            t[j] = tj;
            r[j] = rj;
            S = S + rj * tj;
        }
        return S;
    }
    // The previous column is read from X itself (t points at it), so the
    // pass stores only the residuals.
    const double* __restrict__ previous = t;
    double S[4] = {0, 0, 0, 0}, q[4] = {0, 0, 0, 0};
    int j = 0;
    for (; j + 4 <= m; j += 4) {
        for (int u = 0; u < 4; ++u) {
            double tj = column[j + u], rj = First ? r[j + u] : r[j + u] - drawn * previous[j + u];
            rj = rj + tj * bi;
            r[j + u] = rj;
            S[u] += rj * tj;
            q[u] += tj * tj;
        }
    }
    for (; j < m; ++j) {
        double tj = column[j], rj = First ? r[j] : r[j] - drawn * previous[j];
        rj = rj + tj * bi;
        r[j] = rj;
        S[0] += rj * tj;
        q[0] += tj * tj;
    }
    *Q = (q[0] + q[1]) + (q[2] + q[3]);
    return (S[0] + S[1]) + (S[2] + S[3]);
}

// One sweep over the n coefficients b of X (m x n, by columns), updating b
// and the residuals r in place; t is scratch of m doubles. With InOrder the
// sums of squares q are given and every sum runs in order; otherwise q is
// null and each sum of squares comes from the pass over its column that the
// sweep makes anyway. Draws one normal from R's stream per coefficient.
template <bool InOrder>
void sweep(const double* X, const double* q, double* b, double* r, const double* v, int m, int n,
           double s, double c, double w, double* t) {
    GetRNGstate();
    double drawn = 0;
    for (int i = 0; i < n; ++i) {
        const double* column = X + static_cast<R_xlen_t>(i) * m;
        double Q = 0;
        double* before = InOrder || i == 0 ? t : const_cast<double*>(column - m);
        double S = i == 0 ? columnPass<InOrder, true>(column, before, r, m, b[i], drawn, &Q)
                          : columnPass<InOrder, false>(column, before, r, m, b[i], drawn, &Q);
        double P = 1 / v[i] + w * (InOrder ? q[i] : Q) / s;
        double mu = (S * w / s) / P;
        double sigma = std::sqrt(1 / P);
        drawn = mu + sigma * norm_rand();
        // The residuals keep the drawn value; only the coefficient is raised.
        b[i] = c > std::fabs(drawn) ? c : drawn;
    }
    if (n > 0) {
        const double* last = InOrder ? t : X + static_cast<R_xlen_t>(n - 1) * m;
        for (int j = 0; j < m; ++j) r[j] = r[j] - drawn * last[j];
    }
    PutRNGstate();
}

// A new double vector with the values of x.
SEXP freshCopy(SEXP x) {
    SEXP copy = Rf_allocVector(REALSXP, XLENGTH(x));
    if (TYPEOF(x) == REALSXP) {
        const double* from = REAL(x);
        double* to = REAL(copy);
        for (R_xlen_t j = 0; j < XLENGTH(x); ++j) to[j] = from[j];
        return copy;
    }
    Rf_protect(copy);
    SEXP converted = Rf_protect(Rf_coerceVector(x, REALSXP));
    for (R_xlen_t j = 0; j < XLENGTH(x); ++j) REAL(copy)[j] = REAL(converted)[j];
    Rf_unprotect(2);
    return copy;
}

}  // namespace

extern "C" SEXP velm_sample_beta(SEXP mArg, SEXP nArg, SEXP XArg, SEXP qArg, SEXP bArg,
                                 SEXP rArg, SEXP vArg, SEXP sArg, SEXP cArg, SEXP wArg) {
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
    double* t = reinterpret_cast<double*>(R_alloc(m, sizeof(double)));
    sweep<true>(REAL(Xv), REAL(qv), REAL(bv), REAL(rv), REAL(vv), m, n, s, c, w, t);
    SEXP result = Rf_protect(Rf_allocVector(VECSXP, 2));
    SET_VECTOR_ELT(result, 0, bv);
    SET_VECTOR_ELT(result, 1, rv);
    Rf_unprotect(6);
    return result;
}

// The R function: the caller's objects stay as they are (the sweep works on
// new vectors), and the sums of squares come from the sweep's own passes.
// The R side has checked the types and lengths.
extern "C" SEXP velm_gibbsCoefficients(SEXP XArg, SEXP rArg, SEXP bArg, SEXP vArg, SEXP sArg,
                                       SEXP cArg, SEXP wArg) {
    SEXP dim = Rf_getAttrib(XArg, R_DimSymbol);
    int m = INTEGER(dim)[0], n = INTEGER(dim)[1];
    double s = Rf_asReal(sArg), c = Rf_asReal(cArg), w = Rf_asReal(wArg);
    SEXP Xv = Rf_protect(TYPEOF(XArg) == REALSXP ? XArg : Rf_coerceVector(XArg, REALSXP));
    SEXP vv = Rf_protect(TYPEOF(vArg) == REALSXP ? vArg : Rf_coerceVector(vArg, REALSXP));
    SEXP bv = Rf_protect(freshCopy(bArg));
    SEXP rv = Rf_protect(freshCopy(rArg));
    double* t = reinterpret_cast<double*>(R_alloc(m, sizeof(double)));
    sweep<false>(REAL(Xv), nullptr, REAL(bv), REAL(rv), REAL(vv), m, n, s, c, w, t);
    SEXP names = Rf_getAttrib(bArg, R_NamesSymbol);
    if (!Rf_isNull(names)) Rf_setAttrib(bv, R_NamesSymbol, names);
    names = Rf_getAttrib(rArg, R_NamesSymbol);
    if (!Rf_isNull(names)) Rf_setAttrib(rv, R_NamesSymbol, names);
    SEXP result = Rf_protect(Rf_allocVector(VECSXP, 2));
    SET_VECTOR_ELT(result, 0, bv);
    SET_VECTOR_ELT(result, 1, rv);
    SEXP labels = Rf_protect(Rf_allocVector(STRSXP, 2));
    SET_STRING_ELT(labels, 0, Rf_mkChar("coef"));
    SET_STRING_ELT(labels, 1, Rf_mkChar("residuals"));
    Rf_setAttrib(result, R_NamesSymbol, labels);
    Rf_unprotect(6);
    return result;
}

// Registration of the sampler with R.
extern const R_CallMethodDef samplerCallEntries[] = {
    {"velm_sample_beta", velmora::entry(&velm_sample_beta), 10},
    {"gibbsCoefficients", velmora::entry(&velm_gibbsCoefficients), 7},
    {nullptr, nullptr, 0}};
