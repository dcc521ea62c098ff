# The maximum F-ratio against the F distribution (k = 2) and against an
# integration of its own (k >= 3): with u = F(y) the probability of the
# smallest variance, the lower tail is k * int_0^1 (F(x Q(u)) - u)^(k - 1) du,
# taken here over s = ln u in pieces by R's adaptive quadrature.

.mf_pieces <- c(-700, -200, -60, -20, -5, 0)

.mf_integrate <- function(f) {
  sum(vapply(seq_len(length(.mf_pieces) - 1L), function(i)
    integrate(f, .mf_pieces[i], .mf_pieces[i + 1L], rel.tol = 1e-10, abs.tol = 1e-15,
              subdivisions = 2000L)$value, 0))
}

ptrue <- function(x, df, k) {
  if (x <= 1) return(0)
  .mf_integrate(function(s) {
    u <- exp(s)
    k * pmax(pchisq(x * qchisq(u, df), df) - u, 0)^(k - 1) * u
  })
}

dtrue <- function(x, df, k) {
  .mf_integrate(function(s) {
    u <- exp(s)
    y <- qchisq(u, df)
    d <- pmax(pchisq(x * y, df) - u, 0)
    ifelse(y > 0, k * (k - 1) * d^(k - 2) * dchisq(x * y, df) * y * u, 0)
  })
}

# Absolute agreement, for probabilities.
expect_near <- function(object, expected, tolerance, label = NULL)
  expect_lte(max(abs(object - expected)), tolerance, label = label)

qtrue <- function(p, df, k)
  exp(uniroot(function(t) ptrue(exp(t), df, k) - p, c(1e-9, 60), tol = 1e-12)$root)

test_that("k = 2 is twice the F distribution folded at 1", {
  x <- c(1, 1.5, 3, 10, 250)
  for (df in c(1, 4, 30, 500)) {
    expect_equal(pmaxFratio(x, df, 2), 2 * pf(x, df, df) - 1, tolerance = 1e-13)
    expect_equal(pmaxFratio(x, df, 2, lower.tail = FALSE), 2 * pf(x, df, df, lower.tail = FALSE),
                 tolerance = 1e-10)
    expect_equal(dmaxFratio(x, df, 2), 2 * df(x, df, df), tolerance = 1e-13)
    p <- c(0.001, 0.5, 0.95, 0.999)
    expect_equal(qmaxFratio(p, df, 2), qf(1 - (1 - p) / 2, df, df), tolerance = 1e-13)
  }
})

test_that("k >= 3: lower tail and density agree with an independent integration", {
  cases <- data.frame(
    x  = c(1.02, 2.5, 56.03661, 60, 6600, 5, 40, 1.3, 3.2, 1.05, 1e7),
    df = c(10,   3,   3,        3,  2,    5, 1,  160, 12,  60,   1),
    k  = c(3,    6,   6,        6,  12,   4, 24, 24,  9,   3,    3))
  for (i in seq_len(nrow(cases))) with(cases[i, ], {
    expect_near(pmaxFratio(x, df, k), ptrue(x, df, k), 1e-5,
                label = sprintf("P(%g; %d, %d)", x, df, k))
    expect_near(pmaxFratio(x, df, k, lower.tail = FALSE), 1 - ptrue(x, df, k), 1e-5)
    expect_equal(dmaxFratio(x, df, k), dtrue(x, df, k), tolerance = 1e-5,
                 label = sprintf("f(%g; %d, %d)", x, df, k))
  })
  # A lower tail that stopped at a chance agreement fell as x grew here.
  expect_near(pmaxFratio(56.03661, 3, 6), 0.94231, 1e-5)
  expect_lt(pmaxFratio(56.03661, 3, 6), pmaxFratio(60, 3, 6))
  # The lower tail tends to 1, beyond (1 - 1e-4)^k.
  expect_gt(pmaxFratio(1e12, 2, 24), 0.99999)
})

