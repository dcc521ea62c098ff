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

// The hand-over values of the exported callbacks, written by xinvGauss; the
// numerics never read them.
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

// t + K(t), K(t) = 1 / (t + 2 / (t + 3 / ...)), for t >= 5: the Mills ratio
// Phi(-t) / phi(t) is 1 / (t + K(t)) (Laplace's continued fraction),
// evaluated from a depth that reaches full precision at that t.
double millsDenominator(double t) {
    int depth = t < 8 ? 32 : t < 12 ? 16 : 10;
    double v = t;
    for (int k = depth; k >= 2; --k) v = t + k / v;
    return t + 1 / v;
}

// Where 2 lambda / mu is large the sum of the two large logarithms above
// would lose e 2^-52 of the term's value (4e-12 at e = 2e4). There
// b >= 2 sqrt(lambda / mu) > 14, and since b^2 - a^2 = 2e the term is
// phi(a) times the Mills ratio of b, which the continued fraction gives to
// full precision. The exported scalar functions keep their earlier
// arithmetic (`classic`): the sum of the logarithms up to e = 1e6, beyond
// that the Mills ratio's asymptotic series (b > 1414, next term below 1e-22).
TailTerms tailTerms(double x, double mu, double lambda, bool classic = false) {
    double s = std::sqrt(lambda / x);
    double e = 2 * lambda / mu, b = s * (x / mu + 1);
    TailTerms t;
    t.a = s * (x / mu - 1);
    if (e <= (classic ? 1e6 : 100)) {
        t.logSecond = e + Rf_pnorm5(-b, 0, 1, 1, 1);
    } else if (classic) {
        double w = 1 / (b * b);
        t.logSecond = -t.a * t.a / 2 - 0.9189385332046728 - std::log(b) +
                      std::log1p(-w * (1 - 3 * w * (1 - 5 * w)));
    } else {
        t.logSecond = -t.a * t.a / 2 - 0.9189385332046728 - std::log(millsDenominator(b));
    }
    return t;
}

double lowerTail(double x, double mu, double lambda, bool classic = false) {
    TailTerms t = tailTerms(x, mu, lambda, classic);
    return std::fmin(1.0, Rf_pnorm5(t.a, 0, 1, 1, 0) + std::exp(t.logSecond));
}

