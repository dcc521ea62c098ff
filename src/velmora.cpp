// The shared library Velmora is built from the sources in toolkit/ (shared
// numerics and the memory-exhaustion handler), families/ (one source per
// distribution family) and random/ (generators and the coefficient sampler).
// Loading it registers every entry point (each family lists its own) and
// turns off the search by symbol name.
#include <R_ext/Rdynload.h>

#include "velmora/velmora.h"

namespace {

const R_CMethodDef* const kCTables[] = {
    invGaussCEntries, correlationCEntries, normScoresCEntries, kruskalCEntries, friedmanCEntries,
    kendallCEntries,  maxFratioCEntries,   johnsonCEntries,    hyperCEntries,   generatorsCEntries};

const R_CallMethodDef* const kCallTables[] = {
    invGaussCallEntries, correlationCallEntries, normScoresCallEntries, kruskalCallEntries,
    friedmanCallEntries, kendallCallEntries,     maxFratioCallEntries,  johnsonCallEntries,
    hyperCallEntries,    generatorsCallEntries,  samplerCallEntries};

// R copies the definitions, so the joined tables live on the stack.
const int kMaxEntries = 512;

}  // namespace

extern "C" void R_init_Velmora(DllInfo* dll) {
    R_CMethodDef cEntries[kMaxEntries + 1];
    R_CallMethodDef callEntries[kMaxEntries + 1];
    int c = 0, k = 0;
    for (const R_CMethodDef* table : kCTables)
        for (const R_CMethodDef* e = table; e->name && c < kMaxEntries; ++e) cEntries[c++] = *e;
    for (const R_CallMethodDef* table : kCallTables)
        for (const R_CallMethodDef* e = table; e->name && k < kMaxEntries; ++e) callEntries[k++] = *e;
    cEntries[c] = R_CMethodDef{nullptr, nullptr, 0, nullptr};
    callEntries[k] = R_CallMethodDef{nullptr, nullptr, 0};
    R_registerRoutines(dll, cEntries, callEntries, nullptr, nullptr);
    R_useDynamicSymbols(dll, FALSE);
}
