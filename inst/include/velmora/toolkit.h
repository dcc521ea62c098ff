// Shared numerical toolkit: root finder, Romberg integrator, mode search,
// special functions, random-deviate fillers and the memory-exhaustion handler.
// The routines are templates over function objects, so a caller's parameters
// travel in the object (a lambda or a small struct) and every caller stays
// reentrant; the function-pointer forms are thin exported wrappers.
#ifndef VELMORA_TOOLKIT_H
#define VELMORA_TOOLKIT_H

#include <cmath>

#include <R.h>

#include "velmora/failure.h"

// A function of one double, for the exported pointer forms of the routines.
typedef double (*DoubleFunction)(double);

namespace velmora {

// Damped Newton-Raphson: x with fn(x) = 0, iterating on ln x when logScale
// is nonzero; derivative is d fn / dx on the natural scale. Half steps at
// h = 1, the step factor halved on a rejected step. A damped step ends the
// iteration only where the residual is at rounding level: every caller's
// residual is a probability minus a target in [0, 1], so a few units of
// 2^-52 bound that level relative to the target. Throws a Failure on an
// infinite step or after 100 iterations.
template <class Fn, class Derivative>
double newtonRoot(double start, int logScale, Fn fn, Derivative derivative, double tolerance) {
    const double kEpsilon = 2.220446049250313e-16;  // 2^-52
    const double kRoundingResidual = 8 * kEpsilon;
    double x = start;
    double y = logScale ? std::log(start) : start;
    double h = 1;
    double last = 1.7976931348623157e308;
    int i = 0;
    bool more;
    do {
        double f = fn(x);
        double d = derivative(x);
        double D = logScale ? d * x : d;
        double step = f * (h / 2) / (D + std::fabs(f) * kEpsilon);
        if (!R_finite(step)) fail("Infinite value in NewtonRoot()");
        double ynew = y - step;
        if (std::fabs(step) >= last) {
            h /= 2;
            more = true;
        } else {
            bool damped = h < 1;
            if (damped) h *= 2;
            last = std::fabs(step);
            y = ynew;
            x = logScale ? std::exp(ynew) : ynew;
            // A NaN ratio ends the loop, as a ratio within the tolerance does;
            // a tiny damped step far from the root does not.
            double ratio = std::fabs(step / ynew);
            more = ratio > tolerance;
            if (!more && damped && !(std::fabs(f) <= kRoundingResidual) && !std::isnan(ratio))
                more = true;
        }
        ++i;
    } while (more && i <= 101);
    if (i > 100) fail("Iteration limit exceeded in NewtonRoot()");
    return x;
}

// Romberg integration of fn over [a, b] on up to 2^15 intervals, each point
// evaluated once; ends when two diagonal values agree to the relative
// tolerance.
template <class Fn>
double integral(double a, double b, Fn fn, double tolerance) {
    double T[16][16];
    double L = b - a;
    double fa = fn(a);
    double fb = fn(b);
    T[0][0] = (fa + fb) * L / 2;
    double intervals = 1;
    for (int k = 1; k <= 15; ++k) {
        intervals *= 2;
        double H = L / intervals;
        double S = 0;
        double x = b - H;
        long points = 1L << (k - 1);
        for (long m = 0; m < points; ++m, x -= 2 * H) S += fn(x);
        T[k][0] = T[k - 1][0] / 2 + S * L / intervals;
        double power = 1;
        for (int j = 1; j <= k; ++j) {
            power *= 4;
            T[k][j] = (power * T[k][j - 1] - T[k - 1][j - 1]) / (power - 1);
        }
        if (std::fabs((T[k][k] - T[k - 1][k - 1]) / T[k][k]) < tolerance || k == 15) return T[k][k];
    }
    return T[15][15];
}

// The point of a 128-point grid on [low, high] where fn is largest (the
// leftmost of equal values; 0 where fn never exceeds -1).
template <class Fn>
double findMode(double low, double high, Fn fn) {
    double step = (high - low) / 127;
    double best = -1, mode = 0, x = low;
    for (int i = 0; i < 128; ++i, x += step) {
        double v = fn(x);
        if (v > best) {
            best = v;
            mode = x;
        }
    }
    return mode;
}

}  // namespace velmora

// The exported pointer forms; NewtonRoot reports a failure through Rf_error.
double NewtonRoot(double start, int logScale, DoubleFunction fn, DoubleFunction derivative,
                  double tolerance);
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
