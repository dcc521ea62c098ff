# Friedman's statistic (chi-square scale) and Spearman's rho: exact tables,
# the beta approximation, quantiles, summaries and variates.

# The exact distribution of Friedman's chi-square by brute force over every
# ranking of the blocks after the first.
brute_friedman <- function(r, n) {
  perms <- as.matrix(expand.grid(rep(list(1:r), r)))
  perms <- perms[apply(perms, 1, function(p) length(unique(p)) == r), , drop = FALSE]
  grid <- as.matrix(expand.grid(rep(list(seq_len(nrow(perms))), n - 1)))
  sums <- matrix(1:r, nrow(grid), r, byrow = TRUE)
  for (b in seq_len(n - 1)) sums <- sums + perms[grid[, b], , drop = FALSE]
  x <- round(12 / (n * r * (r + 1)) * rowSums(sums^2) - 3 * n * (r + 1), 9)
  tab <- table(x)
  list(x = as.numeric(names(tab)), p = as.numeric(tab) / length(x))
}

# The exact distribution of Spearman's rho of r items by brute force.
brute_spearman <- function(r) {
  perms <- as.matrix(expand.grid(rep(list(1:r), r)))
  perms <- perms[apply(perms, 1, function(p) length(unique(p)) == r), , drop = FALSE]
  rho <- round(1 - 6 * colSums((t(perms) - 1:r)^2) / (r * (r^2 - 1)), 9)
  tab <- table(rho)
  list(x = as.numeric(names(tab)), p = as.numeric(tab) / length(rho))
}

moments <- function(d) {
  m <- sum(d$x * d$p)
  c(mean = m, variance = sum((d$x - m)^2 * d$p), third = sum((d$x - m)^3 * d$p),
    fourth = sum((d$x - m)^4 * d$p))
}

test_that("small exact distributions of Friedman's statistic", {
  # r = 3, n = 2: S = 0, 2, 6, 8 with probabilities 1, 2, 2, 1 sixths.
  expect_equal(pFriedman(c(0, 3, 4), 3, 2), c(1, 5, 6) / 6, tolerance = 1e-11)
  expect_equal(pFriedman(c(0, 3, 4), 3, 2, lower.tail = FALSE), c(5, 1, 0) / 6, tolerance = 1e-11)
  expect_equal(dFriedman(c(0, 3, 4), 3, 2), c(1, 2, 1) / 6, tolerance = 1e-11)
  # r = 4, n = 2: eleven values S = 0, 2, ..., 20, x = 0.3 S.
  d <- dFriedman(0.6 * (0:10), 4, 2)
  expect_true(all(d > 0))
  expect_equal(sum(d), 1, tolerance = 1e-11)
  # r = 4, odd n: the smallest S is 1, not 0.
  for (n in c(3, 5, 7)) {
    k <- 12 / (n * 4 * 5)
    expect_equal(pFriedman(0, 4, n), 0, tolerance = 1e-10)
    expect_equal(dFriedman(k, 4, n), pFriedman(k, 4, n))
    expect_gt(dFriedman(k, 4, n), 0)
  }
})

test_that("exact distributions agree with brute force over the rankings", {
  for (design in list(c(3, 3), c(3, 4), c(4, 3), c(5, 2), c(5, 3))) {
    b <- brute_friedman(design[1], design[2])
    expect_equal(dFriedman(b$x, design[1], design[2]), b$p, tolerance = 1e-10)
    expect_equal(pFriedman(b$x, design[1], design[2]), cumsum(b$p), tolerance = 1e-10)
    expect_equal(pFriedman(b$x, design[1], design[2], lower.tail = FALSE), 1 - cumsum(b$p),
                 tolerance = 1e-10)
  }
  for (r in 3:6) {
    b <- brute_spearman(r)
    expect_equal(dSpearman(b$x, r), b$p, tolerance = 1e-10)
    expect_equal(pSpearman(b$x, r), cumsum(b$p), tolerance = 1e-10)
  }
})

