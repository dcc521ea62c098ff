// Inverse Gaussian (Wald) distribution: density and tails in closed form
// through the normal distribution function, quantiles by Newton's method on
// ln x, and variates by the transformation method of Michael, Schucany and
// Haas (The American Statistician, 1976).
#include <cmath>

#include <R.h>
#include <Rmath.h>

#include "velmora/velmora.h"

namespace {

const double kTwoPi = 6.283185307179586;

// Parameters and target probability of the quantile, read by its callbacks.
double igMean, igShape, igTarget;

// An infinite mean is the Levy distribution, the limit of every formula here.
bool validParameters(double mu, double lambda) {
    return mu > 0 && lambda > 0 && std::isfinite(lambda);
}

// The two normal arguments of the tails: a = sqrt(lambda / x) (x / mu - 1)
// and b = sqrt(lambda / x) (x / mu + 1), and ln(exp(2 lambda / mu) Phi(-b)),
// the second term of both tails. Summing the logarithms keeps that term from
// overflowing (exp) or vanishing (Phi) when 2 lambda / mu is large.
struct TailTerms {
    double a, logSecond;
};

// Beyond 2 lambda / mu = 1e6 the sum of the two large logarithms would lose
// more than e 2^-52 of its value. There b >= 2 sqrt(lambda / mu) > 1414, and
// since b^2 - a^2 = 2e the term is phi(a) times the Mills ratio
// Phi(-b) / phi(b) = (1 - b^-2 + 3 b^-4 - 15 b^-6 ...) / b, whose next term
// is below 1e-22.
TailTerms tailTerms(double x, double mu, double lambda) {
    double s = std::sqrt(lambda / x);
    double e = 2 * lambda / mu, b = s * (x / mu + 1);
    TailTerms t;
    t.a = s * (x / mu - 1);
    if (e <= 1e6) {
        t.logSecond = e + Rf_pnorm5(-b, 0, 1, 1, 1);
    } else {
        double w = 1 / (b * b);
        t.logSecond = -t.a * t.a / 2 - 0.9189385332046728 - std::log(b) +
                      std::log1p(-w * (1 - 3 * w * (1 - 5 * w)));
    }
    return t;
}

double lowerTail(double x, double mu, double lambda) {
    TailTerms t = tailTerms(x, mu, lambda);
    return std::fmin(1.0, Rf_pnorm5(t.a, 0, 1, 1, 0) + std::exp(t.logSecond));
}

// Phi(-a) is the upper normal tail itself, which keeps its digits where
// 1 - Phi(a) would have rounded to 0.
double upperTail(double x, double mu, double lambda) {
    TailTerms t = tailTerms(x, mu, lambda);
    return std::fmax(0.0, Rf_pnorm5(-t.a, 0, 1, 1, 0) - std::exp(t.logSecond));
}

double logDensity(double x, double mu, double lambda) {
    double d = x / mu - 1;
    return 0.5 * std::log(lambda / kTwoPi) - 1.5 * std::log(x) - (lambda / x) * d * d / 2;
}

// Logarithms of the tails, exact where the tails themselves underflow.
double logLowerTail(double x, double mu, double lambda) {
    TailTerms t = tailTerms(x, mu, lambda);
    double first = Rf_pnorm5(t.a, 0, 1, 1, 1);
    double hi = std::fmax(first, t.logSecond), lo = std::fmin(first, t.logSecond);
    if (hi == -INFINITY) return hi;
    return std::fmin(0.0, hi + std::log1p(std::exp(lo - hi)));
}

double logUpperTail(double x, double mu, double lambda) {
    TailTerms t = tailTerms(x, mu, lambda);
    double first = Rf_pnorm5(-t.a, 0, 1, 1, 1);
    return first + std::log1p(-std::exp(std::fmin(0.0, t.logSecond - first)));
}

// Mode of the density of ln X: the root of lambda x^2 + mu^2 x - lambda mu^2.
// ln X is log-concave, so the logarithms of its tails are concave in ln x.
double logScaleMode(double mu, double lambda) {
    double c = mu / (2 * lambda);
    return mu / (c + std::sqrt(1 + c * c));
}

// Residuals and slopes (d / dx) of the log-tail iteration; the lower tail
// for targets below the probability at the mode, the upper tail above it.
double lowerLogResidual(double x) { return logLowerTail(x, igMean, igShape) - std::log(igTarget); }
double lowerLogSlope(double x) {
    return std::exp(logDensity(x, igMean, igShape) - logLowerTail(x, igMean, igShape));
}
double upperLogResidual(double x) {
    return std::log1p(-igTarget) - logUpperTail(x, igMean, igShape);
}
double upperLogSlope(double x) {
    return std::exp(logDensity(x, igMean, igShape) - logUpperTail(x, igMean, igShape));
}

// Start of the log-tail iteration: from the mode of ln X, step ln x down
// (lower tail) or up (upper tail) until it passes the root, so that the start
// lies on the side from which Newton's method on that concave log tail moves
// monotonically, and at most one step from the root. The step is ln 2, or
// the standard deviation of ln X, about sqrt(mu / lambda), where that is
// smaller: a start many deviations out would take the iteration where the
// log tails, of order lambda / mu, have lost their digits. The bound of 2200
// steps is far beyond what any target needs (40 deviations reach 1e-308).
double tailStep(double mu, double lambda) { return std::fmin(M_LN2, std::sqrt(mu / lambda)); }

double lowerStart(double p, double mode, double mu, double lambda) {
    double y = std::log(mode), step = tailStep(mu, lambda), target = std::log(p);
    for (int i = 0; i < 2200 && logLowerTail(std::exp(y), mu, lambda) > target; ++i) y -= step;
    return std::exp(y);
}

double upperStart(double p, double mode, double mu, double lambda) {
    double y = std::log(mode), step = tailStep(mu, lambda), target = std::log1p(-p);
    for (int i = 0; i < 2200 && logUpperTail(std::exp(y), mu, lambda) > target; ++i) y += step;
    return std::exp(y);
}

// The classic start: a lognormal quantile of the same mean and shape ratio
// when lambda / mu > 2, else a gamma-based value.
double classicStart(double p, double mu, double lambda) {
    if (lambda / mu > 2) {
        double z = Rf_qnorm5(p, 0, 1, 1, 0);
        return mu * std::exp((z - std::sqrt(mu / lambda) / 2) / std::sqrt(lambda / mu));
    }
    double x0 = lambda / (2 * Rf_qgamma(1 - p, 0.5, 1, 1, 0));
    if (x0 > mu / 2) x0 = mu * std::exp(0.1 * Rf_qgamma(p, 0.5, 1, 1, 0));
    return x0;
}

}  // namespace

