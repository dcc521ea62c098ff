// Johnson system of curves: records, distribution functions, fits and summaries.
#ifndef VELMORA_JOHNSON_H
#define VELMORA_JOHNSON_H

#include "velmora/frame.h"

// One Johnson curve: z = gamma + delta * g((x - xi) / lambda), g chosen by
// type (stored codes, 0-based; R passes and receives code + 1).
struct JohnsonParms {
    double gamma;
    double delta;
    double xi;
    double lambda;
    int type;
};

// Stored type codes.
const int JohnsonSN = 0;  // normal: g(u) = u
const int JohnsonSL = 1;  // lognormal: g(u) = ln u
const int JohnsonSU = 2;  // unbounded: g(u) = asinh u
const int JohnsonSB = 3;  // bounded: g(u) = ln(u / (1 - u))

double pjohnson(double x, JohnsonParms parms);
double qjohnson(double x, JohnsonParms parms);
double fjohnson(double x, JohnsonParms parms);
double xjohnson(double p, JohnsonParms parms);
double xzjohnson(double z, JohnsonParms parms);
double fpjohnson(double x, JohnsonParms parms);
void rjohnson(double* buffer, int count, JohnsonParms parms);

// Five quantiles at the normal scores +1.64485363, +0.822426815, 0,
// -0.822426815 and -1.64485363: the largest first.
struct JohnsonInput {
    double upperOuter;
    double upperInner;
    double median;
    double lowerInner;
    double lowerOuter;
};

// Mean, standard deviation, signed skewness sqrt(beta1) and kurtosis beta2.
struct JohnsonMoments {
    double mean;
    double sd;
    double skewness;
    double kurtosis;
};

JohnsonParms JohnsonFit(JohnsonInput input);
JohnsonParms JohnsonMomentFit(JohnsonMoments moments);
void JohnsonMomentSu(JohnsonParms& parms, double mean, double sd, double skewness,
                     double kurtosis);
int JohnsonMomentSb(JohnsonParms& parms, double mean, double sd, double skewness,
                    double kurtosis);
int JohnsonMOM(double g, double d, double* out);

void sJohnson(JohnsonParms parms, double* mean, double* median, double* mode, double* variance,
              double* third, double* fourth);

extern "C" {
// The R functions' .Call entry points.
SEXP velm_dJohnson(SEXP x, SEXP gamma, SEXP delta, SEXP xi, SEXP lambda, SEXP type, SEXP log);
SEXP velm_pJohnson(SEXP q, SEXP gamma, SEXP delta, SEXP xi, SEXP lambda, SEXP type,
                   SEXP lowerTail, SEXP logP);
SEXP velm_qJohnson(SEXP p, SEXP gamma, SEXP delta, SEXP xi, SEXP lambda, SEXP type,
                   SEXP lowerTail, SEXP logP);
SEXP velm_rJohnson(SEXP n, SEXP gamma, SEXP delta, SEXP xi, SEXP lambda, SEXP type);
SEXP velm_sJohnson(SEXP gamma, SEXP delta, SEXP xi, SEXP lambda, SEXP type);

void dJohnsonR(double* x, double* gamma, double* delta, double* xi, double* lambda, int* type,
               int* n, double* result);
void pJohnsonR(double* x, double* gamma, double* delta, double* xi, double* lambda, int* type,
               int* n, double* result);
void uJohnsonR(double* x, double* gamma, double* delta, double* xi, double* lambda, int* type,
               int* n, double* result);
void qJohnsonR(double* p, double* gamma, double* delta, double* xi, double* lambda, int* type,
               int* n, double* result);
void rJohnsonR(double* gamma, double* delta, double* xi, double* lambda, int* type, int* n,
               int* M, double* result);
void sJohnsonR(double* gamma, double* delta, double* xi, double* lambda, int* type, int* n,
               double* mean, double* median, double* mode, double* variance, double* third,
               double* fourth);
void JohnsonFitR(double* x1, double* x2, double* x3, double* x4, double* x5, double* gamma,
                 double* delta, double* xi, double* lambda, int* type);
void JohnsonMomentFitR(double* mean, double* sd, double* skewness, double* excessKurtosis,
                       double* gamma, double* delta, double* xi, double* lambda, int* type);
}

// This family's entry points, as registered with R.
extern const R_CMethodDef johnsonCEntries[];
extern const R_CallMethodDef johnsonCallEntries[];

#endif