test_that("Spearman's rho agrees with the exact routine behind cor.test", {
  pRho <- get("C_pRho", asNamespace("stats"))
  for (r in 7:9) {
    rho <- seq(-1, 1, by = 0.05)
    D <- 2 * round((1 - rho) * (r^3 - r) / 12)
    rho <- 1 - 6 * D / (r^3 - r)
    base <- vapply(D, function(d) .Call(pRho, d - 1, r, FALSE), 0)
    expect_equal(pSpearman(rho, r), base, tolerance = 1e-10)
  }
  # A sample's exact one-sided p-value.
  x <- c(3, 1, 4, 1.5, 5, 9, 2.6, 6.5)
  y <- c(2, 7, 1, 8, 2.8, 1.8, 2.84, 5.9)
  ct <- cor.test(x, y, method = "spearman", exact = TRUE, alternative = "greater")
  expect_equal(pSpearman(unname(ct$estimate), 8, lower.tail = FALSE) +
                 dSpearman(unname(ct$estimate), 8), ct$p.value, tolerance = 1e-10)
})

test_that("lookups at, between and beyond the attainable values", {
  # r = 3, n = 2 in the chi-square scale: attainable 0, 1, 3, 4.
  x <- c(0, 0.2, 0.9, 1, 2, 2.9, 3, 3.5, 4)
  expect_equal(pFriedman(x, 3, 2), c(1, 1, 3, 3, 3, 5, 5, 5, 6) / 6, tolerance = 1e-11)
  expect_equal(dFriedman(x, 3, 2), c(1, 1, 2, 2, 2, 2, 2, 2, 1) / 6, tolerance = 1e-11)
  expect_equal(pFriedman(c(4 + 1e-9, -1e-9, NaN, Inf, -Inf), 3, 2), rep(NA_real_, 5))
  expect_equal(dFriedman(c(4.01, -0.01), 3, 2), c(NA_real_, NA_real_))
  # Spearman: rho = 1 is the largest value, -1 the smallest.
  expect_equal(pSpearman(c(-1, 1), 3), c(1 / 6, 1), tolerance = 1e-11)
  expect_equal(pSpearman(c(1.0001, -1.0001), 3), c(NA_real_, NA_real_))
  # r = 2 and one block are not designs.
  expect_equal(pFriedman(1, c(2, 3), c(3, 1)), c(NA_real_, NA_real_))
  expect_equal(pSpearman(0, 2), NA_real_)
})

test_that("designs without a table take the beta approximation", {
  # Upper tail G at a whole s, and u rounded toward zero to an even number.
  G <- function(s, r, n) {
    M <- n^2 * r * (r^2 - 1) / 12
    v <- r - 1 - 2 / n
    pbeta(1 - (s - 1) / (M + 2), (n - 1) * v / 2, v / 2)
  }
  E <- function(u) ifelse(2 * trunc(trunc(u) / 2) > 0, 2 * trunc(trunc(u) / 2), 1)
  for (design in list(c(6, 2), c(5, 9), c(4, 16), c(3, 31), c(12, 40))) {
    r <- design[1]; n <- design[2]
    x <- c(0, 0.1, 1, 2.5, 7, 12.3)
    x <- x[x <= n * (r - 1)]
    S <- x * n * r * (r + 1) / 12
    expect_equal(pFriedman(x, r, n), 1 - G(E(ceiling(S)), r, n))
    expect_equal(pFriedman(x, r, n, lower.tail = FALSE), G(E(floor(S)), r, n))
    F <- E(floor(S - 2))
    expect_equal(dFriedman(x, r, n), G(F, r, n) - G(F + 2, r, n))
  }
  # Spearman's rho is exact up to r = 11 and approximate beyond.
  b <- brute_spearman(6)
  expect_equal(dSpearman(b$x, 6), b$p, tolerance = 1e-10)
  expect_equal(pSpearman(0.2, 12), 1 - G(E(ceiling(12 * 143 * 1.2 / 6)), 12, 2))
})

