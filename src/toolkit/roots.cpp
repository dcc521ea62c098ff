// Root finding, Romberg integration and mode search over a function of one
// double. Callers hand their parameters over through file-scope variables.
// NewtonRoot is a damped Newton-Raphson iteration (half steps, step factor
// halved on a rejected step); Integral is Romberg's method on up to 2^15
// intervals.
#include <cmath>

#include <R.h>

#include "velmora/toolkit.h"

namespace {

const double kEpsilon = 2.220446049250313e-16;  // 2^-52
// A damped step may end the iteration only where the residual is at rounding
// level. Every caller's residual is a probability minus a target in [0, 1],
// so a few units of 2^-52 bound that level relative to the target.
const double kRoundingResidual = 8 * kEpsilon;

}  // namespace

double NewtonRoot(double start, int logScale, DoubleFunction fn, DoubleFunction derivative,
                  double tolerance) {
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
        if (!R_finite(step)) Rf_error("\nInfinite value in NewtonRoot()");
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
    if (i > 100) Rf_error("\nIteration limit exceeded in NewtonRoot()");
    return x;
}

double Integral(double a, double b, DoubleFunction fn, double tolerance) {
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

double FindDistributionStatistic(double a, double b, DoubleFunction fn) {
    return Integral(a, b, fn, 0.0001);
}

double FindDistributionMode(double low, double high, DoubleFunction fn) {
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
