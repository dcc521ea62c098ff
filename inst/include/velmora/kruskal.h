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
}

// This family's entry points, as registered with R.
extern const R_CMethodDef kruskalCEntries[];
extern const R_CallMethodDef kruskalCallEntries[];

// This family's entry points, as registered with R.
extern const R_CMethodDef normScoresCEntries[];
extern const R_CallMethodDef normScoresCallEntries[];

#endif
