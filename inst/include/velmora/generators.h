// The library's own generators: a lag-1019 multiply-with-carry generator of
// uniforms and a ziggurat generator of normal and exponential variates, both
// independent of R's random state; and the coefficient Gibbs sampler.
#ifndef VELMORA_GENERATORS_H
#define VELMORA_GENERATORS_H

#include "velmora/frame.h"

#include <cstdint>

// R's object handle, as R's own headers declare it.
typedef struct SEXPREC* SEXP;

// The 16-bit multiply-with-carry pair shared by both generators: seeding
// either generator rewrites it, and the ziggurat's uniform advances it.
extern std::uint32_t zSeed;
extern std::uint32_t wSeed;

// Seeds the lag-1019 generator (state, carry and the shared pair). Seed 0,
// which would leave the state all zero, seeds as 556677.
void QInit(std::uint32_t seed);
// One step of the lag-1019 generator: the new 32-bit word.
std::uint32_t MWC1019();

// Builds the ziggurat tables and seeds the ziggurat's uniform. Seed
// 123456789, which would leave the shift register at zero, seeds as 556677.
void zigset(std::uint32_t seed);
// Slow paths of the normal and exponential ziggurat, after the last draw
// fell outside the fast rectangles.
double nfix();
double efix();

extern "C" {
void MWC1019R(double* result, int* n, int* reseed, int* seed);
void ziggR(double* result, int* n, int* normal, int* reseed, int* seed);
// The package's R functions (.Call).
SEXP velm_rMWC1019(SEXP n, SEXP newStart, SEXP seed);
SEXP velm_rziggurat(SEXP n, SEXP normal, SEXP newStart, SEXP seed);
SEXP velm_sample_beta(SEXP m, SEXP n, SEXP X, SEXP q, SEXP b, SEXP r, SEXP v, SEXP s, SEXP c,
                      SEXP w);
// The package's R function gibbsCoefficients (.Call).
SEXP velm_gibbsCoefficients(SEXP X, SEXP residuals, SEXP coef, SEXP priorVar, SEXP noiseVar,
                            SEXP minAbs, SEXP weight);
}

// This family's entry points, as registered with R.
extern const R_CMethodDef generatorsCEntries[];
extern const R_CallMethodDef generatorsCallEntries[];
extern const R_CallMethodDef samplerCallEntries[];

#endif
