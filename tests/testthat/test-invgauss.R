# Closed forms written here, independent of the library's arrangement of
# the terms: the density, and the tails with the second normal term formed
# on the log scale.
ig_density <- function(x, m, l) sqrt(l / (2 * pi * x^3)) * exp(-l * (x - m)^2 / (2 * m^2 * x))
ig_lower <- function(x, m, l) {
  s <- sqrt(l / x)
  pnorm(s * (x / m - 1)) + exp(2 * l / m + pnorm(-s * (x / m + 1), log.p = TRUE))
}
ig_upper <- function(x, m, l) {
  s <- sqrt(l / x)
  pnorm(s * (x / m - 1), lower.tail = FALSE) - exp(2 * l / m + pnorm(-s * (x / m + 1), log.p = TRUE))
}
# Quantile by a bracketed search on the log scale, on the nearer tail.
ig_quantile <- function(p, m, l) {
  f <- if (p <= 0.5) function(y) log(ig_lower(exp(y), m, l)) - log(p)
       else function(y) { v <- log(ig_upper(exp(y), m, l)) - log1p(-p); if (is.na(v)) -1e300 else v }
  exp(suppressWarnings(uniroot(f, log(m) + c(-40, 12), tol = 1e-14, maxiter = 2000)$root))
}

test_that("density and tails agree with the closed forms", {
  cases <- expand.grid(x = c(0.01, 0.3, 1, 2.5, 10, 60), m = c(0.5, 1, 5), l = c(0.2, 1, 20))
  expect_equal(dinvGauss(cases$x, cases$m, cases$l), ig_density(cases$x, cases$m, cases$l),
               tolerance = 1e-12)
  expect_equal(pinvGauss(cases$x, cases$m, cases$l), ig_lower(cases$x, cases$m, cases$l),
               tolerance = 1e-12)
  upper <- pinvGauss(cases$x, cases$m, cases$l, lower.tail = FALSE)
  keep <- upper > 1e-250
  expect_equal(upper[keep], ig_upper(cases$x, cases$m, cases$l)[keep], tolerance = 1e-9)
  expect_equal(dinvGauss(2, 1, 3, log = TRUE), log(ig_density(2, 1, 3)))
  expect_equal(pinvGauss(2, 1, 3, log.p = TRUE), log(ig_lower(2, 1, 3)))
})

test_that("the upper tail keeps its digits where 1 - p1 rounds to 1", {
  exact <- integrate(function(x) ig_density(x, 0.5, 5), 7, Inf, rel.tol = 1e-12)$value
  u <- pinvGauss(7, 0.5, 5, lower.tail = FALSE)
  expect_gt(u, 0)
  expect_equal(u, exact, tolerance = 1e-8)
  expect_equal(u, 2.9e-29, tolerance = 0.01)
  # far out in the tail the result stays a probability
  far <- pinvGauss(10^(1:8), 1, 0.5, lower.tail = FALSE)
  expect_true(all(far >= 0 & far <= 1))
  expect_true(all(diff(far) <= 0))
})

test_that("the tails are right across 2 lambda / mu = 709.196..., where exp() overflows", {
  guard <- 709.1962086421661
  for (e in c(guard - 0.01, guard, guard + 0.01, 709, 2000, 1e5)) {
    l <- e / 2
    lower <- integrate(function(x) ig_density(x, 1, l), 0, 1, rel.tol = 1e-12)$value
    expect_equal(pinvGauss(1, 1, l), lower, tolerance = 1e-9)
    expect_equal(pinvGauss(1, 1, l, lower.tail = FALSE), 1 - lower, tolerance = 1e-9)
  }
  expect_equal(pinvGauss(1, 1, 709 / 2), 0.5106, tolerance = 1e-4)
  expect_false(anyNA(pinvGauss(c(0.9, 1, 1.1), 1, c(354.6, 1e4, 1e8))))
  # at x = mu the second term is phi(0) times the Mills ratio of b = 2 sqrt(lambda / mu)
  l <- c(1e5, 1e7, 1e12, 1e20, 1e100)
  second <- dnorm(0) / (2 * sqrt(l)) * (1 - 1 / (4 * l))
  expect_equal(pinvGauss(1, 1, l) - 0.5, second, tolerance = 1e-6)
  expect_equal(0.5 - pinvGauss(1, 1, l, lower.tail = FALSE), second, tolerance = 1e-6)
})