double finvGauss(double x, double mu, double lambda) {
    if (!(x > 0) || !validParameters(mu, lambda)) return R_NaReal;
    if (std::isinf(x)) return 0;
    double scale = lambda / (kTwoPi * x * x * x);
    double d = x / mu - 1;
    double kernel = std::exp(-(lambda / x) * d * d / 2);
    // x^3 under- or overflows at the far ends; the logarithm does not.
    if (!(scale > 0) || std::isinf(scale)) return std::exp(logDensity(x, mu, lambda));
    return std::sqrt(scale) * kernel;
}

double pinvGauss(double x, double mu, double lambda) {
    if (!(x > 0) || !validParameters(mu, lambda)) return R_NaReal;
    if (std::isinf(x)) return 1;
    return lowerTail(x, mu, lambda);
}

double qinvGauss(double x, double mu, double lambda) {
    if (!(x > 0) || !validParameters(mu, lambda)) return R_NaReal;
    if (std::isinf(x)) return 0;
    return upperTail(x, mu, lambda);
}

double finvGaussCallback(double x) { return finvGauss(x, igMean, igShape); }

double xinvGaussCallback(double x) { return pinvGauss(x, igMean, igShape) - igTarget; }

// The root is sought for X / c with c = mu / e (X / c is inverse Gaussian
// with mean e and shape lambda / c): Newton's steps in ln x are the same, but
// the relative test then applies to ln(x / c), near 1 at the mean, so the
// accuracy does not depend on the scale of mu, and narrow distributions
// (large lambda / mu) do not put the root at ln x = 0, where the test cannot
// be met. Newton's method on P(X <= x) - p runs from the classic start
// wherever that start lies between the root and the mode of ln X: P is convex
// in ln x below that mode and concave above it, so the iteration then moves
// monotonically to the root. Elsewhere that start can lead to a wrong root or
// to none; there the iteration works on the logarithm of the nearer tail,
// concave in ln x, from a start on the side where it converges monotonically.
double xinvGauss(double p, double mu, double lambda) {
    igMean = mu;
    igShape = lambda;
    igTarget = p;
    if (!(p >= 0 && p <= 1) || !validParameters(mu, lambda)) return R_NaReal;
    if (p == 0 || p == 1)  // the start is 0 or infinite: NewtonRoot reports it
        return NewtonRoot(classicStart(p, mu, lambda), 1, xinvGaussCallback, finvGaussCallback,
                          3e-8);
    if (std::isinf(mu)) {
        // P(X <= x) = 2 Phi(-sqrt(lambda / x)): the quantile is lambda / (2 G)
        // with G the upper gamma(1/2) quantile of p, which the iteration, on
        // the same scale as below, confirms.
        double c2 = lambda / (2 * Rf_qgamma(p, 0.5, 1, 0, 0)) / M_E;
        igShape = lambda / c2;
        double root = NewtonRoot(M_E, 1, xinvGaussCallback, finvGaussCallback, 3e-8);
        igShape = lambda;
        return c2 * root;
    }
    double c = mu / M_E, m = M_E, l = lambda / c;
    double x0 = classicStart(p, m, l);
    double mode = logScaleMode(m, l);
    double atMode = lowerTail(mode, m, l);
    DoubleFunction fn = xinvGaussCallback, slope = finvGaussCallback;
    double start = x0;
    bool classic = false, up = false;
    if (x0 > 0 && std::isfinite(x0)) {
        double atStart = lowerTail(x0, m, l);
        classic = (p <= atStart && atStart <= atMode) || (atMode <= atStart && atStart <= p);
        up = atStart <= p;
    }
    if (!classic && p <= atMode) {
        fn = lowerLogResidual;
        slope = lowerLogSlope;
        start = lowerStart(p, mode, m, l);
        up = true;
    } else if (!classic) {
        fn = upperLogResidual;
        slope = upperLogSlope;
        start = upperStart(p, mode, m, l);
        up = false;
    }
    // A fixed scale still puts the root at ln(x / c) = 0 for one p (that of
    // x = mu / e), where the relative test cannot be met. As the iteration
    // moves monotonically, a second scale of start e^-1/4 when it moves up,
    // or start e^1/4 when it moves down, keeps |ln(x / c)| >= 1/4 on the
    // whole way; the test then leaves a relative error of about 3e-8 times
    // 1/4 plus the distance in ln x from the start to the root.
    const double kOffset = 1.2840254166877414;  // e^(1/4)
    double c2 = up ? start / kOffset : start * kOffset;
    // The callbacks solve the scaled problem; afterwards they see mu and
    // lambda again.
    igMean = m / c2;
    igShape = l / c2;
    double root = NewtonRoot(up ? kOffset : 1 / kOffset, 1, fn, slope, 3e-8);
    igMean = mu;
    igShape = lambda;
    return c * c2 * root;
}

