#!/usr/bin/env python3
# Expected normal order statistics to 25 digits with mpmath, for the tests of
# normOrder: E of the j-th largest of n standard normals is the integral of
# x n! / ((n - j)! (j - 1)!) Phi(x)^(n - j) (1 - Phi(x))^(j - 1) phi(x).
# Writes tests/testthat/normscores-mpmath.csv (n, j, value).
# Run: python3 tools/mpmath-normscores.py
import mpmath as mp

mp.mp.dps = 40
cases = [(2, 1), (3, 1), (10, 1), (10, 2), (10, 3), (10, 4), (10, 5), (25, 1), (25, 7),
         (100, 1), (100, 2), (100, 50), (1000, 1), (1000, 10), (1000, 400), (1000, 500),
         (10000, 1), (10000, 100), (10000, 5000)]

def score(n, j):
    lc = mp.loggamma(n + 1) - mp.loggamma(n - j + 1) - mp.loggamma(j)
    def f(x):
        P = mp.ncdf(x)
        Q = mp.ncdf(-x)
        return x * mp.exp(lc + (n - j) * mp.log(P) + (j - 1) * mp.log(Q) - x * x / 2) / mp.sqrt(2 * mp.pi)
    peak = -mp.sqrt(2) * mp.erfinv(2 * (j - mp.mpf(0.375)) / (n + mp.mpf(0.25)) - 1)
    sd = mp.mpf(1.3) / mp.sqrt(n + 2) if j > 1 else mp.mpf(0.5)
    pts = [-mp.inf] + [peak + k * sd for k in range(-30, 31, 2)] + [mp.inf]
    return mp.quad(f, pts)

with open("tests/testthat/normscores-mpmath.csv", "w") as out:
    out.write("n,j,value\n")
    for n, j in cases:
        out.write("%d,%d,%s\n" % (n, j, mp.nstr(score(n, j), 25)))
