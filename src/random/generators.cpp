// The library's own generators, independent of R's random state: Marsaglia's
// lag-1019 multiply-with-carry generator of uniforms (J. Modern Applied
// Statistical Methods, 2003), and Marsaglia and Tsang's ziggurat for normal
// and exponential variates (J. Statistical Software, 2000) with uniforms from
// Marsaglia's KISS. Both share the 16-bit multiply-with-carry pair zSeed, wSeed.
#include <cmath>
#include <cstdint>

#include <R.h>

#include "velmora/velmora.h"

// All words are 32-bit unsigned; their arithmetic wraps modulo 2^32.
std::uint32_t zSeed = 362436069;
std::uint32_t wSeed = 521288629;

namespace {

const int lag = 1019;
const std::uint32_t defaultSeed = 556677;

std::uint32_t mwcState[lag];
std::uint32_t mwcCarry;
int mwcIndex;
int mwcSeeded;

std::uint32_t shiftState;
std::uint32_t congState;
std::int32_t normalDraw;
std::uint32_t expDraw;
int stripIndex;
std::uint32_t normalLimits[128];
double normalWidths[128];
double normalHeights[128];
std::uint32_t expLimits[256];
double expWidths[256];
double expHeights[256];
int zigSeeded;

// Advances the pair and returns its combined word; only the low 16 bits of
// the new w enter it.
inline std::uint32_t pairStep(std::uint32_t& z, std::uint32_t& w) {
    z = 36969 * (z & 65535) + (z >> 16);
    w = 18000 * (w & 65535) + (w >> 16);
    return (z << 16) + (w & 65535);
}

inline std::uint32_t lagStep() {
    if (++mwcIndex == lag) mwcIndex = 0;
    std::uint64_t t = 147669672ULL * mwcState[mwcIndex] + mwcCarry;
    mwcCarry = static_cast<std::uint32_t>(t >> 32);
    return mwcState[mwcIndex] = static_cast<std::uint32_t>(t);
}

inline std::uint32_t shiftStep(std::uint32_t& state) {
    std::uint32_t old = state;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return old + state;
}

inline std::uint32_t shiftStep() { return shiftStep(shiftState); }

// KISS: the pair, a congruential and the shift-register generator combined;
// strictly inside (0, 1).
inline double kissUniform() {
    std::uint32_t m = pairStep(zSeed, wSeed);
    congState = 69069 * congState + 1234567;
    std::uint32_t k = (m ^ congState) + shiftStep();
    return 0.5 + static_cast<std::int32_t>(k) * 2.328306e-10;
}

// |draw| in 64 bits: the magnitude of -2^31 does not fit 32.
inline bool normalInside(std::int32_t draw, int strip) {
    long long magnitude = draw;
    if (magnitude < 0) magnitude = -magnitude;
    return magnitude < static_cast<long long>(normalLimits[strip]);
}

inline bool normalInside() { return normalInside(normalDraw, stripIndex); }

}  // namespace

void QInit(std::uint32_t seed) {
    if (seed == 0) seed = defaultSeed;
    std::uint32_t z = seed & 65535, w = seed >> 16;
    for (int j = 0; j < lag; ++j) mwcState[j] = pairStep(z, w);
    mwcCarry = 362436;
    mwcIndex = lag - 1;  // the first step uses word 0
    zSeed = z;
    wSeed = w;
}

std::uint32_t MWC1019() { return lagStep(); }

void zigset(std::uint32_t seed) {
    if (seed == 123456789) seed = defaultSeed;
    const double m1 = 2147483648.0, m2 = 4294967296.0;

    double r = 3.442619855899, v = 9.91256303526217e-3;
    double q = v / std::exp(-r * r / 2);
    normalLimits[0] = static_cast<std::uint32_t>((r / q) * m1);
    normalLimits[1] = 0;
    normalWidths[0] = q / m1;
    normalWidths[127] = r / m1;
    normalHeights[0] = 1;
    normalHeights[127] = std::exp(-r * r / 2);
    double d = r, t = r;
    for (int i = 126; i >= 1; --i) {
        d = std::sqrt(-2 * std::log(v / d + std::exp(-d * d / 2)));
        normalLimits[i + 1] = static_cast<std::uint32_t>((d / t) * m1);
        t = d;
        normalHeights[i] = std::exp(-d * d / 2);
        normalWidths[i] = d / m1;
    }

    r = 7.697117470131487;
    v = 3.949659822581572e-3;
    q = v / std::exp(-r);
    expLimits[0] = static_cast<std::uint32_t>((r / q) * m2);
    expLimits[1] = 0;
    expWidths[0] = q / m2;
    expWidths[255] = r / m2;
    expHeights[0] = 1;
    expHeights[255] = std::exp(-r);
    d = t = r;
    for (int i = 254; i >= 1; --i) {
        d = -std::log(v / d + std::exp(-d));
        expLimits[i + 1] = static_cast<std::uint32_t>((d / t) * m2);
        t = d;
        expHeights[i] = std::exp(-d);
        expWidths[i] = d / m2;
    }

    shiftState = seed ^ 123456789;
    zSeed = seed;
    wSeed = seed;
    congState = seed;
}

double nfix() {
    const double tail = 3.442619855899;  // start of the tail beyond the base strip
    for (;;) {
        double x = normalDraw * normalWidths[stripIndex];
        if (stripIndex == 0) {
            double y;
            do {
                x = -std::log(kissUniform()) / tail;
                y = -std::log(kissUniform());
            } while (x * x > 2 * y);
            return normalDraw > 0 ? tail + x : -tail - x;
        }
        if (normalHeights[stripIndex] +
                kissUniform() * (normalHeights[stripIndex - 1] - normalHeights[stripIndex]) <
            std::exp(-x * x / 2))
            return x;
        normalDraw = static_cast<std::int32_t>(shiftStep());
        stripIndex = normalDraw & 127;
        if (normalInside()) return normalDraw * normalWidths[stripIndex];
    }
}