// Phi(-a) is the upper normal tail itself, which keeps its digits where
// 1 - Phi(a) would have rounded to 0.
double upperTail(double x, double mu, double lambda, bool classic = false) {
    TailTerms t = tailTerms(x, mu, lambda, classic);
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

// Sixteen-point Gauss-Legendre rule on [-1, 1]: nodes and weights of the
// positive half.
const double kNodes[8][2] = {
    {0.98940093499164993, 0.027152459411754095}, {0.94457502307323258, 0.062253523938647893},
    {0.86563120238783174, 0.095158511682492785}, {0.75540440835500303, 0.12462897125553387},
    {0.61787624440264375, 0.14959598881657673},  {0.45801677765722739, 0.16915651939500254},
    {0.28160355077925891, 0.18260341504492359},  {0.09501250983763744, 0.1894506104550685}};

// 1 - t R(t), R(t) = Phi(-t) / phi(t) the Mills ratio, for t > 0: directly
// below t = 5 (where it loses at most a digit and a half), beyond that from
// the continued fraction R(t) = 1 / (t + 1 / (t + 2 / (t + 3 / ...))), as
// K / (t + K), which has no cancellation.
double millsComplement(double t) {
    if (t < 5) return 1 - t * std::exp(Rf_pnorm5(-t, 0, 1, 1, 1) - Rf_dnorm4(t, 0, 1, 1));
    double d = millsDenominator(t);
    return (d - t) / d;
}

// ln P(X > x) for x / mu > 8. There the two terms of the upper tail,
// Phi(-a) and exp(2 lambda / mu) Phi(-b), agree in their leading digits
// (their ratio tends to (x - mu) / (x + mu), so that their difference loses
// a factor of about x / (2 mu), which far out multiplies the relative
// error of the logarithms of the normal tails, of order 1e-13). Since
// exp(2 lambda / mu) phi(b) = phi(a), the tail is phi(a) (R(a) - R(b)), and
// R(a) - R(b) is the integral of -R'(t) = 1 - t R(t) over [a, b].
double logUpperTailFar(double x, double mu, double lambda) {
    double s = std::sqrt(lambda / x);
    double a = s * (x / mu - 1);
    // b - a = 2 s exactly, which the difference would not keep.
    double half = s, middle = s * (x / mu), sum = 0;
    for (const auto& node : kNodes)
        sum += node[1] * (millsComplement(middle - half * node[0]) +
                          millsComplement(middle + half * node[0]));
    return -a * a / 2 - 0.9189385332046728 + std::log(sum * half);
}

// The logarithms of both tails in every case the R functions meet: the
// closed forms, the far upper tail above, and for an infinite mean (the Levy
// distribution, P(X <= x) = P(G > lambda / (2 x)) with G gamma(1/2)) the
// gamma tails.
double logTail(double x, double mu, double lambda, bool lower) {
    if (std::isinf(mu)) return Rf_pgamma(lambda / (2 * x), 0.5, 1, !lower, 1);
    if (lower) return logLowerTail(x, mu, lambda);
    if (x > 8 * mu) return logUpperTailFar(x, mu, lambda);
    return logUpperTail(x, mu, lambda);
}

// ln y where sqrt(phi / y) (y - 1) = a: with t = sqrt(y) and c = a / sqrt(phi),
// t = (c + sqrt(c^2 + 4)) / 2, written without cancellation for either sign.
double atNormalArgument(double a, double phi) {
    double c = a / std::sqrt(phi), r = std::hypot(c, 2.0);
    double t = c >= 0 ? (c + r) / 2 : 2 / (r - c);
    return 2 * std::log(t);
}

// The quantile of the tail given by `lower`, for a target ln p < 0, by
// Newton's method on u = ln(x / mu) for ln T(x) = ln p, T the tail. X / mu is
// inverse Gaussian with mean 1 and shape phi = lambda / mu; ln X has a
// log-concave density, so ln T is concave in u, and Newton's method
// converges from any start, moving monotonically once it is on the side of
// the root where the tangent lies above T's logarithm (at most one step
// crosses the root). The start is the quantile of the lognormal with the
// same mean and variance: sigma^2 = ln(1 + 1 / phi) on the log scale. Full
// steps run until a step is at rounding level (or, from rounding noise, no
// longer shrinks); the damped iteration of the toolkit is the safeguard
// should they not.
double tailQuantile(double logp, double mu, double lambda, bool lower) {
    double phi = lambda / mu;
    double v = std::log1p(1 / phi), sigma = std::sqrt(v);
    double z = Rf_qnorm5(logp, 0, 1, lower, 1);
    double u = -v / 2 + sigma * z;
    // Bounds of the root: the tails are Phi(a) <= P(X <= x) <= 2 Phi(a) and
    // P(X > x) <= Phi(-a), a = sqrt(phi / y) (y - 1), y = x / mu, so the
    // values of y where Phi(+-a) equals p (and 2 Phi(a) equals p) bracket it.
    // Far out the lognormal start lies beyond them (the lognormal's
    // log-scale tails are heavier), where the logarithms of the tails are too
    // large to keep the digits of the slope.
    u = std::fmin(u, atNormalArgument(z, phi));
    if (lower && z < -2) u = std::fmax(u, atNormalArgument(Rf_qnorm5(logp - M_LN2, 0, 1, 1, 1), phi));
    // d ln T / d ln x = -+ x f(x) / T(x), with ln(x f(x)) written out
    double logScale = 0.5 * std::log(lambda / kTwoPi);
    auto slope = [&](double x, double logT) {
        double d = x / mu - 1;
        double s = std::exp(logScale - 0.5 * std::log(x) - (lambda / x) * d * d / 2 - logT);
        return lower ? s : -s;
    };
    // The iterate is x itself, each step a factor exp(-step), so that the
    // root is the very value whose tail was last evaluated (ln x would hold
    // |ln x| times fewer of its digits). Each Newton step takes Halley's
    // correction from the second derivative, which the density gives in
    // closed form: with g = ln T - ln p and g' = s, g'' = s (k - s),
    // k = d ln(x f) / d ln x = -1/2 - lambda (x^2 - mu^2) / (2 mu^2 x). The
    // correction is taken only where it is mild (near the root), so that
    // the steps stay those of Newton's method elsewhere.
    double previous = INFINITY, x = mu * std::exp(u), start = x;
    for (int i = 0; i < 60; ++i) {
        double logT = logTail(x, mu, lambda, lower);
        double g = logT - logp, s = slope(x, logT);
        double step = g / s;
        if (!std::isfinite(step)) break;
        double y = x / mu, k = -0.5 - phi * (y - 1 / y) / 2;
        double curvature = std::fabs(k - s) + 1, correction = 1 - step * (k - s) / 2;
        bool halley = correction >= 0.5 && correction <= 2;
        if (halley) step /= correction;
        // A bounded first move, should the start be far on the side where
        // the tangent overshoots; concavity brings the iteration back.
        step = std::fmax(-4.0, std::fmin(4.0, step));
        double size = std::fabs(step);
        if (size <= 1e-16) return x;
        x *= std::exp(-step);
        // Done when the error left after this step, about c^2 step^3 after
        // Halley's step and c step^2 after Newton's (c the relative
        // curvature), is below rounding, or when rounding noise keeps the
        // steps from shrinking.
        double left = halley ? curvature * curvature * size * size * size : curvature * size * size;
        if (left <= 1e-17 || (size <= 1e-6 && size > previous / 64)) return x;
        previous = size;
    }
    auto residual = [&](double x) { return logTail(x, mu, lambda, lower) - logp; };
    auto derivative = [&](double x) { return slope(x, logTail(x, mu, lambda, lower)) / x; };
    return velmora::newtonRoot(start, 1, residual, derivative, 1e-15);
}

// The Levy quantile in closed form: x = lambda / (2 G), G the gamma(1/2)
// quantile of the opposite tail.
double levyQuantile(double p, double lambda, bool lower, bool logp) {
    return lambda / (2 * Rf_qgamma(p, 0.5, 1, !lower, logp));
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
    return lowerTail(x, mu, lambda, true);
}

double qinvGauss(double x, double mu, double lambda) {
    if (!(x > 0) || !validParameters(mu, lambda)) return R_NaReal;
    if (std::isinf(x)) return 0;
    return upperTail(x, mu, lambda, true);
}

double finvGaussCallback(double x) { return finvGauss(x, igMean, igShape); }

double xinvGaussCallback(double x) { return pinvGauss(x, igMean, igShape) - igTarget; }

// The quantile of the .C entry point and of other native callers. The
// hand-over values for the callbacks are written first; the iteration itself
// is that of the R functions (the lower tail's logarithm).
double xinvGauss(double p, double mu, double lambda) {
    igMean = mu;
    igShape = lambda;
    igTarget = p;
    if (!(p >= 0 && p <= 1) || !validParameters(mu, lambda)) return R_NaReal;
    return velmora::reported([&] {
        // The quantile is 0 or infinite, where the probability is undefined.
        if (p == 0 || p == 1) velmora::fail("Infinite value in NewtonRoot()");
        if (std::isinf(mu)) return levyQuantile(p, lambda, true, false);
        return tailQuantile(std::log(p), mu, lambda, true);
    });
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
    if (logp) return logTail(x, mu, lambda, lower);
    if (std::isinf(mu)) return Rf_pgamma(lambda / (2 * x), 0.5, 1, !lower, 0);
    if (lower) return lowerTail(x, mu, lambda);
    return x > 8 * mu ? std::exp(logUpperTailFar(x, mu, lambda)) : upperTail(x, mu, lambda);
}

// The target as the logarithm of a probability of the tail it names, solved
// for on that tail.
double quantileKernel(double p, double mu, double lambda, bool lower, bool logp) {
    if (!validParameters(mu, lambda)) return R_NaN;
    double logTarget = logp ? p : std::log(p);
    if (!(p >= (logp ? -INFINITY : 0) && logTarget <= 0)) return R_NaN;
    if (logTarget == -INFINITY) return lower ? 0 : R_PosInf;
    if (logTarget == 0) return lower ? R_PosInf : 0;
    if (std::isinf(mu)) return levyQuantile(p, lambda, lower, logp);
    // Above one half the other tail is the smaller one and holds the digits:
    // a tail within rounding of 1 (ln T near 0) has no slope left to solve on.
    if (logTarget > -M_LN2) return tailQuantile(std::log(-std::expm1(logTarget)), mu, lambda, !lower);
    return tailQuantile(logTarget, mu, lambda, lower);
}

// The closed-form moments, the median by the quantile, and the mode
// mu (sqrt(1 + c^2) - c), c = 3 mu / (2 lambda), written without its
// cancellation for large c. An infinite mean (Levy) has mode lambda / 3 and
// infinite moments.
void summaryKernel(double mu, double lambda, double* row) {
    if (!validParameters(mu, lambda)) {
        for (int j = 0; j < 6; ++j) row[j] = R_NaN;
        return;
    }
    row[1] = quantileKernel(-M_LN2, mu, lambda, true, true);
    if (std::isinf(mu)) {
        row[0] = row[3] = row[4] = row[5] = R_PosInf;
        row[2] = lambda / 3;
        return;
    }
    double c = 1.5 * mu / lambda, r = mu / lambda;
    row[0] = mu;
    row[2] = mu / (std::sqrt(1 + c * c) + c);
    row[3] = mu * mu * r;
    row[4] = 3 * mu * mu * mu * r * r;
    row[5] = 15 * mu * mu * mu * mu * r * r * r + 3 * mu * mu * mu * mu * r * r;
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

SEXP velm_sinvGauss(SEXP mean, SEXP shape) {
    return velmora::summaryCall({mean, shape}, {"mean", "shape"}, 0,
                                {"mean", "median", "mode", "variance", "third", "fourth"},
                                [](const double* v, double* row) { summaryKernel(v[0], v[1], row); });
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
    {"sinvGauss", velmora::entry(&velm_sinvGauss), 2},
    {nullptr, nullptr, 0}};
