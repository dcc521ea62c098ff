// Johnson system of curves: a value x of a curve is linked to a standard
// normal score z by z = gamma + delta * g((x - xi) / lambda), with g the
// identity (SN), ln u (SL), asinh u (SU) or ln(u / (1 - u)) (SB); after
// N. L. Johnson, Biometrika 36 (1949).
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <R.h>
#include <Rmath.h>

#include "velmora/velmora.h"

namespace {

// The record of one element; type codes arrive from R 1-based.
JohnsonParms fromR(double gamma, double delta, double xi, double lambda, int type) {
    JohnsonParms parms = {gamma, delta, xi, lambda, type == INT_MIN ? -1 : type - 1};
    return parms;
}

// An element-wise entry point's scalar call on the curve of element i.
template <double (*F)(double, JohnsonParms)>
double onCurve(double x, double gamma, double delta, double xi, double lambda, int type) {
    return F(x, fromR(gamma, delta, xi, lambda, type));
}

// asinh u, given s = sqrt(u^2 + 1), as sign(u) ln(|u| + s), which has no
// cancellation for negative u and costs half the library's asinh; the
// library's routine where that loses accuracy (|u| < 0.5, ln of a number
// near 1) or u^2 overflows.
double arcsinh(double u, double s) {
    double a = std::fabs(u);
    if (!(a >= 0.5 && a <= 1e150)) return std::asinh(u);
    double t = std::log(a + s);
    return u < 0 ? -t : t;
}

double transform(double u, int type) {
    switch (type) {
        case JohnsonSL:
            return std::log(u);
        case JohnsonSU:
            return arcsinh(u, std::sqrt(u * u + 1));
        case JohnsonSB:
            return std::log(u / (1 - u));
        default:
            return u;
    }
}

}  // namespace

namespace {

double lowerTail(double x, JohnsonParms parms) {
    if (parms.type < JohnsonSN || parms.type > JohnsonSB) velmora::fail("No type");
    double u = (x - parms.xi) / parms.lambda;
    if (parms.type == JohnsonSB && (u <= 0 || u >= 1)) velmora::fail("Sb values out of range.");
    return Rf_pnorm5(parms.gamma + parms.delta * transform(u, parms.type), 0, 1, 1, 0);
}

}  // namespace

double pjohnson(double x, JohnsonParms parms) {
    return velmora::reported([&] { return lowerTail(x, parms); });
}

double qjohnson(double x, JohnsonParms parms) {
    return velmora::reported([&] { return 1 - lowerTail(x, parms); });
}

double fjohnson(double x, JohnsonParms parms) {
    double u = (x - parms.xi) / parms.lambda;
    double h = parms.delta / parms.lambda;
    double factor, t;
    switch (parms.type) {
        case JohnsonSN:
            t = u;
            factor = h;
            break;
        case JohnsonSL:
            t = std::log(u);
            factor = h / u;
            break;
        case JohnsonSU: {
            // Beyond 1e150 u^2 + 1 would overflow; there sqrt(u^2 + 1) is |u|.
            double s = std::fabs(u) > 1e150 ? std::fabs(u) : std::sqrt(u * u + 1);
            t = arcsinh(u, s);
            factor = h / s;
            break;
        }
        case JohnsonSB:
            t = std::log(u / (1 - u));
            factor = h / (u * (1 - u));
            break;
        default:
            return 0;
    }
    return Rf_dnorm4(parms.gamma + parms.delta * t, 0, 1, 0) * factor;
}

// sinh v as (e e - 1) / (e + e) with e = exp v, one exponential, and by the
// library's sinh where e e overflows (v > 354: tiny delta, or z = +Inf at
// p = 1); e / (e + 1) as 1 / (1 + exp(-v)) for v > 0, finite where exp v
// overflows.
double xzjohnson(double z, JohnsonParms parms) {
    double v = (z - parms.gamma) / parms.delta;
    switch (parms.type) {
        case JohnsonSL:
            return parms.xi + parms.lambda * std::exp(v);
        case JohnsonSU: {
            double e = std::exp(v);
            double s = (e * e - 1) / (e + e);
            if (!R_finite(s)) s = std::sinh(v);
            return parms.xi + parms.lambda * s;
        }
        case JohnsonSB: {
            if (v > 0) return parms.xi + parms.lambda / (1 + std::exp(-v));
            double e = std::exp(v);
            return parms.xi + parms.lambda * e / (e + 1);
        }
        default:
            return parms.xi + parms.lambda * v;
    }
}

double xjohnson(double p, JohnsonParms parms) {
    return xzjohnson(Rf_qnorm5(p, 0, 1, 1, 0), parms);
}

double fpjohnson(double x, JohnsonParms parms) {
    double u = (x - parms.xi) / parms.lambda;
    double m = parms.delta / parms.lambda;
    double delta = parms.delta, lambda = parms.lambda;
    if (parms.type < JohnsonSN || parms.type > JohnsonSB) return 0;
    double z = parms.gamma + delta * transform(u, parms.type);
    double phi = Rf_dnorm4(z, 0, 1, 0);
    switch (parms.type) {
        case JohnsonSN:
            return -phi * z * m * m;
        case JohnsonSL:
            return -phi * (m / u) * (m / u) * (z + 1 / delta);
        case JohnsonSU: {
            double s = std::sqrt(u * u + 1);
            // 1 / (u + s) = s - u, without the cancellation for large negative u.
            return phi * m / (lambda * s * s) * ((s - u) / s - 1 - delta * z);
        }
        default:  // SB
            return phi * m / (lambda * (1 - u) * (1 - u)) * (2 / u - (1 + delta * z) / (u * u));
    }
}

// One normal deviate per variate, transformed.
void rjohnson(double* buffer, int count, JohnsonParms parms) {
    rgauss(buffer, count, 0, 1);
    for (int i = 0; i < count; ++i) buffer[i] = xzjohnson(buffer[i], parms);
}

// Fit to five quantiles: the type from two ratios of the quantiles, gamma and
// delta in closed form, xi and lambda from the least-squares line through
// the five points (Gentleman's square-root-free Givens rotations, Applied
// Statistics AS 75, 1974).
namespace {

const double kOuterScore = 1.64485363;

// x = xi + lambda * y by least squares with intercept, unit weights.
void fitLine(const double* y, const double* x, double* xi, double* lambda) {
    double d[2] = {0, 0}, theta[2] = {0, 0}, r12 = 0;
    for (int k = 0; k < 5; ++k) {
        double e[2] = {1, y[k]}, v = x[k], w = 1;
        for (int i = 0; i < 2; ++i) {
            if (e[i] == 0) continue;
            double dOld = d[i];
            double dNew = dOld + w * e[i] * e[i];
            double c = dOld / dNew, s = w * e[i] / dNew;
            d[i] = dNew;
            if (i == 0) {
                double r = c * r12 + s * e[1];
                e[1] = e[1] - e[0] * r12;
                r12 = r;
            }
            double t = c * theta[i] + s * v;
            v = v - e[i] * theta[i];
            theta[i] = t;
            if (dOld == 0) break;
            w = c * w;
        }
    }
    *lambda = theta[1];
    *xi = theta[0] - r12 * theta[1];
}

}  // namespace

