# The hypergeometric family through its R functions and its .C entry points.

native <- function(entry, first, a, k, N) {
  n <- length(first)
  .C(entry, first, rep_len(as.double(a), n), rep_len(as.double(k), n),
     rep_len(as.double(N), n), n, double(n), NAOK = TRUE, PACKAGE = "Velmora")[[6]]
}
typeName <- function(a, k, N) sub("^type = ([^ ]+( type)?).*$", "\\1", tghyper(a, k, N))

# C(n, r) through the gamma function, with log |Gamma| and its sign so that
# large arguments do not overflow; 1 / Gamma is 0 at the poles.
lgammaSigned <- function(y) {
  pole <- y <= 0 & y == floor(y)
  list(log = ifelse(pole, Inf, lgamma(ifelse(pole, 1, y))),
       sign = ifelse(y > 0 | pole, 1, (-1)^ceiling(-y)))
}
defining <- function(x, a, k, N) {
  num <- list(a + 1, N - a + 1, k + 1, N - k + 1)
  den <- list(x + 1, a - x + 1, k - x + 1, N - a - k + x + 1, N + 1)
  v <- 0; s <- 1
  for (y in num) { g <- lgammaSigned(y); v <- v + g$log; s <- s * g$sign }
  for (y in den) { g <- lgammaSigned(y); v <- v - g$log; s <- s * g$sign }
  s * exp(v)
}