test_that("values outside the support follow base R; invalid parameters give NaN with the warning", {
  expect_equal(dinvGauss(c(-1, 0), 1, 1), c(0, 0))
  expect_equal(dinvGauss(c(-1, 0), 1, 1, log = TRUE), c(-Inf, -Inf))
  expect_equal(pinvGauss(c(-1, 0), 1, 1), c(0, 0))
  expect_equal(pinvGauss(c(-1, 0), 1, 1, lower.tail = FALSE), c(1, 1))
  bad <- list(c(0, 1), c(-1, 1), c(1, 0), c(1, -2), c(-Inf, 1), c(1, Inf))
  for (b in bad) {
    expect_warning(expect_identical(dinvGauss(1, b[1], b[2]), NaN), "NaNs produced")
    expect_warning(expect_identical(pinvGauss(1, b[1], b[2]), NaN), "NaNs produced")
    expect_warning(expect_identical(pinvGauss(1, b[1], b[2], lower.tail = FALSE), NaN), "NaNs produced")
    expect_warning(expect_identical(qinvGauss(0.5, b[1], b[2]), NaN), "NaNs produced")
    expect_warning(expect_identical(qinvGauss(0, b[1], b[2]), NaN), "NaNs produced")
  }
  expect_identical(qinvGauss(c(NA, NaN), 1, 1), c(NA, NaN))
  expect_identical(dinvGauss(1, c(NA, NaN), 1), c(NA, NaN))
  expect_warning(expect_identical(qinvGauss(c(-0.1, 1.5), 1, 1), c(NaN, NaN)), "NaNs produced")
  expect_warning(expect_identical(qinvGauss(0.1, 1, 1, log.p = TRUE), NaN), "NaNs produced")
  # the far ends of the support
  expect_equal(dinvGauss(c(1e-200, Inf), 1, 1), c(0, 0))
  expect_equal(pinvGauss(c(1e-200, Inf), 1, 1), c(0, 1))
  expect_equal(pinvGauss(c(1e-200, Inf), 1, 1, lower.tail = FALSE), c(1, 0))
  expect_error(dinvGauss("a", 1, 1), "'x'")
  expect_error(pinvGauss(1, "m", 1), "'mean'")
  expect_error(qinvGauss(0.5, 1, list()), "'shape'")
})

test_that("an infinite mean is the Levy distribution", {
  x <- c(0.01, 0.5, 2, 100); l <- 1.5
  expect_equal(dinvGauss(x, Inf, l), sqrt(l / (2 * pi * x^3)) * exp(-l / (2 * x)), tolerance = 1e-14)
  expect_equal(pinvGauss(x, Inf, l), 2 * pnorm(-sqrt(l / x)), tolerance = 1e-14)
  expect_equal(pinvGauss(x, Inf, l, lower.tail = FALSE), 1 - 2 * pnorm(-sqrt(l / x)),
               tolerance = 1e-14)
  p <- c(1e-10, 0.3, 0.5, 0.9, 1 - 1e-10)
  expect_equal(qinvGauss(p, Inf, l), l / qnorm(p / 2)^2, tolerance = 1e-12)
  expect_equal(qinvGauss(c(0, 1), Inf, l), c(0, Inf))
  # n normals, then n uniforms, as for a finite mean
  set.seed(2)
  r <- rinvGauss(4, Inf, l)
  after <- runif(1)
  set.seed(2)
  z <- rnorm(4); runif(4)
  expect_equal(r, l / z^2)
  expect_equal(runif(1), after)
})