test_that("the quantile is the smallest grid point whose lower tail reaches p", {
  p <- c(0, 0.001, 0.05, 0.25, 0.5, 0.75, 0.95, 0.999, 1)
  for (design in list(c(3, 2), c(3, 7), c(4, 6), c(5, 8), c(7, 6), c(12, 40))) {
    r <- design[1]; n <- design[2]
    K <- 12 / (n * r * (r + 1))
    q <- qFriedman(p, r, n)
    units <- q / K
    expect_equal(units, round(units), tolerance = 1e-9)
    expect_true(all(pFriedman(q, r, n) >= p - 1e-12))
    below <- (q - K)[-length(p)]
    expect_true(all(below < -1e-9 | pFriedman(pmax(below, 0), r, n) < p[-length(p)]))
    expect_equal(q[c(1, length(q))], c(0, n * (r - 1)))
  }
  expect_equal(qFriedman(c(-0.1, 1.5, NaN), 3, 4), rep(NA_real_, 3))
  expect_equal(qFriedman(0.5, 3, 4, lower.tail = FALSE), qFriedman(0.5, 3, 4))
  expect_equal(qFriedman(log(0.2), 4, 5, log.p = TRUE), qFriedman(0.2, 4, 5))
  # rho scale: the chi-square quantile for two blocks, X / (r - 1) - 1.
  for (r in c(3, 4, 5, 7, 13)) {
    q <- qSpearman(p, r)
    expect_true(all(q >= -1 & q <= 1))
    expect_equal(q[-c(1, length(p))], qFriedman(p[-c(1, length(p))], r, 2) / (r - 1) - 1)
    expect_equal(q[c(1, length(q))], c(-1, 1))
  }
})

test_that("summaries carry exact moments", {
  s <- sFriedman(3, 4)
  expect_equal(unlist(s[c("mean", "variance", "third", "fourth")]),
               c(mean = 2, variance = 3, third = 6, fourth = 135 / 4))
  expect_equal(sFriedman(3, 2)$fourth, 6)
  for (design in list(c(3, 3), c(3, 4), c(4, 3), c(5, 3))) {
    s <- sFriedman(design[1], design[2])
    expect_equal(unlist(s[c("mean", "variance", "third", "fourth")]),
                 moments(brute_friedman(design[1], design[2])), tolerance = 1e-9)
  }
  expect_equal(sFriedman(3, 2)$median, 1)
  # P(S = 2) and P(S = 6) are equal for r = 3, n = 2: the mode is the first
  # grid point on S = 2, whatever the rounding of the two.
  expect_equal(sFriedman(3, 2)$mode, 96 / 127)
  sp <- sSpearman(5)
  expect_equal(unlist(sp[c("mean", "median", "mode", "variance", "third", "fourth")]),
               c(mean = 0, median = 0, mode = 0, variance = 0.25, third = 0, fourth = 259 / 2000))
  for (r in 4:6)
    expect_equal(unlist(sSpearman(r)[c("mean", "variance", "third", "fourth")]),
                 moments(brute_spearman(r)), tolerance = 1e-9)
  # The median interpolates below the 0.5 quantile (exact designs) or is
  # that quantile; the mode is a point of the 128-point grid.
  s <- sFriedman(c(3, 4, 5, 8), c(10, 6, 4, 12))
  expect_named(s, c("r", "N", "mean", "median", "mode", "variance", "third", "fourth",
                    "skewness", "kurtosis"))
  q50 <- qFriedman(0.5, s$r, s$N)
  expect_true(all(s$median <= q50 & s$median > q50 - 96 / (s$N * s$r * (s$r + 1))))
  expect_equal(s$median[4], q50[4])
  expect_equal(s$mode / (s$N * (s$r - 1) / 127), round(s$mode / (s$N * (s$r - 1) / 127)))
  bad <- sFriedman(c(2, 3, NA), c(5, 1, 4))
  expect_true(all(is.na(bad[, 3:10])))
  expect_true(all(is.na(sSpearman(2)[, 2:9])))
})