double efix() {
    for (;;) {
        if (stripIndex == 0) return 7.69711 - std::log(kissUniform());
        double x = expDraw * expWidths[stripIndex];
        if (expHeights[stripIndex] +
                kissUniform() * (expHeights[stripIndex - 1] - expHeights[stripIndex]) <
            std::exp(-x))
            return x;
        expDraw = shiftStep();
        stripIndex = expDraw & 255;
        if (expDraw < expLimits[stripIndex]) return expDraw * expWidths[stripIndex];
    }
}

namespace {

// The fillers behind both the .C entry points and the R functions, which
// hand over their own result vector (nothing is copied).
void mwcFill(double* result, int count, bool reseed, int seed) {
    if (reseed || mwcSeeded == 0) {
        QInit(reseed ? static_cast<std::uint32_t>(seed) : defaultSeed);
        mwcSeeded = 1;
    }
    // The lag step over runs of consecutive state words: no wrap test per
    // step, and the index and carry stay in registers.
    int index = mwcIndex;
    std::uint32_t carry = mwcCarry;
    for (int j = 0; j < count;) {
        if (++index == lag) index = 0;
        int run = lag - index;
        if (run > count - j) run = count - j;
        std::uint32_t* word = mwcState + index;
        double* out = result + j;
        for (int k = 0; k < run; ++k) {
            std::uint64_t t = 147669672ULL * word[k] + carry;
            carry = static_cast<std::uint32_t>(t >> 32);
            std::uint32_t x = static_cast<std::uint32_t>(t);
            word[k] = x;
            out[k] = x * 2.32830643654e-10;
        }
        index += run - 1;
        j += run;
    }
    mwcIndex = index;
    mwcCarry = carry;
}

void zigFill(double* result, int count, bool normal, bool reseed, int seed) {
    if (reseed || zigSeeded == 0) {
        zigset(reseed ? static_cast<std::uint32_t>(seed) : defaultSeed);
        zigSeeded = 1;
    }
    // The shift register and the last draw stay in locals through the loop
    // (a register instead of a store and reload per draw); the slow paths
    // and later calls see them through the file-scope state.
    std::uint32_t shift = shiftState;
    if (normal) {
        std::int32_t draw = normalDraw;
        int strip = stripIndex;
        for (int j = 0; j < count; ++j) {
            draw = static_cast<std::int32_t>(shiftStep(shift));
            strip = draw & 127;
            if (normalInside(draw, strip)) {
                result[j] = draw * normalWidths[strip];
            } else {
                shiftState = shift;
                normalDraw = draw;
                stripIndex = strip;
                result[j] = nfix();
                shift = shiftState;
                draw = normalDraw;
                strip = stripIndex;
            }
        }
        normalDraw = draw;
        stripIndex = strip;
    } else {
        std::uint32_t draw = expDraw;
        int strip = stripIndex;
        for (int j = 0; j < count; ++j) {
            draw = shiftStep(shift);
            strip = draw & 255;
            if (draw < expLimits[strip]) {
                result[j] = draw * expWidths[strip];
            } else {
                shiftState = shift;
                expDraw = draw;
                stripIndex = strip;
                result[j] = efix();
                shift = shiftState;
                draw = expDraw;
                strip = stripIndex;
            }
        }
        expDraw = draw;
        stripIndex = strip;
    }
    shiftState = shift;
}

// A seed as the R functions pass it: a double holding a 32-bit word, signed
// or unsigned, or NA for -2^31.
int readSeed(SEXP seed) {
    double v = Rf_asReal(seed);
    if (ISNAN(v)) return INT_MIN;
    return v >= 2147483648.0 ? static_cast<int>(static_cast<std::int64_t>(v) - 4294967296LL)
                             : static_cast<int>(v);
}

}  // namespace

extern "C" {

void MWC1019R(double* result, int* n, int* reseed, int* seed) {
    mwcFill(result, *n, *reseed != 0, *seed);
}

void ziggR(double* result, int* n, int* normal, int* reseed, int* seed) {
    zigFill(result, *n, *normal == 1, *reseed != 0, *seed);
}

SEXP velm_rMWC1019(SEXP n, SEXP newStart, SEXP seed) {
    int count = velmora::readCount(n);
    SEXP result = Rf_protect(Rf_allocVector(REALSXP, count));
    mwcFill(REAL(result), count, Rf_asLogical(newStart) == 1, readSeed(seed));
    Rf_unprotect(1);
    return result;
}

SEXP velm_rziggurat(SEXP n, SEXP normal, SEXP newStart, SEXP seed) {
    int count = velmora::readCount(n);
    SEXP result = Rf_protect(Rf_allocVector(REALSXP, count));
    zigFill(REAL(result), count, Rf_asLogical(normal) == 1, Rf_asLogical(newStart) == 1,
            readSeed(seed));
    Rf_unprotect(1);
    return result;
}

}  // extern "C"

// Registration of this family's entry points with R.
extern const R_CMethodDef generatorsCEntries[] = {
    {"MWC1019R", velmora::entry(&MWC1019R), 4, nullptr},
    {"ziggR", velmora::entry(&ziggR), 5, nullptr},
    {nullptr, nullptr, 0, nullptr}};

extern const R_CallMethodDef generatorsCallEntries[] = {
    {"rMWC1019", velmora::entry(&velm_rMWC1019), 3},
    {"rziggurat", velmora::entry(&velm_rziggurat), 4},
    {nullptr, nullptr, 0}};
