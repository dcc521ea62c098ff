#!/usr/bin/env python3
"""High-precision references for the inverse Gaussian and Pearson tests.

Writes tests/testthat/ref-pearson.csv and tests/testthat/ref-invgauss.csv.
Run from the top of the checkout: python3 tools/mpmath-invgauss-pearson.py

Pearson's r: the density is the closed form
  (N-2) Gamma(N-1) (1-rho^2)^((N-1)/2) (1-r^2)^((N-4)/2) (1-rho r)^(3/2-N)
  * 2F1(1/2, 1/2; N-1/2; (1+rho r)/2) / (sqrt(2 pi) Gamma(N-1/2))
with mpmath.hyp2f1 (for N >= 500 its series summed directly); the tails are
its integrals (mpmath.quad at 25 digits) over z = atanh(r), in pieces that
grow geometrically from the point and one Fisher-z deviation wide around
atanh(rho). The inverse Gaussian's tails are the closed forms
Phi(a) + exp(2 lambda / mu) Phi(-b) and its complement, evaluated at 60
digits, and the log density.
"""
import csv
import mpmath as mp

mp.mp.dps = 25


def hyp2f1_half(c, z):
    """2F1(1/2, 1/2; c; z): mpmath.hyp2f1, and for large c (where it would
    transform to 1 - z and converge slowly) the series itself, whose terms
    fall like (k / c)^k."""
    if c < 500:
        return mp.hyp2f1(0.5, 0.5, c, z)
    total, term, k = mp.mpf(1), mp.mpf(1), 0
    while abs(term) > mp.mpf(10) ** (-mp.mp.dps - 5) * total:
        term *= (k + mp.mpf(0.5)) ** 2 / ((c + k) * (k + 1)) * z
        total += term
        k += 1
    return total


def pearson_density(r, N, rho):
    r, rho, N = mp.mpf(r), mp.mpf(rho), mp.mpf(N)
    if abs(r) >= 1:
        return mp.mpf(0)
    return ((N - 2) * mp.gamma(N - 1) * (1 - rho**2) ** ((N - 1) / 2) * (1 - r**2) ** ((N - 4) / 2)
            * (1 - rho * r) ** (mp.mpf(3) / 2 - N)
            * hyp2f1_half(N - 0.5, (1 + rho * r) / 2) / (mp.sqrt(2 * mp.pi) * mp.gamma(N - 0.5)))


def pearson_tail(r, N, rho, lower):
    """The tail beyond r as an integral over z = atanh(r), in pieces that
    grow geometrically from the point (on the scale of the integrand's fall
    there) and one Fisher-z deviation wide around atanh(rho)."""
    g = lambda z: pearson_density(mp.tanh(z), N, rho) / mp.cosh(z) ** 2
    z0 = mp.atanh(mp.mpf(r))
    zeta = mp.atanh(mp.mpf(rho))
    sd = 1 / mp.sqrt(max(N - 3, 1))
    fall = abs((N - 1.5) * mp.tanh(z0 - zeta)) + 1 / sd
    sign = -1 if lower else 1
    cuts = set(z0 + sign * mp.ldexp(1 / fall, k) for k in range(-6, 14))
    cuts |= set(zeta + k * sd for k in range(-40, 41))
    inside = sorted(c for c in cuts if (c - z0) * sign > 0)
    if lower:
        return mp.quad(g, [-mp.inf] + inside + [z0])
    return mp.quad(g, [z0] + inside + [mp.inf])


def pearson_rows(N):
    rows = []
    for rho in [-0.5, 0.3, 0.9]:
        zeta = mp.atanh(rho)
        sd = 1 / mp.sqrt(max(N - 3, 1))
        for k in [-30, -3, 0.5, 8, 40]:
            r = float(mp.tanh(zeta + k * sd))
            if abs(r) == 1.0:
                continue
            d = pearson_density(r, N, rho)
            lo = pearson_tail(r, N, rho, True)
            up = pearson_tail(r, N, rho, False)
            if lo < mp.mpf('1e-300') or up < mp.mpf('1e-300'):
                continue
            rows.append([N, repr(rho), repr(r), mp.nstr(mp.log(d), 17), mp.nstr(mp.log(lo), 17),
                         mp.nstr(mp.log(up), 17)])
    return rows


def main():
    from multiprocessing import Pool
    # pPearson(0, 100, 0.99), a far lower tail
    print('P(R <= 0 | N = 100, rho = 0.99) =', mp.nstr(pearson_tail(0.0, 100, 0.99, True), 20))
    with Pool(3) as pool:
        parts = pool.map(pearson_rows, [3, 5, 30, 31, 100, 1000, 100000, 10000000])
    with open('tests/testthat/ref-pearson.csv', 'w', newline='') as f:
        w = csv.writer(f)
        w.writerow(['N', 'rho', 'r', 'logd', 'loglower', 'logupper'])
        for part in parts:
            w.writerows(part)

    mp.mp.dps = 60
    rows = []
    for mu0 in [0.01, 1, 30]:
        for ratio in [0.01, 0.3, 1, 10, 1000, 10000]:
            lam = mp.mpf(float(ratio * mu0))
            mu = mp.mpf(mu0)
            for y in [1e-4, 0.003, 0.05, 0.3, 0.8, 1, 1.7, 4, 4.5, 12, 100, 3000, 1e5]:
                x = mp.mpf(float(mu * y))
                s = mp.sqrt(lam / x)
                a = s * (x / mu - 1)
                b = s * (x / mu + 1)
                second = mp.exp(2 * lam / mu) * mp.ncdf(-b)
                lo = mp.ncdf(a) + second
                up = mp.ncdf(-a) - second
                logd = mp.log(mp.sqrt(lam / (2 * mp.pi * x**3))) - lam * (x - mu) ** 2 / (2 * mu**2 * x)
                if lo < mp.mpf('1e-300') or up < mp.mpf('1e-300'):
                    continue
                rows.append([repr(float(x)), repr(float(mu)), repr(float(lam)), mp.nstr(logd, 20),
                             mp.nstr(mp.log(lo), 20), mp.nstr(mp.log(up), 20)])
    with open('tests/testthat/ref-invgauss.csv', 'w', newline='') as f:
        w = csv.writer(f)
        w.writerow(['x', 'mean', 'shape', 'logd', 'loglower', 'logupper'])
        w.writerows(rows)


if __name__ == '__main__':
    main()
