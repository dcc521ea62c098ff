# 2F1(a, b; c; z) by its series, for the closed forms below.
hypergeo_series <- function(a, b, c, z) {
  k <- 0:2000
  sum(exp(lgamma(a + k) + lgamma(b + k) - lgamma(c + k) - lgamma(k + 1) + k * log(z)) *
        gamma(c) / (gamma(a) * gamma(b)))
}

# At rho = 0, r sqrt((N - 2) / (1 - r^2)) has Student's t distribution with
# N - 2 degrees of freedom.
t_lower <- function(r, N) pt(r * sqrt((N - 2) / (1 - r^2)), N - 2)
t_upper <- function(r, N) pt(r * sqrt((N - 2) / (1 - r^2)), N - 2, lower.tail = FALSE)
# The exact density for any rho by its integral form,
# (N - 2) (1 - rho^2)^((N - 1) / 2) (1 - r^2)^((N - 4) / 2) / pi
#   * integral over w > 0 of (cosh w - rho r)^(1 - N).
exact_density <- function(r, N, rho) vapply(r, function(x)
  (N - 2) * (1 - rho^2)^((N - 1) / 2) * (1 - x^2)^((N - 4) / 2) / pi *
    integrate(function(w) (cosh(w) - rho * x)^(1 - N), 0, Inf, rel.tol = 1e-13)$value, 0)
exact_lower <- function(r, N, rho)
  integrate(function(x) exact_density(x, N, rho), -1, r, rel.tol = 1e-11, subdivisions = 1000)$value

test_that("at rho = 0 the probabilities are those of the t distribution", {
  r <- c(-0.999999, -0.99, -0.7, -0.2, 0, 0.1, 0.5, 0.9, 0.9999)
  for (N in c(3, 4, 5, 6, 9, 25, 200)) {
    expect_lt(max(abs(pPearson(r, N) - t_lower(r, N))), 1e-9, label = paste("N =", N))
    expect_lt(max(abs(pPearson(r, N, lower.tail = FALSE) - t_upper(r, N))), 1e-9,
              label = paste("N =", N))
  }
  # small upper tails keep their digits
  expect_equal(pPearson(0.999, 10, lower.tail = FALSE), t_upper(0.999, 10), tolerance = 1e-7)
})

test_that("the probability is right where one Romberg integral stops early or is too coarse", {
  # one integral over the whole range met its test by chance at these points
  r <- c(0.66183750000000019, -0.083416499999999894)
  N <- c(26, 50)
  expect_lt(max(abs(pPearson(r, N) - t_lower(r, N))), 1e-9)
  expect_lt(max(abs(pPearson(r, N, lower.tail = FALSE) - t_upper(r, N))), 1e-9)
  # for large N the distribution is narrower than the finest grid over [-1, 1]
  for (N in c(1e6, 1e7)) {
    r <- c(-3, -1, 0, 0.5, 2) / sqrt(N)
    expect_lt(max(abs(pPearson(r, N) - t_lower(r, N))), 1e-7, label = paste("N =", N))
    expect_lt(max(abs(pPearson(r, N, lower.tail = FALSE) - t_upper(r, N))), 1e-7,
              label = paste("N =", N))
  }
  expect_equal(qPearson(0.9, 1e8), qt(0.9, 1e8 - 2) / sqrt(1e8), tolerance = 1e-6)
})

