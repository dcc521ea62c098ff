# The hypergeometric R functions against independent references: base R's
# exact classic functions, direct summation written here, and the mpmath
# tails of hyper-references.csv (made by tools/hyper-references.py).

test_that("classic densities and tails agree with base R for populations up to 1e7", {
  designs <- read.table(header = TRUE, text = "
        a       k        N
        5       3       10
      400     300     1000
     1e4     1e4      1e5
     3e5     2e5      1e6
     1e6     3e6      1e7
      123  4.5e6      1e7
      7e6      50      1e7")
  for (i in seq_len(nrow(designs))) {
    a <- designs$a[i]; k <- designs$k[i]; N <- designs$N[i]
    lo <- max(0, a + k - N); hi <- min(a, k)
    m <- a * k / N; s <- sqrt(m * (1 - a / N) * (1 - k / N))
    x <- unique(pmin(hi, pmax(lo, round(c(lo, lo + 1, m + s * c(-40, -12, -3, -1, 0, 1, 3, 12, 40),
                                          hi - 1, hi)))))
    ld <- dhyper(x, a, N - a, k, log = TRUE)
    expect_equal(dghyper(x, a, k, N, log = TRUE), ld, tolerance = 1e-12)
    ok <- ld > -700
    expect_equal(dghyper(x, a, k, N)[ok], exp(ld[ok]), tolerance = 1e-12)
    for (lower in c(TRUE, FALSE)) {
      lp <- phyper(x, a, N - a, k, lower.tail = lower, log.p = TRUE)
      fin <- is.finite(lp)
      expect_equal(pghyper(x, a, k, N, lower.tail = lower, log.p = TRUE)[fin], lp[fin],
                   tolerance = 1e-12)
      expect_identical(is.finite(pghyper(x, a, k, N, lower.tail = lower, log.p = TRUE)), fin)
    }
  }
  # Far tails and large populations.
  expect_equal(dghyper(0, 1e4, 1e4, 1e5, log = TRUE), dhyper(0, 1e4, 9e4, 1e4, log = TRUE),
               tolerance = 1e-13)
  expect_equal(pghyper(59389, 3e5, 2e5, 1e6), phyper(59389, 3e5, 7e5, 2e5), tolerance = 1e-12)
  expect_equal(qghyper(1 - 1e-10, 1000, 10000, 1e5), 165)
})

test_that("classic quantiles agree with qhyper and round-trip through the tails", {
  set.seed(4)
  for (d in list(c(5, 3, 10), c(20, 30, 100), c(400, 300, 1000), c(3e5, 2e5, 1e6))) {
    a <- d[1]; k <- d[2]; N <- d[3]
    p <- runif(200)
    expect_equal(qghyper(p, a, k, N), qhyper(p, a, N - a, k))
    # Each tail round-trips where it is the small one.
    x <- qghyper(c(1e-300, 1e-100, 1e-10, 0.3), a, k, N)
    lp <- pghyper(x, a, k, N, log.p = TRUE)
    expect_equal(qghyper(lp, a, k, N, log.p = TRUE), x)
    expect_equal(qghyper(exp(lp), a, k, N), x)
    x <- qghyper(c(1e-300, 1e-100, 1e-10, 0.3), a, k, N, lower.tail = FALSE)
    lp <- pghyper(x, a, k, N, lower.tail = FALSE, log.p = TRUE)
    expect_equal(qghyper(lp, a, k, N, lower.tail = FALSE, log.p = TRUE), x)
  }
  # Targets beyond double precision as plain probabilities: the smallest
  # count whose tail passes them.
  x <- qghyper(-1000, 3e5, 2e5, 1e6, log.p = TRUE)
  expect_true(pghyper(x, 3e5, 2e5, 1e6, log.p = TRUE) >= -1000)
  expect_true(phyper(x - 1, 3e5, 7e5, 2e5, log.p = TRUE) < -1000)
  x <- qghyper(1e-300, 3e5, 2e5, 1e6, lower.tail = FALSE)
  expect_true(phyper(x, 3e5, 7e5, 2e5, lower.tail = FALSE) <= 1e-300)
  expect_true(phyper(x - 1, 3e5, 7e5, 2e5, lower.tail = FALSE) > 1e-300)
})

test_that("unbounded general tails agree with the mpmath references", {
  r <- read.csv(test_path("hyper-references.csv"), comment.char = "#")
  expect_equal(pghyper(r$x, r$a, r$k, r$N, lower.tail = FALSE), r$upper, tolerance = 1e-13)
  expect_equal(pghyper(r$x, r$a, r$k, r$N, lower.tail = FALSE, log.p = TRUE), log(r$upper),
               tolerance = 1e-14)
  expect_equal(pghyper(r$x, r$a, r$k, r$N, log.p = TRUE), log1p(-r$upper), tolerance = 1e-13)
  # Upper-tail quantiles: the smallest count whose upper tail is at most u.
  q <- qghyper(r$upper * (1 + 1e-13), r$a, r$k, r$N, lower.tail = FALSE)
  expect_equal(q, r$x)
})

test_that("the asymptotic tail agrees with direct summation where both apply", {
  for (tr in list(c(-0.2, 2.5, -0.8), c(2.5, -0.2, -0.8), c(-1.5, -2.5, 3), c(-0.5, -0.7, 0.3),
                  c(2.5, 2.6, 4.2))) {
    a <- tr[1]; k <- tr[2]; N <- tr[3]
    p <- a; q <- k; if (a > 0 && k < 0) { p <- k; q <- a }
    cc <- N - p - q + 1
    i <- 1:3000
    t <- cumprod(c(1, (i - 1 - p) * (i - 1 - q) / (i * (i - 1 + cc))))
    f <- dghyper(0:3000, a, k, N)
    expect_equal(f, f[1] * t, tolerance = 1e-13)
    x <- c(10, 63, 64, 65, 100, 500, 2000)
    expect_equal(pghyper(x, a, k, N), f[1] * cumsum(t)[x + 1], tolerance = 1e-13)
  }
})

test_that("general quantiles and variates are the smallest counts reaching p", {
  for (tr in list(c(-0.2, 2.5, -0.8), c(-1.5, -2.5, 3), c(2.5, 2, 5), c(-3.5, 6, -12))) {
    p <- c(1e-12, 0.1, 0.5, 0.9, 0.999999)
    q <- qghyper(p, tr[1], tr[2], tr[3])
    expect_true(all(pghyper(q, tr[1], tr[2], tr[3]) >= p * (1 - 1e-14)))
    below <- q > 0 & q < 2^50
    expect_true(all(pghyper(q[below] - 1, tr[1], tr[2], tr[3]) < p[below]))
  }
  # Heavy tails at counts near 2^31 and beyond.
  q <- qghyper(c(0.5, 0.99), -0.2, 2.5, -0.8)
  expect_equal(q, c(12, 3392534965))
  set.seed(7)
  r <- rghyper(1000, -0.2, 2.5, -0.8)
  set.seed(7)
  expect_equal(r, qghyper(runif(1000), -0.2, 2.5, -0.8))
  expect_true(is.double(r))
})

test_that("counts between attainable values, within an ulp and off the grid", {
  x <- c(2, 2.5, 3 - 2e-16, 3 + 4e-16, 2.999)
  expect_equal(pghyper(x, 5, 3, 10), phyper(c(2, 2, 3, 3, 2), 5, 5, 3))
  expect_equal(pghyper(x, 5, 3, 10, lower.tail = FALSE),
               phyper(c(2, 2, 3, 3, 2), 5, 5, 3, lower.tail = FALSE))
  expect_equal(dghyper(c(3 - 2e-16, 3 + 4e-16), 5, 3, 10), dhyper(c(3, 3), 5, 5, 3))
  expect_warning(d <- dghyper(c(2.5, 2.999), 5, 3, 10), "non-integer x")
  expect_identical(d, c(0, 0))
  expect_equal(pghyper(c(0.5, 1.7), 2.5, 2, 5), c(3 / 16, 13 / 16))
  expect_identical(dghyper(c(-1, 4, Inf, -Inf), 5, 3, 10), c(0, 0, 0, 0))
  expect_identical(dghyper(c(-1, 4), 5, 3, 10, log = TRUE), c(-Inf, -Inf))
  expect_identical(pghyper(c(-Inf, -1, 3, Inf), 5, 3, 10), c(0, 0, 1, 1))
  expect_identical(pghyper(c(-1, 3), 5, 3, 10, lower.tail = FALSE, log.p = TRUE), c(0, -Inf))
})

test_that("the frame's conventions hold for the hypergeometric functions", {
  expect_equal(pghyper(1, 5, 3, 10, lower.tail = 0), phyper(1, 5, 5, 3, lower.tail = FALSE))
  expect_equal(pghyper(1, 5, 3, 10, lower.tail = NA), phyper(1, 5, 5, 3))
  expect_equal(dghyper(1, 5, 3, 10, log = 1), dhyper(1, 5, 5, 3, log = TRUE))
  expect_equal(qghyper(log(0.5), 5, 3, 10, log.p = 1), qhyper(0.5, 5, 5, 3))
  expect_named(dghyper(c(a = 1, b = 2), 5, 3, 10), c("a", "b"))
  expect_equal(dim(pghyper(matrix(0:3, 2), 5, 3, 10)), c(2L, 2L))
  expect_identical(qghyper(numeric(0), 5, 3, 10), numeric(0))
  expect_identical(dghyper(1, numeric(0), 3, 10), numeric(0))
  expect_identical(dghyper(c(NA, NaN), 5, 3, 10), c(NA, NaN))
  expect_identical(pghyper(1, c(NA, NaN), 3, 10), c(NA, NaN))
  expect_warning(expect_identical(qghyper(c(-0.1, 1.5, 0.5), 5, 3, 10), c(NaN, NaN, 1)),
                 "NaNs produced")
  # A set the library cannot classify: NA, no warning.
  expect_silent(expect_identical(pghyper(1, 2.5, 3, 4.5), NA_real_))
  expect_error(pghyper(1, "a", 3, 10), "argument 'a' must be numeric")
  # Variates: integers for finite supports, NA for an invalid set.
  set.seed(2)
  expect_warning(r <- rghyper(6, c(20, -0.5), c(30, 2), c(100, 0.4)), "NAs produced")
  expect_true(is.integer(r))
  expect_equal(is.na(r), rep(c(FALSE, TRUE), 3))
  expect_identical(rghyper(0, 5, 3, 10), integer(0))
})

test_that("long runs of one design (tabulated) give the values of single elements", {
  for (d in list(c(400, 300, 1000), c(3000, 3000, 6000), c(20, 30, 100))) {
    a <- d[1]; k <- d[2]; N <- d[3]
    lo <- max(0, a + k - N); hi <- min(a, k)
    x <- rep(c(lo:hi, lo - 1, hi + 1, 2.5), 2)
    single <- function(f, ...) vapply(x, function(xi) suppressWarnings(f(xi, a, k, N, ...)), 0)
    expect_identical(suppressWarnings(dghyper(x, a, k, N, log = TRUE)), single(dghyper, log = TRUE))
    expect_equal(suppressWarnings(dghyper(x, a, k, N)), single(dghyper), tolerance = 1e-14)
    for (lower in c(TRUE, FALSE)) {
      expect_equal(pghyper(x, a, k, N, lower.tail = lower), single(pghyper, lower.tail = lower),
                   tolerance = 1e-13)
      expect_equal(pghyper(x, a, k, N, lower.tail = lower, log.p = TRUE),
                   single(pghyper, lower.tail = lower, log.p = TRUE), tolerance = 1e-13)
      expect_equal(pghyper(x, a, k, N, lower.tail = lower),
                   phyper(x, a, N - a, k, lower.tail = lower), tolerance = 1e-12)
    }
    p <- c(runif(500), 10^-(1:300))
    expect_equal(qghyper(p, a, k, N), qhyper(p, a, N - a, k))
    expect_equal(qghyper(p, a, k, N, lower.tail = FALSE),
                 vapply(p, function(pi) qghyper(pi, a, k, N, lower.tail = FALSE), 0))
  }
})

test_that("finite general types with large supports keep their digits", {
  # IIA with k near 2^31: the density against the ratio recurrence from a
  # count of 0, and P(0) against its large-q limit.
  a <- -0.5; k <- 2147483647; N <- -2.63
  p <- a; q <- k; cc <- N - p - q + 1
  f <- dghyper(0:200, a, k, N, log = TRUE)
  i <- 1:200
  ref <- f[1] + cumsum(log((i - 1 - p) * (i - 1 - q) / (i * (i - 1 + cc))))
  expect_equal(f[-1], ref, tolerance = 1e-14)
  # P(0) = Gamma(p + q - N) Gamma(-N) / (Gamma(p - N) Gamma(q - N)): for large q
  # the ratio Gamma(q + p - N) / Gamma(q - N) tends to q^p.
  expect_equal(f[1], lgamma(-N) - lgamma(p - N) + p * log(q - N), tolerance = 1e-9)
  # A support much wider than its spread: quantiles by a bracketing search.
  q <- qghyper(c(0.5, 0.9), 1e9 + 0.5, 5e8, 2e9)
  expect_true(all(pghyper(q, 1e9 + 0.5, 5e8, 2e9) >= c(0.5, 0.9)))
  expect_true(all(pghyper(q - 1, 1e9 + 0.5, 5e8, 2e9) < c(0.5, 0.9)))
})

test_that("wide IIA and IIIA supports: the middle formula agrees with direct sums", {
  for (tr in list(c(-0.5, 100000, -2.63), c(-3.5, 60000, -12.2), c(-0.2, 300001, -1.05),
                  c(60000, -1.5, -4.1))) {
    a <- tr[1]; k <- tr[2]; N <- tr[3]
    hi <- if (a > 0) a else k
    d <- dghyper(0:hi, a, k, N)
    expect_equal(sum(d), 1, tolerance = 1e-13)
    lower <- cumsum(d); upper <- c(rev(cumsum(rev(d)))[-1], 0)
    x <- c(0, 10, 500, 700, 1000, 5000, floor(hi / 2), hi - 2000, hi - 600, hi - 100, hi - 1)
    expect_equal(pghyper(x, a, k, N), lower[x + 1], tolerance = 1e-13)
    expect_equal(pghyper(x, a, k, N, lower.tail = FALSE), upper[x + 1], tolerance = 1e-13)
    expect_equal(pghyper(x, a, k, N, lower.tail = FALSE, log.p = TRUE), log(upper[x + 1]),
                 tolerance = 1e-13)
    p <- c(1e-6, 0.01, 0.3, 0.5, 0.9, 0.999999)
    expect_equal(qghyper(p, a, k, N), vapply(p, function(pp) which(lower >= pp)[1] - 1, 0))
    u <- upper[c(20, 1000, hi / 2, hi - 50)] * (1 + 1e-12)
    expect_equal(qghyper(u, a, k, N, lower.tail = FALSE),
                 vapply(u, function(uu) which(upper <= uu)[1] - 1, 0))
  }
  # The example of a support near 2^31: quantiles are the smallest counts
  # reaching p by the distribution function.
  q <- qghyper(c(0.5, 0.9), -0.5, 2147483647, -2.63)
  expect_true(all(pghyper(q, -0.5, 2147483647, -2.63) >= c(0.5, 0.9)))
  expect_true(all(pghyper(q - 1, -0.5, 2147483647, -2.63) < c(0.5, 0.9)))
})

test_that("wide IIA, IIIA, IAi and IAii tails agree with high-precision sums", {
  # Supports of 8e3 to 5e5 counts summed term by term, and supports reaching
  # 2^31 - 1 (see the notes at the top of each file). A log-density of -L
  # is a sum of terms of about that size, so it carries a few ulps of L;
  # hence the allowance growing with |log|.
  for (file in c("hyper-middle-references.csv", "hyper-wide-references.csv")) {
    r <- read.csv(test_path(file), comment.char = "#")
    for (lower in c(TRUE, FALSE)) {
      ref <- if (lower) r$lower else r$upper
      got <- pghyper(r$x, r$a, r$k, r$N, lower.tail = lower, log.p = TRUE)
      bad <- abs(got - ref) > 1e-13 + 8 * .Machine$double.eps * abs(ref)
      expect_false(any(bad), info = paste(file, lower, toString(which(bad))))
      plain <- ref > -700
      expect_equal(pghyper(r$x, r$a, r$k, r$N, lower.tail = lower)[plain], exp(ref[plain]),
                   tolerance = 1e-13)
    }
  }
})

test_that("wide IIA, IIIA, IAi and IAii laws: quantiles are the smallest counts reaching p", {
  K <- 2147483647
  laws <- list(c(-0.5, K, -40.8), c(-25.5, K, -27.63), c(-60.5, K, -62.63), c(-0.5, K, -2000.3),
               c(K, -40.5, -60.2), c(-0.5, K, -1e5), c(-0.5, 1e5, -2000.3), c(-400.5, 1e5, -1000.7),
               c(-0.5, K, -3e8), c(2e5 + 0.5, 1e5, 5e5), c(1e5, 2e5 + 0.5, 5e5),
               c(1e9 + 0.5, 5e8, 2e9))
  p <- c(1e-300, 1e-100, 1e-10, 0.01, 0.3, 0.5, 0.9, 1 - 1e-10)
  for (law in laws) {
    a <- law[1]; k <- law[2]; N <- law[3]
    info <- toString(law)
    q <- qghyper(p, a, k, N)
    expect_true(all(pghyper(q, a, k, N) >= p * (1 - 1e-14)), info = info)
    expect_true(all(q == 0 | pghyper(q - 1, a, k, N) < p), info = info)
    qu <- qghyper(p, a, k, N, lower.tail = FALSE)
    expect_true(all(pghyper(qu, a, k, N, lower.tail = FALSE) <= p * (1 + 1e-14)), info = info)
    expect_true(all(qu == 0 | pghyper(qu - 1, a, k, N, lower.tail = FALSE) > p), info = info)
    lp <- log(p)
    expect_equal(qghyper(lp, a, k, N, log.p = TRUE), q, info = info)
    expect_equal(qghyper(lp, a, k, N, lower.tail = FALSE, log.p = TRUE), qu, info = info)
    # Counts across the support come back from their own distribution function.
    hi <- if (a < 0 || (k == round(k) && a != round(a))) k else a
    x <- sort(unique(round(c(1, 10, 1e3, seq(0, hi - 1, length.out = 50)))))
    # For a concentrated law, counts over its spread too.
    s <- sghyper(a, k, N)
    if (is.finite(s$variance) && sqrt(s$variance) < hi / 100)
      x <- sort(unique(c(x, round(s$mean + sqrt(s$variance) * seq(-30, 30, by = 1.5)))))
    x <- x[x >= 0 & x < hi]
    lx <- pghyper(x, a, k, N, log.p = TRUE)
    ux <- pghyper(x, a, k, N, lower.tail = FALSE, log.p = TRUE)
    # Both tails add up to one, each is monotone, and the plain tails are the
    # exponentials of the logs (0 and 1 where those underflow).
    expect_equal(exp(lx) + exp(ux), rep(1, length(x)), tolerance = 1e-14, info = info)
    expect_equal(pghyper(x, a, k, N), exp(lx), tolerance = 1e-15, info = info)
    expect_equal(pghyper(x, a, k, N, lower.tail = FALSE), exp(ux), tolerance = 1e-15, info = info)
    expect_true(all(diff(lx) >= 0) && all(diff(ux) <= 0), info = info)
    keep <- lx > -700 & ux > -700 & x > 0
    keep[keep] <- pghyper(x[keep] - 1, a, k, N) < exp(lx[keep]) * (1 - 1e-12)
    expect_equal(qghyper(lx[keep], a, k, N, log.p = TRUE), x[keep], info = info)
    # Variates invert one uniform each.
    set.seed(5)
    v <- rghyper(50, a, k, N)
    set.seed(5)
    expect_equal(as.numeric(v), qghyper(runif(50), a, k, N), info = info)
  }
})

test_that("IAi densities with large parameters keep their digits", {
  # Computed once with mpmath at 50 digits from the log-gamma functions:
  # exp(lC(a, x) + lC(N - a, k - x) - lC(N, k)), lC(n, r) = lnG(n+1) - lnG(r+1) - lnG(n-r+1).
  ref <- c(4.1202581523388608e-5, 4.8802392624132372e-6)
  expect_equal(dghyper(c(2.5e8, 2.5e8 + 20000), 1e9 + 0.5, 5e8, 2e9), ref, tolerance = 1e-13)
  expect_equal(dghyper(c(2.5e8, 2.5e8 + 20000), 5e8, 1e9 + 0.5, 2e9), ref, tolerance = 1e-13)
})
