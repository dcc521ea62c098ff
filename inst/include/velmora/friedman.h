// Friedman's statistic and Spearman's rho: exact tables, cache and distribution functions.
// The exact null distribution is keyed by the integer statistic S_int (the
// sum of squares S for odd r, 4 S for even r).
#ifndef VELMORA_FRIEDMAN_H
#define VELMORA_FRIEDMAN_H

#include "velmora/frame.h"

#include <cstddef>
#include <cstdint>

// An exact distribution: the distinct attainable values of S_int, ascending,
// and the probability that S_int is at least each of them. The record owns
// both arrays (allocated with new[], the record with new).
struct FriedmanDistribution {
    int* levels;
    int levelCount;
    double* upperTail;
};

// The one-entry cache. A holder whose distribution is null is empty.
struct FriedmanCache {
    int r;
    int n;
    FriedmanDistribution* distribution;
};

// Layout of a stored table (16 + 16 count bytes): the count, 12 zero bytes,
// then per entry the value of S_int, 4 zero bytes and P(S_int >= value).
struct FriedmanTableEntry {
    int32_t value;
    int32_t zero;
    double upperTail;
};

template <int Count>
struct FriedmanTable {
    int32_t count;
    int32_t zero[3];
    FriedmanTableEntry entry[Count];
};

static_assert(sizeof(FriedmanTableEntry) == 16 && offsetof(FriedmanTableEntry, upperTail) == 8,
              "stored table entries are 16 bytes");
static_assert(sizeof(FriedmanTable<4>) == 16 + 16 * 4 && offsetof(FriedmanTable<4>, entry) == 16,
              "stored tables are a 16-byte header and 16-byte entries");

// One slot of the table directory: the table's count and entries.
struct FriedmanTableRef {
    const int32_t* count;
    const FriedmanTableEntry* entry;
};

// The exact distribution of a stored design as counts, for the R functions:
// the attainable values of S_int ascending and, for each, the number of the
// (r!)^(n - 1) rank configurations at or below it as a 128-bit integer (high
// word, low word). The last count is the total.
struct FriedmanCountTable {
    int r;
    int n;
    int levelCount;
    const int32_t* levels;
    const uint64_t (*below)[2];
};

// The count tables of the 56 stored designs, defined in the generated source
// friedman_counts.cpp: n = 2 by r = 3..11, then r = 3 by n = 3..30, r = 4 by
// n = 3..15 and r = 5 by n = 3..8.
extern const FriedmanCountTable FriedmanCountTables[56];

// The cache; null until the first exact lookup.
extern FriedmanCache* FriedmanCurrentGlobal;

// A new distribution for r treatments and n blocks, from a stored table when
// there is one, else by enumeration; the caller owns it. Null for r < 1 or
// n < 1. The enumeration runs through r! rankings per pattern and block.
FriedmanDistribution* FriedmanExact(int r, int n);
// The enumeration alone, whatever tables are stored (used by the table
// generator and to check the stored tables). It can be interrupted and
// releases its working memory on every exit.
FriedmanDistribution* FriedmanEnumerate(int r, int n);
int DoExactFriedman(int r, int n, int rho);
void ClearFriedmanGlobal(int all);

double pfrie(double x, int r, int n, int rho);
double qfrie(double x, int r, int n, int rho);
double ffrie(double x, int r, int n, int rho);
double xfrie(double p, int r, int n, int rho);
double modefrie(int r, int n);
double medianfrie(int r, int n);
void rfrie(double* result, int count, int r, int n, int rho);

extern "C" {
void pFriedmanR(double* x, int* r, int* n, int* count, int* rho, double* result);
void uFriedmanR(double* x, int* r, int* n, int* count, int* rho, double* result);
void dFriedmanR(double* x, int* r, int* n, int* count, int* rho, double* result);
void qFriedmanR(double* p, int* r, int* n, int* count, int* rho, double* result);
void rFriedmanR(int* r, int* n, int* rho, int* total, int* count, double* result);
void sFriedmanR(int* r, int* n, int* rho, int* count, double* mean, double* median, double* mode,
                double* variance, double* third, double* fourth);
}