test_that("for very large N the density and probability keep their digits", {
  # the log-gammas of N and N - 1/2 and the powers of 1 - r^2 are large there
  for (N in c(1e5, 1e8, 1e9, 2147483647)) {
    r <- c(-3, 0, 1, 4) / sqrt(N)
    exact <- dt(r * sqrt((N - 2) / (1 - r^2)), N - 2) * sqrt(N - 2) / (1 - r^2)^1.5
    expect_equal(dPearson(r, N), exact, tolerance = 1e-12, label = paste("N =", N))
    expect_lt(max(abs(pPearson(r, N) - t_lower(r, N))), 1e-8, label = paste("N =", N))
  }
  # tails just inside and outside ten Fisher-z deviations keep their digits
  N <- 1e4
  r <- tanh(c(-10.01, -10, -9.99, 10.01) / sqrt(N - 1))
  expect_equal(pPearson(r[1:3], N), t_lower(r[1:3], N), tolerance = 1e-9)
  expect_equal(pPearson(-r, N, lower.tail = FALSE), t_lower(r, N), tolerance = 1e-9)
})

test_that("for rho within 1e-7 of +-1 the two tails still add up to 1", {
  # 1 - rho r near 0 loses its digits unless it is formed from 1 - |r| and 1 - |rho|
  for (cs in list(c(10, -1 + 1e-10), c(1e4, 1 - 1e-7), c(1e6, -1 + 1e-10))) {
    N <- cs[1]; rho <- cs[2]
    r <- pmax(-1, pmin(1, rho + (-6:6) * (1 - rho^2) / sqrt(N)))
    total <- pPearson(r, N, rho) + pPearson(r, N, rho, lower.tail = FALSE)
    expect_lt(max(abs(total - 1)), 1e-8, label = paste(cs, collapse = ", "))
  }
})

test_that("density and probabilities agree with the exact distribution for rho != 0", {
  cases <- list(c(3, 0.5), c(3, -0.7), c(3, 0.99), c(3, 0.999), c(4, 0.6), c(4, 0.99), c(5, 0.8),
                c(12, -0.4), c(30, 0.9), c(30, 0.999))
  for (cs in cases) {
    N <- cs[1]; rho <- cs[2]
    r <- c(-0.9, -0.3, 0.2, 0.6, 0.95, 0.999)
    expect_equal(dPearson(r, N, rho), exact_density(r, N, rho), tolerance = 1e-10)
    at <- c(-0.5, 0.3, 0.9, 0.995)
    lower <- vapply(at, exact_lower, 0, N = N, rho = rho)
    expect_lt(max(abs(pPearson(at, N, rho) - lower)), 1e-7, label = paste(cs, collapse = ", "))
    expect_lt(max(abs(pPearson(at, N, rho, lower.tail = FALSE) - (1 - lower))), 1e-7,
              label = paste(cs, collapse = ", "))
  }
  expect_equal(dPearson(0.3, 5, 0.2, log = TRUE), log(dPearson(0.3, 5, 0.2)))
  expect_equal(dPearson(0.3, 7, 0.4), dPearson(-0.3, 7, -0.4))
})

test_that("the probabilities are exact at r = -1 and r = 1, and steps at rho = +-1", {
  for (N in c(3, 4, 10)) for (rho in c(-0.5, 0, 0.9)) {
    expect_identical(pPearson(c(-1, 1), N, rho), c(0, 1))
    expect_identical(pPearson(c(-1, 1), N, rho, lower.tail = FALSE), c(1, 0))
  }
  expect_identical(pPearson(c(-1, 0, 0.999, 1), 5, 1), c(0, 0, 0, 1))
  expect_identical(pPearson(c(-1, 0, 1), 5, -1), c(1, 1, 1))
  expect_identical(pPearson(c(-1, 0, 1), 5, -1, lower.tail = FALSE), c(0, 0, 0))
})

