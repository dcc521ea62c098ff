# Reference distributions of the inversion count: a brute-force count over
# all permutations, and the generating function prod (1 + x + ... + x^(i-1)).
inversionCounts <- function(n) {
  perms <- function(v) if (length(v) <= 1) list(v) else
    do.call(c, lapply(seq_along(v), function(i) lapply(perms(v[-i]), function(p) c(v[i], p))))
  inv <- vapply(perms(seq_len(n)), function(p) sum(outer(p, p, ">") & upper.tri(diag(n))), 0)
  tabulate(inv + 1, n * (n - 1) / 2 + 1)
}
mahonian <- function(n) {
  c <- 1
  for (i in seq_len(n)[-1]) c <- rowSums(vapply(0:(i - 1), function(s) c(rep(0, s), c, rep(0, i - 1 - s)), c(c, rep(0, i - 1))))
  c
}
attainable <- function(n) { d <- n * (n - 1) / 2; 2 * (0:d) / d - 1 }
kendallC <- function(entry, n, x)
  .C(entry, as.integer(n), as.double(x), length(x), double(length(x)), NAOK = TRUE,
     PACKAGE = "Velmora")[[4]]

# Exact big integers as rows of base-1e7 limbs, least significant first
# (doubles hold every limb and every sum below 2^53 exactly).
bigBase <- 1e7
bigCarry <- function(m) {
  for (l in seq_len(ncol(m) - 1)) {
    carry <- floor(m[, l] / bigBase)
    m[, l] <- m[, l] - carry * bigBase
    m[, l + 1] <- m[, l + 1] + carry
  }
  m
}
bigCumsum <- function(m) bigCarry(apply(m, 2, cumsum))
# The Mahonian numbers of n items: each new item j takes window sums of j
# consecutive counts, as differences of running sums per limb.
mahonianBig <- function(n, limbs) {
  m <- matrix(c(1, rep(0, limbs - 1)), 1)
  for (j in seq_len(n)[-1]) {
    dOld <- nrow(m) - 1
    s <- 0:(dOld + j - 1)
    cs <- rbind(0, apply(m, 2, cumsum))      # cs[t + 1, ] = sum of counts below t
    m <- bigCarry(cs[pmin(s, dOld) + 2, , drop = FALSE] - cs[pmax(s - j + 1, 0) + 1, , drop = FALSE])
  }
  m
}
# a / b for rows of big integers, as the plain ratio and its logarithm, from
# the leading four limbs of each (relative error a few units of 2^-53).
bigLead <- function(m) {
  top <- apply(m, 1, function(r) max(which(r > 0)))
  lead <- vapply(seq_along(top), function(i)
    sum(m[i, pmax(top[i] - 0:3, 1)] * bigBase^(3:0) * (top[i] - 0:3 >= 1)), 0)
  list(lead = lead, power = top)
}
bigRatio <- function(a, b) {
  A <- bigLead(a); B <- bigLead(b)
  list(value = A$lead / B$lead * bigBase^(A$power - B$power),
       log = log(A$lead / B$lead) + (A$power - B$power) * log(bigBase))
}

test_that("three items give the stated probabilities", {
  cases <- data.frame(
    tau = c(-1, -1/3, 0, 1/3, 1),
    p = c(1/6, 1/2, 1/2, 5/6, 1),       # 0 lies between -1/3 and 1/3: P[T <= 0] = P[T <= -1/3]
    d = c(1/6, 1/3, 0, 1/3, 1/6),
    u = c(5/6, 1/2, 1/2, 1/6, 0))
  expect_identical(pKendall(cases$tau, 3), cases$p)
  expect_identical(dKendall(cases$tau, 3), cases$d)
  expect_identical(pKendall(cases$tau, 3, lower.tail = FALSE), cases$u)
  expect_equal(qKendall(0.5, 3), -1/3)
  expect_equal(qKendall(c(1/6, 0.2, 5/6, 0.9), 3), c(-1, -1/3, 1/3, 1))
})

