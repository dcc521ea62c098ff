#!/usr/bin/env python3
"""Upper tails P[X > x] of unbounded generalized hypergeometric types, to 30
digits with mpmath, for tests/testthat/hyper-references.csv.

P(x) = P(0) t(x), t(x) = G(x-p) G(x-q) G(c) / (G(-p) G(-q) G(x+c) G(x+1)),
c = N - p - q + 1, P(0) = G(N-p+1) G(N-q+1) / (G(c) G(N+1)) (p = a, q = k for
IB, IIB and IV; exchanged for IIIB). The tail is P(x + 1) times the series
3F2(1, x+1-p, x+1-q; x+2, x+1+c; 1), which mpmath sums at 1. Run: python3 tools/hyper-references.py
"""
import mpmath as mp

mp.mp.dps = 40

def upper(a, k, N, x):
    p, q = mp.mpf(a), mp.mpf(k)
    N = mp.mpf(N)
    c = N - p - q + 1
    lf0 = mp.log(abs(mp.gamma(N - p + 1) * mp.gamma(N - q + 1) / (mp.gamma(c) * mp.gamma(N + 1))))
    C = mp.gamma(c) / (mp.gamma(-p) * mp.gamma(-q))
    m = mp.mpf(x + 1)
    t = mp.exp(mp.loggamma(m - p) + mp.loggamma(m - q) - mp.loggamma(m + c) - mp.loggamma(m + 1)).real
    return mp.exp(lf0) * C * t * mp.hyp3f2(1, m - p, m - q, m + 1, m + c, 1)

cases = [(-0.2, 2.5, -0.8, x) for x in (70, 1000, 10**6, 2 * 10**9)] + \
        [(2.5, -0.2, -0.8, x) for x in (100, 10**5)] + \
        [(-1.5, -2.5, 3, x) for x in (80, 500, 10**4)] + \
        [(2.5, 2.6, 4.2, x) for x in (100, 10**5)] + \
        [(-0.5, -0.7, 0.3, x) for x in (65, 3000, 10**8)]
print("a,k,N,x,upper")
for a, k, N, x in cases:
    print("%s,%s,%s,%d,%s" % (a, k, N, x, mp.nstr(upper(a, k, N, x), 25)))