test_that("the quantile inverts the lower tail for df <= 160, k <= 24, p in [0.001, 0.999]", {
  # Newton alone stopped far from these.
  expect_equal(qmaxFratio(c(0.95, 0.01, 0.05, 0.001), c(3, 5, 2, 10), c(6, 4, 24, 3)),
               c(qtrue(0.95, 3, 6), qtrue(0.01, 5, 4), qtrue(0.05, 2, 24), qtrue(0.001, 10, 3)),
               tolerance = 1e-4)
  grid <- expand.grid(p = c(0.001, 0.04, 0.5, 0.96, 0.999), df = c(1, 2, 3, 7, 20, 90, 160),
                      k = c(3, 7, 14, 24))
  q <- qmaxFratio(grid$p, grid$df, grid$k)
  expect_true(all(q >= 1.000001))
  for (i in seq_len(nrow(grid))) with(grid[i, ], {
    pq <- ptrue(q[i], df, k)
    # 1e-4 relative in x, or, where the density is so small that the lower
    # tail's own accuracy cannot give that, 1e-4 in probability.
    relative <- abs(pq - p) / (q[i] * dtrue(q[i], df, k))
    expect_true(relative <= 1e-4 || abs(pq - p) <= 1e-4,
                label = sprintf("q(%g; %d, %d) = %g, P = %g", p, df, k, q[i], pq))
    expect_near(pmaxFratio(q[i], df, k), p, 1e-7)
  })
})

test_that("the quantile is never below 1.000001 and has its ends at p = 0 and 1", {
  q <- qmaxFratio(c(0, 1e-12, 1e-6, 0.001), rep(c(1, 5, 40, 160), each = 4), 24)
  expect_true(all(q >= 1.000001))
  # Here the lower tail at the floor is about 2e-11: smaller p stay at the floor.
  expect_equal(qmaxFratio(c(1e-12, 1e-14, 1e-100), 160, 3), rep(1.000001, 3))
  expect_equal(qmaxFratio(0, 10, 5), 1.000001)
  expect_equal(qmaxFratio(1, 10, 5), Inf)
  expect_equal(qmaxFratio(c(0, 1), 10, 2), c(1, Inf))
  expect_equal(qmaxFratio(0.05, 10, 5, lower.tail = FALSE), qmaxFratio(0.95, 10, 5))
  expect_equal(qmaxFratio(log(0.3), 10, 5, log.p = TRUE), qmaxFratio(0.3, 10, 5))
  # k = 1: the ratio is always 1.
  expect_equal(qmaxFratio(c(0.1, 0.9), 5, 1), c(1, 1), tolerance = 1e-6)
})

test_that("outside the support and at its ends", {
  x <- c(0.2, 0.999, Inf)
  for (k in c(2, 5)) {
    expect_equal(pmaxFratio(x, 6, k), c(0, 0, 1))
    expect_equal(pmaxFratio(x, 6, k, lower.tail = FALSE), c(1, 1, 0))
    expect_equal(dmaxFratio(x, 6, k), c(0, 0, 0))
  }
  expect_equal(pmaxFratio(1, 6, 5), 0)
  # k = 1 is the point 1: no density, and a summary at once.
  expect_equal(pmaxFratio(c(1.5, 40), 6, 1), c(1, 1), tolerance = 1e-8)
  expect_equal(dmaxFratio(c(1, 1.5), 6, 1), c(0, 0))
  s <- smaxFratio(6, 1)
  expect_equal(c(s$median, s$mode, s$variance), c(1, 1, 0), tolerance = 1e-6)
})

test_that("invalid arguments give NA, never an error or a hang", {
  big <- .Machine$integer.max
  expect_equal(pmaxFratio(c(0, -1, NaN, NA, 2, 2, 2), c(3, 3, 3, 3, 0, 3, -2), c(4, 4, 4, 4, 4, 0, 4)),
               rep(NA_real_, 7))
  expect_equal(dmaxFratio(c(0, 2, 2), c(3, 0, 3), c(4, 4, -1)), rep(NA_real_, 3))
  expect_equal(qmaxFratio(c(-0.1, 1.1, NaN, 0.5, 0.5, 0.5, 0.5), c(3, 3, 3, 0, 161, 3, big),
                          c(4, 4, 4, 4, 4, 25, 4)), rep(NA_real_, 7))
  expect_true(is.finite(qmaxFratio(0.5, 161, 2)))
  expect_warning(p <- pmaxFratio(2, 2.5, 3), "non-integer")
  expect_equal(p, NA_real_)
  expect_error(pmaxFratio("2", 3, 4), "'q'")
  expect_error(qmaxFratio(0.5, "a", 4), "'df'")
  # Extreme but valid parameters give numbers.
  expect_true(all(is.finite(c(pmaxFratio(1e300, 3, 4), dmaxFratio(1e300, 3, 4),
                              pmaxFratio(1.5, big, 3), pmaxFratio(3, 2, big)))))
  expect_length(pmaxFratio(numeric(0), 3, 4), 0)
})

