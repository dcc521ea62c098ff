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

test_that("three items give the stated probabilities", {
  cases <- data.frame(
    tau = c(-1, -1/3, 0, 1/3, 1),
    p = c(1/6, 1/2, 5/6, 5/6, 1),       # 0 lies between -1/3 and 1/3: C = 1.5 -> 2
    d = c(1/6, 1/3, 1/3, 1/3, 1/6),
    u = c(5/6, 1/2, 1/6, 1/6, 0))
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
  # Elements of several n in one call, interleaved, as one n at a time.
  n <- c(5, 12, 5, 3, 13, 12, 1, 12, 4)
  tau <- c(0.2, -0.5, 0.6, 1, 0.1, 0.9, 0, -1, -0.3)
  one <- function(f) vapply(seq_along(n), function(i) f(tau[i], n[i]), 0)
  expect_identical(pKendall(tau, n), one(pKendall))
  expect_identical(dKendall(tau, n), one(dKendall))
  expect_identical(pKendall(tau, n, lower.tail = FALSE),
                   one(function(x, N) pKendall(x, N, lower.tail = FALSE)))
  expect_equal(pKendall(attainable(5), 5, log.p = TRUE), log(cumsum(mahonian(5)) / 120))
  expect_equal(dKendall(attainable(5), 5, log = TRUE), log(mahonian(5) / 120))
})

test_that("thirteen items and more use the series, clamped to [0, 1]", {
  for (n in 13:16) {
    tau <- attainable(n)
    exact <- cumsum(mahonian(n)) / factorial(n)
    p <- pKendall(tau, n)
    u <- pKendall(tau, n, lower.tail = FALSE)
    expect_false(identical(p, exact))
    expect_lt(max(abs(p - exact)), 2e-4)
    expect_true(all(p >= 0 & p <= 1 & u >= 0 & u <= 1))
    expect_equal(p + u, rep(1, length(tau)), tolerance = 1e-15)
    expect_identical(p[length(p)], 1)
    expect_identical(u[length(u)], 0)
    f <- dKendall(tau, n)
    expect_true(all(f >= 0))
    expect_lt(max(abs(f - mahonian(n) / factorial(n))), 2e-4)
  }
  # Where the unclamped series leaves [0, 1] for 13 items.
  expect_gte(pKendall(2 * 5 / 78 - 1, 13), 0)
  expect_lte(pKendall(2 * 72 / 78 - 1, 13), 1)
  expect_identical(pKendall(1, c(13, 50, 1000, .Machine$integer.max)), rep(1, 4))
})

test_that("quantiles are the smallest attainable tau reaching p", {
  for (n in c(4, 9, 12, 13, 25)) {
    tau <- attainable(n)
    p <- pKendall(tau, n)
    # The series of 13 items and more wavers in the far tails, where
    # "smallest tau reaching p" has no clear answer.
    keep <- c(TRUE, diff(p) > 0) & (n <= 12 | (p > 1e-4 & p < 1 - 1e-4))
    expect_equal(qKendall(p[keep], n), tau[keep])
    inner <- which(keep & c(FALSE, keep[-length(keep)]))
    expect_equal(qKendall((p[inner - 1] + p[inner]) / 2, n), tau[inner])
  }
  expect_equal(qKendall(c(0, 1), 7), c(-1, 1))
  expect_equal(qKendall(0.2, 8, lower.tail = FALSE), qKendall(0.8, 8))
  expect_equal(qKendall(log(0.3), 8, log.p = TRUE), qKendall(0.3, 8))
  # The library itself rejects p = 0 and p = 1.
  expect_identical(kendallC("qKendallR", c(5, 5, 5), c(0, 1, 0.99999)), c(NA, NA, 1))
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
  }
})

test_that("invalid arguments give NA", {
  x <- c(NaN, Inf, -Inf, 1 + 1e-9, -1 - 1e-9, 0.5, 0.5, 0.5, NA)
  N <- c(5, 5, 5, 5, 5, 1, 0, -5, 5)
  for (f in list(dKendall, pKendall, function(x, N) pKendall(x, N, lower.tail = FALSE)))
    expect_true(all(is.na(f(x, N))))
  expect_true(all(is.na(qKendall(c(NaN, -0.1, 1.5, 0.5, 0.5, 0, 1), c(5, 5, 5, 1, -3, 1, 0)))))
  # The library's own answer for these, without the R side's NA filter.
  expect_true(all(is.na(kendallC("pKendallR", N[-9], x[-9]))))
  expect_true(all(is.na(kendallC("qKendallR", c(5, 5, 5, 1, -3), c(NaN, Inf, -1, 0.5, 0.5)))))
  expect_warning(v <- pKendall(0.2, c(5, 5.5)), "non-integer")
  expect_identical(is.na(v), c(FALSE, TRUE))
  expect_warning(expect_true(is.na(dKendall(0, 2^40))), "out-of-range")
  expect_error(pKendall("a", 5), "'q'")
  expect_error(dKendall(0, "5"), "'N'")
  expect_error(qKendall(list(), 5), "'p'")
  expect_identical(pKendall(numeric(0), 5), numeric(0))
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
  # from set j %% 3.
  N <- c(3, 8, 15)
  set.seed(7)
  r <- rKendall(7, N)
  set.seed(7)
  u <- matrix(runif(9), 3)
  j <- 0:6
  expect_identical(r, qKendall(u[cbind(j %/% 3 + 1, j %% 3 + 1)], N[j %% 3 + 1]))
  expect_true(all(is.na(rKendall(3, 1))))
  expect_identical(rKendall(0, 5), numeric(0))
})

test_that("the summary has the exact moments and the library's fourth-moment estimate", {
  n <- c(2, 3, 4, 5, 12, 13, 40)
  s <- sKendall(n)
  expect_named(s, c("N", "mean", "median", "mode", "variance", "third", "fourth",
                    "skewness", "kurtosis"))
  expect_identical(s$mean, rep(0, 7))
  expect_identical(s$median, rep(0, 7))
  expect_identical(s$third, rep(0, 7))
  expect_identical(s$mode, c(NA, NA, 0, 0, 0, 0, 0))
  for (k in 1:5) {
    tau <- attainable(n[k]); f <- mahonian(n[k]) / factorial(n[k])
    expect_equal(s$variance[k], sum(tau^2 * f))
  }
  expect_identical(s$fourth[1:2], c(NA_real_, NA_real_))
  expect_identical(s$fourth, .C("fourthKendallR", as.integer(n), 7L, double(7), NAOK = TRUE,
                                PACKAGE = "Velmora")[[3]])
  # The estimate: tau^4 weighted by the probabilities over 128 points of
  # the central 98 %.
  grid <- seq(qKendall(0.01, 12), qKendall(0.99, 12), length.out = 128)
  expect_equal(s$fourth[5], sum(grid^4 * dKendall(grid, 12)) / sum(dKendall(grid, 12)))
  expect_true(all(is.na(sKendall(c(1, NA, 0))[, -1])))
})
