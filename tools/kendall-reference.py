#!/usr/bin/env python3
"""Reference values of Kendall's tau for many items, from the exact numbers
of permutations by inversion count (Python integers, window sums item by
item) and logarithms of the exact ratios by mpmath at 40 digits. Writes
tests/testthat/kendall-reference.csv: for each n and a spread of counts k,
log P(C = k), log P(C <= k) and log P(C > k), C the inversion count (tau = 2k / d - 1);
logs near 0 through log1p of the exact complement. Run once: python3 tools/kendall-reference.py
"""
from itertools import accumulate
from mpmath import mp, mpf, log, log1p

mp.dps = 40


def mahonian(n):
    c = [1]
    for j in range(2, n + 1):
        prefix = [0] + list(accumulate(c))
        d = len(c) - 1 + j - 1
        c = [prefix[min(s, len(c) - 1) + 1] - prefix[max(s - j + 1, 0)] for s in range(d + 1)]
    return c


rows = []
for n in (200, 500):
    c = mahonian(n)
    d = len(c) - 1
    total = sum(c)
    lower = list(accumulate(c))
    ks = sorted(set([0, 1, 2, 3, 10, 100, d // 20, d // 8, d // 4, d // 3, d // 2 - 50, d // 2,
                     d // 2 + 1, d - d // 3, d - d // 8, d - 100, d - 3, d - 2, d - 1]))
    # log a/total, through log1p of the exact complement where a is near total.
    def logRatio(a):
        return log(mpf(a) / total) if 2 * a <= total else log1p(-mpf(total - a) / total)

    for k in ks:
        rows.append((n, k, logRatio(c[k]), logRatio(lower[k]), logRatio(total - lower[k]) if k < d else None))

with open("tests/testthat/kendall-reference.csv", "w") as f:
    f.write("# Made by tools/kendall-reference.py: exact integer counts, logs by mpmath (40 digits)\n")
    f.write("n,k,logPoint,logLower,logUpper\n")
    for n, k, p, lo, up in rows:
        fmt = lambda v: "NA" if v is None else mp.nstr(v, 20, min_fixed=-1, max_fixed=-1) if v != 0 else "0"
        f.write(f"{n},{k},{fmt(p)},{fmt(lo)},{fmt(up)}\n")
