// Kendall's tau: null distribution of the rank correlation of n items, exact
// for n <= 12 and by an Edgeworth series beyond.
#ifndef VELMORA_KENDALL_H
#define VELMORA_KENDALL_H

#include "velmora/frame.h"

double pkendall(int n, double x);
double fkendall(int n, double x);
double qkendall(int n, double x);
double xkendall(double p, int n);
double fourthkendall(int n);
void rkendall(double* buffer, int count, int n);

extern "C" {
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
