#!/usr/bin/env python3
# Reference values of the maximum F-ratio with mpmath, for the tests of
# pmaxFratio, dmaxFratio and qmaxFratio. With F, f the chi-square(df) cdf and
# density and G = 1 - F, for k variances:
#   lower   P(x) = k int f(s) (F(xs) - F(s))^(k-1) ds
#   upper   Q(x) = k int f(s) G(s)^(k-1) (1 - (1 - G(xs)/G(s))^(k-1)) ds
#   density f(x) = k (k-1) int f(s) s f(xs) (F(xs) - F(s))^(k-2) ds
# each integrated on its own (no tail from the other) over t = ln s by
# mpmath's Gauss-Legendre quadrature on 80 equal pieces, checked against 40
# pieces (the row is left out unless the two agree to 1e-16), at 30 digits or
# more (more where x is near 1, so that F(xs) - F(s), taken as one incomplete
# gamma between s/2 and xs/2, keeps its digits). The range of t is where the
# log integrand is within 90 of its peak.
# Also upper-tail quantiles (Q(x) = p) by a root search on Q.
# Writes tests/testthat/maxfratio-mpmath.csv and maxfratio-mpmath-quantiles.csv.
# Run: python3 tools/mpmath-maxfratio.py [quantiles] [tails]
# (both by default; about 30 minutes on 3 processes)
import multiprocessing
import mpmath as mp

CASES = {
    # (df, k): x values from the lower far tail through the body to the upper far tail
    (1, 3): [1.0001, 1.05, 2, 10, 100, 1e4, 1e8, 1e15, 1e300],
    (1, 1000): [1.5, 30, 1e3, 1e5, 1e7, 1e10, 1e20],
    (2, 5): [1.001, 1.3, 4, 20, 300, 1e5, 1e12],
    (3, 6): [1.02, 2.5, 10, 56.03661, 1e3, 1e7],
    (5, 4): [1.001, 1.5, 5, 20, 200, 1e5],
    (8, 12): [1.2, 3, 8, 20.244, 60, 1e3, 1e5],
    (10, 3): [1.00001, 1.02, 1.5, 3, 10, 100, 1e4],
    (4, 3): [1.01, 2, 10.377057087101385, 1e3, 1e10],
    (30, 100): [1.3, 2.2, 3.5, 6, 15, 60],
    (160, 24): [1.05, 1.3, 1.6, 2.2, 4, 100, 1e4],
    (500, 10): [1.01, 1.1, 1.25, 1.5, 2.5],
    (1000, 1000): [1.1, 1.3, 1.45, 1.7, 2.2],
    (4, 1000): [2, 20, 100, 1000, 1e5, 1e9],
    (2000, 3): [1.001, 1.05, 1.15, 1.3, 1.6, 3, 30],
    (20000, 45): [1.05, 1.3, 2],
    (10, 30): [1.3, 1e6],
}

# (p, df, k): x with Q(x) = p
QUANTILES = [(0.01, 8, 12), (0.05, 8, 12), (0.1, 4, 3), (0.01, 2, 24), (0.05, 200, 30),
             (1e-10, 5, 6), (0.5, 1, 1000), (1e-6, 3, 3)]