test_that("variates invert one uniform each through the quantile", {
  set.seed(42)
  x <- rFriedman(50, 4, 6)
  after <- runif(1)
  set.seed(42)
  u <- runif(51)
  expect_equal(x, qFriedman(u[1:50], 4, 6))
  expect_equal(after, u[51])
  # Recycled parameter sets: set j %% M gives draw j %/% M, every set drawing
  # ceiling(n / M) uniforms.
  set.seed(7)
  x <- rFriedman(7, c(3, 4, 5), c(5, 6, 7))
  set.seed(7)
  u <- matrix(runif(9), 3)  # column i: the draws of set i
  expected <- sapply(0:6, function(j) {
    set <- j %% 3 + 1
    qFriedman(u[j %/% 3 + 1, set], c(3, 4, 5)[set], c(5, 6, 7)[set])
  })
  expect_equal(x, expected)
  set.seed(3)
  rho <- rSpearman(20, c(5, 9))
  set.seed(3)
  u <- matrix(runif(20), 10)
  expect_equal(rho, sapply(0:19, function(j) qSpearman(u[j %/% 2 + 1, j %% 2 + 1], c(5, 9)[j %% 2 + 1])))
  expect_true(all(rho >= -1 & rho <= 1))
  expect_equal(rFriedman(3, NA, 4), rep(NA_real_, 3))
  expect_length(rFriedman(0, 3, 4), 0)
})

test_that("bad input gives NA, never a crash or a hang", {
  big <- .Machine$integer.max
  vals <- c(NaN, Inf, -Inf, -1, 0, 1e300, -1e300)
  for (r in c(-5, 0, 1, 2, 3, 46341, big)) for (n in c(-3, 0, 1, 2, 50, big)) {
    expect_silent(pFriedman(vals, r, n))
    expect_silent(dFriedman(vals, r, n))
    expect_silent(qFriedman(c(vals, 0.3), r, n))
    expect_silent(sFriedman(r, n))
  }
  expect_equal(pFriedman(vals[-5], 3, 5), rep(NA_real_, 6))
  expect_equal(qFriedman(vals[1:4], 3, 5), rep(NA_real_, 4))
  expect_error(pFriedman("a", 3, 4), "'q'")
  expect_error(dSpearman(0.1, "r"), "'r'")
  expect_warning(p <- pFriedman(1, 3.5, 4), "'r'")
  expect_equal(p, NA_real_)
  expect_warning(q <- qFriedman(c(0, 0.5, 1), 3, 4.5), "'N'")
  expect_equal(q, rep(NA_real_, 3))
  expect_equal(pFriedman(numeric(0), 3, 4), numeric(0))
})

test_that("large designs are formed in double precision and every search ends", {
  # r^2 overflows 32 bits from r = 46341.
  r <- 46341
  expect_equal(pFriedman(2 * (r - 1), r, 2), 1, tolerance = 1e-6)
  expect_equal(pFriedman(2 * (r - 1) * 1.0001, r, 2), NA_real_)
  # The top N (r - 1) is attainable even where S formed from it rounds above
  # the largest S.
  r <- c(123457, 69860, 91825, 2285, 19998)
  n <- c(2e9, 6398, 24493, 92427, 63613)
  top <- n * (r - 1)
  expect_equal(pFriedman(top, r, n), rep(1, 5), tolerance = 1e-6)
  expect_equal(pFriedman(top, r, n, lower.tail = FALSE), rep(0, 5), tolerance = 1e-6)
  expect_false(anyNA(dFriedman(top, r, n)))
  expect_equal(pFriedman(top * (1 + 1e-15), r, n), rep(NA_real_, 5))
  for (design in list(c(46341, 2), c(1e6, 1e6), c(5e4, 3e6), c(3, 2e9), c(2e9, 3))) {
    r <- design[1]; n <- design[2]
    q <- qFriedman(c(1e-12, 0.3, 0.5, 0.7, 1 - 1e-12), r, n)
    expect_true(all(is.finite(q) & q >= 0 & q <= n * (r - 1)))
    expect_true(all(diff(q) >= 0))
    expect_equal(pFriedman(q[3], r, n), 0.5, tolerance = 0.01)
    expect_true(all(is.finite(unlist(sFriedman(r, n)[3:8]))))
  }
  set.seed(1)
  x <- rFriedman(20, 1e6, 1e6)
  expect_true(all(abs(x - (1e6 - 1)) < 10 * sqrt(2e6)))
  expect_true(all(is.finite(qSpearman(c(0.1, 0.9), 2e9))))
})