static JohnsonParms quantileFit(JohnsonInput input) {
    const double x[5] = {input.upperOuter, input.upperInner, input.median, input.lowerInner,
                         input.lowerOuter};
    const double z[5] = {kOuterScore, kOuterScore / 2, 0, -kOuterScore / 2, -kOuterScore};
    double t = (x[0] - x[2]) / (x[2] - x[4]);
    double a = (x[0] - x[4]) / (x[1] - x[3]);
    double c1 = (x[0] - x[4]) * (x[1] - x[2]) / ((x[2] - x[4]) * (x[0] - x[1]));
    double c2 = (x[4] - x[0]) * (x[3] - x[2]) / ((x[4] - x[3]) * (x[2] - x[0]));
    double m = (c1 + c2) / 2;
    double o = m / a;
    JohnsonParms parms = {0, 1, 0, 0, JohnsonSN};
    if (std::fabs(std::fabs(o) - 1) < 0.1 && std::fabs(t - 1) < 0.1) {
        parms.type = JohnsonSN;
    } else if (std::fabs(std::fabs(o) - 1) < 0.1) {
        parms.type = JohnsonSL;
        parms.delta = kOuterScore / std::log(t);
        if (!R_finite(parms.delta)) velmora::fail("Infinite value in SL fit");
    } else if (o > 1) {
        parms.type = JohnsonSB;
        double J = m / 2, r = J + std::sqrt(J * J - 1);
        parms.delta = kOuterScore / (2 * std::log(r));
        double P = r * r;
        if (t > P || t < 1 / P) velmora::fail("Bounded solution intermediate values out of range");
        parms.gamma = -parms.delta * std::log((t - P) / (1 - t * P));
    } else {
        parms.type = JohnsonSU;
        double N = a / 2, U = N + std::sqrt(N * N - 1);
        parms.delta = kOuterScore / (2 * std::log(U));
        double X = U * U;
        if (t > X || t < 1 / X)
            velmora::fail("Unbounded solution intermediate values out of range");
        parms.gamma = -(parms.delta / 2) * std::log((1 - t * X) / (t - X));
    }
    // With these scores the curve maps z[k] to xi + lambda * y[k].
    double y[5];
    for (int k = 0; k < 5; ++k) {
        double e = std::exp((z[k] - parms.gamma) / parms.delta);
        switch (parms.type) {
            case JohnsonSN:
                y[k] = z[k];
                break;
            case JohnsonSL:
                y[k] = std::exp(z[k] / parms.delta);
                break;
            case JohnsonSU:
                y[k] = (e * e - 1) / (e + e);
                break;
            default:
                y[k] = e / (1 + e);
        }
    }
    fitLine(y, x, &parms.xi, &parms.lambda);
    return parms;
}

// Fit to four moments, after Hill, Hill and Holder, Applied Statistics AS 99
// (1976): SN near the normal point, SL on the lognormal line, SU above it
// (Johnson's iteration) and SB below it (Newton's method on gamma and delta
// with the moments by Goodwin's quadrature).
static void momentSu(JohnsonParms& parms, double mean, double sd, double skewness,
                     double kurtosis);

static JohnsonParms momentFit(JohnsonMoments moments) {
    JohnsonParms parms = {0, 0, 0, 0, JohnsonSN};
    double mean = moments.mean, sd = moments.sd, skewness = moments.skewness;
    double b1 = skewness * skewness, b2 = moments.kurtosis;
    if ((b1 + 1) + 0.1 > b2) velmora::fail("Moment ratio in error");
    if (std::fabs(skewness) <= 0.1 && std::fabs(b2 - 3) <= 0.1) {
        parms.delta = 1;
        parms.xi = mean;
        parms.lambda = sd;
        return parms;
    }
    double x = 1 + b1 / 2, y = std::sqrt(b1 + b1 * b1 / 4);
    double u = std::pow(x + y, 1.0 / 3);
    double w = u + 1 / u - 1;
    double lognormalKurtosis = w * w * (w * (w + 2) + 3) - 3;
    if (std::fabs(lognormalKurtosis - b2) < 0.1) {
        // A negative skewness gives the mirror image about the mean,
        // x = xi - exp((z - gamma) / delta): lambda = -1, and gamma and
        // delta change sign so that z still increases with x.
        double delta = 1 / std::sqrt(std::log(w));
        double gamma = (delta / 2) * std::log(w * (w - 1) / (sd * sd));
        double offset = sd / std::sqrt(w - 1);
        parms.type = JohnsonSL;
        if (skewness < 0) {
            parms.gamma = -gamma;
            parms.delta = -delta;
            parms.lambda = -1;
            parms.xi = mean + offset;
        } else {
            parms.gamma = gamma;
            parms.delta = delta;
            parms.lambda = 1;
            parms.xi = mean - offset;
        }
        return parms;
    }
    if (lognormalKurtosis - b2 <= 0) {
        momentSu(parms, mean, sd, skewness, b2);
    } else if (!JohnsonMomentSb(parms, mean, sd, skewness, b2)) {
        velmora::fail("Couldn't do an Sb fit");
    }
    return parms;
}

static void momentSu(JohnsonParms& parms, double mean, double sd, double skewness,
                     double kurtosis) {
    double b1 = skewness * skewness, b2 = kurtosis, b3 = b2 - 3;
    // w is the estimate of exp(1 / delta^2).
    double w = std::sqrt(std::sqrt(2 * b2 - 2.8 * b1 - 2) - 1);
    double y = 0;
    if (std::fabs(skewness) > 0.01) {
        for (int pass = 1;; ++pass) {
            double w1 = w + 1, wm1 = w - 1;
            double z = w1 * b3;
            double v = w * (6 + w * (3 + w));
            double a = 8 * (wm1 * (3 + w * (7 + v)) - z);
            double b = 16 * (wm1 * (6 + v) - b3);
            y = (std::sqrt(a * a - 2 * b * (wm1 * (3 + w * (9 + w * (10 + v))) - 2 * w1 * z)) - a) /
                b;
            double q = 4 * (w + 2) * y + 3 * w1 * w1;
            double r = 2 * y + w1;
            z = y * wm1 * q * q / (2 * r * r * r);
            v = w * w;
            w = std::sqrt(std::sqrt(1 - 2 * (1.5 - b2 + b1 * (b2 - 1.5 - v * (1 + 0.5 * v)) / z)) -
                          1);
            if (std::fabs(b1 - z) <= 0.01) break;
            if (pass == 101) velmora::fail("Too many iterations");
        }
    }
    y = std::log(std::sqrt(y / w) + std::sqrt(y / w + 1));
    if (skewness > 0) y = -y;
    parms.delta = std::sqrt(1 / std::log(w));
    parms.gamma = y * parms.delta;
    parms.lambda = sd / std::sqrt(0.5 * (w - 1) * (w * std::cosh(2 * y) + 1));
    parms.xi = mean + parms.lambda * std::sqrt(w) * std::sinh(y);
    parms.type = JohnsonSU;
}