test_that("the exact distribution is the distribution of inversion counts", {
  for (n in 2:12) {
    counts <- if (n <= 7) inversionCounts(n) else mahonian(n)
    if (n <= 7) expect_equal(counts, mahonian(n))
    tau <- attainable(n)
    total <- factorial(n)
    expect_identical(dKendall(tau, n), counts / total)
    expect_identical(pKendall(tau, n), cumsum(counts) / total)
    expect_identical(pKendall(tau, n, lower.tail = FALSE), (total - cumsum(counts)) / total)
    expect_equal(qKendall(cumsum(counts) / total, n), tau)
  }
  # Elements of several n in one call, interleaved, as one n at a time;
  # more distinct n than the cache keeps, so tables are replaced and rebuilt.
  n <- c(5, 12, 5, 3, 13, 12, 1, 12, 4, 30, 300, 25, 5, 300, 2, 1200)
  tau <- c(0.2, -0.5, 0.6, 1, 0.1, 0.9, 0, -1, -0.3, 0.05, -0.01, 0.3, 0.2, 0.02, 1, 0)
  one <- function(f) vapply(seq_along(n), function(i) f(tau[i], n[i]), 0)
  suppressWarnings({
    expect_identical(pKendall(tau, n), one(pKendall))
    expect_identical(dKendall(tau, n), one(dKendall))
    expect_identical(pKendall(tau, n, lower.tail = FALSE),
                     one(function(x, N) pKendall(x, N, lower.tail = FALSE)))
    expect_identical(qKendall(tau / 2 + 0.5, n), one(function(x, N) qKendall(x / 2 + 0.5, N)))
  })
  expect_equal(pKendall(attainable(5), 5, log.p = TRUE), log(cumsum(mahonian(5)) / 120))
  expect_equal(dKendall(attainable(5), 5, log = TRUE), log(mahonian(5) / 120))
})

test_that("the tables match exact big-integer counts up to 60 items, logs and both tails", {
  for (n in c(13, 29, 45, 60)) {
    counts <- mahonianBig(n, 13)
    d <- nrow(counts) - 1
    total <- bigCumsum(counts)[d + 1, , drop = FALSE]
    totals <- total[rep(1, d + 1), , drop = FALSE]
    lower <- bigCumsum(counts)
    upper <- bigCarry(totals - lower)       # P(C > k) * n!
    tau <- attainable(n)
    inner <- seq_len(d)                     # k = 0 .. d - 1, where P(C > k) > 0
    f <- bigRatio(counts, totals); p <- bigRatio(lower, totals)
    u <- bigRatio(upper[inner, , drop = FALSE], totals[inner, , drop = FALSE])
    expect_equal(dKendall(tau, n), f$value, tolerance = 4e-15)
    expect_equal(pKendall(tau, n), p$value, tolerance = 4e-15)
    expect_equal(pKendall(tau[inner], n, lower.tail = FALSE), u$value, tolerance = 4e-15)
    expect_equal(dKendall(tau, n, log = TRUE), f$log, tolerance = 1e-15)
    expect_equal(pKendall(tau, n, log.p = TRUE), p$log, tolerance = 1e-15)
    expect_equal(pKendall(tau[inner], n, lower.tail = FALSE, log.p = TRUE), u$log, tolerance = 1e-15)
    # The moments of the counts, against the summary.
    s <- sKendall(n)
    expect_equal(s$variance, sum(tau^2 * f$value), tolerance = 1e-13)
    expect_equal(s$fourth, sum(tau^4 * f$value), tolerance = 1e-13)
  }
})