// The stored tables, defined in the generated source friedman_tables.cpp.
extern FriedmanTable<4> FriedmanData3_2;
extern FriedmanTable<6> FriedmanData3_3;
extern FriedmanTable<9> FriedmanData3_4;
extern FriedmanTable<12> FriedmanData3_5;
extern FriedmanTable<16> FriedmanData3_6;
extern FriedmanTable<20> FriedmanData3_7;
extern FriedmanTable<24> FriedmanData3_8;
extern FriedmanTable<29> FriedmanData3_9;
extern FriedmanTable<35> FriedmanData3_10;
extern FriedmanTable<40> FriedmanData3_11;
extern FriedmanTable<47> FriedmanData3_12;
extern FriedmanTable<53> FriedmanData3_13;
extern FriedmanTable<60> FriedmanData3_14;
extern FriedmanTable<67> FriedmanData3_15;
extern FriedmanTable<75> FriedmanData3_16;
extern FriedmanTable<83> FriedmanData3_17;
extern FriedmanTable<91> FriedmanData3_18;
extern FriedmanTable<100> FriedmanData3_19;
extern FriedmanTable<110> FriedmanData3_20;
extern FriedmanTable<119> FriedmanData3_21;
extern FriedmanTable<130> FriedmanData3_22;
extern FriedmanTable<139> FriedmanData3_23;
extern FriedmanTable<151> FriedmanData3_24;
extern FriedmanTable<162> FriedmanData3_25;
extern FriedmanTable<173> FriedmanData3_26;
extern FriedmanTable<185> FriedmanData3_27;
extern FriedmanTable<197> FriedmanData3_28;
extern FriedmanTable<209> FriedmanData3_29;
extern FriedmanTable<223> FriedmanData3_30;
extern FriedmanTable<11> FriedmanData4_2;
extern FriedmanTable<17> FriedmanData4_3;
extern FriedmanTable<36> FriedmanData4_4;
extern FriedmanTable<45> FriedmanData4_5;
extern FriedmanTable<78> FriedmanData4_6;
extern FriedmanTable<85> FriedmanData4_7;
extern FriedmanTable<136> FriedmanData4_8;
extern FriedmanTable<140> FriedmanData4_9;
extern FriedmanTable<211> FriedmanData4_10;
extern FriedmanTable<208> FriedmanData4_11;
extern FriedmanTable<302> FriedmanData4_12;
extern FriedmanTable<292> FriedmanData4_13;
extern FriedmanTable<411> FriedmanData4_14;
extern FriedmanTable<389> FriedmanData4_15;
extern FriedmanTable<21> FriedmanData5_2;
extern FriedmanTable<44> FriedmanData5_3;
extern FriedmanTable<78> FriedmanData5_4;
extern FriedmanTable<120> FriedmanData5_5;
extern FriedmanTable<174> FriedmanData5_6;
extern FriedmanTable<234> FriedmanData5_7;
extern FriedmanTable<306> FriedmanData5_8;
extern FriedmanTable<36> FriedmanData6_2;
extern FriedmanTable<57> FriedmanData7_2;
extern FriedmanTable<85> FriedmanData8_2;
extern FriedmanTable<121> FriedmanData9_2;
extern FriedmanTable<166> FriedmanData10_2;
extern FriedmanTable<221> FriedmanData11_2;

// The table directory, defined with the tables: n = 2 by r = 3..11, and by
// n = 3.. for r = 3 (to 30), r = 4 (to 15) and r = 5 (to 8).
extern const FriedmanTableRef FriedmanTablesN2[9];
extern const FriedmanTableRef FriedmanTablesR3[28];
extern const FriedmanTableRef FriedmanTablesR4[13];
extern const FriedmanTableRef FriedmanTablesR5[6];

// This family's entry points, as registered with R.
extern const R_CMethodDef friedmanCEntries[];
extern const R_CallMethodDef friedmanCallEntries[];

#endif
