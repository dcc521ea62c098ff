// Classic and generalized hypergeometric distributions: the ten types of real
// parameter triples (a, k, N), their names and supports, the classic integer
// functions and the general functions behind the .C entry points.
#ifndef VELMORA_HYPERGEOMETRIC_H
#define VELMORA_HYPERGEOMETRIC_H

#include "velmora/frame.h"

enum hyperType { classic, IAi, IAii, IB, IIA, IIB, IIIA, IIIB, IV, noType };

// Names of the types, indexed by hyperType.
extern const char* hyperNames[10];

bool isint(double x);
hyperType typeHyper(double a, double k, double N);
int checkHyperArgument(int x, double a, double k, double N, hyperType type);

// Classic: whole a marked items in a population of N, k drawn. Quantiles
// are R's NA_INTEGER where they are undefined (NaN probability, empty support).
double fhypergeometric(int x, int a, int k, int N);
double phypergeometric(int x, int a, int k, int N);
double qhypergeometric(int x, int a, int k, int N);
int xhypergeometric(double p, int a, int k, int N);
void rhypergeometric(double* result, int n, int a, int k, int N);
double PeizerHypergeometric(int x, int b, int c, int N);

// Generalized types IAi to IV.
double GaussianHypergometricFcn(double a, double b, double c, double z);
double fgenhypergeometric(int x, double a, double k, double N, hyperType type);
double pgenhypergeometric(int x, double a, double k, double N, hyperType type);
double qgenhypergeometric(int x, double a, double k, double N, hyperType type);
int xgenhypergeometric(double p, double a, double k, double N, hyperType type);
void sghyper(double a, double k, double N, double* mean, double* median, double* mode,
             double* variance, double* third, double* fourth, hyperType type);
void rgenhypergeometric(double* result, int n, double a, double k, double N, hyperType type);

extern "C" {
void dghyperR(int* x, double* a, double* k, double* N, int* count, double* result);
void pghyperR(int* x, double* a, double* k, double* N, int* count, double* result);
void ughyperR(int* x, double* a, double* k, double* N, int* count, double* result);
void qghyperR(double* p, double* a, double* k, double* N, int* count, double* result);
void sghyperR(double* a, double* k, double* N, int* count, double* mean, double* median,
              double* mode, double* variance, double* third, double* fourth);
void rghyperR(double* a, double* k, double* N, int* count, int* sets, double* result);
void tghyperR(double* a, double* k, double* N, char** result);
}

// This family's entry points, as registered with R.
extern const R_CMethodDef hyperCEntries[];
extern const R_CallMethodDef hyperCallEntries[];

#endif
