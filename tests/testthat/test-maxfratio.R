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
    # qf inverts 1 - (1 - p) / 2 as rounded: at 0.999 and df = 1 its own upper
    # tail is 1e-16 (1e-13 relative) off; the round trip holds to rounding.
    expect_equal(qmaxFratio(p, df, 2), qf(1 - (1 - p) / 2, df, df), tolerance = 1e-12)
    expect_equal(pmaxFratio(qmaxFratio(p, df, 2, lower.tail = FALSE), df, 2, lower.tail = FALSE),
                 p, tolerance = 1e-14)
  }
})

test_that("k = 2: far tails and their logs from the F distribution's own", {
  far <- data.frame(x = c(1e10, 1e100, 1e300, 1e40), df = c(1, 4, 2, 30))
  for (i in seq_len(nrow(far))) with(far[i, ], {
    expect_equal(pmaxFratio(x, df, 2, lower.tail = FALSE, log.p = TRUE),
                 log(2) + pf(x, df, df, lower.tail = FALSE, log.p = TRUE), tolerance = 1e-13)
    expect_equal(dmaxFratio(x, df, 2, log = TRUE), log(2) + df(x, df, df, log = TRUE),
                 tolerance = 1e-13)
  })
  # Near 1 the lower tail is the F density's integral from 1, to base R's quadrature.
  for (df in c(1, 10, 1000)) for (x in c(1 + 1e-9, 1 + 1e-4, 1.01)) {
    ref <- integrate(function(t) 2 * df(t, df, df), 1, x, rel.tol = 1e-13)$value
    expect_equal(pmaxFratio(x, df, 2), ref, tolerance = 1e-11, label = sprintf("P(%g; %d)", x, df))
    expect_equal(pmaxFratio(x, df, 2, log.p = TRUE), log(ref), tolerance = 1e-11)
  }
  expect_equal(qmaxFratio(-1000, 4, 2, lower.tail = FALSE, log.p = TRUE),
               qf(-1000 - log(2), 4, 4, lower.tail = FALSE, log.p = TRUE), tolerance = 1e-12)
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

test_that("the quantile has its ends at p = 0 and 1 and keeps its digits near 1", {
  expect_equal(qmaxFratio(c(0, 1), 10, 5), c(1, Inf))
  expect_equal(qmaxFratio(c(0, 1), 10, 2), c(1, Inf))
  expect_equal(qmaxFratio(c(-Inf, 0), 10, 5, log.p = TRUE), c(1, Inf))
  expect_equal(qmaxFratio(c(0, 1), 10, 5, lower.tail = FALSE), c(Inf, 1))
  expect_equal(qmaxFratio(0.05, 10, 5, lower.tail = FALSE), qmaxFratio(0.95, 10, 5))
  expect_equal(qmaxFratio(log(0.3), 10, 5, log.p = TRUE), qmaxFratio(0.3, 10, 5))
  # Near 1 the lower tail is about c (x - 1)^(k - 1): tiny p give x - 1 to
  # full relative precision, not a floor.
  q <- qmaxFratio(c(1e-12, 1e-20, 1e-100), 160, 3)
  expect_equal(pmaxFratio(q[1:2], 160, 3), c(1e-12, 1e-20), tolerance = 1e-9)
  expect_true(all(q > 1) || q[3] == 1)
  expect_equal(q[3], 1)  # 1 + 1e-50 is 1
  # k = 1: the ratio is always 1.
  expect_equal(qmaxFratio(c(0, 0.1, 0.9, 1), 5, 1), rep(1, 4))
})

test_that("outside the support and at its ends", {
  x <- c(-3, 0, 0.2, 0.999, 1, Inf)
  for (k in c(2, 5)) {
    expect_identical(pmaxFratio(x, 6, k), c(0, 0, 0, 0, 0, 1))
    expect_identical(pmaxFratio(x, 6, k, lower.tail = FALSE), c(1, 1, 1, 1, 1, 0))
    expect_identical(pmaxFratio(x, 6, k, log.p = TRUE), log(c(0, 0, 0, 0, 0, 1)))
    expect_identical(dmaxFratio(x[-5], 6, k), c(0, 0, 0, 0, 0))
    expect_identical(dmaxFratio(x[-5], 6, k, log = TRUE), rep(-Inf, 5))
  }
  # The density at 1 is 0 for k >= 3 and twice the F density for k = 2.
  expect_identical(dmaxFratio(1, 6, 5), 0)
  expect_equal(dmaxFratio(1, 6, 2), 2 * df(1, 6, 6), tolerance = 1e-14)
  # k = 1 is the point 1, as a normal of sd 0 in base R: all the mass at 1,
  # an infinite density there.
  expect_identical(pmaxFratio(c(0.5, 1, 1.5, 40), 6, 1), c(0, 1, 1, 1))
  expect_identical(dmaxFratio(c(0.5, 1, 1.5), 6, 1), c(0, Inf, 0))
  expect_identical(dnorm(0, 0, 0), Inf)
  s <- smaxFratio(6, 1)
  expect_equal(unlist(s[c("mean", "median", "mode", "variance", "third", "fourth")]),
               c(mean = 1, median = 1, mode = 1, variance = 0, third = 0, fourth = 0))
})

test_that("invalid parameters give NaN with one warning; NA and NaN stay", {
  big <- .Machine$integer.max
  expect_warning(p <- pmaxFratio(2, c(0, -2, 3, 2.5, 3), c(4, 4, 0, 3, 3.5)), "NaNs produced")
  expect_identical(p, rep(NaN, 5))
  expect_warning(d <- dmaxFratio(2, c(3, 0), c(-1, 4)), "NaNs produced")
  expect_identical(d, c(NaN, NaN))
  expect_warning(q <- qmaxFratio(c(-0.1, 1.1, 0.5, 0.5), c(3, 3, 0, 3), c(4, 4, 4, 0)),
                 "NaNs produced")
  expect_identical(q, rep(NaN, 4))
  expect_warning(q <- qmaxFratio(0.1, 3, 4, log.p = TRUE), "NaNs produced")
  expect_identical(q, NaN)
  expect_silent(v <- pmaxFratio(c(NA, NaN, 2, 2), c(3, 3, NA, NaN), 4))
  expect_identical(v, c(NA, NaN, NA, NaN))
  expect_silent(v <- qmaxFratio(c(NA, NaN), 3, 4))
  expect_identical(v, c(NA, NaN))
  e <- tryCatch(pmaxFratio("2", 3, 4), error = function(e) e)
  expect_match(conditionMessage(e), "'q'")
  expect_identical(deparse(conditionCall(e)), 'pmaxFratio("2", 3, 4)')
  expect_error(qmaxFratio(0.5, "a", 4), "'df'")
  # Extreme but valid parameters give numbers.
  expect_true(all(is.finite(c(pmaxFratio(1e300, 3, 4), dmaxFratio(1e300, 3, 4),
                              pmaxFratio(1.5, big, 3), pmaxFratio(3, 2, big)))))
  expect_length(pmaxFratio(numeric(0), 3, 4), 0)
  expect_identical(names(pmaxFratio(c(a = 2, b = 3), 3, 4)), c("a", "b"))
  expect_identical(dim(dmaxFratio(matrix(2:5, 2), 3, 4)), c(2L, 2L))
  expect_identical(pmaxFratio(2, 3, 4, lower.tail = NA), pmaxFratio(2, 3, 4))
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
  expect_warning(r <- rmaxFratio(2, c(-1, 4), c(4, 0)), "NAs produced")
  expect_identical(r, c(NaN, NaN))
  expect_silent(r <- rmaxFratio(3, c(NA, 4), 4))
  expect_identical(is.na(r), c(TRUE, FALSE, TRUE))
})

test_that("the summary integrates the density over its central 98 %", {
  expect_warning(s <- smaxFratio(c(8, 5, 0, 200, 10), c(2, 4, 3, 4, 30)), "NaNs produced")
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
  # The mode is the density's maximum; for k = 2 the folded F density falls from 1.
  expect_equal(s$mode[1], 1)
  m <- optimize(function(x) dmaxFratio(x, 5, 4), c(lo, hi), maximum = TRUE, tol = 1e-10)$maximum
  expect_equal(s$mode[2], m, tolerance = 1e-6)
  expect_gt(dmaxFratio(s$mode[2], 5, 4), max(dmaxFratio(s$mode[2] * (1 + c(-1, 1) * 1e-4), 5, 4)))
  # df = 0: NaN everywhere; beyond the stored starting curves (df > 160, k > 24)
  # the quantiles and with them the summary are defined.
  expect_true(all(is.nan(unlist(s[3, 3:10]))))
  for (i in 4:5) with(s[i, ], {
    expect_equal(median, qmaxFratio(0.5, df, k))
    lo <- qmaxFratio(0.01, df, k); hi <- qmaxFratio(0.99, df, k)
    expect_equal(mean, integrate(function(x) x * dmaxFratio(x, df, k), lo, hi,
                                 rel.tol = 1e-10)$value, tolerance = 1e-8)
    expect_equal(variance, integrate(function(x) (x - mean)^2 * dmaxFratio(x, df, k), lo, hi,
                                     rel.tol = 1e-10)$value, tolerance = 1e-8)
  })
})

test_that("the .C summary keeps its grid mode and its NA beyond the stored curves", {
  out <- native("smaxFratioR", c(5L, 200L, 10L), c(4L, 4L, 30L), 3L, double(3), double(3),
                double(3), double(3), double(3), double(3))
  lo <- qmaxFratio(0.01, 5, 4); hi <- qmaxFratio(0.99, 5, 4)
  grid <- lo + (hi - lo) / 127 * 0:127
  expect_equal(out[[6]][1], grid[which.max(dmaxFratio(grid, 5, 4))], tolerance = 1e-9)
  expect_true(all(is.na(vapply(out[4:9], function(v) v[2:3], numeric(2)))))
})

test_that("entry points, scalar functions and the table are exported by name", {
  names <- c("pmaxFratioR", "umaxFratioR", "dmaxFratioR", "qmaxFratioR", "rmaxFratioR",
             "smaxFratioR", "_Z10pmaxfratiodii", "_Z10qmaxfratiodii", "_Z10fmaxfratiodii",
             "_Z10xmaxfratiodii", "_Z10rmaxFratioPdiiiS_", "_Z10smaxFratioiiPdS_S_S_S_S_",
             "_Z22GetClosestJohnsonParmsii")
  for (e in names) expect_true(exported(e), info = e)
  expect_true(exported("maxFratioJohnsonTable"))
})

test_that("the .C entry points keep their stored results within the integrals' tolerance", {
  # Stored from the entry points before the quadrature changed (see the file's
  # header). The closed forms (k = 2), the NA elements and the variates are
  # unchanged bit for bit; the integrals moved by less than the relative
  # tolerance 1e-4 they were specified with (the old ones cut the range at the
  # chi-square quantiles of 1e-10, hence the absolute 1e-8); the quantiles by
  # the error of the old lower tail.
  s <- eval(parse(test_path("maxfratio-entries.R")))
  g <- s$grid
  n <- nrow(g)
  two <- g$k == 2
  for (e in c("p", "u", "d")) {
    new <- native(paste0(e, "maxFratioR"), as.double(g$x), g$df, g$k, n, double(n))[[5]]
    old <- s$tails[[e]]
    expect_identical(is.na(new), is.na(old), info = e)
    expect_identical(new[two], old[two], info = e)
    ok <- !is.na(old) & !two
    expect_true(all(abs(new[ok] - old[ok]) <= 1e-4 * abs(old[ok]) + 1e-8), info = e)
  }
  gq <- s$qgrid
  new <- native("qmaxFratioR", gq$p, gq$df, gq$k, nrow(gq), double(nrow(gq)))[[5]]
  expect_identical(is.na(new), is.na(s$quantiles))
  expect_identical(new[gq$k == 2], s$quantiles[gq$k == 2])
  expect_equal(new, s$quantiles, tolerance = 1e-4)
  expect_true(all(new[gq$k != 2] >= 1.000001, na.rm = TRUE))
  gs <- s$sgrid
  m <- nrow(gs)
  out <- native("smaxFratioR", gs$df, gs$k, m, double(m), double(m), double(m), double(m),
                double(m), double(m))[4:9]
  names(out) <- names(s$summary)
  expect_equal(out, s$summary, tolerance = 1e-4)
  set.seed(s$seed)
  expect_identical(native("rmaxFratioR", c(3L, 7L), c(2L, 5L), 7L, 2L, double(7))[[5]],
                   s$variates)
  # The old upper tail was 1 minus the lower and went below 0 far out.
  expect_true(all(native("umaxFratioR", as.double(g$x), g$df, g$k, n, double(n))[[5]] >= 0,
                  na.rm = TRUE))
})

# ---- Against stored high-precision values ----------------------------------
# tests/testthat/maxfratio-mpmath.csv and maxfratio-mpmath-quantiles.csv were
# made once by tools/mpmath-maxfratio.py: each tail and the density as its own
# integral, evaluated by mpmath at 30 or more digits (see the script).
mpmath_table <- function(file)
  read.csv(test_path(file), colClasses = "character")

# The natural log of a decimal string, also beyond the range of doubles.
log_of <- function(s) {
  parts <- regmatches(s, regexec("^([0-9.]+)(?:e([-+]?[0-9]+))?$", s))
  vapply(parts, function(m) log(as.numeric(m[2])) + if (nzchar(m[3])) as.numeric(m[3]) * log(10) else 0, 0)
}

test_that("tails, logs and density agree with mpmath to 1e-10 across body and far tails", {
  ref <- mpmath_table("maxfratio-mpmath.csv")
  x <- as.numeric(ref$x); df <- as.numeric(ref$df); k <- as.numeric(ref$k)
  # A tail above 1/2 has its log from the other tail's reference (its own
  # decimal string rounds to 1 where the other is below 1e-16).
  logs <- list(lower = log_of(ref$lower), upper = log_of(ref$upper), density = log_of(ref$density))
  near1 <- function(own, other) ifelse(own > log(0.5), log1p(-exp(other)), own)
  logs$lower <- near1(logs$lower, log_of(ref$upper))
  logs$upper <- near1(logs$upper, log_of(ref$lower))
  for (what in c("lower", "upper", "density")) {
    logref <- logs[[what]]
    got <- switch(what,
                  lower = pmaxFratio(x, df, k, log.p = TRUE),
                  upper = pmaxFratio(x, df, k, lower.tail = FALSE, log.p = TRUE),
                  density = dmaxFratio(x, df, k, log = TRUE))
    # 1e-10 relative in the value is 1e-10 absolute in its log; logs near 0
    # (tails near 1) are compared relative to themselves.
    err <- abs(got - logref) / pmax(pmin(1, abs(logref)), .Machine$double.xmin)
    label <- sprintf("%s at x = %s, df = %s, k = %s", what, ref$x, ref$df, ref$k)
    for (i in seq_along(x)) expect_lte(err[i], 1e-10, label = label[i])
    plain <- exp(logref) > 1e-300
    value <- switch(what,
                    lower = pmaxFratio(x, df, k),
                    upper = pmaxFratio(x, df, k, lower.tail = FALSE),
                    density = dmaxFratio(x, df, k))
    expect_equal(value[plain], exp(logref[plain]), tolerance = 1e-10, label = what)
  }
})

test_that("round trips q(p(x)) and p(q(p)) in both tails and on the log scale", {
  ref <- mpmath_table("maxfratio-mpmath.csv")
  x <- as.numeric(ref$x); df <- as.numeric(ref$df); k <- as.numeric(ref$k)
  for (lower in c(TRUE, FALSE)) {
    lp <- pmaxFratio(x, df, k, lower.tail = lower, log.p = TRUE)
    # Where the tail is not near 1 (there x is ill-conditioned in it).
    use <- lp < log(0.9) & lp > -1e5
    back <- qmaxFratio(lp[use], df[use], k[use], lower.tail = lower, log.p = TRUE)
    expect_equal(back, x[use], tolerance = 1e-10, label = paste("q(p(x)), lower", lower))
  }
  grid <- expand.grid(p = c(1e-300, 1e-100, 1e-10, 0.01, 0.3), df = c(4, 10, 300, 5000),
                      k = c(3, 12, 200, 1000))
  q <- qmaxFratio(grid$p, grid$df, grid$k, lower.tail = FALSE)
  ok <- is.finite(q)
  expect_true(all(ok[grid$df >= 10]))
  expect_equal(pmaxFratio(q[ok], grid$df[ok], grid$k[ok], lower.tail = FALSE), grid$p[ok],
               tolerance = 1e-10)
  # The lower tail as given, where x - 1 keeps enough digits (the tail's
  # condition number in x is (k - 1) x / (x - 1)).
  low <- grid$p >= 0.01
  q <- qmaxFratio(grid$p[low], grid$df[low], grid$k[low])
  expect_equal(pmaxFratio(q, grid$df[low], grid$k[low]), grid$p[low], tolerance = 1e-10)
  q <- qmaxFratio(-1000, c(10, 300), c(3, 30), lower.tail = FALSE, log.p = TRUE)
  expect_equal(pmaxFratio(q, c(10, 300), c(3, 30), lower.tail = FALSE, log.p = TRUE),
               c(-1000, -1000), tolerance = 1e-12)
  q <- qmaxFratio(-1e-20, c(10, 300), c(3, 30), log.p = TRUE)
  expect_equal(pmaxFratio(q, c(10, 300), c(3, 30), log.p = TRUE), c(-1e-20, -1e-20),
               tolerance = 1e-9)
})

test_that("quantiles against mpmath; the exact 1 % point for df 8, k 12 is 20.244", {
  ref <- mpmath_table("maxfratio-mpmath-quantiles.csv")
  p <- as.numeric(ref$p)
  expect_equal(qmaxFratio(p, as.numeric(ref$df), as.numeric(ref$k), lower.tail = FALSE),
               as.numeric(ref$x), tolerance = 1e-10)
  expect_equal(round(qmaxFratio(0.01, 8, 12, lower.tail = FALSE), 3), 20.244)
  expect_equal(round(qmaxFratio(0.99, 8, 12), 3), 20.244)
})
