// Shared numerical toolkit: root finder, Romberg integrator, mode search,
// special functions, random-deviate fillers and the memory-exhaustion handler.
#ifndef VELMORA_TOOLKIT_H
#define VELMORA_TOOLKIT_H

// A function of one double. Whatever else it needs is handed over through
// file-scope variables of its family, written just before the call.
typedef double (*DoubleFunction)(double);

// Damped Newton-Raphson: x with fn(x) = 0, iterating on ln x when logScale
// is nonzero. derivative is d fn / dx on the natural scale.
double NewtonRoot(double start, int logScale, DoubleFunction fn, DoubleFunction derivative,
                  double tolerance);
// Romberg integration of fn over [a, b], at most 15 levels.
double Integral(double a, double b, DoubleFunction fn, double tolerance);
double FindDistributionStatistic(double a, double b, DoubleFunction fn);
double FindDistributionMode(double low, double high, DoubleFunction fn);

double loggamma(double x);
double loggammaStirling(double x);
void rgauss(double* buffer, int n, double mean, double sd);
void rdchisq(double* buffer, int n, int df);
double phi0(double x);
double phi3(double x, double density);
double phi5(double x, double density);
double phi7(double x, double density);
double fpchisq(double x, int df);
double fpfdist(double x, double m, double n);
void Permute(int* values, int n);

// New-handler: ends the R call with "\nOut of user-controlled memory".
void freeStoreException();

#endif
