// Inverse Gaussian distribution with mean mu > 0 and shape lambda > 0.
#ifndef VELMORA_INVGAUSS_H
#define VELMORA_INVGAUSS_H

#include "velmora/frame.h"

double finvGauss(double x, double mu, double lambda);
double pinvGauss(double x, double mu, double lambda);
double qinvGauss(double x, double mu, double lambda);
double xinvGauss(double p, double mu, double lambda);
void rinvGauss(double* buffer, int n, double mu, double lambda);

// NewtonRoot callbacks of the quantile; parameters come from the values
// xinvGauss writes before it starts.
double finvGaussCallback(double x);
double xinvGaussCallback(double x);

extern "C" {
void dinvGaussR(double* x, double* mu, double* lambda, int* count, double* result);
void pinvGaussR(double* x, double* mu, double* lambda, int* count, double* result);
void uinvGaussR(double* x, double* mu, double* lambda, int* count, double* result);
void qinvGaussR(double* p, double* mu, double* lambda, int* count, double* result);
void rinvGaussR(double* mu, double* lambda, int* n, int* M, double* result);

// The package's R functions (.Call).
SEXP velm_dinvGauss(SEXP x, SEXP mean, SEXP shape, SEXP log);
SEXP velm_pinvGauss(SEXP q, SEXP mean, SEXP shape, SEXP lowerTail, SEXP logP);
SEXP velm_qinvGauss(SEXP p, SEXP mean, SEXP shape, SEXP lowerTail, SEXP logP);
SEXP velm_rinvGauss(SEXP n, SEXP mean, SEXP shape);
SEXP velm_sinvGauss(SEXP mean, SEXP shape);
}

// This family's entry points, as registered with R.
extern const R_CMethodDef invGaussCEntries[];
extern const R_CallMethodDef invGaussCallEntries[];

#endif
