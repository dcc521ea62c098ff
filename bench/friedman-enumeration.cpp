// Times the exact enumeration of Friedman's distribution for one design
// (the entry points never run it: every design they reach has a table).
// Built and run by bench/friedman.R against the installed library.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <Rembedded.h>

#include "velmora/velmora.h"

int main(int argc, char** argv) {
    int r = argc > 1 ? std::atoi(argv[1]) : 5, n = argc > 2 ? std::atoi(argv[2]) : 8;
    int repeats = argc > 3 ? std::atoi(argv[3]) : 3;
    char name[] = "R", quiet[] = "--silent", vanilla[] = "--vanilla";
    char* rArgs[] = {name, quiet, vanilla};
    Rf_initEmbeddedR(3, rArgs);
    double best = 1e300;
    int levels = 0;
    for (int k = 0; k < repeats; ++k) {
        auto start = std::chrono::steady_clock::now();
        FriedmanDistribution* d = FriedmanEnumerate(r, n);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds < best) best = seconds;
        levels = d->levelCount;
        delete[] d->levels;
        delete[] d->upperTail;
        delete d;
    }
    std::printf("%d %.6f\n", levels, best);
    Rf_endEmbeddedR(0);
    return 0;
}
