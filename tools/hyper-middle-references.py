#!/usr/bin/env python3
"""Both tails of wide finite generalized hypergeometric laws (types IIA,
IIIA, IAi and IAii), for tests/testthat/hyper-middle-references.csv.

The terms t(x) = prod_{i=1}^{x} (i-1-p)(i-1-q) / (i (i-1+c)), c = N-p-q+1,
are formed by that ratio in 40-digit arithmetic over the whole support
0 ... hi and normalised by their sum, so no gamma function enters; each tail
is the sum of its terms. The terms are symmetric in p and q, so p = a and
q = k serve every type. Run: python3 tools/hyper-middle-references.py
"""
import mpmath as mp

mp.mp.dps = 40

cases = [(-0.5, 30000, -40.8), (-25.5, 30000, -65.8), (-0.5, 200000, -120.7),
         (-60.5, 50000, -100.8), (-3.5, 100000, -250.2), (-0.5, 100000, -2000.3),
         (-400.5, 100000, -1000.7), (30000, -30.5, -75.2), (-0.5, 100000, -2.63),
         (200000.5, 100000, 500000), (100000, 200000.5, 500000), (1000000.25, 500000, 2000000.75),
         (300000.25, 60000, 400000.5), (-5.5, 8000, -12.3), (1000000.3, 500000, 2000000.7)]

print("# ln P[X <= x] and ln P[X > x] of wide IIA, IIIA, IAi and IAii laws, 22 digits: made once by")
print("# python3 tools/hyper-middle-references.py (mpmath, 40 digits, every term of the support summed).")
print("a,k,N,x,lower,upper")
for a, k, N in cases:
    p, q, NN = mp.mpf(a), mp.mpf(k), mp.mpf(N)
    # The upper end: the whole one of a and k for IAi and IAii, the positive
    # one for IIA and IIIA.
    hi = int(k) if (a < 0 or k == int(k) and a != int(a)) else int(a)
    c = NN - p - q + 1
    terms = [mp.mpf(1)]
    t = mp.mpf(1)
    for i in range(1, hi + 1):
        t = t * (i - 1 - p) * (i - 1 - q) / (i * (i - 1 + c))
        terms.append(t)
    total = mp.fsum(terms)
    if a > 0 and k > 0:
        # Around the mean, over some 40 standard deviations each way.
        n = mp.mpf(hi)
        mean = float(p * q / NN)
        sd = float(mp.sqrt(p * q * (NN - p) * (NN - q) / (NN ** 2 * (NN - 1))))
        xs = sorted(set(int(mean + z * sd) for z in (-40, -20, -8, -3, -1, -0.3, 0, 0.5, 2, 5, 10, 25, 40)))
    else:
        xs = sorted(set(int(v) for v in (0, 10, 100, hi / 1000, hi / 300, hi / 100, hi / 30, hi / 10,
                                         hi / 3, hi / 2, hi * 0.7, hi - 3000, hi - 100, hi - 2)))
    # Cumulative sums from each end.
    below, s = [], mp.mpf(0)
    for v in terms:
        s += v
        below.append(s)
    for x in xs:
        lower = below[x] / total
        upper = mp.fsum(terms[x + 1:]) / total
        print("%s,%s,%s,%d,%s,%s" % (a, k, N, x, mp.nstr(mp.log(lower), 22), mp.nstr(mp.log(upper), 22)))
