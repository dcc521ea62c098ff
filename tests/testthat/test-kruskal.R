# Kruskal-Wallis statistic: the beta approximation, its edges, its summary
# and its variances against the permutation distribution.

kw_statistic <- function(scores, sizes) {
  g <- rep(seq_along(sizes), sizes)
  means <- tapply(scores, g, mean)
  N <- length(scores)
  (N - 1) * sum(sizes * (means - mean(scores))^2) / sum((scores - mean(scores))^2)
}

test_that("probabilities, density and quantiles follow the stretched beta", {
  # Three groups of five: V = 3.24, m = (24 - 3.24) / (3.24 * 14).
  m <- (24 - 3.24) / (3.24 * 14)
  h <- c(0, 0.5, 1, 4, 9, 14, 20)
  expect_equal(pKruskalWallis(h, 3, 15, 0.6), pbeta(h / 14, 2 * m, 12 * m))
  expect_equal(pKruskalWallis(h, 3, 15, 0.6, lower.tail = FALSE), 1 - pbeta(h / 14, 2 * m, 12 * m))
  p <- c(0, 0.01, 0.5, 0.95, 1)
  expect_equal(qKruskalWallis(p, 3, 15, 0.6), 14 * qbeta(p, 2 * m, 12 * m))
  expect_equal(qKruskalWallis(c(0, 1), 3, 15, 0.6), c(0, 14))
  x <- c(0.3, 2, 6)
  # The R function gives the beta density itself; the .C entry point keeps
  # its forward difference.
  expect_equal(dKruskalWallis(x, 3, 15, 0.6), dbeta(x / 14, 2 * m, 12 * m) / 14)
  expect_equal(native("dKruskalWallisR", x, rep(3L, 3), rep(15L, 3), rep(0.6, 3), integer(3), 3L,
                      double(3))[[7]],
               (pbeta((x + 0.001) / 14, 2 * m, 12 * m) - pbeta(x / 14, 2 * m, 12 * m)) / 0.001)
  # Tails and logs in the requested form, far out too.
  expect_equal(pKruskalWallis(13.9, 3, 15, 0.6, lower.tail = FALSE, log.p = TRUE),
               pbeta(13.9 / 14, 2 * m, 12 * m, lower.tail = FALSE, log.p = TRUE))
  expect_equal(dKruskalWallis(13.9, 3, 15, 0.6, log = TRUE),
               dbeta(13.9 / 14, 2 * m, 12 * m, log = TRUE) - log(14))
  expect_equal(qKruskalWallis(-200, 3, 15, 0.6, lower.tail = FALSE, log.p = TRUE),
               14 * qbeta(-200, 2 * m, 12 * m, lower.tail = FALSE, log.p = TRUE))
  expect_equal(pKruskalWallis(qKruskalWallis(c(0.2, 0.7), 4, 20, 1, TRUE), 4, 20, 1, TRUE), c(0.2, 0.7))
})

test_that("the domain of U, H and p is enforced everywhere", {
  umax <- 3 - 1 + 1 / (15 - 3 + 1)
  expect_false(is.na(pKruskalWallis(2, 3, 15, umax)))
  above <- umax * (1 + 1e-12)
  for (f in list(pKruskalWallis, dKruskalWallis, qKruskalWallis))
    expect_warning(expect_true(all(is.nan(f(c(0.5, 2), 3, 15, c(above, 0))))), "NaNs produced")
  expect_warning(s <- sKruskalWallis(3, 15, above), "NaNs produced")
  expect_true(all(is.na(s[, c("mean", "mode", "variance", "third", "fourth")])))
  # Outside the support: probability 0 or 1, density 0.
  expect_identical(pKruskalWallis(-1e-9, 3, 15, 0.6), 0)
  expect_identical(dKruskalWallis(c(-0.0005, 14.5), 3, 15, 0.6), c(0, 0))
  expect_warning(expect_true(all(is.nan(qKruskalWallis(c(-0.1, 1.1), 3, 15, 0.6)))), "NaNs")
  expect_equal(pKruskalWallis(c(0, 15, Inf), 3, 15, 0.6), c(0, 1, 1))
  expect_equal(pKruskalWallis(0, 3, 15, 0.6, lower.tail = FALSE), 1)
})

test_that("bad input never crashes: NA or a value", {
  bad <- c(NaN, Inf, -Inf, -1, 0, 1, 2, 3, 1e300, -1e300)
  ints <- c(-2147483647L, -1L, 0L, 1L, 2L, 3L, 2147483647L, NA)
  grid <- expand.grid(x = bad, c = ints, N = ints, U = c(bad, 0.6), stringsAsFactors = FALSE)
  n <- nrow(grid)
  for (entry in c("pKruskalWallisR", "uKruskalWallisR", "dKruskalWallisR", "qKruskalWallisR")) {
    for (flag in 0:1) {
      out <- native(entry, grid$x, grid$c, grid$N, grid$U, rep(flag, n), n, result = double(n))$result
      expect_true(all(is.na(out) | is.finite(out)))
    }
  }
  ok <- native("sKruskalWallisR", grid$c, grid$N, grid$U, rep(0L, n), n,
               double(n), double(n), double(n), double(n))
  expect_length(ok[[6]], n)
  set.seed(2)
  r <- suppressWarnings(rKruskalWallis(20, c(NA, -3, 3, 2147483647), c(15, -15, 2, 15),
                                       c(0.6, 0.6, Inf, NaN)))
  expect_true(all(is.na(r)))
})