def integrals(x, df, k, which):
    x = mp.mpf(x)
    a = mp.mpf(df) / 2
    lc = -a * mp.log(2) - mp.loggamma(a)   # ln of the chi-square density's constant

    def logf(s):
        return lc + (a - 1) * mp.log(s) - s / 2

    def F(lo, hi):  # F(hi) - F(lo)
        return mp.gammainc(a, lo / 2, hi / 2, regularized=True)

    def G(s):
        return mp.gammainc(a, s / 2, mp.inf, regularized=True)

    def logintegrand(t):
        s = mp.exp(t)
        if which == "lower":
            d = F(s, x * s)
            return mp.log(k) + logf(s) + t + (k - 1) * mp.log(d) if d > 0 else -mp.inf
        if which == "density":
            d = F(s, x * s)
            if d <= 0:
                return -mp.inf
            return mp.log(k * (k - 1)) + logf(s) + 2 * t + logf(x * s) + (k - 2) * mp.log(d)
        g = G(s)
        r = G(x * s) / g
        bracket = -mp.expm1((k - 1) * mp.log1p(-r))
        if not bracket > 0:
            return -mp.inf
        return mp.log(k) + logf(s) + t + (k - 1) * mp.log(g) + mp.log(bracket)

    # A coarse scan, the peak by golden section next to its best point, and
    # the ends where the log integrand is 90 below the peak by bisection (the
    # log integrands are unimodal in t).
    scan = [mp.mpf(-400) + i * mp.mpf(0.25) for i in range(int((mp.log(1e4 * df) + 400) / 0.25))]
    values = [logintegrand(t) for t in scan]
    best = max(range(len(scan)), key=lambda i: values[i])
    a0, b0 = scan[max(best - 1, 0)], scan[min(best + 1, len(scan) - 1)]
    ratio = (mp.sqrt(5) - 1) / 2
    for _ in range(80):
        c, d = b0 - ratio * (b0 - a0), a0 + ratio * (b0 - a0)
        if logintegrand(c) > logintegrand(d):
            b0 = d
        else:
            a0 = c
    peak = (a0 + b0) / 2
    top = logintegrand(peak)

    def end(step):
        inner, outer = peak, peak + step
        while logintegrand(outer) > top - 90 and abs(outer - peak) < 700:
            inner, outer = outer, outer + step
            step *= 2
        for _ in range(60):
            mid = (inner + outer) / 2
            if logintegrand(mid) > top - 90:
                inner = mid
            else:
                outer = mid
        return outer
    lo, hi = end(mp.mpf(-0.001)), end(mp.mpf(0.001))
    # Gauss-Legendre on 40 and on 80 pieces; their difference is the error.
    def on(pieces):
        pts = [lo + (hi - lo) * j / pieces for j in range(pieces + 1)]
        return mp.quad(lambda t: mp.exp(logintegrand(t)), pts, method="gauss-legendre")
    coarse = on(40)
    value = on(80)
    return value, value - coarse


def precision(x):
    extra = max(0, int(-mp.log10(mp.mpf(x) - 1))) if x < 2 else 0
    return 30 + 2 * extra


def row(case):
    df, k, x = case
    mp.mp.dps = precision(x)
    out = [df, k, repr(float(x))]
    for which in ("lower", "upper", "density"):
        v, e = integrals(x, df, k, which)
        if not abs(e) <= abs(v) * mp.mpf(10) ** -16:  # coarse and fine pieces disagree
            raise RuntimeError("no convergence: %s %s %s %s %s %s" % (which, df, k, x, v, e))
        out.append(mp.nstr(v, 22))
    return out


def quantile(case):
    p, df, k = case
    mp.mp.dps = 30
    target = mp.log(mp.mpf(p))

    def g(y):
        return mp.log(integrals(mp.exp(y), df, k, "upper")[0]) - target
    # A bracket of ln x found by doubling, then the Illinois method inside it.
    lo, hi = mp.mpf(0.01), mp.mpf(1)
    while g(hi) > 0:
        lo, hi = hi, 2 * hi
    y = mp.findroot(g, (lo, hi), solver="illinois", tol=mp.mpf(10) ** -40)
    return [repr(p), df, k, mp.nstr(mp.exp(y), 22)]


def safe_row(case):
    try:
        return row(case)
    except RuntimeError as e:
        return str(e)


if __name__ == "__main__":
    import sys
    parts = sys.argv[1:] or ["quantiles", "tails"]  # either or both
    cases = [(df, k, x) for (df, k), xs in CASES.items() for x in xs]
    with multiprocessing.Pool(3) as pool:
        if "quantiles" in parts:
            qrows = pool.map(quantile, QUANTILES, chunksize=1)
            with open("tests/testthat/maxfratio-mpmath-quantiles.csv", "w") as out:
                out.write("p,df,k,x\n")
                for r in qrows:
                    out.write(",".join(str(v) for v in r) + "\n")
        if "tails" in parts:
            rows = pool.map(safe_row, cases, chunksize=1)
            with open("tests/testthat/maxfratio-mpmath.csv", "w") as out:
                out.write("df,k,x,lower,upper,density\n")
                for r in rows:
                    if isinstance(r, str):
                        print(r)  # left out: the two quadratures disagree
                    else:
                        out.write(",".join(str(v) for v in r) + "\n")
