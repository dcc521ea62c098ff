#!/usr/bin/env python3
"""Both tails of IIA and IIIA generalized hypergeometric laws whose support
reaches 2^31 - 1, for tests/testthat/hyper-wide-references.csv.

P(x) = exp(lf(x)) with, for p = a, q = k (exchanged for IIIA) and
c = N - p - q + 1,
  lf(x) = lnG(p+q-N) + lnG(-N) - lnG(p-N) - lnG(q-N)
        + lnG(x-p) - lnG(-p) + lnG(q+1) - lnG(q-x+1) + lnG(1-c-x) - lnG(1-c) - lnG(x+1)
in 40-digit arithmetic. Each tail is summed from its own end: the terms
within `near` counts of an end one by one, the rest by the Euler-Maclaurin
formula (the integral by Gauss-Legendre quadrature over a graded subdivision, six
correction terms with derivatives by mpmath's numerical differentiation).
The same method is first checked against a direct sum of every term of a
support of 10^5 counts. Run: python3 tools/hyper-wide-references.py
"""
import mpmath as mp

mp.mp.dps = 40
L = mp.loggamma


def law(a, k, N):
    p, q = (mp.mpf(a), mp.mpf(k)) if a < 0 else (mp.mpf(k), mp.mpf(a))
    N = mp.mpf(N)
    c = N - p - q + 1
    lf0 = L(p + q - N) + L(-N) - L(p - N) - L(q - N)
    const = lf0 - L(-p) + L(q + 1) - L(1 - c)

    def f(x):
        # The log-gamma values are large: 20 more digits keep f smooth to
        # the working precision, as numerical differentiation needs.
        with mp.extradps(20):
            v = mp.exp(const + L(x - p) - L(q - x + 1) + L(1 - c - x) - L(x + 1))
        return +v
    return f, int(q), -p - 1, p - N - 1


def em_sum(f, a, b):
    """sum_{i=a}^{b} f(i) for whole a < b where f is smooth."""
    a, b = mp.mpf(a), mp.mpf(b)
    # Points graded towards both ends and dense enough for a peaked integrand.
    n = 400
    pts = [a + (b - a) * (mp.mpf(j) / n) ** 3 for j in range(n + 1)]
    pts += [b - (b - a) * (mp.mpf(j) / n) ** 3 for j in range(n)]
    pts = sorted(set(pts))
    s = mp.quad(f, pts, method='gauss-legendre') + (f(a) + f(b)) / 2
    for j in range(1, 7):
        s += mp.bernoulli(2 * j) / mp.factorial(2 * j) * (mp.diff(f, b, 2 * j - 1) - mp.diff(f, a, 2 * j - 1))
    return s


def direct(f, a, b):
    return mp.fsum(f(mp.mpf(i)) for i in range(a, b + 1))


def tails(a, k, N, x):
    f, hi, alpha, beta = law(a, k, N)
    lo_near = int(max(2000, 20 * abs(alpha)))
    hi_near = int(max(2000, 20 * abs(beta)))
    # lower: sum_{0}^{x}
    if x < lo_near:
        lower = direct(f, 0, x)
    else:
        lower = direct(f, 0, lo_near - 1) + em_sum(f, lo_near, x)
    y = x + 1
    if y > hi - hi_near:
        upper = direct(f, y, hi)
    else:
        upper = em_sum(f, y, hi - hi_near) + direct(f, hi - hi_near + 1, hi)
    return lower, upper


if __name__ == "__main__":
    import sys
    # The check: a support of 10^5 counts summed term by term.
    f, hi, _, _ = law(-0.5, 100000, -250.2)
    for x in (5000, 30000):
        l, u = tails(-0.5, 100000, -250.2, x)
        dl = direct(f, 0, x)
        du = direct(f, x + 1, hi)
        sys.stderr.write("check x=%d: %s %s\n" % (x, mp.nstr(l / dl - 1, 3), mp.nstr(u / du - 1, 3)))
    K = 2147483647
    cases = [(-0.5, K, -40.8), (-25.5, K, -27.63), (-60.5, K, -62.63), (-0.5, K, -2000.3),
             (K, -40.5, -60.2)]
    print("# ln P[X <= x] and ln P[X > x] of IIA and IIIA laws up to 2^31 - 1, 22 digits: made once by")
    print("# python3 tools/hyper-wide-references.py (mpmath, 40 digits, ends summed term by term, the rest")
    print("# by the Euler-Maclaurin formula with Gauss-Legendre quadrature).")
    print("a,k,N,x,lower,upper")
    for a, k, N in cases:
        for x in (1000, 10**6, 10**8, 10**9, 2147483000):
            l, u = tails(a, k, N, x)
            print("%s,%s,%s,%d,%s,%s" % (a, k, N, x, mp.nstr(mp.log(l), 22), mp.nstr(mp.log(u), 22)))
            sys.stdout.flush()
