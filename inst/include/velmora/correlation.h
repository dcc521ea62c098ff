// Distribution of Pearson's correlation coefficient r of N pairs from a
// bivariate normal population with correlation rho.
#ifndef VELMORA_CORRELATION_H
#define VELMORA_CORRELATION_H

#include "velmora/frame.h"

double fcorrelation(double r, double rho, int N);
double pcorrelation(double r, double rho, int N);
double qcorrelation(double r, double rho, int N);
double xcorrelation(double p, double rho, int N);
// n variates into buffer, each the correlation of N simulated pairs, in
// memory that does not grow with N (see the source for R's user-supplied
// generators and Box-Muller).
void rcorrelation(double* buffer, int N, double rho, int n);

// Callbacks of NewtonRoot and Integral; rho, N and the target probability
// come from the values the family writes before each call.
double fcorrelationCallback(double x);
double xcorrelationCallback(double x);

extern "C" {
void dcorrR(double* r, double* rho, int* N, int* count, double* result);
void pcorrR(double* r, double* rho, int* N, int* count, double* result);
void ucorrR(double* r, double* rho, int* N, int* count, double* result);
void qcorrR(double* p, double* rho, int* N, int* count, double* result);
void rcorrR(double* rho, int* N, int* n, int* M, double* result);
void scorrR(double* rho, int* N, int* count, double* mean, double* median, double* mode,
            double* variance, double* third, double* fourth);

// The package's R functions (.Call).
SEXP velm_dPearson(SEXP x, SEXP N, SEXP rho, SEXP log);
SEXP velm_pPearson(SEXP q, SEXP N, SEXP rho, SEXP lowerTail, SEXP logP);
SEXP velm_qPearson(SEXP p, SEXP N, SEXP rho, SEXP lowerTail, SEXP logP);
SEXP velm_rPearson(SEXP n, SEXP N, SEXP rho);
SEXP velm_sPearson(SEXP N, SEXP rho);
}

// This family's entry points, as registered with R.
extern const R_CMethodDef correlationCEntries[];
extern const R_CallMethodDef correlationCallEntries[];

#endif
