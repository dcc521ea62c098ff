// Kruskal-Wallis statistic (rank and normal-scores forms) and expected
// normal scores.
#ifndef VELMORA_KRUSKAL_H
#define VELMORA_KRUSKAL_H

#include "velmora/frame.h"

double KruskalWallisMaxU(int c, int N);
double varKruskal_Wallis(double N, double c, double U);
double varNormalScores(double N, double c, double U);
double pKruskal_Wallis(double H, int c, int N, double U, int normalScores);
double qKruskal_Wallis(double H, int c, int N, double U, int normalScores);
double fKruskal_Wallis(double H, int c, int N, double U, int normalScores);
double xKruskal_Wallis(double p, int c, int N, double U, int normalScores);
void rKruskal_Wallis(double* buffer, int n, int c, int N, double U, int normalScores);
void sKruskal_Wallis(int c, int N, double U, int normalScores, double* mode, double* third,
                     double* fourth);

void nscor2(double* s, int* n, int* n2);
// The count largest expected normal order statistics of a sample of n
// (s[0] the largest), exact to about 1e-13 by numerical integration; meant
// for n up to kExactNormalScores.
void expectedNormalScores(int n, int count, double* s);
const int kExactNormalScores = 10000;
double nscorCorrection(int i, int n);

extern "C" {
void pKruskalWallisR(double* H, int* c, int* N, double* U, int* normalScores, int* count,
                     double* result);
void uKruskalWallisR(double* H, int* c, int* N, double* U, int* normalScores, int* count,
                     double* result);
void dKruskalWallisR(double* H, int* c, int* N, double* U, int* normalScores, int* count,
                     double* result);
void qKruskalWallisR(double* p, int* c, int* N, double* U, int* normalScores, int* count,
                     double* result);
void rKruskalWallisR(double* result, int* n, int* M, int* c, int* N, double* U,
                     int* normalScores);
void sKruskalWallisR(int* c, int* N, double* U, int* normalScores, int* count, double* variance,
                     double* mode, double* third, double* fourth);
void normOrdR(double* s, int* n, int* n2);
// The package's R functions (.Call).
SEXP velm_normOrder(SEXP N);
SEXP velm_dKruskalWallis(SEXP x, SEXP c, SEXP N, SEXP U, SEXP normalScores, SEXP log);
SEXP velm_pKruskalWallis(SEXP q, SEXP c, SEXP N, SEXP U, SEXP normalScores, SEXP lowerTail,
                         SEXP logP);
SEXP velm_qKruskalWallis(SEXP p, SEXP c, SEXP N, SEXP U, SEXP normalScores, SEXP lowerTail,
                         SEXP logP);
SEXP velm_rKruskalWallis(SEXP n, SEXP c, SEXP N, SEXP U, SEXP normalScores);
SEXP velm_sKruskalWallis(SEXP c, SEXP N, SEXP U, SEXP normalScores);
}

// This family's entry points, as registered with R.
extern const R_CMethodDef kruskalCEntries[];
extern const R_CallMethodDef kruskalCallEntries[];

// This family's entry points, as registered with R.
extern const R_CMethodDef normScoresCEntries[];
extern const R_CallMethodDef normScoresCallEntries[];

#endif