// The fits as exported: a failure ends the call with the library's message.
JohnsonParms JohnsonFit(JohnsonInput input) {
    return velmora::reported([&] { return quantileFit(input); });
}

JohnsonParms JohnsonMomentFit(JohnsonMoments moments) {
    return velmora::reported([&] { return momentFit(moments); });
}

void JohnsonMomentSu(JohnsonParms& parms, double mean, double sd, double skewness,
                     double kurtosis) {
    velmora::reported([&] { momentSu(parms, mean, sd, skewness, kurtosis); });
}

int JohnsonMomentSb(JohnsonParms& parms, double mean, double sd, double skewness,
                    double kurtosis) {
    double rb1 = std::fabs(skewness), b1 = rb1 * rb1, b2 = kurtosis;
    // Starting delta and gamma: the published approximations of AS 99.
    double e = 1 + b1, x = 1 + b1 / 2, y = rb1 * std::sqrt(1 + b1 / 4);
    double w = std::pow(x + y, 1.0 / 3) + std::pow(x - y, 1.0 / 3) - 1;
    double f = w * w * (w * (w + 2) + 3) - 3;
    double E = (b2 - e) / (f - e);
    double F;
    if (rb1 <= 0.01) {
        F = 2;
    } else {
        double D0 = 1 / std::sqrt(std::log(w));
        F = D0 < 0.64 ? 1.25 * D0 : 2 - 8.5245 / (D0 * (D0 * (D0 - 2.163) + 11.346));
    }
    F = E * F + 1;
    double d = F < 1.8 ? 0.8 * (F - 1) : (0.626 * F - 0.408) * std::pow(3 - F, -0.479);
    double g = 0;
    if (b1 >= 0.01) {
        if (d <= 1) {
            g = (0.7466 * std::pow(d, 1.7973) + 0.5955) * std::pow(b1, 0.485);
        } else {
            double p = d <= 2.5 ? 0.0623 : 0.0124, q = d <= 2.5 ? 0.4043 : 0.5291;
            g = std::pow(b1, p * d + q) * (0.9281 + d * (1.0614 * d - 0.7077));
        }
    }
    double lastU = 100, lastV = 100;
    for (int pass = 1; pass <= 52; ++pass) {
        double mu[6];  // raw moments mu'1 .. mu'6 of (x - xi) / lambda
        if (!JohnsonMOM(g, d, mu)) return 0;
        double m1 = mu[0];
        double mu2 = mu[1] - m1 * m1;
        if (!(mu2 > 0)) return 0;
        double mu3 = mu[2] - m1 * (3 * mu[1] - 2 * m1 * m1);
        double mu4 = mu[3] - m1 * (4 * mu[2] - m1 * (6 * mu[1] - 3 * m1 * m1));
        double sd3 = mu2 * std::sqrt(mu2), var2 = mu2 * mu2;
        double s1 = mu3 / sd3, s2 = mu4 / var2;
        // Derivatives of s1 and s2 with respect to g (column 0) and d (column 1).
        double ds1[2], ds2[2];
        double wd = g * d;
        for (int j = 0; j < 2; ++j) {
            double D[5];
            for (int k = 1; k <= 4; ++k) {
                double S = j == 0 ? mu[k] - mu[k - 1]
                                  : ((wd - k) * (mu[k - 1] - mu[k]) + (k + 1) * (mu[k] - mu[k + 1])) /
                                        (d * d);
                D[k] = k * S / d;
            }
            double T = 2 * m1 * D[1], R = m1 * D[2], Q = D[2] - T;
            ds1[j] = (D[3] - 3 * (R + mu[1] * D[1] - T * m1) - 1.5 * mu3 * Q / mu2) / sd3;
            ds2[j] = (D[4] - 4 * (D[3] * m1 + D[1] * mu[2]) + 6 * (mu[1] * T + m1 * (R - T * m1)) -
                      2 * mu4 * Q / mu2) /
                     var2;
        }
        double inverse = 1 / (ds1[0] * ds2[1] - ds1[1] * ds2[0]);
        double r1 = s1 - rb1, r2 = s2 - b2;
        double u = (ds2[1] * r1 - ds1[1] * r2) * inverse;
        double v = (ds1[0] * r2 - ds2[0] * r1) * inverse;
        g = b1 == 0 ? 0 : g - u;
        if (g < 0) g = 0;
        d = d - v;
        bool converged = std::fabs(u) <= 0.01 && std::fabs(v) <= 0.01;
        bool grown = std::fabs(u) > lastU || std::fabs(v) > lastV;
        lastU = std::fabs(u);
        lastV = std::fabs(v);
        if (grown) return 0;
        if (converged) {
            double lambda = sd / std::sqrt(mu2);
            parms.delta = d;
            parms.lambda = lambda;
            parms.type = JohnsonSB;
            if (skewness < 0) {
                parms.gamma = -g;
                parms.xi = mean - lambda * (1 - m1);
            } else {
                parms.gamma = g;
                parms.xi = mean - lambda * m1;
            }
            return 1;
        }
    }
    return 0;
}