test_that("quantiles are right to 1e-6 over the whole range of p", {
  ps <- c(1e-10, 1e-8, 1e-6, 1e-4, 0.01, 0.1, 0.3, 0.5, 0.7, 0.9, 0.99,
          1 - 1e-4, 1 - 1e-6, 1 - 1e-8, 1 - 1e-10)
  for (ml in list(c(1, 1), c(1, 3), c(5, 20), c(1, 100), c(10, 0.1), c(1e-6, 1e-4), c(1, 1e9))) {
    q <- qinvGauss(ps, ml[1], ml[2])
    ref <- vapply(ps, ig_quantile, 0, m = ml[1], l = ml[2])
    expect_lt(max(abs(q / ref - 1)), 1e-6, label = paste(ml, collapse = ", "))
  }
  # cases where the classic start led to a wrong root or to none
  expect_equal(qinvGauss(1e-4, 1, 3), 0.1466, tolerance = 1e-3)
  expect_equal(qinvGauss(1 - 1e-6, 5, 20), 34.11, tolerance = 1e-3)
  expect_equal(qinvGauss(1e-6, 1, 3), ig_quantile(1e-6, 1, 3), tolerance = 1e-6)
  # narrow distributions: the quantiles are mu (1 + z sqrt(mu / lambda)) nearly
  z <- qnorm(c(1e-10, 0.5, 1 - 1e-10))
  expect_equal(qinvGauss(c(1e-10, 0.5, 1 - 1e-10), 1, 1e20) - 1, z * 1e-10, tolerance = 1e-3)
  # where the quantile is mu / e, a fixed scale of mu / e put the root at
  # ln 1 = 0, where Newton's relative test cannot be met
  for (ml in list(c(1, 1), c(1, 3), c(5, 20), c(1, 100), c(10, 0.1))) {
    x <- ml[1] / exp(1) * (1 + c(0, 1e-15, 1e-12))
    expect_equal(qinvGauss(pinvGauss(x, ml[1], ml[2]), ml[1], ml[2]), x, tolerance = 1e-7)
  }
  # far beyond 1e-10 the quantile still answers
  expect_equal(pinvGauss(qinvGauss(1e-300, 1, 1), 1, 1), 1e-300, tolerance = 1e-5)
})

test_that("quantiles follow the tail and log arguments and return the ends at 0 and 1", {
  expect_equal(qinvGauss(c(0, 1), 2, 3), c(0, Inf))
  expect_equal(qinvGauss(c(0, 1), 2, 3, lower.tail = FALSE), c(Inf, 0))
  expect_equal(qinvGauss(log(0.2), 2, 3, log.p = TRUE), qinvGauss(0.2, 2, 3))
  expect_equal(qinvGauss(0.2, 2, 3, lower.tail = FALSE), qinvGauss(0.8, 2, 3))
  x <- qinvGauss(c(0.05, 0.5, 0.95), c(1, 2, 3), 4)
  expect_equal(pinvGauss(x, c(1, 2, 3), 4), c(0.05, 0.5, 0.95), tolerance = 1e-7)
  # the native quantile keeps its stop at p = 0 and p = 1
  for (p in c(0, 1))
    expect_error(.C("qinvGaussR", p, 1, 1, 1L, double(1), PACKAGE = "Velmora"),
                 "Infinite value in NewtonRoot()", fixed = TRUE)
})

# Michael, Schucany and Haas from n normals, then n uniforms.
msh <- function(z, u, m, l) {
  y <- z^2
  x1 <- m + m^2 * y / (2 * l) - (m / (2 * l)) * sqrt(4 * m * l * y + m^2 * y^2)
  ifelse(m / (m + x1) > u, x1, m^2 / x1)
}

test_that("variates use n normals then n uniforms per parameter set", {
  set.seed(11)
  x <- rinvGauss(5, 2, 3)
  set.seed(11)
  z <- rnorm(5); u <- runif(5)
  expect_equal(x, msh(z, u, 2, 3), tolerance = 1e-12)
  # recycled sets: n = 7, M = 3 draws 3 variates per set, and the stream
  # goes on after all 9
  m <- c(1, 2, 3); l <- c(0.5, 4, 9)
  set.seed(5)
  x <- .C("rinvGaussR", m, l, 7L, 3L, result = double(7), PACKAGE = "Velmora")$result
  after <- runif(1)
  set.seed(5)
  sets <- lapply(1:3, function(i) { z <- rnorm(3); u <- runif(3); msh(z, u, m[i], l[i]) })
  expect_equal(runif(1), after)
  expect_equal(x, c(sets[[1]][1], sets[[2]][1], sets[[3]][1], sets[[1]][2], sets[[2]][2],
                    sets[[3]][2], sets[[1]][3]), tolerance = 1e-12)
  set.seed(5)
  expect_equal(rinvGauss(7, m, l), x)
})

test_that("variates of an invalid set are NA and still take their normals", {
  set.seed(3)
  expect_warning(x <- rinvGauss(4, -1, 1), "NAs produced")
  next_u <- runif(1)
  set.seed(3)
  rnorm(4)
  expect_equal(x, rep(NA_real_, 4))
  expect_equal(runif(1), next_u)
  set.seed(4)
  x <- rinvGauss(1000, c(0.01, 1, 100), c(1e-4, 1, 1e6))
  expect_true(all(x > 0 & is.finite(x)))
  expect_equal(rinvGauss(0, 1, 1), numeric(0))
  # extreme shape ratios keep the variates inside the support
  expect_true(all(rinvGauss(50, 1, 1e-17) > 0))
})

