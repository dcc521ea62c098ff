// Maximum F-ratio distribution: the ratio of the largest to the smallest of
// k independent chi-square variances on df degrees of freedom (Hartley's
// statistic), with the Johnson curves that start its quantile search.
#ifndef VELMORA_MAXFRATIO_H
#define VELMORA_MAXFRATIO_H

#include "velmora/frame.h"

#include "velmora/johnson.h"

// 7 rows (df by nearest log2 df) by 4 columns (k by nearest k / 3), row after row.
extern const JohnsonParms maxFratioJohnsonTable[28];

JohnsonParms GetClosestJohnsonParms(int df, int k);
double pmaxfratio(double x, int df, int k);
double qmaxfratio(double x, int df, int k);
double fmaxfratio(double x, int df, int k);
double xmaxfratio(double p, int df, int k);
// count variates into out, each from k chi-square draws, in memory that does
// not grow with k. scratch is not used and may be null.
void rmaxFratio(double* out, int count, int df, int k, double* scratch);
void smaxFratio(int df, int k, double* mean, double* median, double* mode, double* variance,
                double* third, double* fourth);

extern "C" {
void pmaxFratioR(double* x, int* df, int* k, int* count, double* result);
void umaxFratioR(double* x, int* df, int* k, int* count, double* result);
void dmaxFratioR(double* x, int* df, int* k, int* count, double* result);
void qmaxFratioR(double* p, int* df, int* k, int* count, double* result);
void rmaxFratioR(int* df, int* k, int* total, int* count, double* result);
void smaxFratioR(int* df, int* k, int* count, double* mean, double* median, double* mode,
                 double* variance, double* third, double* fourth);
}

// This family's entry points, as registered with R.
extern const R_CMethodDef maxFratioCEntries[];
extern const R_CallMethodDef maxFratioCallEntries[];

#endif