// E[Y^i], i = 1 .. 6, for Y = 1 / (1 + exp((g - z) / d)), z standard normal,
// by Goodwin's rule: the trapezoidal sum over z = +-sqrt(2) k h with weights
// exp(-k^2 h^2), summed until the terms vanish and refined by halving h.
int JohnsonMOM(double g, double d, double* out) {
    const double kLogMax = 709.1962086421661;   // ln 1e308
    const double kLogEpsilon = 36.04365338911715;  // 52 ln 2
    double* a = out;
    double c[6] = {0, 0, 0, 0, 0, 0};
    double w = g / d;
    if (w > kLogMax) return 0;
    double e = std::exp(w) + 1;
    double h = d < 3 ? d / 4 : 0.75;
    for (int outer = 1; outer <= 502; ++outer) {
        a[0] = 1 / e;
        for (int i = 1; i < 6; ++i) a[i] = a[i - 1] / e;
        double f = 1.4142135623730951 * h / d;
        double U = w, T = w, y = h * h, x = 2 * h * h, V = h * h;
        bool complete = false;
        for (int inner = 1; inner <= 502 && !complete; ++inner) {
            double b[6];
            for (int i = 0; i < 6; ++i) b[i] = a[i];
            U -= f;
            double Z = U > -kLogEpsilon ? std::exp(U) + 1 : 1;
            T += f;
            bool L = T > kLogEpsilon;
            double S = L ? 0 : std::exp(T) + 1;
            double P = std::exp(-V), Q = P;
            for (int i = 0; i < 6; ++i) {
                P /= Z;
                if (a[i] + P == a[i]) break;
                if (L) {
                    a[i] += P;
                } else {
                    Q /= S;
                    double n = (a[i] + P) + Q;
                    L = n == a[i] + P;
                    a[i] = n;
                }
            }
            y += x;
            V += y;
            complete = true;
            for (int i = 0; i < 6; ++i) {
                if (a[i] == 0) return 0;
                if (!(std::fabs(a[i] - b[i]) / a[i] <= 1e-8)) complete = false;
            }
        }
        if (!complete) return 0;
        bool done = true;
        for (int i = 0; i < 6; ++i) {
            a[i] *= h * 0.5641895835477563;  // 1 / sqrt(pi)
            if (a[i] == 0) return 0;
            if (!(std::fabs(a[i] - c[i]) / a[i] <= 1e-5)) done = false;
        }
        if (done) return 1;
        for (int i = 0; i < 6; ++i) c[i] = a[i];
        h /= 2;
    }
    return 0;
}

// Summary: closed forms for SN, SL and SU; the mode of SU and SB by a
// 128-point grid between the 0.001 and 0.999 quantiles; the moments of SB by
// integration over the normal score z, where x(z) is smooth.
namespace {

// phi(z) is below the smallest double beyond this score.
const double kScoreLimit = 38.5;

// 20-point Gauss-Legendre rule on [-1, 1]: the positive nodes and their weights.
const double kLegendreNodes[10] = {
    0.076526521133497333755, 0.22778585114164507808, 0.37370608871541956067,
    0.510867001950827098,    0.63605368072651502545, 0.74633190646015079261,
    0.83911697182221882339,  0.91223442825132590587, 0.96397192727791379127,
    0.99312859918509492479};
const double kLegendreWeights[10] = {
    0.1527533871307258507,   0.14917298647260374679, 0.14209610931838205133,
    0.1316886384491766269,   0.11819453196151841731, 0.10193011981724043504,
    0.083276741576704748725, 0.06267204833410906357, 0.040601429800386941331,
    0.017614007139152118312};

// c ? x : y by masking the bits, never by a branch: the kernels choose
// between two formulas by the sign or size of a value that varies at
// random from element to element, which the processor cannot predict.
inline double choose(bool c, double x, double y) {
    std::uint64_t a, b, mask = -static_cast<std::uint64_t>(c);
    std::memcpy(&a, &x, sizeof a);
    std::memcpy(&b, &y, sizeof b);
    a = (a & mask) | (b & ~mask);
    double r;
    std::memcpy(&r, &a, sizeof r);
    return r;
}

// 1 / (1 + exp(-a)) as r = 1 / (1 + e), e = exp(-|a|), times e for a <= 0:
// no overflow.
double logistic(double a) {
    double e = std::exp(-std::fabs(a)), r = 1 / (1 + e);
    return choose(a > 0, r, e * r);
}

// logistic(a) - logistic(b), given d = a - b, as
// sinh(d / 2) / (2 cosh(a / 2) cosh(b / 2)): no cancellation where a and b
// are close; the plain difference where the hyperbolic functions overflow
// (there the two values are far apart or both at rounding distance from 0
// or 1).
double logisticDifference(double a, double b, double d) {
    if (std::fabs(a) < 700 && std::fabs(b) < 700)
        return std::sinh(d / 2) / (2 * std::cosh(a / 2) * std::cosh(b / 2));
    return logistic(a) - logistic(b);
}

// visit(z, w) for the nodes z and weights w of the integral of phi(z) h(z)
// over |z| <= kScoreLimit: 20-point Gauss-Legendre panels of width at most 1,
// graded geometrically from a width of 3 scale at `centre`, where h changes
// over a distance of about `scale` (poles of h at distance pi scale from the
// real line), so that every panel sees h analytic well beyond its ends.
template <class Visit>
void normalNodes(double centre, double scale, Visit visit) {
    auto panel = [&](double a, double b) {
        double mid = (a + b) / 2, half = (b - a) / 2;
        for (int k = 0; k < 10; ++k) {
            double w = kLegendreWeights[k] * half;
            double left = mid - half * kLegendreNodes[k], right = mid + half * kLegendreNodes[k];
            visit(left, w * Rf_dnorm4(left, 0, 1, 0));
            visit(right, w * Rf_dnorm4(right, 0, 1, 0));
        }
    };
    double first = std::fmin(1, 3 * scale);
    for (double a = centre, width = first; a < kScoreLimit; width = std::fmin(1, 2 * width)) {
        double b = std::fmin(kScoreLimit, a + width);
        panel(a, b);
        a = b;
    }
    for (double b = centre, width = first; b > -kScoreLimit; width = std::fmin(1, 2 * width)) {
        double a = std::fmax(-kScoreLimit, b - width);
        panel(a, b);
        b = a;
    }
}

// Mean and central moments 2 to 4 of Y = logistic((Z - gamma) / delta), Z
// standard normal. Y is taken relative to its value c at z = 0, which keeps
// the digits of Y - c where Y hardly varies (large delta); the central
// moments integrate (Y - mean)^k directly, with no raw moments to cancel.
// The sums are divided by the sum of the weights, the rule's own integral
// of phi.
void boundedMoments(double gamma, double delta, double* mean, double* central) {
    double b = -gamma / delta;
    double c = logistic(b);
    double centre = std::fmax(-kScoreLimit, std::fmin(kScoreLimit, gamma));
    double scale = std::fabs(delta);
    auto offset = [&](double z) { return logisticDifference((z - gamma) / delta, b, z / delta); };
    double total = 0, first = 0;
    normalNodes(centre, scale, [&](double z, double w) {
        total += w;
        first += w * offset(z);
    });
    double shift = first / total;
    double m2 = 0, m3 = 0, m4 = 0;
    normalNodes(centre, scale, [&](double z, double w) {
        double d = offset(z) - shift, d2 = d * d;
        m2 += w * d2;
        m3 += w * d2 * d;
        m4 += w * d2 * d2;
    });
    *mean = c + shift;
    central[0] = m2 / total;
    central[1] = m3 / total;
    central[2] = m4 / total;
}

// The six summary values in the order mean, median, mode, variance, third
// and fourth central moment, for any delta. The mode maximises the density
// as fjohnson gives it, or its absolute value (the density of the variable
// also where z decreases in x).
void summaryOf(JohnsonParms parms, double* out, bool absolute) {
    double gamma = std::fabs(parms.gamma) < 1e-15 ? 0 : parms.gamma;
    double xi = std::fabs(parms.xi) < 1e-15 ? 0 : parms.xi;
    double delta = parms.delta, lambda = parms.lambda;
    double w = std::exp(1 / (delta * delta));
    double Omega = gamma / delta, W = std::exp(-Omega);
    double &mean = out[0], &median = out[1], &mode = out[2], &variance = out[3], &third = out[4],
           &fourth = out[5];
    auto density = [&](double x) {
        double f = fjohnson(x, parms);
        return absolute ? std::fabs(f) : f;
    };
    switch (parms.type) {
        case JohnsonSN: {
            mean = median = mode = xi - lambda * gamma / delta;
            double V = (lambda / delta) * (lambda / delta);
            variance = V;
            third = 0;
            fourth = 3 * V * V;
            break;
        }
        case JohnsonSL: {
            mean = xi + lambda * W * std::sqrt(w);
            median = xi + lambda * W;
            mode = xi + lambda * W / w;
            double V = lambda * lambda * W * W * w * (w - 1);
            variance = V;
            third = lambda * lambda * lambda * W * W * W * std::pow(w, 1.5) * (w - 1) * (w - 1) *
                    (w + 2);
            fourth = (w * w * w * w + 2 * w * w * w + 3 * w * w - 3) * V * V;
            break;
        }
        case JohnsonSU: {
            double low = xjohnson(0.001, parms), high = xjohnson(0.999, parms);
            mean = xi - lambda * std::sqrt(w) * std::sinh(Omega);
            median = xi - lambda * std::sinh(Omega);
            mode = velmora::findMode(low, high, density);
            variance = (lambda * lambda / 2) * (w - 1) * (w * std::cosh(2 * Omega) + 1);
            third = -(lambda * lambda * lambda / 4) * std::sqrt(w) * (w - 1) * (w - 1) *
                    (w * (w + 2) * std::sinh(3 * Omega) + 3 * std::sinh(Omega));
            fourth = (lambda * lambda * lambda * lambda / 8) * (w - 1) * (w - 1) *
                     (w * w * (w * w * w * w + 2 * w * w * w + 3 * w * w - 3) *
                          std::cosh(4 * Omega) +
                      4 * w * w * (w + 2) * std::cosh(2 * Omega) + 3 * (2 * w + 1));
            break;
        }
        case JohnsonSB: {
            double low = xjohnson(0.001, parms), high = xjohnson(0.999, parms);
            mode = velmora::findMode(low, high, density);
            double m, central[3];
            boundedMoments(parms.gamma, delta, &m, central);
            mean = parms.xi + lambda * m;
            variance = lambda * lambda * central[0];
            third = lambda * lambda * lambda * central[1];
            fourth = lambda * lambda * lambda * lambda * central[2];
            median = xjohnson(0.5, parms);
            break;
        }
        default:
            mean = median = mode = variance = third = fourth = 0;
    }
}

}  // namespace