test_that("the density at r = +-1 is its limit; outside the support and invalid arguments follow base R", {
  expect_equal(dPearson(c(-1, 1), 5, 0.3), c(0, 0))
  expect_equal(dPearson(c(-1, 1), 3, 0.3), c(Inf, Inf))
  # N = 4: the limit of the closed form, (1 - r^2)^0 = 1
  f4 <- function(r, rho) 2 * gamma(3) * (1 - rho^2)^1.5 * (1 - rho * r)^-2.5 *
    Re(hypergeo_series(0.5, 0.5, 3.5, (1 + rho * r) / 2)) / (sqrt(2 * pi) * gamma(3.5))
  expect_equal(dPearson(c(-1, 1), 4, 0.3), c(f4(-1, 0.3), f4(1, 0.3)), tolerance = 1e-12)
  expect_equal(dPearson(c(-1.01, 1.01), 5, 0.3), c(0, 0))
  expect_equal(dPearson(c(-1.01, 1.01), 5, 0.3, log = TRUE), c(-Inf, -Inf))
  expect_identical(dPearson(c(NA, NaN), 5, 0.3), c(NA, NaN))
  expect_equal(pPearson(c(-1.01, 1.01), 5, 0.3), c(0, 1))
  expect_equal(pPearson(c(-1.01, 1.01), 5, 0.3, lower.tail = FALSE, log.p = TRUE), c(0, -Inf))
  for (bad in list(c(2, 0), c(-4, 0), c(5, 1.1), c(5, -2), c(5, Inf), c(4.5, 0))) {
    expect_warning(expect_identical(dPearson(0.1, bad[1], bad[2]), NaN), "NaNs produced")
    expect_warning(expect_identical(pPearson(0.1, bad[1], bad[2]), NaN), "NaNs produced")
    expect_warning(expect_identical(pPearson(0.1, bad[1], bad[2], lower.tail = FALSE), NaN), "NaNs produced")
    expect_warning(expect_identical(qPearson(0.4, bad[1], bad[2]), NaN), "NaNs produced")
  }
  expect_warning(expect_identical(qPearson(c(-0.1, 1.1), 5), c(NaN, NaN)), "NaNs produced")
  expect_error(pPearson("a", 5), "'q'")
  expect_error(dPearson(0.1, 5, rho = "r"), "'rho'")
})

test_that("quantiles invert the probabilities and return the ends at 0 and 1", {
  p <- c(1e-6, 0.025, 0.3, 0.5, 0.8, 0.975)
  for (cs in list(c(4, 0), c(5, 0.3), c(10, -0.6), c(50, 0.9))) {
    q <- qPearson(p, cs[1], cs[2])
    expect_equal(pPearson(q, cs[1], cs[2]), p, tolerance = 1e-5)
  }
  expect_equal(qPearson(0.5, 8, 0), 0, tolerance = 1e-7)
  expect_equal(qPearson(c(0, 1), 6, 0.4), c(-1, 1))
  expect_equal(qPearson(0.1, 6, 0.4, lower.tail = FALSE), qPearson(0.9, 6, 0.4))
  expect_equal(qPearson(log(0.1), 6, 0.4, log.p = TRUE), qPearson(0.1, 6, 0.4))
})

test_that("quantiles for N = 3 come from a bracketed search", {
  p <- c(1e-6, 0.025, 0.3, 0.5, 0.9, 0.975, 1 - 1e-6)
  tq <- qt(p, 1)
  expect_equal(qPearson(p, 3), tq / sqrt(1 + tq^2), tolerance = 1e-9)
  expect_equal(qPearson(c(0, 1), 3, 0.2), c(-1, 1))
  q <- qPearson(c(0.1, 0.7, 0.975), 3, c(-0.5, 0.99, 0.99))
  expect_equal(pPearson(q, 3, c(-0.5, 0.99, 0.99)), c(0.1, 0.7, 0.975), tolerance = 1e-9)
  # the native quantile keeps its stop: Fisher's z start is not finite
  expect_error(.C("qcorrR", 0.5, 0, 3L, 1L, double(1), PACKAGE = "Velmora"),
               "Infinite value in NewtonRoot()", fixed = TRUE)
  expect_error(.C("qcorrR", 0, 0.3, 6L, 1L, double(1), PACKAGE = "Velmora"),
               "Infinite value in NewtonRoot()", fixed = TRUE)
})