test_that("triples are classified into the ten types", {
  cases <- read.table(header = TRUE, text = "
      a    k     N  type
      5    3    10  classic
      3    2     1  classic
    2.5    2     5  IAi
    2.5    2   4.5  IAi
    2.5    2   3.6  IAi
    2.5    3   4.5  no_type
    2.5    3   4.6  IAi
      2  2.5   4.5  IAii
      2  2.5   3.6  IAii
      2  2.5   3.5  no_type
    2.5  2.6   4.2  IB
    2.5  2.6   4.1  no_type
    2.5  1.6   4.1  no_type
   -0.5    2  -1.2  IIA
   -0.5    2   0.4  IIA
   -0.5    2   0.5  no_type
   -0.2  2.5  -0.8  IIB
   -0.2  2.5  -1.0  no_type
      2 -0.5  -1.6  IIIA
      2 -0.5  -1.5  no_type
      2 -0.5  -1.2  no_type
    2.5 -0.2  -0.8  IIIB
     -1   -1 -0.99  IV
     -1   -1   100  IV
     -1   -1    -1  no_type
      0    2     5  no_type
      2    0     5  no_type
      2    2     0  no_type
     NA    2     5  no_type
      2  NaN     5  no_type")
  expected <- sub("_", " ", cases$type)
  expect_equal(typeName(cases$a, cases$k, cases$N), expected)
})

test_that("quantiles of 0 and 1 are the ends of the support the description prints", {
  set.seed(5)
  n <- 3000
  pick <- function() {
    v <- round(c(runif(n / 2, -6, 12), runif(n / 2, -1.5, 4)), sample(0:2, n, replace = TRUE))
    v[sample(n, 100)] <- sample(c(0, -1, 1, 2, NaN, 3e9, -3e9), 100, replace = TRUE)
    v
  }
  a <- pick(); k <- pick(); N <- pick()
  text <- tghyper(a, k, N)
  q0 <- suppressWarnings(qghyper(0, a, k, N))
  q1 <- suppressWarnings(qghyper(1, a, k, N))
  # No type: NA without the warning; else the ends.
  none <- grepl("no type", text) & !is.nan(a) & !is.nan(k) & !is.nan(N)
  expect_true(all(is.na(q0[none]) & !is.nan(q0[none])))
  bounds <- regmatches(text, regexec("(-?[0-9]+) <= x <= (-?[0-9]+)", text))
  finite <- lengths(bounds) == 3 & !is.na(q0)
  expect_equal(q0[finite], as.numeric(vapply(bounds[finite], `[`, "", 2)))
  expect_equal(q1[finite], as.numeric(vapply(bounds[finite], `[`, "", 3)))
  expect_true(all(q1[grepl("x = 0,1,2", text) & !is.na(q0)] == Inf))
  expect_gt(sum(!is.na(q0)), 300)
})

test_that("the description names the type and its support", {
  expect_equal(tghyper(c(5, 5, 2.5, 3, 2, -0.2), c(3, 3, 2, 2, 2.5, 2.5), c(10, 6, 5, 1, 5, -0.8)),
               c("type = classic -- 0 <= x <= 3", "type = classic -- 2 <= x <= 3",
                 "type = IAi -- 0 <= x <= 2", "type = classic -- 4 <= x <= 2",
                 "type = IAii -- 0 <= x <= 2", "type = IIB -- x = 0,1,2,..."))
  expect_equal(tghyper(0, 2, 5), "type = no type")
  expect_equal(tghyper(-1, 2, -1.2), "type = IIA -- 0 <= x <= 2")
})

test_that("classic functions agree with base R over a table of designs", {
  designs <- list(c(5, 3, 10), c(5, 3, 6), c(1, 5, 10), c(20, 30, 100), c(30, 20, 100),
                  c(60, 150, 200), c(7, 7, 7), c(400, 300, 1000))
  for (d in designs) {
    a <- d[1]; k <- d[2]; N <- d[3]
    x <- max(0, a + k - N):min(a, k)
    expect_equal(dghyper(x, a, k, N), dhyper(x, a, N - a, k), tolerance = 1e-10)
    expect_equal(pghyper(x, a, k, N), phyper(x, a, N - a, k), tolerance = 1e-10)
    expect_equal(pghyper(x, a, k, N, lower.tail = FALSE),
                 phyper(x, a, N - a, k, lower.tail = FALSE), tolerance = 1e-8)
    p <- c(0, 0.001, 0.1, 0.25, 0.5, 0.75, 0.9, 0.999, 1)
    expect_equal(qghyper(p, a, k, N), qhyper(p, a, N - a, k))
  }
  expect_equal(dghyper(0:3, 5, 3, 10), c(1, 5, 5, 1) / 12)
  expect_identical(pghyper(3, 5, 3, 10), 1)
  expect_equal(qghyper(c(0, 0.1, 0.5, 0.9, 0.99, 1), 5, 3, 10), c(0, 1, 1, 2, 3, 3))
})

test_that("large classic designs fall back to Peizer's approximation", {
  # The exact ratio sum overflows: the tails come from the approximation.
  for (d in list(c(5000, 5000, 10000), c(20000, 30000, 100000))) {
    a <- d[1]; k <- d[2]; N <- d[3]
    x <- round(a * k / N + c(-60, -20, 0, 20, 60))
    expect_equal(pghyper(x, a, k, N), phyper(x, a, N - a, k), tolerance = 5e-3)
    expect_equal(dghyper(x, a, k, N), dhyper(x, a, N - a, k), tolerance = 1e-8)
    p <- c(0.01, 0.3, 0.7, 0.99)
    expect_lte(max(abs(qghyper(p, a, k, N) - qhyper(p, a, N - a, k))), 1)
  }
  centre <- pghyper(250000, 5e5, 5e5, 1e6)
  expect_gt(centre, 0.5)
  expect_equal(centre, phyper(250000, 5e5, 5e5, 5e5), tolerance = 1e-3)
  # The search starts from the normal approximation: the half-million
  # design's quantiles are found without walking the support.
  expect_lte(max(abs(qghyper(c(0.1, 0.5, 0.9), 5e5, 5e5, 1e6) -
                     qhyper(c(0.1, 0.5, 0.9), 5e5, 5e5, 5e5))), 1)
})

test_that("general types follow the defining gamma-function expression", {
  triples <- list(c(2.5, 2, 5), c(2, 2.5, 5), c(7.5, 3, 20), c(2.5, 2.6, 4.2), c(-0.5, 2, -1.2),
                  c(2, -0.5, -1.6), c(-1.5, -2.5, 3), c(-0.2, 2.5, -0.8), c(2.5, -0.2, -0.8),
                  c(0.5, 0.6, 0.2), c(-3.5, 4, -5.7))
  for (tr in triples) {
    a <- tr[1]; k <- tr[2]; N <- tr[3]
    x <- 0:40
    hi <- switch(typeName(a, k, N), IAi = , IIA = trunc(k), IAii = , IIIA = trunc(a), Inf)
    f <- ifelse(x <= hi, defining(x, a, k, N), 0)
    expect_equal(dghyper(x, a, k, N), f, tolerance = 1e-9, info = toString(tr))
    inside <- x <= hi
    expect_equal(pghyper(x[inside], a, k, N), pmin(1, cumsum(f)[inside]), tolerance = 1e-9)
    p <- c(0, 0.05, 0.3, 0.6, 0.8)
    p <- p[p < max(cumsum(f))]
    expect_equal(qghyper(p, a, k, N), vapply(p, function(pr) x[which(cumsum(f) >= pr)[1]], 0),
                 info = toString(tr))
  }
  # Far out in an unbounded support the density is still the true value.
  x <- c(999, 1000, 5000, 1e6)
  expect_equal(dghyper(x, -0.2, 2.5, -0.8), defining(x, -0.2, 2.5, -0.8), tolerance = 1e-8)
  expect_equal(dghyper(x, 2.5, 2.6, 4.2), defining(x, 2.5, 2.6, 4.2), tolerance = 1e-6)
})

test_that("densities are never NaN: 0 outside a finite support, NA for no distribution", {
  # IB: two negative gamma functions meet at x = 4 and x = 6.
  f <- dghyper(0:6, 2.5, 2.6, 4.2)
  expect_true(all(is.finite(f) & f > 0))
  expect_equal(f, defining(0:6, 2.5, 2.6, 4.2))
  expect_identical(dghyper(c(-1, 3:6), 2.5, 2, 5), rep(0, 5))
  expect_identical(dghyper(c(-1, 4), 5, 3, 10), c(0, 0))
  expect_identical(native("pghyperR", c(-1L, 4L), 5, 3, 10), c(NA_real_, NA_real_))
  expect_identical(native("pghyperR", 3:5, 2.5, 2, 5), rep(NA_real_, 3))
  expect_equal(pghyper(c(-1, 4, 2.7, Inf, -Inf), 5, 3, 10), c(0, 1, 11 / 12, 1, 0))
  expect_equal(pghyper(c(-1, Inf), -0.2, 2.5, -0.8, lower.tail = FALSE), c(1, 0))
  # IIA (-0.5, 2, 0.4) passes the classification without being a distribution:
  # invalid parameters, NaN with the warning.
  expect_warning(expect_identical(pghyper(Inf, -0.5, 2, 0.4), NaN), "NaNs produced")
  expect_warning(expect_true(all(is.nan(dghyper(0:2, -0.5, 2, 0.4)))), "NaNs produced")
  expect_warning(expect_true(all(is.nan(pghyper(0:2, -0.5, 2, 0.4)))), "NaNs produced")
  expect_warning(expect_true(all(is.nan(qghyper(c(0.2, 0.5), -0.5, 2, 0.4)))), "NaNs produced")
  expect_true(all(is.na(unlist(sghyper(-0.5, 2, 0.4)[-(1:3)]))))
  # A classic triple with an empty support (N below a), as dhyper with n < 0.
  expect_true(all(is.nan(suppressWarnings(c(dghyper(2:4, 3, 2, 1), pghyper(2:4, 3, 2, 1),
                                            qghyper(0.5, 3, 2, 1))))))
  expect_warning(dghyper(2, 3, 2, 1), "NaNs produced")
})

test_that("IIB and IIIB are normalised by Gauss's sum", {
  for (tr in list(c(-0.2, 2.5, -0.8), c(2.5, -0.2, -0.8))) {
    a <- tr[1]; k <- tr[2]; N <- tr[3]
    pq <- sort(c(a, k))
    G <- gamma(N - a - k + 1) * gamma(N + 1) / (gamma(N - a + 1) * gamma(N - k + 1))
    expect_equal(dghyper(0, a, k, N), 1 / G)
    # The upper tail falls off as x^-(N + 1): the probabilities add up to 1.
    up <- pghyper(c(1e3, 1e4, 1e5), a, k, N, lower.tail = FALSE)
    expect_equal(up[1:2] / up[2:3], rep(10^(N + 1), 2), tolerance = 0.01)
    expect_equal(sum(dghyper(0:1000, a, k, N)), pghyper(1000, a, k, N))
  }
  # Where the closed form is undefined the parameters are invalid.
  expect_true(all(is.nan(suppressWarnings(c(dghyper(0:3, -0.25, 2.5, -0.75),
                                            pghyper(0:3, -0.25, 2.5, -0.75),
                                            qghyper(0.5, -0.25, 2.5, -0.75))))))
  expect_warning(pghyper(1, -0.25, 2.5, -0.75), "NaNs produced")
})

test_that("finite and unbounded quantile searches always end", {
  expect_equal(qghyper(1 - 2^-53, 2.5, 2, 5), 2)
  expect_equal(qghyper(c(0, 1), 2.5, 2, 5), c(0, 2))
  expect_equal(qghyper(c(0, 1), -0.2, 2.5, -0.8), c(0, Inf))
  expect_equal(qghyper(0.99, -1.5, -2.5, 3), 10)
  # Heavy tails: the quantile far out is the smallest count reaching p.
  q <- qghyper(c(0.9, 0.99), -0.2, 2.5, -0.8)
  expect_true(all(pghyper(q, -0.2, 2.5, -0.8) >= c(0.9, 0.99)))
  expect_true(all(pghyper(q - 1, -0.2, 2.5, -0.8) < c(0.9, 0.99)))
  expect_identical(native("qghyperR", c(NaN, NA), 5, 3, 10), rep(NA_real_, 2))
  expect_identical(native("qghyperR", c(NaN, 1), -0.2, 2.5, -0.8), c(NA_real_, NA_real_))
  expect_identical(native("qghyperR", 0.5, 3, 2, 1), NA_real_)
  # Once the terms no longer change the tail, the walk stops: counts near
  # 2^31 of the lighter unbounded types cost no more than moderate ones.
  for (tr in list(c(2.5, 2.6, 4.2), c(-1.5, -2.5, 3), c(-1, -1, 2))) {
    tails <- native("pghyperR", c(1e5L, .Machine$integer.max), tr[1], tr[2], tr[3])
    expect_identical(tails[2], tails[1])
    expect_identical(native("qghyperR", 1 - 2^-53, tr[1], tr[2], tr[3]), NA_real_)
  }
})

test_that("summaries give the closed-form moments", {
  s <- sghyper(c(20, 5, 1, 7.5, 3, 2.5, -1.5, -0.2), c(30, 3, 5, 3, 7.5, 2.6, -2.5, 2.5),
               c(100, 10, 10, 20, 20, 4.2, 3, -0.8))
  expect_equal(s$mean[1:6], c(6, 1.5, 0.5, 1.125, 1.125, 65 / 42))
  expect_equal(s$median, c(6, 1, 0, 1, 1, 2, 1, 12))
  # IIB (-0.2, 2.5, -0.8) peaks at 3, but its density is higher still at 0.
  expect_equal(s$mode, c(6, 2, 1, 1, 1, 2, 0, 0))
  expect_equal(s$variance[1:6], c(112 / 33, 7 / 12, 0.25, rep(1.125 * 12.5 * 17 / 380, 2),
                                  65 / 42 * 17 / 84))
  expect_equal(s$third[1:3], c(64 / 77, 0, 0))
  expect_equal(s$fourth[2], 43 / 48)
  expect_equal(unlist(s[7, 4:9]), c(mean = 1.25, median = 1, mode = 0, variance = 165 / 32,
                                    third = NA, fourth = NA))
  expect_true(all(is.na(unlist(s[8, c("mean", "variance", "third", "fourth")]))))
  expect_gt(s$third[6], 0)
  expect_gt(s$fourth[6], 0)
  # The finite types' moments are the moments of their densities, also
  # where a denominator of the closed forms vanishes (N = 1, 2, 3).
  for (tr in list(c(20, 30, 100), c(5, 3, 10), c(1, 5, 10), c(7.5, 3, 20), c(3, 7.5, 20),
                  c(-0.5, 2, -1.2), c(2, -0.5, -1.6), c(1, 1, 1), c(1, 1, 2), c(1, 2, 3),
                  c(0.5, 1, 1), c(1.5, 1, 3))) {
    a <- tr[1]; k <- tr[2]; N <- tr[3]
    x <- 0:40
    f <- dghyper(x, a, k, N)
    m <- sum(x * f)
    cm <- vapply(2:4, function(r) sum((x - m)^r * f), 0)
    got <- sghyper(a, k, N)
    expect_equal(c(got$mean, got$variance, got$third, got$fourth), c(m, cm),
                 tolerance = 1e-9, info = toString(tr))
  }
  # The mode is the most probable count, also where the closed form points
  # below 0, beyond the support, or at the least probable count (M = -2 and
  # U-shaped or falling densities of IIA and IIIA).
  modes <- list(c(-0.7, -2.4, 16.3), c(-2.1, -0.7, 2), c(-2.4, 4, -3.2), c(6, -0.5, -4),
                c(-0.5, 3, -1.5), c(-0.5, 3, -2), c(-1.5, 3, -2), c(3, -0.5, -2),
                c(-0.2, 2.5, -0.8), c(2.5, -0.2, -0.8), c(-0.4, 2.7, -0.8), c(5, 2, 7))
  for (tr in modes) {
    x <- 0:2000
    f <- dghyper(x, tr[1], tr[2], tr[3])
    expect_false(anyNA(f))
    expect_true(sghyper(tr[1], tr[2], tr[3])$mode %in% x[f >= max(f) * (1 - 1e-9)],
                info = toString(tr))
  }
  # At M = -2 the ends are the only candidates: no walk over the support.
  expect_equal(sghyper(-0.5, 1e7, -2)$mode, 0)
  # No type: a row of NA.
  expect_true(all(is.na(unlist(sghyper(0, 2, 5)[4:11]))))
})

test_that("variates take one uniform each, recycled set by set", {
  set.seed(11)
  r <- rghyper(6, 20, 30, 100)
  next_u <- runif(1)
  set.seed(11)
  u <- runif(7)
  expect_equal(r, qghyper(u[1:6], 20, 30, 100))
  expect_equal(next_u, u[7])
  set.seed(12)
  r <- rghyper(5, c(20, -1.5), c(30, -2.5), c(100, 3))
  next_u <- runif(1)
  set.seed(12)
  u <- runif(7)
  expect_equal(r, c(qghyper(u[1], 20, 30, 100), qghyper(u[4], -1.5, -2.5, 3),
                    qghyper(u[2], 20, 30, 100), qghyper(u[5], -1.5, -2.5, 3),
                    qghyper(u[3], 20, 30, 100)))
  expect_equal(next_u, u[7])
  # n = 2 with 5 sets: one draw each, two written.
  set.seed(13)
  r <- rghyper(2, c(20, 2.5, 5, 5, 5), c(30, 2, 3, 3, 3), c(100, 5, 10, 10, 10))
  next_u <- runif(1)
  set.seed(13)
  u <- runif(6)
  expect_equal(r, c(qghyper(u[1], 20, 30, 100), qghyper(u[2], 2.5, 2, 5)))
  expect_equal(next_u, u[6])
  # A set with an NA parameter gives NA and still draws.
  set.seed(14)
  r <- rghyper(4, c(20, NA), 30, 100)
  set.seed(14)
  u <- runif(4)
  expect_equal(r, c(qghyper(u[1], 20, 30, 100), NA, qghyper(u[2], 20, 30, 100), NA))
  # Fewer than one set writes nothing.
  out <- .C("rghyperR", 20, 30, 100, 3L, 0L, result = c(7, 7, 7), PACKAGE = "Velmora")$result
  expect_equal(out, c(7, 7, 7))
  expect_equal(rghyper(0, 20, 30, 100), numeric(0))
})

test_that("the library's messages reach the user", {
  msg <- "\nProbability must be in the 0 to 1 range"
  # The R functions: p outside [0, 1] is NaN with the warning; a set of no
  # type gives NA variates.
  expect_warning(expect_identical(qghyper(1.5, 5, 3, 10), NaN), "NaNs produced")
  expect_warning(expect_identical(qghyper(-0.1, 2.5, 2, 5), NaN), "NaNs produced")
  set.seed(3)
  expect_warning(r <- rghyper(4, c(5, 0), 3, 10), "NAs produced")
  expect_true(is.integer(r))
  expect_equal(is.na(r), c(FALSE, TRUE, FALSE, TRUE))
  # The .C entry points keep their messages.
  expect_error(native("qghyperR", c(0.5, 1.5), 2.5, 2, 5), msg, fixed = TRUE)
  expect_error(native("qghyperR", 1.5, 5, 3, 10), msg, fixed = TRUE)
  expect_error(.C("rghyperR", c(5, 0), c(3, 3), c(10, 10), 3L, 2L, double(3), PACKAGE = "Velmora"),
               "\nParameters are for no recognized type", fixed = TRUE)
  expect_error(dghyper(1, "a", 3, 10), "argument 'a' must be numeric")
  expect_warning(expect_identical(dghyper(1.5, 5, 3, 10), 0), "non-integer x = 1.5")
})

test_that("bad input gives NA or a fixed message, never a crash or a hang", {
  v <- c(NaN, NA, Inf, -Inf, 1e300, -1e300, 3e9, 0, 2.5, -0.5, 3, 10)
  g <- expand.grid(a = v, k = v, N = v)
  for (x in c(-5, 0, 2, 1e5, 1e12)) {
    expect_silent(d <- suppressWarnings(dghyper(x, g$a, g$k, g$N)))
    expect_true(all(is.na(d) | (d >= 0 & d <= 1)))
    p <- suppressWarnings(pghyper(x, g$a, g$k, g$N))
    expect_true(all(is.na(p) | (p >= 0 & p <= 1)))
  }
  for (p in c(NaN, 0, 0.5, 1 - 2^-53, 1)) {
    q <- suppressWarnings(qghyper(p, g$a, g$k, g$N))
    expect_true(all(is.na(q) | q >= 0))
  }
  s <- suppressWarnings(sghyper(g$a, g$k, g$N))
  expect_equal(nrow(s), nrow(g))
  expect_length(suppressWarnings(tghyper(g$a, g$k, g$N)), nrow(g))
  # Classic designs beyond the 32-bit range are exact; general triples
  # there cannot be classified (NA).
  expect_equal(dghyper(3, 1e10, 5, 2e10), dbinom(3, 5, 0.5), tolerance = 1e-9)
  expect_equal(pghyper(3, 1e10, 5, 2e10), pbinom(3, 5, 0.5), tolerance = 1e-9)
  expect_identical(qghyper(0.5, 1e10, 5, 2e10), 2)
  expect_identical(dghyper(3, 1e10 + 0.5, 5, 2e10), NA_real_)
  expect_true(is.integer(rghyper(3, 1e10, 5, 2e10)))
  expect_identical(native("dghyperR", 3L, Inf, 5, Inf), NA_real_)
  # Populations near 2^31: the log-gamma sums lose digits, yet no
  # probability leaves [0, 1].
  big <- .Machine$integer.max
  d <- native("dghyperR", c(0L, 0L, 0L, 0L), c(3, 2.5, -1.2, 3), c(3, 2.5, -0.99, -0.5),
              c(big, big, big, -big))
  expect_true(all(d > 0.999 & d <= 1))
  expect_true(all(native("pghyperR", 0:2, 10, 10, big) <= 1))
  expect_true(all(native("ughyperR", 0:2, 10, 10, big) >= 0))
  expect_equal(nrow(sghyper(numeric(0), 1, 1)), 0)
  expect_equal(dghyper(numeric(0), 5, 3, 10), numeric(0))
})