void sJohnson(JohnsonParms parms, double* mean, double* median, double* mode, double* variance,
              double* third, double* fourth) {
    double out[6];
    velmora::reported([&] {
        if (std::fabs(parms.delta) < 1e-13) velmora::fail("Sorry, can't do it");
        summaryOf(parms, out, false);
    });
    *mean = out[0];
    *median = out[1];
    *mode = out[2];
    *variance = out[3];
    *third = out[4];
    *fourth = out[5];
}

// ---- Kernels of the R functions: base R's domain rules, tails and logs ----
// The R functions take any curve with finite parameters and non-zero delta
// and lambda. Their distribution function is the library's, Phi(z(x)), and
// their density its derivative in absolute value: the density of the
// variable that rJohnson draws, also where z decreases in x (delta / lambda
// < 0). Outside the support z takes its limit at the nearer end (Phi(z) is
// then 0 or 1) and the density is 0.

namespace {

// The curve of R's values gamma, delta, xi, lambda and the 1-based type
// code; 0 for a usable curve, NA for a code the library does not know,
// NaN for invalid parameters.
double readCurve(const double* v, JohnsonParms* parms) {
    double code = v[4];
    if (!(code >= 1 && code <= 4)) return NA_REAL;
    *parms = fromR(v[0], v[1], v[2], v[3], static_cast<int>(code));
    if (!(R_finite(v[0]) && R_finite(v[1]) && R_finite(v[2]) && R_finite(v[3])) || v[1] == 0 ||
        v[3] == 0)
        return R_NaN;
    return 0;
}

// A curve as the kernels use it, with |delta / lambda| and the reciprocals
// of lambda and delta (a product costs a fraction of a quotient).
struct Curve {
    JohnsonParms p;
    double status;  // readCurve's
    double slope;
    double perLambda;
    double perDelta;
};

// The curve of the last element, kept for the next: the elements of a call
// mostly share one curve.
struct CurveCache {
    double key[5];
    Curve curve;
    bool filled;

    CurveCache() : key{0, 0, 0, 0, 0}, curve(), filled(false) {}

