// The exported function-pointer forms of the root finder, the integrator and
// the mode search (the templates in toolkit.h do the work).
#include "velmora/toolkit.h"

double NewtonRoot(double start, int logScale, DoubleFunction fn, DoubleFunction derivative,
                  double tolerance) {
    return velmora::reported(
        [&] { return velmora::newtonRoot(start, logScale, fn, derivative, tolerance); });
}

double Integral(double a, double b, DoubleFunction fn, double tolerance) {
    return velmora::integral(a, b, fn, tolerance);
}

double FindDistributionStatistic(double a, double b, DoubleFunction fn) {
    return velmora::integral(a, b, fn, 0.0001);
}

double FindDistributionMode(double low, double high, DoubleFunction fn) {
    return velmora::findMode(low, high, fn);
}