// With w = mu y / (2 lambda), the smaller root of the transformation is
// mu (1 + w - sqrt(w^2 + 2 w)), written as mu / (1 + w + sqrt(w^2 + 2 w)) so
// that it keeps its digits (and stays positive) when w is large.
void rinvGauss(double* buffer, int n, double mu, double lambda) {
    rgauss(buffer, n, 0, 1);
    bool valid = validParameters(mu, lambda);
    GetRNGstate();
    for (int i = 0; i < n; ++i) {
        if (!valid) {
            buffer[i] = R_NaReal;
            continue;
        }
        double u = unif_rand();
        if (std::isinf(mu)) {  // the limit lambda / y of the smaller root
            buffer[i] = lambda / (buffer[i] * buffer[i]);
            continue;
        }
        double w = mu * buffer[i] * buffer[i] / (2 * lambda);
        double x1 = mu / (1 + w + std::sqrt(w) * std::sqrt(w + 2));
        buffer[i] = mu / (mu + x1) > u ? x1 : mu * (mu / x1);
    }
    PutRNGstate();
}

// ---- Kernels of the R functions: base R's domain rules, tails and logs ----

namespace {

double densityKernel(double x, double mu, double lambda, bool giveLog) {
    if (!validParameters(mu, lambda)) return R_NaN;
    if (!(x > 0) || std::isinf(x)) return giveLog ? R_NegInf : 0;
    if (giveLog) return logDensity(x, mu, lambda);
    return finvGauss(x, mu, lambda);
}

double probabilityKernel(double x, double mu, double lambda, bool lower, bool logp) {
    if (!validParameters(mu, lambda)) return R_NaN;
    bool zero = !(x > 0), one = std::isinf(x);
    if (zero || one) {
        bool atOne = one == lower;
        return logp ? (atOne ? 0 : R_NegInf) : (atOne ? 1 : 0);
    }
    if (logp) return lower ? logLowerTail(x, mu, lambda) : logUpperTail(x, mu, lambda);
    return lower ? lowerTail(x, mu, lambda) : upperTail(x, mu, lambda);
}

double quantileKernel(double p, double mu, double lambda, bool lower, bool logp) {
    if (!validParameters(mu, lambda)) return R_NaN;
    double q = logp ? (lower ? std::exp(p) : -std::expm1(p)) : (lower ? p : 1 - p);
    if (!(q >= 0 && q <= 1)) return R_NaN;
    if (q == 0) return 0;
    if (q == 1) return R_PosInf;
    return xinvGauss(q, mu, lambda);
}

}  // namespace