test_that("entry points and scalar functions are exported by name", {
  for (e in c("dinvGaussR", "pinvGaussR", "uinvGaussR", "qinvGaussR", "rinvGaussR",
              "_Z9finvGaussddd", "_Z9pinvGaussddd", "_Z9qinvGaussddd", "_Z9xinvGaussddd",
              "_Z9rinvGaussPdidd", "_Z17finvGaussCallbackd", "_Z17xinvGaussCallbackd"))
    expect_true(exported(e), info = e)
})

# High-precision references (tools/mpmath-invgauss-pearson.py: the closed
# forms at 60 digits with mpmath): log density and both log tails for
# shape / mean from 1e-2 to 1e4, x / mean from 1e-4 to 1e5, tails to 1e-300.
test_that("log densities and log tails agree with the high-precision references", {
  ref <- read.csv(test_path("ref-invgauss.csv"))
  with(ref, {
    expect_lt(max(abs(dinvGauss(x, mean, shape, log = TRUE) - logd)), 1e-12)
    expect_lt(max(abs(pinvGauss(x, mean, shape, log.p = TRUE) - loglower)), 1e-12)
    expect_lt(max(abs(pinvGauss(x, mean, shape, lower.tail = FALSE, log.p = TRUE) - logupper)), 1e-12)
    expect_lt(max(abs(pinvGauss(x, mean, shape, lower.tail = FALSE) / exp(logupper) - 1)), 1e-12)
  })
  # the far ends where the plain density underflows, and far upper quantiles
  expect_equal(dinvGauss(1e5, 1, 1, log = TRUE), -log(2 * pi) / 2 - 1.5 * log(1e5) - (1e5 - 1)^2 / 2e5,
               tolerance = 1e-14)
  expect_equal(dinvGauss(c(1e-3, 500), 1, 3, log = TRUE), c(-1487.0095, -756.6945), tolerance = 1e-7)
  expect_equal(ig_upper(qinvGauss(1e-20, 1, 1, lower.tail = FALSE), 1, 1), 1e-20, tolerance = 1e-10)
  expect_equal(qinvGauss(1 - 1e-12, 10, 0.1), 34812.58413548817, tolerance = 1e-12)
})

test_that("quantiles round-trip to 1e-12 through both tails, plain and log, down to 1e-300", {
  lp <- c(-log(10) * c(300, 200, 100, 50, 20, 10, 5, 2, 1), log(c(0.3, 0.5, 0.7, 0.9, 0.99)))
  for (m in c(1e-3, 1, 7)) for (ratio in 10^seq(-2, 4, by = 0.5)) for (lower in c(TRUE, FALSE)) {
    l <- ratio * m
    q <- qinvGauss(lp, m, l, lower.tail = lower, log.p = TRUE)
    expect_lt(max(abs(pinvGauss(q, m, l, lower.tail = lower, log.p = TRUE) - lp)), 1e-12,
              label = paste(m, l, lower))
    q <- qinvGauss(exp(lp), m, l, lower.tail = lower)
    expect_lt(max(abs(pinvGauss(q, m, l, lower.tail = lower) / exp(lp) - 1)), 1e-12,
              label = paste(m, l, lower))
  }
  expect_equal(qinvGauss(-1000, 1, 1, log.p = TRUE), 1 / (2 * qgamma(-1000, 0.5, log.p = TRUE, lower.tail = FALSE)),
               tolerance = 1e-3)
})

test_that("dispersion is 1 / shape, as statmod takes it, and sinvGauss gives the closed forms", {
  expect_identical(dinvGauss(2, 1, dispersion = 0.25), dinvGauss(2, 1, 4))
  expect_identical(pinvGauss(2, 1, dispersion = 0.25, lower.tail = FALSE), pinvGauss(2, 1, 4, lower.tail = FALSE))
  expect_identical(qinvGauss(0.3, 1, dispersion = 0.25), qinvGauss(0.3, 1, 4))
  expect_identical(pinvGauss(2, 1, dispersion = 0.5), pinvGauss(2, 1, 2))
  set.seed(4); a <- rinvGauss(3, 2, dispersion = 0.5)
  set.seed(4); expect_identical(a, rinvGauss(3, 2, 2))
  expect_error(dinvGauss(1, 1, 2, dispersion = 0.5), "not both")
  expect_error(dinvGauss(1, 1), "shape")
  m <- c(1, 2, 0.5); l <- c(3, 3, 40)
  s <- sinvGauss(m, l)
  expect_named(s, c("shape", "mean", "median", "mode", "variance", "third", "fourth", "skewness", "kurtosis"))
  expect_equal(s$mean, m)
  expect_equal(s$variance, m^3 / l)
  expect_equal(s$third, 3 * m^5 / l^2)
  expect_equal(s$fourth, 15 * m^7 / l^3 + 3 * m^6 / l^2)
  expect_equal(s$mode, m * (sqrt(1 + 9 * m^2 / (4 * l^2)) - 3 * m / (2 * l)))
  expect_equal(s$skewness, 3 * sqrt(m / l))
  expect_equal(s$kurtosis, 15 * m / l)
  expect_equal(pinvGauss(s$median, m, l), rep(0.5, 3), tolerance = 1e-14)
  expect_equal(sinvGauss(2, dispersion = 0.5), sinvGauss(2, 2))
  expect_warning(bad <- sinvGauss(-1, 2), "NaNs produced")
  expect_true(is.nan(bad$median))
})