test_that("quantiles answer where the native iteration fails, and at rho = +-1", {
  # the native Newton iteration gives up for these far-tail cases
  expect_error(.C("qcorrR", 1 - 1e-12, 0.8, 6L, 1L, double(1), PACKAGE = "Velmora"), "NewtonRoot")
  q <- qPearson(c(0.5, 1 - 1e-12), 6, 0.8)
  expect_equal(pPearson(q[2], 6, 0.8, lower.tail = FALSE), 1e-12, tolerance = 1e-6)
  expect_equal(q[1], qPearson(0.5, 6, 0.8))
  expect_equal(qPearson(c(0, 0.3, 1), 5, 1), c(-1, 1, 1))
  expect_equal(qPearson(c(0, 0.3, 1), 5, -1), c(-1, -1, 1))
})

# Each variate: N normals for x, then N normals of sd sqrt(1 - rho^2) for y.
sim_cor <- function(N, rho) { x <- rnorm(N); y <- rho * x + rnorm(N, 0, sqrt(1 - rho^2)); cor(x, y) }

test_that("variates are correlations of simulated pairs, N then N normals each", {
  set.seed(21)
  r <- rPearson(4, 6, 0.5)
  set.seed(21)
  expect_equal(r, replicate(4, sim_cor(6, 0.5)), tolerance = 1e-12)
  # recycled sets, the second one invalid: it draws nothing
  set.seed(8)
  r <- .C("rcorrR", c(0.2, 0, -0.7), c(5L, 2L, 4L), 5L, 3L, result = double(5),
          PACKAGE = "Velmora")$result
  set.seed(8)
  a <- replicate(2, sim_cor(5, 0.2)); c3 <- replicate(2, sim_cor(4, -0.7))
  expect_equal(r, c(a[1], NA, c3[1], a[2], NA), tolerance = 1e-12)
  expect_warning(expect_equal(rPearson(3, c(-5L, 2L, 0L)), rep(NA_real_, 3)), "NAs produced")
  set.seed(9)
  r <- rPearson(2000, c(3, 10, 50), c(-0.95, 0, 0.999))
  expect_true(all(abs(r) <= 1 + 1e-12))
  expect_equal(mean(r[seq(2, 2000, 3)]), 0, tolerance = 0.05)
})

test_that("summaries: series moments, median, grid mode, and the rows the library cannot answer", {
  s <- sPearson(c(200, 10), c(0.5, -0.3))
  expect_named(s, c("N", "rho", "mean", "median", "mode", "variance", "third", "fourth",
                    "skewness", "kurtosis"))
  # moments against the exact distribution: the series in q = 1 / (N + 6)
  # have errors of order q^3
  moment <- function(k, N, rho, about = 0)
    integrate(function(x) (x - about)^k * dPearson(x, N, rho), -1, 1, rel.tol = 1e-11)$value
  m <- moment(1, 200, 0.5)
  expect_equal(s$mean[1], m, tolerance = 1e-6)
  expect_equal(s$variance[1], moment(2, 200, 0.5, m), tolerance = 2e-4)
  expect_equal(s$third[1], moment(3, 200, 0.5, m), tolerance = 1e-3)
  expect_equal(s$fourth[1], moment(4, 200, 0.5, m), tolerance = 1e-3)
  expect_equal(s$median[1], qPearson(0.5, 200, 0.5), tolerance = 1e-7)
  peak <- optimize(function(x) dPearson(x, 200, 0.5), c(-1, 1), maximum = TRUE)$maximum
  expect_lt(abs(s$mode[1] - peak), 2 / 127)
  expect_equal(s$skewness, s$third / s$variance^1.5)
  # invalid sets: NA in every output; the native summary says so too
  expect_true(all(is.na(unlist(sPearson(2, 0.5)[3:10]))))
  out <- .C("scorrR", c(0.5, 2), c(10L, 10L), 2L, double(2), double(2), double(2), double(2),
            double(2), double(2), PACKAGE = "Velmora")
  expect_true(all(is.na(vapply(out[4:9], `[`, 0, 2))))
  # N = 3 answers with the searched median; rho = +-1 is a point mass
  s3 <- sPearson(3, 0)
  expect_equal(s3$median, 0, tolerance = 1e-9)
  expect_true(is.na(s3$mode))
  expect_equal(unlist(sPearson(7, -1)[c("mean", "median", "mode", "variance")]),
               c(mean = -1, median = -1, mode = -1, variance = 0))
  # where the native median stops (the root r = 0 of a narrow distribution),
  # the R summary still answers
  expect_error(.C("scorrR", 0, 10000L, 1L, double(1), double(1), double(1), double(1),
                  double(1), double(1), PACKAGE = "Velmora"), "NewtonRoot")
  s <- sPearson(c(10000, 20), c(0, 0.4))
  expect_equal(s$median[1], 0, tolerance = 1e-12)
  expect_equal(s$variance[1], (1 / 10006) * (1 + 7 / 10006 + 49 / 10006^2))
  expect_equal(s$median[2], qPearson(0.5, 20, 0.4))
})

