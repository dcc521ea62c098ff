// The entry frame shared by every family: the element loop behind the d, p, u
// and q entry points and the recycling of parameter sets behind the r entry
// points. An entry point names its scalar function and hands over its pointers.
#ifndef VELMORA_FRAME_H
#define VELMORA_FRAME_H

#ifndef R_NO_REMAP
#define R_NO_REMAP
#endif

#include <climits>
#include <cmath>

#include <R.h>
#include <R_ext/Rdynload.h>
#include <Rinternals.h>

#include "velmora/failure.h"

namespace velmora {

// An entry point as R's registration tables take it.
template <class F>
inline DL_FUNC entry(F* f) {
    return reinterpret_cast<DL_FUNC>(reinterpret_cast<void (*)()>(f));
}

// result[i] = fn(args[i]...) for i = 0 .. count - 1; a count <= 0 does nothing.
template <class Fn, class... Args>
inline void mapElements(int count, double* result, Fn fn, const Args*... args) {
    for (int i = 0; i < count; ++i) result[i] = fn(args[i]...);
}

// body(i) for i = 0 .. count - 1, for loops that write several outputs
// (summaries) or dispatch per element.
template <class Body>
inline void forElements(int count, Body body) {
    for (int i = 0; i < count; ++i) body(i);
}

// Random variates of M recycled parameter sets. draw(buffer, b, i) fills the
// buffer with b variates of parameter set i. Result position j holds draw
// j / M of set j % M; every set draws all of its ceil(n / M) variates so the
// stream advances the same whatever n % M is. With M = 1 the draws go
// straight into the result. n <= 0 or M < 1 draws and writes nothing.
template <class Draw>
inline void drawSets(int n, int M, double* result, Draw draw) {
    if (n <= 0 || M < 1) return;
    if (M == 1) {
        draw(result, n, 0);
        return;
    }
    int b = n / M + (n % M != 0);
    double* buffer = reinterpret_cast<double*>(S_alloc(b, sizeof(double)));
    for (int i = 0; i < M; ++i) {
        draw(buffer, b, i);
        if (i >= n) continue;
        for (long long k = 0, j = i; k < b && j < n; ++k, j += M) result[j] = buffer[k];
    }
}

// The common case: fn(buffer, b, params[i]...) for each set i.
template <class Fn, class... Params>
inline void recycleDraws(int n, int M, double* result, Fn fn, const Params*... params) {
    drawSets(n, M, result, [&](double* buffer, int b, int i) { fn(buffer, b, params[i]...); });
}

// ---- The .Call frame of the package's R functions ----------------------
// It takes R's vectors as they come, recycles them to the longest (a
// zero-length argument gives a zero-length result), reads whole-number
// parameters, allocates the result once and writes it in one pass, and gives
// it the names, dim and dimnames of the longest argument (the first of equal
// lengths), as base R's distribution functions do. Domain rules: NA in gives
// NA, NaN in gives NaN; a whole-number parameter that is not one, or an
// element for which the kernel returns NaN, gives NaN and one warning "NaNs
// produced" per call; a kernel's NA (a parameter set that cannot be
// classified) stays NA without a warning. A Failure ends the call as an R
// error under the R function's call, with the library's text.

// A flag as base R reads it (asLogical): TRUE, a nonzero number and NA are true.
inline bool readFlag(SEXP s) { return Rf_asLogical(s) != 0; }

// One argument as doubles, with its length.
struct Column {
    const double* values;
    R_xlen_t length;
};

// Numeric and logical vectors are taken (integers converted); anything else,
// factors included, is an error naming the argument. Raised before any loop.
inline Column readColumn(SEXP s, const char* name, int* protects) {
    int type = TYPEOF(s);
    if (Rf_isFactor(s) || !(type == REALSXP || type == INTSXP || type == LGLSXP))
        Rf_error("argument '%s' must be numeric", name);
    if (type != REALSXP) {
        s = Rf_protect(Rf_coerceVector(s, REALSXP));
        ++*protects;
    }
    return Column{REAL(s), XLENGTH(s)};
}

// Reads the K arguments into col; returns the length of the longest (its
// index in *longest), or 0 if any is empty (*empty then true).
template <int K>
R_xlen_t readColumns(SEXP const (&args)[K], const char* const (&names)[K], Column (&col)[K],
                     int* protects, bool* empty, int* longest = nullptr) {
    R_xlen_t n = 0;
    *empty = false;
    for (int k = 0; k < K; ++k) {
        col[k] = readColumn(args[k], names[k], protects);
        if (col[k].length == 0) *empty = true;
        if (col[k].length > n) {
            n = col[k].length;
            if (longest) *longest = k;
        }
    }
    return n;
}

inline bool isWhole(double v) { return v == std::trunc(v) && std::fabs(v) <= INT_MAX; }

// names, dim and dimnames of `from`.
inline void copyShape(SEXP result, SEXP from) {
    SEXP dim = Rf_getAttrib(from, R_DimSymbol);
    if (!Rf_isNull(dim)) {
        Rf_setAttrib(result, R_DimSymbol, dim);
        SEXP dimnames = Rf_getAttrib(from, R_DimNamesSymbol);
        if (!Rf_isNull(dimnames)) Rf_setAttrib(result, R_DimNamesSymbol, dimnames);
        return;
    }
    SEXP names = Rf_getAttrib(from, R_NamesSymbol);
    if (!Rf_isNull(names)) Rf_setAttrib(result, R_NamesSymbol, names);
}

// result[i] = kernel(v), v the i-th recycled values of the K arguments, for
// the d, p and q functions. Bit k of `whole` marks argument k as a
// whole-number parameter. The loop checks for an interrupt every
// `checkEvery` elements (expensive kernels pass 1; 0 never checks).
template <int K, class Kernel>
SEXP mapCall(SEXP const (&args)[K], const char* const (&names)[K], unsigned whole,
             Kernel kernel, R_xlen_t checkEvery = 1024) {
    int protects = 0, longest = 0;
    Column col[K];
    bool empty;
    R_xlen_t n = readColumns(args, names, col, &protects, &empty, &longest);
    if (empty) n = 0;
    SEXP result = Rf_protect(Rf_allocVector(REALSXP, n));
    ++protects;
    double* out = REAL(result);
    R_xlen_t at[K] = {};
    bool produced = false;
    const char* failure = nullptr;
    R_xlen_t untilCheck = checkEvery > 0 ? checkEvery : -1;
    // Columns of length 1 (most parameters) are read and classified once.
    double v[K];
    int varying[K], nv = 0;
    bool fixedMissing = false, fixedNA = false, fixedInvalid = false;
    for (int k = 0; k < K; ++k) {
        if (col[k].length != 1) {
            varying[nv++] = k;
            continue;
        }
        v[k] = col[k].values[0];
        if (std::isnan(v[k])) {
            fixedMissing = true;
            if (R_IsNA(v[k])) fixedNA = true;
        } else if ((whole >> k & 1u) && !isWhole(v[k])) {
            fixedInvalid = true;
        }
    }
    try {
        for (R_xlen_t i = 0; i < n; ++i) {
            bool missing = fixedMissing, na = fixedNA, invalid = fixedInvalid;
            for (int j = 0; j < nv; ++j) {
                int k = varying[j];
                v[k] = col[k].values[at[k]];
                if (++at[k] == col[k].length) at[k] = 0;
                if (std::isnan(v[k])) {
                    missing = true;
                    if (R_IsNA(v[k])) na = true;
                } else if ((whole >> k & 1u) && !isWhole(v[k])) {
                    invalid = true;
                }
            }
            double y;
            if (missing) {
                y = na ? NA_REAL : R_NaN;
            } else if (invalid) {
                y = R_NaN;
                produced = true;
            } else {
                y = kernel(v);
                if (std::isnan(y) && !R_IsNA(y)) produced = true;
            }
            out[i] = y;
            if (--untilCheck == 0) {
                R_CheckUserInterrupt();
                untilCheck = checkEvery;
            }
        }
    } catch (const Failure& f) {
        failure = f.message;
    }
    if (failure) Rf_error("%s", failure);
    if (n > 0) copyShape(result, args[longest]);
    if (produced) Rf_warning("NaNs produced");
    Rf_unprotect(protects);
    return result;
}

// Summaries: one row per recycled parameter set, `outputs` columns, returned
// as a list of double vectors named by `outputNames`. fill(v, row) writes the
// outputs of values v into row[0 .. outputs - 1]; a set with an NA or NaN
// parameter, or a whole-number parameter that is not one, gets NA in every
// output (NaN with the warning for the latter, as the d, p and q functions).
template <int K, int Outputs, class Fill>
SEXP summaryCall(SEXP const (&args)[K], const char* const (&names)[K], unsigned whole,
                 const char* const (&outputNames)[Outputs], Fill fill) {
    int protects = 0;
    Column col[K];
    bool empty;
    R_xlen_t n = readColumns(args, names, col, &protects, &empty);
    if (empty) n = 0;
    SEXP result = Rf_protect(Rf_allocVector(VECSXP, Outputs));
    SEXP labels = Rf_protect(Rf_allocVector(STRSXP, Outputs));
    protects += 2;
    double* out[Outputs];
    for (int j = 0; j < Outputs; ++j) {
        SET_VECTOR_ELT(result, j, Rf_allocVector(REALSXP, n));
        SET_STRING_ELT(labels, j, Rf_mkChar(outputNames[j]));
        out[j] = REAL(VECTOR_ELT(result, j));
    }
    Rf_setAttrib(result, R_NamesSymbol, labels);
    R_xlen_t at[K] = {};
    bool produced = false;
    const char* failure = nullptr;
    try {
        for (R_xlen_t i = 0; i < n; ++i) {
            double v[K], row[Outputs];
            bool missing = false, invalid = false;
            for (int k = 0; k < K; ++k) {
                v[k] = col[k].values[at[k]];
                if (++at[k] == col[k].length) at[k] = 0;
                if (std::isnan(v[k])) missing = true;
                else if ((whole >> k & 1u) && !isWhole(v[k])) invalid = true;
            }
            for (int j = 0; j < Outputs; ++j) row[j] = NA_REAL;
            if (invalid) {
                for (int j = 0; j < Outputs; ++j) row[j] = R_NaN;
                produced = true;
            } else if (!missing) {
                fill(v, row);
                for (int j = 0; j < Outputs; ++j)
                    if (std::isnan(row[j]) && !R_IsNA(row[j])) produced = true;
            }
            for (int j = 0; j < Outputs; ++j) out[j][i] = row[j];
            R_CheckUserInterrupt();
        }
    } catch (const Failure& f) {
        failure = f.message;
    }
    if (failure) Rf_error("%s", failure);
    if (produced) Rf_warning("NaNs produced");
    Rf_unprotect(protects);
    return result;
}

// The number of variates as base R reads it: length(n) where length(n) > 1,
// else the value, a whole count below 2^31.
inline int readCount(SEXP n) {
    R_xlen_t len = XLENGTH(n);
    if (len > 1) {
        if (len > INT_MAX) Rf_error("invalid arguments");
        return static_cast<int>(len);
    }
    int type = TYPEOF(n);
    if (len == 0 || !(type == REALSXP || type == INTSXP || type == LGLSXP)) Rf_error("invalid arguments");
    double v = Rf_asReal(n);
    if (!(v >= 0) || v > INT_MAX) Rf_error("invalid arguments");
    return static_cast<int>(v);
}

// How a family's variates come back: as integers (every value is a count
// that fits) or doubles; `chunked` says that drawing a set's b variates in
// consecutive pieces gives the same stream as drawing them at once, so a
// one-set integer result needs only a small buffer.
struct DrawOptions {
    bool integer = false;
    bool chunked = false;
};

// Random variates of M recycled parameter sets, M the longest parameter
// vector: result position j holds draw j / M of set j % M, and every set
// draws all of its ceil(n / M) variates, as drawSets does; with one set and
// doubles, the draws go straight into the result. draw(buffer, b, v, valid)
// fills the buffer with b variates of the parameter values v; valid is
// false where a value is NA or NaN or a whole-number parameter is not one,
// whose variates become NA. NaN variates of a valid set give the warning
// "NAs produced"; so does a zero-length parameter, with n NA variates.
template <int K, class Draw>
SEXP drawCall(SEXP nArg, SEXP const (&params)[K], const char* const (&names)[K], unsigned whole,
              Draw draw, DrawOptions options = DrawOptions()) {
    int protects = 0;
    int n = readCount(nArg);
    Column col[K];
    bool empty;
    R_xlen_t M = readColumns(params, names, col, &protects, &empty);
    SEXP result = Rf_protect(Rf_allocVector(options.integer ? INTSXP : REALSXP, n));
    ++protects;
    if (n == 0) {
        Rf_unprotect(protects);
        return result;
    }
    if (empty) {
        if (options.integer) for (int j = 0; j < n; ++j) INTEGER(result)[j] = NA_INTEGER;
        else for (int j = 0; j < n; ++j) REAL(result)[j] = NA_REAL;
        Rf_warning("NAs produced");
        Rf_unprotect(protects);
        return result;
    }
    int b = static_cast<int>(n / M + (n % M != 0));
    bool direct = M == 1 && !options.integer;
    int piece = b;
    if (M == 1 && options.integer && options.chunked && piece > 4096) piece = 4096;
    double* buffer = direct ? REAL(result)
                            : reinterpret_cast<double*>(R_alloc(piece, sizeof(double)));
    bool produced = false;
    const char* failure = nullptr;
    try {
        for (R_xlen_t i = 0; i < M; ++i) {
            double v[K];
            bool valid = true;
            for (int k = 0; k < K; ++k) {
                v[k] = col[k].values[i % col[k].length];
                if (std::isnan(v[k]) || ((whole >> k & 1u) && !isWhole(v[k]))) valid = false;
            }
            for (int start = 0; start < b; start += piece) {
                int count = b - start < piece ? b - start : piece;
                draw(buffer, count, v, valid);
                for (int m = 0; m < count; ++m) {
                    R_xlen_t j = i + static_cast<R_xlen_t>(start + m) * M;
                    if (j >= n) break;
                    double y = buffer[m];
                    if (!valid) y = NA_REAL;
                    else if (std::isnan(y)) produced = true;
                    if (options.integer)
                        INTEGER(result)[j] = std::isnan(y) ? NA_INTEGER : static_cast<int>(y);
                    else
                        REAL(result)[j] = y;
                }
            }
            if (M > 1) R_CheckUserInterrupt();
        }
    } catch (const Failure& f) {
        failure = f.message;
    }
    if (failure) Rf_error("%s", failure);
    if (produced) Rf_warning("NAs produced");
    Rf_unprotect(protects);
    return result;
}

}  // namespace velmora

#endif