test_that("the .C entry points give the results stored from the previous version", {
  # tools/store-c-grid-invgauss-pearson.R, run on the version before the frame.
  # The quantile's iteration is new: the earlier one was off by up to 9e-8
  # relative in the body; it stops at p = 0 and 1 as before.
  g <- readRDS(test_path("c-grid-invgauss-pearson.rds"))
  one <- function(entry, grid) vapply(seq_len(nrow(grid)), function(i) {
    args <- unname(lapply(grid, `[`, i))
    tryCatch(do.call(native, c(list(entry), args, list(1L, result = double(1))))$result,
             error = function(e) NA_real_)
  }, 0)
  for (e in c("dinvGaussR", "pinvGaussR", "uinvGaussR")) expect_identical(one(e, g$ig), g[[e]], info = e)
  q <- one("qinvGaussR", g$igq)
  expect_identical(is.na(q), is.na(g$qinvGaussR))
  expect_lt(max(abs(q / g$qinvGaussR - 1), na.rm = TRUE), 2e-7)
  set.seed(1)
  r <- .C("rinvGaussR", c(1, -1, 2.5), c(1, 1, 0.3), 7L, 3L, result = double(7), PACKAGE = "Velmora")$result
  expect_identical(r, g$rinvGaussR)
})

test_that("the frame's conventions: flags as base R reads them, attributes, zero length", {
  expect_identical(pinvGauss(1, 1, 1, lower.tail = 1), pinvGauss(1, 1, 1))
  expect_identical(pinvGauss(1, 1, 1, lower.tail = NA), pinvGauss(1, 1, 1))
  expect_equal(pinvGauss(1, 1, 1, log.p = 1), log(pinvGauss(1, 1, 1)), tolerance = 1e-15)
  expect_identical(dinvGauss(1, 1, 1, log = 1), log(dinvGauss(1, 1, 1)))
  expect_named(pinvGauss(c(a = 1, b = 2), 1, 1), c("a", "b"))
  expect_equal(dim(pinvGauss(matrix(1:4, 2), 1, 1)), c(2L, 2L))
  expect_identical(qinvGauss(numeric(0), 1, 1), numeric(0))
  expect_identical(dinvGauss(1, 1, numeric(0)), numeric(0))
  expect_error(pinvGauss(1, 1, dispersion = "a"), "'dispersion'")
})

test_that("targets within rounding of 1 are solved on the other tail", {
  # A tail of 1 - 1e-300 (or 1 - 1e-12) leaves no slope to solve on; the
  # quantile is that of the complementary tail, 1e-300 (1e-12).
  for (pars in list(c(1, 1e-10), c(1e10, 1e-10), c(1e10, 1), c(1, 1), c(1e-10, 1e-10),
                    c(1e10, 1e10))) {
    mu <- pars[1]; l <- pars[2]
    x <- qinvGauss(-1e-300, mu, l, log.p = TRUE)
    expect_equal(pinvGauss(x, mu, l, lower.tail = FALSE, log.p = TRUE), log(1e-300),
                 tolerance = 1e-12, info = paste(pars))
    y <- qinvGauss(-1e-300, mu, l, lower.tail = FALSE, log.p = TRUE)
    expect_equal(pinvGauss(y, mu, l, log.p = TRUE), log(1e-300), tolerance = 1e-12)
    z <- qinvGauss(1 - 1e-12, mu, l, lower.tail = FALSE)
    expect_equal(pinvGauss(z, mu, l), 1 - (1 - 1e-12), tolerance = 1e-12)
  }
})