extern "C" {

SEXP velm_dinvGauss(SEXP x, SEXP mean, SEXP shape, SEXP log) {
    bool giveLog = velmora::readFlag(log);
    return velmora::mapCall({x, mean, shape}, {"x", "mean", "shape"}, 0, [=](const double* v) {
        return densityKernel(v[0], v[1], v[2], giveLog);
    });
}

SEXP velm_pinvGauss(SEXP q, SEXP mean, SEXP shape, SEXP lowerTail, SEXP logP) {
    bool lower = velmora::readFlag(lowerTail), logp = velmora::readFlag(logP);
    return velmora::mapCall({q, mean, shape}, {"q", "mean", "shape"}, 0, [=](const double* v) {
        return probabilityKernel(v[0], v[1], v[2], lower, logp);
    });
}

SEXP velm_qinvGauss(SEXP p, SEXP mean, SEXP shape, SEXP lowerTail, SEXP logP) {
    bool lower = velmora::readFlag(lowerTail), logp = velmora::readFlag(logP);
    return velmora::mapCall({p, mean, shape}, {"p", "mean", "shape"}, 0, [=](const double* v) {
        return quantileKernel(v[0], v[1], v[2], lower, logp);
    });
}

SEXP velm_rinvGauss(SEXP n, SEXP mean, SEXP shape) {
    return velmora::drawCall(n, {mean, shape}, {"mean", "shape"}, 0,
                             [](double* buffer, int b, const double* v, bool) {
                                 rinvGauss(buffer, b, v[0], v[1]);
                             });
}

void dinvGaussR(double* x, double* mu, double* lambda, int* count, double* result) {
    velmora::mapElements(*count, result, finvGauss, x, mu, lambda);
}

void pinvGaussR(double* x, double* mu, double* lambda, int* count, double* result) {
    velmora::mapElements(*count, result, pinvGauss, x, mu, lambda);
}

void uinvGaussR(double* x, double* mu, double* lambda, int* count, double* result) {
    velmora::mapElements(*count, result, qinvGauss, x, mu, lambda);
}

void qinvGaussR(double* p, double* mu, double* lambda, int* count, double* result) {
    velmora::mapElements(*count, result, xinvGauss, p, mu, lambda);
}

void rinvGaussR(double* mu, double* lambda, int* n, int* M, double* result) {
    velmora::recycleDraws(*n, *M, result, rinvGauss, mu, lambda);
}

}  // extern "C"

// Registration of this family's entry points with R.
extern const R_CMethodDef invGaussCEntries[] = {
    {"dinvGaussR", velmora::entry(&dinvGaussR), 5, nullptr},
    {"pinvGaussR", velmora::entry(&pinvGaussR), 5, nullptr},
    {"uinvGaussR", velmora::entry(&uinvGaussR), 5, nullptr},
    {"qinvGaussR", velmora::entry(&qinvGaussR), 5, nullptr},
    {"rinvGaussR", velmora::entry(&rinvGaussR), 5, nullptr},
    {nullptr, nullptr, 0, nullptr}};

extern const R_CallMethodDef invGaussCallEntries[] = {
    {"dinvGauss", velmora::entry(&velm_dinvGauss), 4},
    {"pinvGauss", velmora::entry(&velm_pinvGauss), 5},
    {"qinvGauss", velmora::entry(&velm_qinvGauss), 5},
    {"rinvGauss", velmora::entry(&velm_rinvGauss), 3},
    {nullptr, nullptr, 0}};