    const Curve& of(const double* v) {
        if (filled && v[0] == key[0] && v[1] == key[1] && v[2] == key[2] && v[3] == key[3] &&
            v[4] == key[4])
            return curve;
        for (int k = 0; k < 5; ++k) key[k] = v[k];
        filled = true;
        curve.status = readCurve(v, &curve.p);
        curve.slope = std::fabs(curve.p.delta / curve.p.lambda);
        curve.perLambda = 1 / curve.p.lambda;
        curve.perDelta = 1 / curve.p.delta;
        return curve;
    }
};

// phi(z): R's own formula where |z| < 5, and R's routine beyond.
inline double normalDensity(double z) {
    if (std::fabs(z) < 5) return M_1_SQRT_2PI * std::exp(-0.5 * z * z);
    return Rf_dnorm4(z, 0, 1, 0);
}

// A value x on a curve: its normal score z and |dz/dx|. w = x - xi and the
// scale l = lambda, both halved (half = 2) where x - xi overflows; for SB
// also c = l - w (the complement of u = w / l, times l); for SU s =
// sqrt(u^2 + 1).
struct Point {
    double z;
    double factor;
    bool inside;
    double w, l, c, s, half;
};

bool representable(double v) {
    double a = std::fabs(v);
    return a >= DBL_MIN && a <= DBL_MAX;
}

// ln |w / l| where w / l may under- or overflow.
double logRatio(double w, double l) {
    double r = w / l;
    return representable(r) ? std::log(std::fabs(r)) : std::log(std::fabs(w)) - std::log(std::fabs(l));
}

template <bool Density>
inline void locate(double x, const Curve& curve, Point* pt) {
    const JohnsonParms& p = curve.p;
    double w = x - p.xi, l = p.lambda, half = 1;
    if (std::isinf(w) && R_finite(x)) {
        w = x / 2 - p.xi / 2;
        l = p.lambda / 2;
        half = 2;
    }
    pt->w = w;
    pt->l = l;
    pt->half = half;
    pt->c = pt->s = 0;
    pt->inside = true;
    double t;
    switch (p.type) {
        case JohnsonSL:
            pt->inside = w != 0 && (w > 0) == (l > 0);
            t = pt->inside ? (half == 1 ? logRatio(w * curve.perLambda, 1) : logRatio(w, l))
                           : R_NegInf;
            if (Density) pt->factor = std::fabs(p.delta / w) / half;
            break;
        case JohnsonSU: {
            double u = half == 1 ? w * curve.perLambda : w / l, a = std::fabs(u);
            if (a <= 1e150) {
                // sign(u) ln(|u| + s): only its absolute error matters for z
                // near 0 (Phi and phi are flat there), and that is rounding.
                double s = std::sqrt(u * u + 1);
                pt->s = s;
                t = std::copysign(std::log(a + s), u);
                if (Density) pt->factor = curve.slope / s;
            } else {
                // sqrt(u^2 + 1) = |u| and asinh u = sign(u) (ln 2 + ln |u|).
                pt->s = a;
                t = R_finite(u) ? std::asinh(u)
                                : (u > 0 ? 1 : -1) * (M_LN2 + std::log(std::fabs(w)) -
                                                      std::log(std::fabs(l)));
                if (Density) pt->factor = std::fabs(p.delta / w) / half;
            }
            break;
        }
        case JohnsonSB: {
            // u = w / l > 0 and 1 - u = c / l > 0, by signs.
            double c = l - w;
            pt->c = c;
            bool positive = l > 0;
            bool above = w != 0 && (w > 0) == positive, below = c != 0 && (c > 0) == positive;
            pt->inside = above && below;
            t = pt->inside ? logRatio(w, c) : (above ? R_PosInf : R_NegInf);
            if (Density) pt->factor = std::fabs(p.delta * l / (w * c)) / half;
            break;
        }
        default:
            t = half == 1 ? w * curve.perLambda : w / l;
            if (Density) pt->factor = curve.slope;
    }
    pt->z = p.gamma + p.delta * t;
}

// ln |dz/dx| from the logs of its parts, for factors that under- or overflow.
double logFactor(const Point& pt, const JohnsonParms& p) {
    double ld = std::log(std::fabs(p.delta)), lh = std::log(pt.half);
    switch (p.type) {
        case JohnsonSL:
            return ld - std::log(std::fabs(pt.w)) - lh;
        case JohnsonSU:
            if (pt.s > 1e150) return ld - std::log(std::fabs(pt.w)) - lh;
            return ld - std::log(std::fabs(p.lambda)) - std::log(pt.s);
        case JohnsonSB:
            return ld + std::log(std::fabs(pt.l)) - std::log(std::fabs(pt.w)) -
                   std::log(std::fabs(pt.c)) - lh;
        default:
            return ld - std::log(std::fabs(p.lambda));
    }
}

double densityKernel(double x, const Curve& curve, bool giveLog) {
    if (curve.status != 0) return curve.status;
    Point pt;
    locate<true>(x, curve, &pt);
    if (!pt.inside || std::isinf(pt.z)) return giveLog ? R_NegInf : 0;
    if (!giveLog) {
        double d = normalDensity(pt.z) * pt.factor;
        if (representable(d)) return d;
    }
    double f = representable(pt.factor) ? std::log(pt.factor) : logFactor(pt, curve.p);
    double logd = Rf_dnorm4(pt.z, 0, 1, 1) + f;
    return giveLog ? logd : std::exp(logd);
}

// Phi(z) straight from R's two-tail routine, as Rf_pnorm5 computes it for
// finite z (without its checks and its division by sigma).
double normalTail(double z, bool lower, bool logp) {
    if (std::isinf(z)) {
        bool one = (z > 0) == lower;
        return logp ? (one ? 0 : R_NegInf) : (one ? 1 : 0);
    }
    double cum, ccum;
    Rf_pnorm_both(z, &cum, &ccum, lower ? 0 : 1, logp);
    return lower ? cum : ccum;
}

double scoreOf(double x, const Curve& curve) {
    Point pt;
    locate<false>(x, curve, &pt);
    return pt.z;
}

double probabilityKernel(double x, const Curve& curve, bool lower, bool logp) {
    if (curve.status != 0) return curve.status;
    return normalTail(scoreOf(x, curve), lower, logp);
}

// sinh v: its Taylor series to v^15 where |v| < 0.5 (the next term is below
// 1e-19 relative), one exponential up to 700, the library's sinh beyond.
// Both are formed and one is chosen, which costs less than a branch that the
// processor cannot predict.
double hyperbolicSine(double v) {
    double a = std::fabs(v);
    if (a > 700) return std::sinh(v);
    double s = a * a;
    double series = a + a * s * (1.0 / 6 + s * (1.0 / 120 + s * (1.0 / 5040 + s * (1.0 / 362880 +
                    s * (1.0 / 39916800 + s * (1.0 / 6227020800 + s * (1.0 / 1307674368000)))))));
    double e = std::exp(a), exponential = (e - 1 / e) / 2;
    return std::copysign(choose(a >= 0.5, exponential, series), v);
}

// The normal score with log tail probability target < -700, by two Newton
// steps on ln Phi from R's quantile, which loses digits there (relative
// errors of 1e-13 at -1000 and 3e-8 at -1e4).
double farScore(double target, bool lower) {
    double y = Rf_qnorm5(target, 0, 1, 1, 1);
    for (int i = 0; i < 2 && R_finite(y); ++i) {
        double logp = Rf_pnorm5(y, 0, 1, 1, 1);
        y -= (logp - target) * std::exp(logp - Rf_dnorm4(y, 0, 1, 1));
    }
    return lower ? y : -y;
}

// (z - gamma) / delta for the normal score z of the probability q as given;
// NaN for q outside [0, 1] (or above 0 on the log scale).
double standardScore(double q, const Curve& curve, bool lower, bool logp) {
    if (logp ? !(q <= 0) : !(q >= 0 && q <= 1)) return R_NaN;
    double z = logp && q < -700 ? farScore(q, lower) : Rf_qnorm5(q, 0, 1, lower, logp);
    return (z - curve.p.gamma) * curve.perDelta;
}

// x = xi + lambda g^-1(s).
double valueOf(double s, const Curve& curve) {
    const JohnsonParms& p = curve.p;
    switch (p.type) {
        case JohnsonSL:
            return p.xi + p.lambda * std::exp(s);
        case JohnsonSU:
            return p.xi + p.lambda * hyperbolicSine(s);
        case JohnsonSB:
            return p.xi + p.lambda * logistic(s);
        default:
            return p.xi + p.lambda * s;
    }
}

double quantileKernel(double q, const Curve& curve, bool lower, bool logp) {
    if (curve.status != 0) return curve.status;
    return valueOf(standardScore(q, curve, lower, logp), curve);
}

// An element-wise R function: mapCall over the value and the five curve
// arguments. Where each curve argument is a single number (the usual call),
// the curve is prepared once and the kernel reads only the value.
template <class Kernel>
SEXP onCurves(SEXP value, const char* name, SEXP gamma, SEXP delta, SEXP xi, SEXP lambda,
              SEXP type, Kernel kernel) {
    SEXP const args[6] = {value, gamma, delta, xi, lambda, type};
    const char* const names[6] = {name, "gamma", "delta", "xi", "lambda", "type"};
    bool single = true;
    for (int k = 1; k < 6; ++k) {
        int t = TYPEOF(args[k]);
        if (XLENGTH(args[k]) != 1 || Rf_isFactor(args[k]) ||
            !(t == REALSXP || t == INTSXP || t == LGLSXP))
            single = false;
    }
    if (single) {
        double v[5];
        for (int k = 0; k < 5; ++k) v[k] = Rf_asReal(args[k + 1]);
        CurveCache once;
        const Curve curve = once.of(v);
        return velmora::mapCall(args, names, 1u << 5,
                                [&](const double* w) { return kernel(w[0], curve); });
    }
    CurveCache cache;
    return velmora::mapCall(args, names, 1u << 5,
                            [&](const double* w) { return kernel(w[0], cache.of(w + 1)); });
}

// The curve of single-number curve arguments that make a usable curve with a
// whole type code, for a value argument of doubles.
bool singleCurve(SEXP value, SEXP const (&params)[5], Curve* curve) {
    if (TYPEOF(value) != REALSXP) return false;
    double v[5];
    for (int k = 0; k < 5; ++k) {
        int t = TYPEOF(params[k]);
        if (XLENGTH(params[k]) != 1 || Rf_isFactor(params[k]) ||
            !(t == REALSXP || t == INTSXP || t == LGLSXP))
            return false;
        v[k] = Rf_asReal(params[k]);
    }
    if (v[4] != std::trunc(v[4])) return false;
    CurveCache once;
    *curve = once.of(v);
    return curve->status == 0;
}

// One curve: first(x) for every element in a pass of its own (NA and NaN
// kept), then finish over those values through the frame, which gives the
// result its attributes and domain rules. The tail and quantile routines
// branch on their argument at random from element to element; with the
// argument already in memory a mispredicted branch is found out at once,
// not after the chain of operations that forms it. A NaN from first (a
// probability outside [0, 1]) gives the warning.
template <class First, class Finish>
SEXP inTwoPasses(SEXP value, const char* name, SEXP const (&params)[5], First first,
                 Finish finish) {
    R_xlen_t n = XLENGTH(value);
    SEXP middle = Rf_protect(Rf_allocVector(REALSXP, n));
    const double* x = REAL(value);
    double* out = REAL(middle);
    bool produced = false;
    for (R_xlen_t i = 0; i < n; ++i) {
        if (std::isnan(x[i])) {
            out[i] = x[i];
        } else {
            out[i] = first(x[i]);
            if (std::isnan(out[i])) produced = true;
        }
        if ((i & 0xffff) == 0xffff) R_CheckUserInterrupt();
    }
    DUPLICATE_ATTRIB(middle, value);
    SEXP result = Rf_protect(onCurves(middle, name, params[0], params[1], params[2], params[3],
                                      params[4], [&](double m, const Curve&) { return finish(m); }));
    if (produced) Rf_warning("NaNs produced");
    Rf_unprotect(2);
    return result;
}

}  // namespace