test_that("the count comes before the flag in the native calls", {
  res <- .C("pFriedmanR", c(3, 1), c(3L, 3L), c(2L, 2L), 2L, c(0L, 1L), result = double(2),
            PACKAGE = "Velmora")$result
  expect_equal(res, c(5 / 6, 1), tolerance = 1e-11)
  res <- .C("qFriedmanR", c(0.5, 0.5), c(3L, 3L), c(2L, 2L), 2L, c(0L, 1L), result = double(2),
            PACKAGE = "Velmora")$result
  expect_equal(res, c(1, -0.5))
  s <- .C("sFriedmanR", 3L, 4L, 0L, 1L, mean = 0, median = 0, mode = 0, variance = 0,
          third = 0, fourth = 0, PACKAGE = "Velmora")
  expect_equal(s$fourth, 135 / 4)
})

test_that("entry points, scalar functions and exact-path routines are exported", {
  names <- c("pFriedmanR", "uFriedmanR", "dFriedmanR", "qFriedmanR", "rFriedmanR", "sFriedmanR",
             "_Z5pfriediii", "_Z5qfriediii", "_Z5ffriediii", "_Z5xfriediii", "_Z8modefrieii",
             "_Z10medianfrieii", "_Z5rfriePdiiii", "_Z13FriedmanExactii",
             "_Z15DoExactFriedmaniii", "_Z19ClearFriedmanGlobali")
  for (name in names) expect_true(exported(name), info = name)
})

test_that("the .C entry points give the results they gave before", {
  # Recorded by tools/friedman-c-reference.R with the entry points of the
  # version before the R functions moved to the .Call frame.
  ref <- readRDS(test_path("friedman-c-reference.rds"))
  g <- ref$grid
  k <- nrow(g)
  call <- function(entry, v)
    .C(entry, as.double(v), as.integer(g$r), as.integer(g$n), k, as.integer(g$rho),
       result = double(k), NAOK = TRUE, PACKAGE = "Velmora")$result
  expect_identical(call("pFriedmanR", g$x), ref$p)
  expect_identical(call("uFriedmanR", g$x), ref$u)
  expect_identical(call("dFriedmanR", g$x), ref$d)
  pg <- ref$pgrid
  m <- nrow(pg)
  q <- .C("qFriedmanR", as.double(pg$p), as.integer(pg$r), as.integer(pg$n), m,
          as.integer(pg$rho), result = double(m), NAOK = TRUE, PACKAGE = "Velmora")$result
  expect_identical(q, ref$q)
  set.seed(ref$rseed)
  x <- .C("rFriedmanR", c(3L, 4L, 5L, 12L), c(6L, 5L, 3L, 7L), c(0L, 0L, 1L, 1L), 40L, 4L,
          result = double(40), PACKAGE = "Velmora")$result
  expect_identical(x, ref$r)
  sg <- ref$sgrid
  j <- nrow(sg)
  s <- .C("sFriedmanR", as.integer(sg$r), as.integer(sg$n), as.integer(sg$rho), j,
          mean = double(j), median = double(j), mode = double(j), variance = double(j),
          third = double(j), fourth = double(j), PACKAGE = "Velmora")
  expect_identical(s[names(ref$s)], ref$s)
})