test_that("entry points and scalar functions are exported by name", {
  for (e in c("dcorrR", "pcorrR", "ucorrR", "qcorrR", "rcorrR", "scorrR",
              "_Z12fcorrelationddi", "_Z12pcorrelationddi", "_Z12qcorrelationddi",
              "_Z12xcorrelationddi", "_Z12rcorrelationPdidi", "_Z20fcorrelationCallbackd",
              "_Z20xcorrelationCallbackd"))
    expect_true(exported(e), info = e)
})

# High-precision references (tools/mpmath-invgauss-pearson.py: the closed
# form with mpmath.hyp2f1, its integrals over z = atanh(r) by mpmath.quad at
# 25 digits): log density and both log tails across N, rho, body and far
# tails down to 1e-300.
test_that("log densities and log tails agree with the high-precision references", {
  ref <- read.csv(test_path("ref-pearson.csv"))
  with(ref, {
    expect_lt(max(abs(dPearson(r, N, rho, log = TRUE) - logd)), 1e-11)
    expect_lt(max(abs(pPearson(r, N, rho, log.p = TRUE) - loglower)), 1e-10)
    expect_lt(max(abs(pPearson(r, N, rho, lower.tail = FALSE, log.p = TRUE) - logupper)), 1e-10)
    expect_lt(max(abs(pPearson(r, N, rho) / exp(loglower) - 1)), 1e-10)
    expect_lt(max(abs(pPearson(r, N, rho, lower.tail = FALSE) / exp(logupper) - 1)), 1e-10)
  })
  # rho = 0 is Student's t with N - 2 degrees of freedom in its log and upper forms
  r <- c(-0.999, -0.5, 0.2, 0.99)
  for (N in c(3, 10, 1e4)) {
    t <- r * sqrt((N - 2) / (1 - r^2))
    expect_equal(pPearson(r, N, log.p = TRUE), pt(t, N - 2, log.p = TRUE), tolerance = 1e-14)
    expect_equal(pPearson(r, N, lower.tail = FALSE), pt(t, N - 2, lower.tail = FALSE), tolerance = 1e-14)
  }
})

