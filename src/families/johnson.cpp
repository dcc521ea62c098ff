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

// asinh by its library routine: ln(u + sqrt(u^2 + 1)) cancels to ln 0 for
// large negative u and overflows to +Inf below -1e154.
double transform(double u, int type) {
    switch (type) {
        case JohnsonSL:
            return std::log(u);
        case JohnsonSU:
            return std::asinh(u);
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
    double factor;
    switch (parms.type) {
        case JohnsonSN:
            factor = h;
            break;
        case JohnsonSL:
            factor = h / u;
            break;
        case JohnsonSU:
            factor = h / std::sqrt(u * u + 1);
            break;
        case JohnsonSB:
            factor = h / (u * (1 - u));
            break;
        default:
            return 0;
    }
    return Rf_dnorm4(parms.gamma + parms.delta * transform(u, parms.type), 0, 1, 0) * factor;
}

// sinh v and e / (e + 1) are formed so that they stay finite where exp v
// overflows (tiny delta, or z = +Inf at p = 1).
double xzjohnson(double z, JohnsonParms parms) {
    double v = (z - parms.gamma) / parms.delta;
    switch (parms.type) {
        case JohnsonSL:
            return parms.xi + parms.lambda * std::exp(v);
        case JohnsonSU:
            return parms.xi + parms.lambda * std::sinh(v);
        case JohnsonSB:
            if (v > 0) return parms.xi + parms.lambda / (1 + std::exp(-v));
            return parms.xi + parms.lambda * std::exp(v) / (std::exp(v) + 1);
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

extern "C" {

void dJohnsonR(double* x, double* gamma, double* delta, double* xi, double* lambda, int* type,
               int* n, double* result) {
    velmora::mapElements(
        *n, result,
        [](double x, double g, double d, double xi, double l, int t) {
            return fjohnson(x, fromR(g, d, xi, l, t));
        },
        x, gamma, delta, xi, lambda, type);
}

void pJohnsonR(double* x, double* gamma, double* delta, double* xi, double* lambda, int* type,
               int* n, double* result) {
    velmora::mapElements(
        *n, result,
        [](double x, double g, double d, double xi, double l, int t) {
            return pjohnson(x, fromR(g, d, xi, l, t));
        },
        x, gamma, delta, xi, lambda, type);
}

void uJohnsonR(double* x, double* gamma, double* delta, double* xi, double* lambda, int* type,
               int* n, double* result) {
    velmora::mapElements(
        *n, result,
        [](double x, double g, double d, double xi, double l, int t) {
            return qjohnson(x, fromR(g, d, xi, l, t));
        },
        x, gamma, delta, xi, lambda, type);
}

void qJohnsonR(double* p, double* gamma, double* delta, double* xi, double* lambda, int* type,
               int* n, double* result) {
    velmora::mapElements(
        *n, result,
        [](double p, double g, double d, double xi, double l, int t) {
            return xjohnson(p, fromR(g, d, xi, l, t));
        },
        p, gamma, delta, xi, lambda, type);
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

}  // extern "C"
