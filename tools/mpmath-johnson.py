#!/usr/bin/env python3
"""References for the Johnson family's tests, by mpmath at 60 digits.

Writes tests/testthat/johnson-references.csv (log density, log lower and
upper tail at points across the body and both far tails of each type) and
tests/testthat/johnson-moments.csv (mean and central moments 2 to 4 of
bounded curves). Every x is the double printed with 17 digits and read back
exactly; u = (x - xi) / lambda and the normal score z are formed in exact
arithmetic, the tails as the normal integral of z, the moments by
tanh-sinh quadrature of x(z)^k phi(z) over the normal score z, with the
central moments integrated as (x(z) - mean)^k.

Run from the top of the checkout: python3 tools/mpmath-johnson.py
"""
import csv
import mpmath as mp

mp.mp.dps = 60


def exact(v):
    return mp.mpf(float(v))


def score(kind, g, d, xi, lam, x):
    """z and log |dz/dx| at x (None outside the support)."""
    u = (x - xi) / lam
    if kind == "SN":
        t, dt = u, mp.mpf(1)
    elif kind == "SL":
        if u <= 0:
            return None
        t, dt = mp.log(u), 1 / u
    elif kind == "SU":
        t, dt = mp.asinh(u), 1 / mp.sqrt(u * u + 1)
    else:
        if u <= 0 or u >= 1:
            return None
        t, dt = mp.log(u / (1 - u)), 1 / (u * (1 - u))
    return g + d * t, mp.log(abs(d * dt / lam))


curves = [
    ("SN", 0.3, 1.7, -1, 2, ["-60", "-20", "-5", "0", "3", "20", "60"]),
    ("SL", 0.8, 1.2, 3, 2, ["3.0000000000000004", "3.000001", "3.001", "3.5", "5", "20", "1e10",
                            "1e300"]),
    ("SL", 0.8, -1.2, 3, -2, ["-1e300", "-5", "2", "2.999999", "2.9999999999999996"]),
    ("SU", 0.5, 1.3, 2, 3, ["-1e300", "-1e30", "-1e6", "-40", "0", "2", "4.5", "100", "1e8",
                            "1e300"]),
    ("SU", 0.5, 0.05, 0, 1, ["-5.750526176010367e177", "-1e10", "-1", "1", "1e100",
                             "1.7976931348623157e308"]),
    ("SU", 1, 2, -2, -3, ["-1e200", "-50", "-2", "1", "1e15"]),
    ("SU", 0.5, 1.3, 1e-3, 1e-200, ["-1e200", "1e-180", "1e300"]),
    ("SB", 0.4, 0.9, 1, 5, ["1.0000000000000002", "1.0000000001", "1.001", "2", "3.5", "5.9",
                            "5.9999999999", "5.999999999999999"]),
    ("SB", -0.3, 1.5, 0, 1, ["1e-300", "1e-20", "0.05", "0.5", "0.99", "0.9999999999",
                             "0.9999999999999999"]),
    ("SB", 1, 2, -2, -3, ["-2.000000000001", "-3", "-4.9", "-4.999999999999"]),
    ("SB", 0.2, -0.7, 0, -1, ["-1e-300", "-1e-30", "-0.3", "-0.999"]),
]

with open("tests/testthat/johnson-references.csv", "w", newline="") as f:
    out = csv.writer(f)
    out.writerow(["type", "gamma", "delta", "xi", "lambda", "x", "logDensity", "logLower",
                  "logUpper"])
    for kind, g, d, xi, lam, xs in curves:
        for xs_ in xs:
            x = exact(xs_)
            zs = score(kind, exact(g), exact(d), exact(xi), exact(lam), x)
            z, lf = zs
            ld = -z * z / 2 - mp.log(mp.sqrt(2 * mp.pi)) + lf
            # The larger tail as log1p of minus the smaller one.
            lo = mp.log(mp.ncdf(z)) if z < 0 else mp.log1p(-mp.ncdf(-z))
            up = mp.log(mp.ncdf(-z)) if z > 0 else mp.log1p(-mp.ncdf(z))
            out.writerow([kind, g, d, xi, lam, repr(float(x))] +
                         [mp.nstr(v, 20) for v in (ld, lo, up)])


def bounded_moments(g, d, xi, lam):
    g, d, xi, lam = exact(g), exact(d), exact(xi), exact(lam)
    x = lambda z: xi + lam / (1 + mp.exp(-(z - g) / d))
    phi = lambda z: mp.exp(-z * z / 2) / mp.sqrt(2 * mp.pi)
    # Break points at the transition of the logistic, z = gamma.
    pts = [-mp.inf, g - 20 * abs(d), g - abs(d), g, g + abs(d), g + 20 * abs(d), mp.inf]
    pts = sorted(set(pts))
    mean = mp.quad(lambda z: x(z) * phi(z), pts)
    cm = [mp.quad(lambda z: (x(z) - mean) ** k * phi(z), pts) for k in (2, 3, 4)]
    return [mean] + cm


bounded = [(-0.5, 2, 2, 3), (-0.5, 2, 1002, 3), (0, 1, 0, 1), (0.4, 0.9, 1, 5), (-2, 0.5, 1000, 1),
           (1, 3, -2, 0.1), (3, 0.2, 0, 1), (0.3, 0.01, 5, 2), (1, 40, 1e6, 1), (-6, 1.5, 0, -2)]
with open("tests/testthat/johnson-moments.csv", "w", newline="") as f:
    out = csv.writer(f)
    out.writerow(["gamma", "delta", "xi", "lambda", "mean", "variance", "third", "fourth"])
    for b in bounded:
        out.writerow(list(b) + [mp.nstr(v, 20) for v in bounded_moments(*b)])