extern "C" {

SEXP velm_dJohnson(SEXP x, SEXP gamma, SEXP delta, SEXP xi, SEXP lambda, SEXP type, SEXP log) {
    bool giveLog = velmora::readFlag(log);
    return onCurves(x, "x", gamma, delta, xi, lambda, type,
                    [=](double v, const Curve& c) { return densityKernel(v, c, giveLog); });
}

SEXP velm_pJohnson(SEXP q, SEXP gamma, SEXP delta, SEXP xi, SEXP lambda, SEXP type,
                   SEXP lowerTail, SEXP logP) {
    bool lower = velmora::readFlag(lowerTail), logp = velmora::readFlag(logP);
    SEXP const params[5] = {gamma, delta, xi, lambda, type};
    Curve curve;
    if (singleCurve(q, params, &curve))
        return inTwoPasses(
            q, "q", params, [&](double x) { return scoreOf(x, curve); },
            [=](double z) { return normalTail(z, lower, logp); });
    return onCurves(q, "q", gamma, delta, xi, lambda, type, [=](double v, const Curve& c) {
        return probabilityKernel(v, c, lower, logp);
    });
}

SEXP velm_qJohnson(SEXP p, SEXP gamma, SEXP delta, SEXP xi, SEXP lambda, SEXP type,
                   SEXP lowerTail, SEXP logP) {
    bool lower = velmora::readFlag(lowerTail), logp = velmora::readFlag(logP);
    SEXP const params[5] = {gamma, delta, xi, lambda, type};
    Curve curve;
    if (singleCurve(p, params, &curve))
        return inTwoPasses(
            p, "p", params, [&](double q) { return standardScore(q, curve, lower, logp); },
            [&](double s) { return valueOf(s, curve); });
    return onCurves(p, "p", gamma, delta, xi, lambda, type, [=](double v, const Curve& c) {
        return quantileKernel(v, c, lower, logp);
    });
}

// A set whose parameters are invalid gives NaN variates (with the warning)
// and draws nothing, as rnorm does; an unknown type gives NA.
SEXP velm_rJohnson(SEXP n, SEXP gamma, SEXP delta, SEXP xi, SEXP lambda, SEXP type) {
    return velmora::drawCall(n, {gamma, delta, xi, lambda, type},
                             {"gamma", "delta", "xi", "lambda", "type"}, 1u << 4,
                             [](double* buffer, int b, const double* v, bool valid) {
                                 if (!valid) return;
                                 JohnsonParms p;
                                 double status = readCurve(v, &p);
                                 if (status != 0) {
                                     for (int i = 0; i < b; ++i) buffer[i] = status;
                                     return;
                                 }
                                 rjohnson(buffer, b, p);
                             });
}

SEXP velm_sJohnson(SEXP gamma, SEXP delta, SEXP xi, SEXP lambda, SEXP type) {
    return velmora::summaryCall(
        {gamma, delta, xi, lambda, type}, {"gamma", "delta", "xi", "lambda", "type"}, 1u << 4,
        {"mean", "median", "mode", "variance", "third", "fourth"},
        [](const double* v, double* row) {
            JohnsonParms p;
            double status = readCurve(v, &p);
            if (status != 0) {
                for (int j = 0; j < 6; ++j) row[j] = status;
                return;
            }
            summaryOf(p, row, true);
        });
}

void dJohnsonR(double* x, double* gamma, double* delta, double* xi, double* lambda, int* type,
               int* n, double* result) {
    velmora::mapElements(*n, result, onCurve<fjohnson>, x, gamma, delta, xi, lambda, type);
}

void pJohnsonR(double* x, double* gamma, double* delta, double* xi, double* lambda, int* type,
               int* n, double* result) {
    velmora::mapElements(*n, result, onCurve<pjohnson>, x, gamma, delta, xi, lambda, type);
}

void uJohnsonR(double* x, double* gamma, double* delta, double* xi, double* lambda, int* type,
               int* n, double* result) {
    velmora::mapElements(*n, result, onCurve<qjohnson>, x, gamma, delta, xi, lambda, type);
}

void qJohnsonR(double* p, double* gamma, double* delta, double* xi, double* lambda, int* type,
               int* n, double* result) {
    velmora::mapElements(*n, result, onCurve<xjohnson>, p, gamma, delta, xi, lambda, type);
}

void rJohnsonR(double* gamma, double* delta, double* xi, double* lambda, int* type, int* n,
               int* M, double* result) {
    velmora::recycleDraws(
        *n, *M, result,
        [](double* buffer, int b, double g, double d, double xi, double l, int t) {
            rjohnson(buffer, b, fromR(g, d, xi, l, t));
        },
        gamma, delta, xi, lambda, type);
}

void sJohnsonR(double* gamma, double* delta, double* xi, double* lambda, int* type, int* n,
               double* mean, double* median, double* mode, double* variance, double* third,
               double* fourth) {
    velmora::forElements(*n, [&](int i) {
        sJohnson(fromR(gamma[i], delta[i], xi[i], lambda[i], type[i]), &mean[i], &median[i],
                 &mode[i], &variance[i], &third[i], &fourth[i]);
    });
}

// The fits as the R functions reach them: one curve per (recycled) input
// set, the type code 1-based; a failure ends the call as an R error of the
// R function.
namespace {

void writeCurve(const JohnsonParms& parms, double* row) {
    row[0] = parms.gamma;
    row[1] = parms.delta;
    row[2] = parms.xi;
    row[3] = parms.lambda;
    row[4] = parms.type + 1;
}

const char* const kCurveNames[5] = {"gamma", "delta", "xi", "lambda", "type"};

}  // namespace

SEXP velm_JohnsonQuantileFit(SEXP x1, SEXP x2, SEXP x3, SEXP x4, SEXP x5) {
    return velmora::summaryCall({x1, x2, x3, x4, x5}, {"q", "q", "q", "q", "q"}, 0, kCurveNames,
                                [](const double* v, double* row) {
                                    writeCurve(quantileFit(JohnsonInput{v[0], v[1], v[2], v[3], v[4]}),
                                               row);
                                });
}

SEXP velm_JohnsonMomentFit(SEXP mean, SEXP sd, SEXP skewness, SEXP kurtosis) {
    return velmora::summaryCall(
        {mean, sd, skewness, kurtosis}, {"mean", "sd", "skewness", "kurtosis"}, 0, kCurveNames,
        [](const double* v, double* row) {
            writeCurve(momentFit(JohnsonMoments{v[0], v[1], v[2], v[3] + 3}), row);
        });
}

void JohnsonFitR(double* x1, double* x2, double* x3, double* x4, double* x5, double* gamma,
                 double* delta, double* xi, double* lambda, int* type) {
    JohnsonInput input = {x1[0], x2[0], x3[0], x4[0], x5[0]};
    JohnsonParms parms = JohnsonFit(input);
    *gamma = parms.gamma;
    *delta = parms.delta;
    *xi = parms.xi;
    *lambda = parms.lambda;
    *type = parms.type + 1;
}

void JohnsonMomentFitR(double* mean, double* sd, double* skewness, double* excessKurtosis,
                       double* gamma, double* delta, double* xi, double* lambda, int* type) {
    JohnsonMoments moments = {mean[0], sd[0], skewness[0], excessKurtosis[0] + 3};
    JohnsonParms parms = JohnsonMomentFit(moments);
    *gamma = parms.gamma;
    *delta = parms.delta;
    *xi = parms.xi;
    *lambda = parms.lambda;
    *type = parms.type + 1;
}

}  // extern "C"