test_that("quantiles round-trip through both tails, plain and log, down to 1e-300", {
  p <- c(1e-300, 1e-100, 1e-10, 0.01, 0.3, 0.5, 0.9)
  for (N in c(3, 10, 100, 1e4)) for (rho in c(-0.8, 0, 0.5, 0.9)) for (lower in c(TRUE, FALSE)) {
    q <- qPearson(p, N, rho, lower.tail = lower)
    # beyond the last double below 1 the quantile is not representable, and
    # near +-1 a few units in the last place of r move the tail by more than
    # 1e-10: the tolerance adds that move
    ok <- abs(q) < 1
    back <- pPearson(q[ok], N, rho, lower.tail = lower)
    ulps <- abs(pPearson(q[ok] * (1 - 4 * .Machine$double.eps), N, rho, lower.tail = lower) / back - 1)
    expect_true(all(abs(back / p[ok] - 1) < 1e-10 + ulps), label = paste(N, rho, lower))
    ql <- qPearson(log(p), N, rho, lower.tail = lower, log.p = TRUE)
    expect_equal(ql, q, tolerance = 1e-12)
  }
  expect_equal(qPearson(1e-10, 10, -0.9, lower.tail = FALSE), 0.936053958, tolerance = 1e-9)
  # the far lower tail at r = 0 (the script prints it: mpmath at 25 digits)
  expect_equal(pPearson(0, 100, 0.99), 2.5089996926062105e-86, tolerance = 1e-10)
  expect_identical(pPearson(1 + 2e-16, 10), 1)
  expect_identical(qPearson(c(0, 1), 5, 0.3, lower.tail = FALSE), c(1, -1))
  expect_identical(qPearson(-Inf, 5, 0.3, log.p = TRUE), -1)
})

test_that("the frame's conventions: flags, attributes, zero length, recycling", {
  x <- c(a = -0.2, b = 0.4)
  expect_named(pPearson(x, 10, 0.3), c("a", "b"))
  expect_equal(dim(dPearson(matrix(c(0.1, 0.2, 0.3, 0.4), 2), 8)), c(2L, 2L))
  expect_identical(pPearson(numeric(0), 5), numeric(0))
  expect_identical(qPearson(0.5, integer(0)), numeric(0))
  expect_identical(pPearson(0.3, 7, 0.2, lower.tail = 1), pPearson(0.3, 7, 0.2))
  expect_identical(pPearson(0.3, 7, 0.2, lower.tail = NA), pPearson(0.3, 7, 0.2))
  expect_identical(dPearson(0.3, 7, 0.2, log = 1), log(dPearson(0.3, 7, 0.2)))
  expect_equal(pPearson(0.3, c(5, 7, 9), c(0.1, 0.2, 0.3)),
               c(pPearson(0.3, 5, 0.1), pPearson(0.3, 7, 0.2), pPearson(0.3, 9, 0.3)))
})

test_that("the .C entry points give the results stored from the previous version", {
  # tools/store-c-grid-invgauss-pearson.R, run on the version before the frame
  g <- readRDS(test_path("c-grid-invgauss-pearson.rds"))
  one <- function(entry, grid, int = character()) {
    for (nm in int) grid[[nm]] <- as.integer(grid[[nm]])
    vapply(seq_len(nrow(grid)), function(i) {
      args <- unname(lapply(grid, `[`, i))
      tryCatch(do.call(native, c(list(entry), args, list(1L, result = double(1))))$result,
               error = function(e) NA_real_)
    }, 0)
  }
  for (e in c("dcorrR", "pcorrR", "ucorrR")) expect_identical(one(e, g$co, "N"), g[[e]], info = e)
  expect_identical(one("qcorrR", g$coq, "N"), g$qcorrR)
  set.seed(1)
  rinvGauss(1, 1, 1)  # the stream as the store script left it before rcorrR
  set.seed(1)
  .C("rinvGaussR", c(1, -1, 2.5), c(1, 1, 0.3), 7L, 3L, result = double(7), PACKAGE = "Velmora")
  r <- .C("rcorrR", c(0.2, 0, -0.7), c(5L, 2L, 4L), 5L, 3L, result = double(5), PACKAGE = "Velmora")$result
  expect_identical(r, g$rcorrR)
  s <- .C("scorrR", c(0.5, -0.3, 0, 0.9), c(10L, 7L, 20L, 50L), 4L, double(4), double(4), double(4),
          double(4), double(4), double(4), NAOK = TRUE, PACKAGE = "Velmora")[4:9]
  expect_identical(s, g$scorrR)
})
