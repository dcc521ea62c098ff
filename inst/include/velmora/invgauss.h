// Inverse Gaussian distribution with mean mu > 0 and shape lambda > 0.
#ifndef VELMORA_INVGAUSS_H
#define VELMORA_INVGAUSS_H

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
}

#endif