// Registration of this family's entry points with R.
extern const R_CMethodDef johnsonCEntries[] = {
    {"dJohnsonR", velmora::entry(&dJohnsonR), 8, nullptr},
    {"pJohnsonR", velmora::entry(&pJohnsonR), 8, nullptr},
    {"uJohnsonR", velmora::entry(&uJohnsonR), 8, nullptr},
    {"qJohnsonR", velmora::entry(&qJohnsonR), 8, nullptr},
    {"rJohnsonR", velmora::entry(&rJohnsonR), 8, nullptr},
    {"sJohnsonR", velmora::entry(&sJohnsonR), 12, nullptr},
    {"JohnsonFitR", velmora::entry(&JohnsonFitR), 10, nullptr},
    {"JohnsonMomentFitR", velmora::entry(&JohnsonMomentFitR), 9, nullptr},
    {nullptr, nullptr, 0, nullptr}};

extern const R_CallMethodDef johnsonCallEntries[] = {
    {"dJohnson", velmora::entry(&velm_dJohnson), 7},
    {"pJohnson", velmora::entry(&velm_pJohnson), 8},
    {"qJohnson", velmora::entry(&velm_qJohnson), 8},
    {"rJohnson", velmora::entry(&velm_rJohnson), 6},
    {"sJohnson", velmora::entry(&velm_sJohnson), 5},
    {"JohnsonQuantileFit", velmora::entry(&velm_JohnsonQuantileFit), 5},
    {"JohnsonMomentFit", velmora::entry(&velm_JohnsonMomentFit), 4},
    {nullptr, nullptr, 0}};
