// Kendall's tau: null distribution of the rank correlation of n items. The
// scalar functions and .C entry points are exact for n <= 12 and use an
// Edgeworth series beyond; the package's R functions use exact tables of the
// inversion count, built once per n and cached, up to kendallExactBound.
#ifndef VELMORA_KENDALL_H
#define VELMORA_KENDALL_H

#include "velmora/frame.h"

double pkendall(int n, double x);
double fkendall(int n, double x);
double qkendall(int n, double x);
double xkendall(double p, int n);
double fourthkendall(int n);
void rkendall(double* buffer, int count, int n);

// The exact distribution of the inversion count C of n items, d = n(n - 1)/2,
// built for the lower half k = 0 .. half (half = floor(d / 2)); the upper
// half follows by symmetry, P(C = k) = P(C = d - k). `lower` is P(C <= k)
// for k = 0 .. d (from the top, 1 - P(C <= d - 1 - k)), `point` P(C = k) for
// k = 0 .. half, each also as its logarithm (which keeps its digits where the
// plain value underflows: P(C = 0) = 1 / n!). The four arrays lie in one
// block owned by the record (std::malloc).
struct KendallTable {
    int items;  // n; 0 for an empty slot
    long long pairs;
    long long half;
    double tolerance;  // a real count this close to a whole one counts as it
    double* lower;
    double* logLower;
    double* point;
    double* logPoint;
    unsigned long long used;  // the cache's clock at the last lookup
};

// The cache of the R functions: a few tables, the least recently used one
// replaced. Null until the first exact lookup.
const int kendallCacheSlots = 4;
struct KendallCache {
    KendallTable slot[kendallCacheSlots];
    unsigned long long clock;
};
extern KendallCache* KendallCacheGlobal;

// Exact by default up to this n, and no further with exact = TRUE: beyond, a
// table takes more than a second to build (the work grows as n^3).
const int kendallExactBound = 1000;
const int kendallExactLimit = 1000;

// The table of n items (2 <= n <= kendallExactLimit), from the cache or
// built into it; `last` is returned as it is when it holds n. A failed
// allocation is a velmora::Failure, and the cache stays as it was or with
// one slot emptied. The build checks for interrupts.
const KendallTable* kendallTable(int n, const KendallTable* last);

// Frees every table and the cache.
void releaseKendallCache();

extern "C" {
SEXP velm_dKendall(SEXP x, SEXP N, SEXP log, SEXP exact);
SEXP velm_pKendall(SEXP q, SEXP N, SEXP lowerTail, SEXP logP, SEXP exact);
SEXP velm_qKendall(SEXP p, SEXP N, SEXP lowerTail, SEXP logP, SEXP exact);
SEXP velm_rKendall(SEXP n, SEXP N);
SEXP velm_sKendall(SEXP N);

void pKendallR(int* n, double* x, int* count, double* result);
void dKendallR(int* n, double* x, int* count, double* result);
void uKendallR(int* n, double* x, int* count, double* result);
void qKendallR(int* n, double* p, int* count, double* result);
void fourthKendallR(int* n, int* count, double* result);
void rKendallR(int* n, int* total, int* count, double* result);
}

// This family's entry points, as registered with R.
extern const R_CMethodDef kendallCEntries[];
extern const R_CallMethodDef kendallCallEntries[];

#endif