test_that("the rank-form variance and mean match the permutation distribution", {
  set.seed(20)
  for (sizes in list(c(5, 5, 5), c(3, 4, 8), c(2, 2, 3, 6))) {
    N <- sum(sizes); c <- length(sizes); U <- KruskalWallisU(sizes)
    h <- replicate(20000, kw_statistic(sample(N), sizes))
    s <- sKruskalWallis(c, N, U)
    expect_equal(s$mean, c - 1)
    expect_equal(mean(h), c - 1, tolerance = 0.02)
    expect_equal(var(h), s$variance, tolerance = 0.04)
  }
  expect_equal(sKruskalWallis(3, 15, 0.6)$variance, 3.24)
})

test_that("the normal-scores variance matches the permutation distribution", {
  set.seed(21)
  for (sizes in list(c(5, 5, 5), c(3, 4, 8), c(4, 5, 6, 7))) {
    N <- sum(sizes); c <- length(sizes); U <- KruskalWallisU(sizes)
    a <- normOrder(N)
    h <- replicate(20000, kw_statistic(sample(a), sizes))
    s <- sKruskalWallis(c, N, U, normalScores = TRUE)
    expect_equal(var(h), s$variance, tolerance = 0.04)
  }
})

test_that("the summary: moments of the approximating distribution, mode, median", {
  s <- sKruskalWallis(c(3, 4), c(15, 30), c(0.6, 4 / 7.5), c(FALSE, TRUE))
  expect_named(s, c("c", "N", "U", "normalScores", "mean", "median", "mode", "variance",
                    "third", "fourth", "skewness", "kurtosis"))
  expect_equal(s$median, qKruskalWallis(0.5, s$c, s$N, s$U, s$normalScores))
  for (i in 1:2) {
    f <- function(x) dKruskalWallis(x, s$c[i], s$N[i], s$U[i], s$normalScores[i])
    moment <- function(k) integrate(function(x) (x - (s$c[i] - 1))^k * f(x), 0, s$N[i] - 1,
                                    rel.tol = 1e-11)$value
    expect_equal(moment(0), 1, tolerance = 1e-9)
    expect_equal(moment(1), 0, tolerance = 1e-9)
    expect_equal(s$variance[i], moment(2), tolerance = 1e-8)
    expect_equal(s$third[i], moment(3), tolerance = 1e-8)
    expect_equal(s$fourth[i], moment(4), tolerance = 1e-8)
    expect_equal(s$mode[i], optimize(f, c(0, s$N[i] - 1), maximum = TRUE, tol = 1e-10)$maximum,
                 tolerance = 1e-6)
  }
  expect_true(all(s$third > 0))
  # The specified entry point keeps its grid moments over the central 98 %.
  out <- native("sKruskalWallisR", 3L, 15L, 0.6, 0L, 1L, double(1), double(1), double(1),
                double(1))
  m <- (24 - 3.24) / (3.24 * 14)
  grid <- seq(14 * qbeta(0.01, 2 * m, 12 * m), 14 * qbeta(0.99, 2 * m, 12 * m), length.out = 128)
  fd <- (pbeta((grid + 0.001) / 14, 2 * m, 12 * m) - pbeta(grid / 14, 2 * m, 12 * m)) / 0.001
  expect_equal(out[[8]], sum(fd * (grid - 2)^3) / sum(fd), tolerance = 1e-8)
})

test_that("KruskalWallisU sums the reciprocal group sizes", {
  expect_equal(KruskalWallisU(c(5, 5, 5)), 0.6)
  expect_equal(KruskalWallisU(c(1, 1, 13)), 2 + 1 / 13)
  expect_error(KruskalWallisU("5"), "'sizes'")
})

test_that("the normal-scores variance of a large sample equals the plain score sums", {
  V <- function(N, c, U) {
    K <- trunc(N / 2 + 0.1)
    a <- qnorm((seq_len(K) - 0.375) / (N + 0.25))
    S2 <- sum(a^2); S4 <- sum(a^4); T <- 4 * S2^2
    A <- 2 * (c - 1) * (N - c) / (N + 1)
    B <- 2 * (c - 1) * (N - c) + c^2 * (N + 1) - U * N * (N + 1)
    A - (B / (N * (N + 1))) * (2 * (N - 1)^2 * N * (N + 1) * S4 - 3 * (N - 1)^3 * T) /
      ((N - 1) * (N - 2) * (N - 3) * T)
  }
  for (N in c(99999, 250001, 400000)) {
    U <- KruskalWallisU(c(N - 20, 10, 10))
    expect_equal(sKruskalWallis(3, N, U, TRUE)$variance, V(N, 3, U), tolerance = 1e-12)
  }
  # The largest N still answers.
  expect_true(is.finite(pKruskalWallis(2, 3, 2147483647, 0.5, normalScores = TRUE)))
})