test_that("each variate is the largest over the smallest of k chi-square draws", {
  set.seed(11)
  r <- rmaxFratio(6, 5, 4)
  set.seed(11)
  y <- matrix(rchisq(24, 5), nrow = 4)
  expect_equal(r, apply(y, 2, max) / apply(y, 2, min))
  # Recycled sets: set 1 (df 3, k 2) at positions 1, 3, 5, set 2 (df 7,
  # k 5) at 2, 4; every set draws all three of its variates.
  set.seed(12)
  r <- rmaxFratio(5, c(3, 7), c(2, 5))
  set.seed(12)
  a <- matrix(rchisq(6, 3), nrow = 2)
  b <- matrix(rchisq(15, 7), nrow = 5)
  after <- runif(1)
  expect_equal(r, c(apply(a, 2, max) / apply(a, 2, min),
                    apply(b, 2, max) / apply(b, 2, min))[c(1, 4, 2, 5, 3)])
  set.seed(12)
  rmaxFratio(5, c(3, 7), c(2, 5))
  expect_equal(runif(1), after)
  expect_equal(rmaxFratio(4, 6, 1), rep(1, 4))
  expect_true(all(rmaxFratio(200, 4, 8) >= 1))
})

test_that("variates of invalid sets are NA without an allocation error", {
  expect_equal(.C("rmaxFratioR", df = 4L, k = -3L, total = 3L, count = 1L, result = double(3),
                  PACKAGE = "Velmora")$result, rep(NA_real_, 3))
  out <- .C("rmaxFratioR", df = c(4L, 0L, 4L), k = c(-5L, 3L, 3L), total = 6L, count = 3L,
            result = double(6), PACKAGE = "Velmora")$result
  expect_equal(is.na(out), c(TRUE, TRUE, FALSE, TRUE, TRUE, FALSE))
  expect_equal(rmaxFratio(2, -1, 4), c(NA_real_, NA_real_))
})

test_that("the summary integrates the density over its central 98 %", {
  s <- smaxFratio(c(8, 5, 0, 200, 10), c(2, 4, 3, 4, 30))
  expect_named(s, c("df", "k", "mean", "median", "mode", "variance", "third", "fourth",
                    "skewness", "kurtosis"))
  lo <- qf(0.505, 8, 8); hi <- qf(0.995, 8, 8)
  m <- integrate(function(x) x * 2 * df(x, 8, 8), lo, hi, rel.tol = 1e-10)$value
  expect_equal(s$mean[1], m, tolerance = 1e-4)
  expect_equal(s$median[1], qf(0.75, 8, 8), tolerance = 1e-12)
  for (j in 2:4)
    expect_equal(s[[c("variance", "third", "fourth")[j - 1]]][1],
                 integrate(function(x) (x - s$mean[1])^j * 2 * df(x, 8, 8), lo, hi,
                           rel.tol = 1e-10)$value, tolerance = 1e-4)
  # k = 4: the same integrals of the library's own density.
  lo <- qmaxFratio(0.01, 5, 4); hi <- qmaxFratio(0.99, 5, 4)
  expect_equal(s$mean[2], integrate(function(x) x * dmaxFratio(x, 5, 4), lo, hi)$value,
               tolerance = 1e-4)
  expect_equal(s$variance[2], integrate(function(x) (x - s$mean[2])^2 * dmaxFratio(x, 5, 4),
                                        lo, hi)$value, tolerance = 1e-4)
  expect_equal(s$median[2], qmaxFratio(0.5, 5, 4))
  grid <- lo + (hi - lo) / 127 * 0:127
  expect_equal(s$mode[2], grid[which.max(dmaxFratio(grid, 5, 4))], tolerance = 1e-12)
  # No quantiles (df = 0, df > 160, k > 24): NA everywhere, at once.
  expect_true(all(is.na(unlist(s[3:5, 3:10]))))
})

test_that("entry points, scalar functions and the table are exported by name", {
  names <- c("pmaxFratioR", "umaxFratioR", "dmaxFratioR", "qmaxFratioR", "rmaxFratioR",
             "smaxFratioR", "_Z10pmaxfratiodii", "_Z10qmaxfratiodii", "_Z10fmaxfratiodii",
             "_Z10xmaxfratiodii", "_Z10rmaxFratioPdiiiS_", "_Z10smaxFratioiiPdS_S_S_S_S_",
             "_Z22GetClosestJohnsonParmsii")
  for (e in names) expect_true(exported(e), info = e)
  expect_true(exported("maxFratioJohnsonTable"))
})