test_that("far tails keep their digits where the probabilities underflow", {
  # P(C = k) for the smallest counts: 1, n - 1, (n - 2)(n + 1) / 2 and
  # n (n^2 - 7) / 6 permutations of n items; P(tau = -1) = 1 / n!.
  for (n in c(40, 171, 500, 1000)) {
    d <- n * (n - 1) / 2
    logCount <- log(c(1, n - 1, (n - 2) * (n + 1) / 2, n * (n^2 - 7) / 6))
    tau <- 2 * (0:3) / d - 1
    expect_equal(dKendall(tau, n, log = TRUE), logCount - lfactorial(n), tolerance = 1e-14)
    expect_equal(dKendall(-tau, n, log = TRUE), logCount - lfactorial(n), tolerance = 1e-14)
    expect_equal(pKendall(tau, n, log.p = TRUE), log(cumsum(exp(logCount - logCount[4]))) +
                   logCount[4] - lfactorial(n), tolerance = 1e-14)
    # P[T > tau] at the values next to 1 from the counts at the top.
    expect_equal(pKendall(-tau[2:4], n, lower.tail = FALSE, log.p = TRUE),
                 log(cumsum(exp(logCount[1:3] - logCount[3]))) + logCount[3] - lfactorial(n),
                 tolerance = 1e-14)
    expect_identical(pKendall(1, n, lower.tail = FALSE, log.p = TRUE), -Inf)
    expect_identical(pKendall(-1, n, lower.tail = FALSE), 1 - dKendall(-1, n))
  }
  expect_equal(pKendall(-1, 40, log.p = TRUE), -lfactorial(40))
  expect_equal(pKendall(-1, 1000, log.p = TRUE, exact = TRUE), -lfactorial(1000), tolerance = 1e-14)
  expect_equal(pKendall(-1, 150), 1 / factorial(150), tolerance = 1e-14)
  # Upper-tail and log quantiles solve for the target as given.
  expect_identical(qKendall(exp(-lfactorial(40)) * 1.5, 40, lower.tail = FALSE), 1 - 2 / 780)
  for (n in c(40, 1000)) {
    d <- n * (n - 1) / 2
    expect_equal(qKendall(-lfactorial(n) + 0.1, n, lower.tail = FALSE, log.p = TRUE), 1 - 2 / d,
                 tolerance = 1e-15)
    expect_equal(qKendall(-lfactorial(n) + 0.1, n, log.p = TRUE), -1 + 2 / d, tolerance = 1e-15)
    expect_identical(qKendall(-lfactorial(n) - 0.1, n, lower.tail = FALSE, log.p = TRUE), 1)
  }
  expect_identical(qKendall(1e-300, 171, lower.tail = FALSE) > 0.9, TRUE)
  expect_identical(qKendall(-1000, 171, log.p = TRUE) < -0.9, TRUE)
})

test_that("the tables match stored exact values for 200 and 500 items", {
  # Made by tools/kendall-reference.py from the exact integer counts, with
  # the logarithms of the exact ratios by mpmath.
  ref <- read.csv(test_path("kendall-reference.csv"), comment.char = "#")
  for (n in unique(ref$n)) {
    r <- ref[ref$n == n, ]
    d <- n * (n - 1) / 2
    tau <- 2 * r$k / d - 1
    # Each log to a few ulps of itself, those near 0 (log1p of tiny tails) included.
    ulps <- function(x, y) max(ifelse(x == y, 0, abs(x - y) / (abs(y) * .Machine$double.eps)))
    inner <- r$k < d
    expect_lte(ulps(dKendall(tau, n, log = TRUE), r$logPoint), 4)
    expect_lte(ulps(pKendall(tau, n, log.p = TRUE), r$logLower), 4)
    expect_lte(ulps(pKendall(tau[inner], n, lower.tail = FALSE, log.p = TRUE), r$logUpper[inner]), 4)
    # The plain values where they do not underflow, to a few ulps.
    shown <- r$logPoint > -700
    expect_equal(dKendall(tau[shown], n), exp(r$logPoint[shown]), tolerance = 1e-14)
    shown <- inner & r$logUpper > -700
    expect_equal(pKendall(tau[shown], n, lower.tail = FALSE), exp(r$logUpper[shown]), tolerance = 1e-14)
    expect_identical(dKendall(-1, n), if (n > 170) 0 else 1 / factorial(n))
  }
})

