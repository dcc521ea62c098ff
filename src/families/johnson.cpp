// Johnson system of curves: a value x of a curve is linked to a standard
// normal score z by z = gamma + delta * g((x - xi) / lambda), with g the
// identity (SN), ln u (SL), asinh u (SU) or ln(u / (1 - u)) (SB); after
// N. L. Johnson, Biometrika 36 (1949).
#include <climits>
#include <cmath>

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

double pjohnson(double x, JohnsonParms parms) {
    if (parms.type < JohnsonSN || parms.type > JohnsonSB) Rf_error("\nNo type");
    double u = (x - parms.xi) / parms.lambda;
    if (parms.type == JohnsonSB && (u <= 0 || u >= 1)) Rf_error("\nSb values out of range.");
    return Rf_pnorm5(parms.gamma + parms.delta * transform(u, parms.type), 0, 1, 1, 0);
}

double qjohnson(double x, JohnsonParms parms) { return 1 - pjohnson(x, parms); }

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
            double s = std::sqrt(u * u + 1);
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

JohnsonParms JohnsonFit(JohnsonInput input) {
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
        if (!R_finite(parms.delta)) Rf_error("\nInfinite value in SL fit");
    } else if (o > 1) {
        parms.type = JohnsonSB;
        double J = m / 2, r = J + std::sqrt(J * J - 1);
        parms.delta = kOuterScore / (2 * std::log(r));
        double P = r * r;
        if (t > P || t < 1 / P) Rf_error("\nBounded solution intermediate values out of range");
        parms.gamma = -parms.delta * std::log((t - P) / (1 - t * P));
    } else {
        parms.type = JohnsonSU;
        double N = a / 2, U = N + std::sqrt(N * N - 1);
        parms.delta = kOuterScore / (2 * std::log(U));
        double X = U * U;
        if (t > X || t < 1 / X)
            Rf_error("\nUnbounded solution intermediate values out of range");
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
JohnsonParms JohnsonMomentFit(JohnsonMoments moments) {
    JohnsonParms parms = {0, 0, 0, 0, JohnsonSN};
    double mean = moments.mean, sd = moments.sd, skewness = moments.skewness;
    double b1 = skewness * skewness, b2 = moments.kurtosis;
    if ((b1 + 1) + 0.1 > b2) Rf_error("\nMoment ratio in error");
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
        JohnsonMomentSu(parms, mean, sd, skewness, b2);
    } else if (!JohnsonMomentSb(parms, mean, sd, skewness, b2)) {
        Rf_error("\nCouldn't do an Sb fit");
    }
    return parms;
}

void JohnsonMomentSu(JohnsonParms& parms, double mean, double sd, double skewness,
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
            if (pass == 101) Rf_error("\nToo many iterations");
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

// Summary: closed forms for SN, SL and SU, the mode of SU and SB by a
// 128-point grid between the 0.001 and 0.999 quantiles, and the moments of
// SB by Romberg integration over the normal score z, where the integrands
// x(z)^k phi(z) are smooth and the whole distribution lies in |z| < 8.5.
namespace {

// The curve and mean handed to the integrands.
JohnsonParms currentJohnsonParms;
double currentJohnsonMean;

const double kScoreRange = 8.5;

double fjohnsoncurrent(double x) { return fjohnson(x, currentJohnsonParms); }

double xfjohnson(double z) {
    return xzjohnson(z, currentJohnsonParms) * Rf_dnorm4(z, 0, 1, 0);
}

double cm2johnson(double z) {
    double d = xzjohnson(z, currentJohnsonParms) - currentJohnsonMean;
    return d * d * Rf_dnorm4(z, 0, 1, 0);
}

double cm3johnson(double z) {
    double d = xzjohnson(z, currentJohnsonParms) - currentJohnsonMean;
    return d * d * d * Rf_dnorm4(z, 0, 1, 0);
}

double cm4johnson(double z) {
    double d = xzjohnson(z, currentJohnsonParms) - currentJohnsonMean;
    return d * d * d * d * Rf_dnorm4(z, 0, 1, 0);
}


}  // namespace

void sJohnson(JohnsonParms parms, double* mean, double* median, double* mode, double* variance,
              double* third, double* fourth) {
    if (std::fabs(parms.delta) < 1e-13) Rf_error("\nSorry, can't do it");
    currentJohnsonParms = parms;
    double gamma = std::fabs(parms.gamma) < 1e-15 ? 0 : parms.gamma;
    double xi = std::fabs(parms.xi) < 1e-15 ? 0 : parms.xi;
    double delta = parms.delta, lambda = parms.lambda;
    double w = std::exp(1 / (delta * delta));
    double Omega = gamma / delta, W = std::exp(-Omega);
    switch (parms.type) {
        case JohnsonSN: {
            *mean = *median = *mode = xi - lambda * gamma / delta;
            double V = (lambda / delta) * (lambda / delta);
            *variance = V;
            *third = 0;
            *fourth = 3 * V * V;
            break;
        }
        case JohnsonSL: {
            *mean = xi + lambda * W * std::sqrt(w);
            *median = xi + lambda * W;
            *mode = xi + lambda * W / w;
            double V = lambda * lambda * W * W * w * (w - 1);
            *variance = V;
            *third = lambda * lambda * lambda * W * W * W * std::pow(w, 1.5) * (w - 1) * (w - 1) *
                     (w + 2);
            *fourth = (w * w * w * w + 2 * w * w * w + 3 * w * w - 3) * V * V;
            break;
        }
        case JohnsonSU: {
            double low = xjohnson(0.001, parms), high = xjohnson(0.999, parms);
            *mean = xi - lambda * std::sqrt(w) * std::sinh(Omega);
            *median = xi - lambda * std::sinh(Omega);
            *mode = FindDistributionMode(low, high, fjohnsoncurrent);
            *variance = (lambda * lambda / 2) * (w - 1) * (w * std::cosh(2 * Omega) + 1);
            *third = -(lambda * lambda * lambda / 4) * std::sqrt(w) * (w - 1) * (w - 1) *
                     (w * (w + 2) * std::sinh(3 * Omega) + 3 * std::sinh(Omega));
            *fourth = (lambda * lambda * lambda * lambda / 8) * (w - 1) * (w - 1) *
                      (w * w * (w * w * w * w + 2 * w * w * w + 3 * w * w - 3) *
                           std::cosh(4 * Omega) +
                       4 * w * w * (w + 2) * std::cosh(2 * Omega) + 3 * (2 * w + 1));
            break;
        }
        case JohnsonSB: {
            double low = xjohnson(0.001, parms), high = xjohnson(0.999, parms);
            *mode = FindDistributionMode(low, high, fjohnsoncurrent);
            *mean = Integral(-kScoreRange, kScoreRange, xfjohnson, 0.0001);
            currentJohnsonMean = *mean;
            *variance = Integral(-kScoreRange, kScoreRange, cm2johnson, 0.0001);
            *third = Integral(-kScoreRange, kScoreRange, cm3johnson, 0.0001);
            *fourth = Integral(-kScoreRange, kScoreRange, cm4johnson, 0.0001);
            *median = xjohnson(0.5, parms);
            break;
        }
        default:
            *mean = *median = *mode = *variance = *third = *fourth = 0;
    }
}

extern "C" {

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
    {nullptr, nullptr, 0}};