test_that("p-values agree with cor.test's exact ones below 50 items", {
  set.seed(20261222)
  for (n in c(4, 9, 15, 23, 31, 40, 49)) {
    d <- n * (n - 1) / 2
    for (r in 1:6) {
      y <- sample(n)
      tau <- cor(seq_len(n), y, method = "kendall")   # in floating point
      less <- cor.test(seq_len(n), y, method = "kendall", exact = TRUE, alternative = "less")$p.value
      greater <- cor.test(seq_len(n), y, method = "kendall", exact = TRUE, alternative = "greater")$p.value
      two <- cor.test(seq_len(n), y, method = "kendall", exact = TRUE)$p.value
      atLeast <- pKendall(tau - 2 / d, n, lower.tail = FALSE)   # P[T >= tau]
      expect_equal(pKendall(tau, n), less, tolerance = 1e-13)
      expect_equal(atLeast, greater, tolerance = 1e-13)
      expect_equal(min(1, 2 * min(pKendall(tau, n), atLeast)), two, tolerance = 1e-13)
    }
  }
})

test_that("one meaning for every real tau: between, within ulps, off the grid", {
  # 4 items: counts 1 3 5 6 5 3 1 of 24 at tau = -1, -2/3, ..., 1.
  up <- 1 + .Machine$double.eps
  cases <- read.table(header = TRUE, text = "
                 x  lower  point  note
              -Inf      0      0  below
              -1.5      0      0  below
      -1.000000001      0      0  off_grid_below
                -1      1      1  attained
  -1.0000000000000002   1      1  within_an_ulp
               0.2     15      0  between_0_and_1/3
  0.33333333333333331  20      5  1/3_as_a_double
  0.33333333333333337  20      5  an_ulp_above
  0.33333333333333326  20      5  an_ulp_below
       0.333333334     20      0  off_grid_above
       0.333333333     15      0  off_grid_below
  1.0000000000000002   24      1  within_an_ulp_of_1
        1.00000001     24      0  above
               Inf     24      0  above")
  for (method in list(NULL, TRUE)) {
    expect_identical(pKendall(cases$x, 4, exact = method), cases$lower / 24, info = cases$note)
    expect_identical(pKendall(cases$x, 4, lower.tail = FALSE, exact = method), (24 - cases$lower) / 24)
    expect_identical(dKendall(cases$x, 4, exact = method), cases$point / 24, info = cases$note)
    expect_identical(dKendall(cases$x, 4, log = TRUE, exact = method), log(cases$point / 24))
  }
  # The series follows the same rules on its own grid, here and beyond the bound.
  for (n in c(4, 30, 1500)) {
    d <- n * (n - 1) / 2
    k <- unique(round(d * c(0.2, 0.45, 0.5, 0.55)))
    at <- 2 * k / d - 1; below <- 2 * (k - 1) / d - 1
    between <- at - 0.5 * 2 / d
    series <- function(f, x, ...) f(x, n, ..., exact = FALSE)
    expect_identical(series(pKendall, between), series(pKendall, below))
    expect_identical(series(pKendall, between, lower.tail = FALSE), series(pKendall, below, lower.tail = FALSE))
    expect_identical(series(dKendall, between), rep(0, length(k)))
    expect_identical(series(pKendall, at * (1 + 2 * .Machine$double.eps) + 1e-300), series(pKendall, at))
    expect_identical(series(pKendall, at - 2 * .Machine$double.eps), series(pKendall, at))
    expect_true(all(series(dKendall, at) > 0))
    expect_identical(series(pKendall, c(-1.5, 1.5, -Inf, Inf)), c(0, 1, 0, 1))
    expect_identical(series(dKendall, c(-1.5, 1.5, -Inf, Inf)), rep(0, 4))
  }
  expect_identical(pKendall(1500 * 0 + c(-1, 1), 1500), c(pKendall(-1, 1500, exact = FALSE), 1))
})

test_that("quantiles are the smallest attainable tau reaching p, in every form", {
  for (n in c(4, 9, 12, 13, 25, 120)) {
    tau <- attainable(n)
    for (lower in c(TRUE, FALSE)) for (logp in c(FALSE, TRUE)) {
      p <- pKendall(tau, n, lower.tail = lower, log.p = logp)
      # Where the value moves from the previous attainable tau; at the ends
      # (p rounded to 1, or 0 in the upper tail) q gives the end of the support.
      step <- c(TRUE, if (lower) diff(p) > 0 else diff(p) < 0)
      end <- p == (if (lower) (if (logp) 0 else 1) else if (logp) -Inf else 0)
      keep <- step & !end
      expect_identical(qKendall(p[keep], n, lower.tail = lower, log.p = logp), tau[keep])
      # Between two values (where the doubles leave room for one).
      inner <- which(keep & c(FALSE, keep[-length(keep)]))
      mid <- (p[inner - 1] + p[inner]) / 2
      room <- mid != p[inner - 1] & mid != p[inner]
      expect_identical(qKendall(mid[room], n, lower.tail = lower, log.p = logp), tau[inner][room])
    }
  }
  # The series, beyond the bound and when asked for, away from its far tails.
  for (n in c(30, 1500)) {
    d <- n * (n - 1) / 2
    sigma <- sqrt(n * (n - 1) * (2 * n + 5) / 72)
    tau <- 2 * unique(round(d / 2 + seq(-4, 4, length.out = 41) * sigma)) / d - 1
    p <- pKendall(tau, n, exact = FALSE)
    expect_identical(qKendall(p, n, exact = FALSE), tau)
    u <- pKendall(tau, n, lower.tail = FALSE, log.p = TRUE, exact = FALSE)
    expect_identical(qKendall(u, n, lower.tail = FALSE, log.p = TRUE, exact = FALSE), tau)
  }
  expect_equal(qKendall(c(0, 1), 7), c(-1, 1))
  expect_equal(qKendall(c(0, 1), 7, lower.tail = FALSE), c(1, -1))
  expect_equal(qKendall(c(-Inf, 0), 7, log.p = TRUE), c(-1, 1))
  expect_equal(qKendall(0.2, 8, lower.tail = FALSE), qKendall(0.8, 8))
  expect_equal(qKendall(log(0.3), 8, log.p = TRUE), qKendall(0.3, 8))
  # The library itself rejects p = 0 and p = 1.
  expect_identical(kendallC("qKendallR", c(5, 5, 5), c(0, 1, 0.99999)), c(NA, NA, 1))
})

test_that("the series: on request and beyond the bound, clamped to [0, 1]", {
  for (n in 13:16) {
    tau <- attainable(n)
    exact <- cumsum(mahonian(n)) / factorial(n)
    expect_identical(pKendall(tau, n), exact)
    p <- pKendall(tau, n, exact = FALSE)
    u <- pKendall(tau, n, lower.tail = FALSE, exact = FALSE)
    expect_false(identical(p, exact))
    expect_lt(max(abs(p - exact)), 2e-4)
    expect_true(all(p >= 0 & p <= 1 & u >= 0 & u <= 1))
    expect_equal(p + u, rep(1, length(tau)), tolerance = 1e-15)
    expect_identical(p[length(p)], 1)
    expect_identical(u[length(u)], 0)
    f <- dKendall(tau, n, exact = FALSE)
    expect_true(all(f >= 0))
    expect_lt(max(abs(f - mahonian(n) / factorial(n))), 2e-4)
    expect_equal(pKendall(tau, n, log.p = TRUE, exact = FALSE), log(p))
    expect_equal(dKendall(tau, n, log = TRUE, exact = FALSE), log(f))
  }
  # Where the unclamped series leaves [0, 1] for 13 items.
  expect_gte(pKendall(2 * 5 / 78 - 1, 13, exact = FALSE), 0)
  expect_lte(pKendall(2 * 72 / 78 - 1, 13, exact = FALSE), 1)
  expect_identical(pKendall(1, c(13, 50, 1000, .Machine$integer.max)), rep(1, 4))
  # Beyond 1000 items, by default; close to the exact tables where both exist.
  n <- 1200; d <- n * (n - 1) / 2
  tau <- 2 * round(d * c(0.3, 0.45, 0.5, 0.6)) / d - 1
  expect_identical(pKendall(tau, n), pKendall(tau, n, exact = FALSE))
  n <- 1000; d <- n * (n - 1) / 2
  tau <- 2 * round(d * c(0.3, 0.45, 0.5, 0.6)) / d - 1
  expect_equal(pKendall(tau, n, exact = FALSE), pKendall(tau, n), tolerance = 1e-7)
  expect_equal(dKendall(tau, n, exact = FALSE), dKendall(tau, n), tolerance = 1e-5)
})

test_that("large numbers of items give sound values quickly", {
  for (n in c(1e4, 1e6, .Machine$integer.max)) {
    q <- qKendall(c(1e-300, 1e-10, 0.025, 0.5, 0.975, 1 - 1e-10), n)
    expect_true(all(is.finite(q) & q >= -1 & q <= 1))
    expect_identical(q[4], 0)
    sd <- sqrt(2 * (2 * n + 5) / (9 * n * (n - 1)))
    expect_equal(q[5] / sd, qnorm(0.975), tolerance = 1e-3)
    expect_equal(pKendall(q[2:5], n), c(1e-10, 0.025, 0.5, 0.975), tolerance = 1e-3)
    expect_true(all(dKendall(q, n) > 0))
    # The point probability near the middle: the normal density over sigma.
    expect_equal(dKendall(0, n) * sqrt(2 * pi * n * (n - 1) * (2 * n + 5) / 72), 1, tolerance = 1e-3)
    expect_equal(dKendall(0, n, log = TRUE), log(dKendall(0, n)))
    expect_equal(pKendall(q[3], n, log.p = TRUE), log(pKendall(q[3], n)))
    expect_equal(pKendall(q[5], n, lower.tail = FALSE, log.p = TRUE),
                 log(pKendall(q[5], n, lower.tail = FALSE)))
  }
})

test_that("conventions: flags, attributes, lengths, NA, NaN, support, errors", {
  expect_identical(pKendall(0.2, 5, lower.tail = 1), pKendall(0.2, 5))
  expect_identical(pKendall(0.2, 5, lower.tail = NA), pKendall(0.2, 5))
  expect_identical(pKendall(0.2, 5, lower.tail = 0), pKendall(0.2, 5, lower.tail = FALSE))
  expect_identical(pKendall(0.2, 5, log.p = 1), pKendall(0.2, 5, log.p = TRUE))
  expect_identical(dKendall(0.2, 5, log = 1), log(dKendall(0.2, 5)))
  expect_identical(qKendall(log(0.4), 5, log.p = 1), qKendall(0.4, 5))
  expect_identical(pKendall(0.2, 5, exact = NA), pKendall(0.2, 5))
  expect_named(pKendall(c(a = 0.1, b = 0.2), 5), c("a", "b"))
  expect_identical(dim(dKendall(matrix(0, 2, 3), 5)), c(2L, 3L))
  expect_named(qKendall(0.5, c(u = 5, v = 6)), c("u", "v"))
  for (f in list(dKendall, pKendall, qKendall)) {
    expect_identical(f(numeric(0), 5), numeric(0))
    expect_identical(f(0.5, integer(0)), numeric(0))
  }
  # NA stays NA and NaN stays NaN; invalid N (below 2 or not whole) and p
  # outside [0, 1] give NaN with one warning.
  x <- c(NA, NaN, 0.5, 0.5, 0.5, 0.5, 0.5)
  N <- c(5, 5, 1, 0, -5, 5.5, NA)
  for (f in list(dKendall, pKendall, function(x, N) pKendall(x, N, lower.tail = FALSE), qKendall)) {
    expect_warning(v <- f(x, N), "NaNs produced")
    expect_identical(is.na(v), rep(TRUE, 7))
    expect_identical(is.nan(v), c(FALSE, TRUE, TRUE, TRUE, TRUE, TRUE, FALSE))
  }
  expect_warning(v <- qKendall(c(-0.1, 1.1, 0.5, 0.1), 5, log.p = c(FALSE, FALSE)), "NaNs produced")
  expect_identical(is.nan(v), c(TRUE, TRUE, FALSE, FALSE))
  expect_warning(expect_identical(qKendall(0.1, 5, log.p = TRUE), NaN), "NaNs produced")
  expect_warning(expect_identical(dKendall(0, 2^40), NaN), "NaNs produced")
  expect_silent(pKendall(c(-2, 2), 5))
  expect_identical(pKendall(c(-2, 2, -Inf, Inf), 5), c(0, 1, 0, 1))
  expect_identical(pKendall(c(-2, 2), 5, lower.tail = FALSE, log.p = TRUE), c(0, -Inf))
  expect_identical(dKendall(c(-2, 2, 0.1), 5), c(0, 0, 0))
  expect_error(pKendall("a", 5), "'q'")
  expect_error(dKendall(0, "5"), "'N'")
  expect_error(qKendall(list(), 5), "'p'")
  expect_error(pKendall(0, 1001, exact = TRUE), "N up to 1000")
  e <- tryCatch(pKendall(0, 2001, exact = TRUE), error = identity)
  expect_identical(deparse(conditionCall(e)[[1]]), "pKendall")
  # The library's own answers for invalid arguments are NA.
  expect_true(all(is.na(kendallC("pKendallR", c(5, 1, 0, -5), c(NaN, 0.5, 0.5, 0.5)))))
  expect_true(all(is.na(kendallC("pKendallR", c(5, 5), c(1 + 1e-9, -1 - 1e-9)))))
  expect_true(all(is.na(kendallC("qKendallR", c(5, 5, 5, 1, -3), c(NaN, Inf, -1, 0.5, 0.5)))))
})

test_that("each variate inverts one uniform", {
  set.seed(42)
  r <- rKendall(6, 9)
  after <- runif(1)
  set.seed(42)
  u <- runif(7)
  expect_identical(r, qKendall(u[1:6], 9))
  expect_identical(after, u[7])
  # Seven variates of three sets: each set draws three, position j comes
  # from set j %% 3; the exact tables serve 15 and 400 items.
  N <- c(3, 400, 15)
  set.seed(7)
  r <- rKendall(7, N)
  set.seed(7)
  u <- matrix(runif(9), 3)
  j <- 0:6
  expect_identical(r, qKendall(u[cbind(j %/% 3 + 1, j %% 3 + 1)], N[j %% 3 + 1]))
  expect_warning(expect_identical(is.nan(rKendall(3, 1)), rep(TRUE, 3)), "NAs produced")
  expect_identical(rKendall(0, 5), numeric(0))
  expect_identical(length(rKendall(c(1, 1, 1), 5)), 3L)
  # The exact distribution: the counts of 6 items against their frequencies.
  set.seed(1)
  r <- rKendall(36000, 6)
  observed <- tabulate(round((r + 1) * 7.5) + 1, 16)
  expect_gt(chisq.test(observed, p = mahonian(6) / 720)$p.value, 1e-4)
})

test_that("the summary has the exact moments of the inversion counts", {
  n <- c(2, 3, 4, 5, 12, 13, 40)
  s <- sKendall(n)
  expect_named(s, c("N", "mean", "median", "mode", "variance", "third", "fourth",
                    "skewness", "kurtosis"))
  expect_identical(s$N, n)
  expect_identical(s$mean, rep(0, 7))
  expect_identical(s$median, rep(0, 7))
  expect_identical(s$third, rep(0, 7))
  expect_identical(s$mode, c(NA, NA, 0, 0, 0, 0, 0))
  for (k in 1:5) {
    tau <- attainable(n[k]); f <- mahonian(n[k]) / factorial(n[k])
    expect_equal(s$variance[k], sum(tau^2 * f))
    expect_equal(s$fourth[k], sum(tau^4 * f))
  }
  expect_equal(s$kurtosis[1], -2)
  # Cumulants of the count: kappa2 = sum (j^2 - 1) / 12, kappa4 = -sum (j^4 - 1) / 120.
  N <- c(20, 1000, 1e6)
  j <- lapply(N, seq_len)
  k2 <- vapply(j, function(j) sum((j^2 - 1) / 12), 0)
  k4 <- vapply(j, function(j) -sum((j^4 - 1) / 120), 0)
  big <- sKendall(N)
  expect_equal(big$kurtosis, k4 / k2^2, tolerance = 1e-12)
  expect_equal(big$variance, 4 * k2 / (N * (N - 1) / 2)^2, tolerance = 1e-12)
  expect_equal(sKendall(20)$kurtosis, -0.10676, tolerance = 1e-4)
  # The library's estimate stays what it was, through its entry point.
  fourth <- .C("fourthKendallR", as.integer(n), 7L, double(7), NAOK = TRUE, PACKAGE = "Velmora")[[3]]
  expect_identical(fourth[1:2], c(NA_real_, NA_real_))
  grid <- seq(qKendall(0.01, 12), qKendall(0.99, 12), length.out = 128)
  d12 <- kendallC("dKendallR", rep(12, 128), grid)
  expect_equal(fourth[5], sum(grid^4 * d12) / sum(d12))
  expect_warning(s <- sKendall(c(1, NA, 0)), "NaNs produced")
  expect_true(all(is.na(s[, -1])))
  expect_identical(is.nan(s$variance), c(TRUE, FALSE, TRUE))
  expect_identical(nrow(sKendall(numeric(0))), 0L)
})

test_that("the .C entry points give the results they gave before", {
  # Stored by tools/kendall-c-reference.R from the .C entry points of the
  # version before the native frame and the exact tables.
  ref <- readRDS(test_path("kendall-c-reference.rds"))
  xN <- ref$grid$xN; pN <- ref$grid$pN; m <- nrow(xN)
  call <- function(entry, ...) .C(entry, ..., NAOK = TRUE, PACKAGE = "Velmora")
  expect_identical(call("pKendallR", xN$N, as.double(xN$x), m, double(m))[[4]], ref$values$p)
  expect_identical(call("dKendallR", xN$N, as.double(xN$x), m, double(m))[[4]], ref$values$d)
  expect_identical(call("uKendallR", xN$N, as.double(xN$x), m, double(m))[[4]], ref$values$u)
  expect_identical(call("qKendallR", pN$N, as.double(pN$p), nrow(pN), double(nrow(pN)))[[4]],
                   ref$values$q)
  f <- ref$grid$fourthN
  expect_identical(call("fourthKendallR", f, length(f), double(length(f)))[[3]], ref$values$fourth)
  set.seed(20261222)
  expect_identical(call("rKendallR", 9L, 25L, 1L, double(25))[[4]], ref$values$r$one)
  expect_identical(call("rKendallR", c(3L, 12L, 40L, 1000L), 11L, 4L, double(11))[[4]],
                   ref$values$r$sets)
})
