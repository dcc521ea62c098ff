# Friedman's statistic (chi-square scale) and Spearman's rho: exact counts,
# the beta approximation on the statistic's lattice, base R's conventions for
# a discrete distribution, quantiles, summaries and variates.

eps <- .Machine$double.eps

# Every ranking of 1..r, one per row.
permutations <- function(r) {
  if (r == 1) return(matrix(1L, 1, 1))
  p <- permutations(r - 1)
  do.call(rbind, lapply(seq_len(r), function(i) cbind(i, ifelse(p >= i, p + 1L, p))))
}

# The exact distribution of Friedman's statistic by brute force over every
# ranking of the blocks after the first: S (whole or half-whole sums, exact
# in double), the number of configurations of each, the chi-square value
# 12 S / (n r (r + 1)) and the total (r!)^(n - 1).
brute_friedman <- function(r, n) {
  perms <- permutations(r)
  grid <- as.matrix(expand.grid(rep(list(seq_len(nrow(perms))), n - 1)))
  sums <- matrix(1:r, nrow(grid), r, byrow = TRUE)
  for (b in seq_len(n - 1)) sums <- sums + perms[grid[, b], , drop = FALSE]
  S <- rowSums((sums - n * (r + 1) / 2)^2)
  tab <- table(S)
  S <- as.numeric(names(tab))
  list(S = S, count = as.numeric(tab), total = nrow(grid), x = 12 * S / (n * r * (r + 1)))
}

# The exact distribution of Spearman's rho of r items by brute force: the sum
# of squared rank differences D, its counts, rho = 1 - 6 D / (r^3 - r).
brute_spearman <- function(r) {
  perms <- permutations(r)
  D <- colSums((t(perms) - 1:r)^2)
  tab <- table(D)
  D <- rev(as.numeric(names(tab)))
  list(D = D, count = rev(as.numeric(tab)), total = nrow(perms), x = 1 - 6 * D / (r^3 - r))
}

# Relative distance, 0 where both are 0.
relative <- function(a, b) ifelse(a == b, 0, abs(a - b) / pmax(abs(a), abs(b)))

moments <- function(b) {
  p <- b$count / b$total
  m <- sum(b$x * p)
  c(mean = m, variance = sum((b$x - m)^2 * p), third = sum((b$x - m)^3 * p),
    fourth = sum((b$x - m)^4 * p))
}

# The lattice of the statistic, S = origin + 2 k up to the largest S, in the
# chi-square scale: every attainable value is a point of it.
lattice <- function(r, n) {
  M <- n^2 * r * (r^2 - 1) / 12
  origin <- if (r %% 2 == 0 && n %% 2 == 1) (r / 4) %% 2 else 0
  S <- seq(origin, M, by = 2)
  12 * S / (n * r * (r + 1))
}

# The approximation's upper tail G(s) = P[S >= s] at a point s of the lattice.
G <- function(s, r, n, log.p = FALSE) {
  M <- n^2 * r * (r^2 - 1) / 12
  v <- r - 1 - 2 / n
  pbeta((M + 3 - s) / (M + 2), (n - 1) * v / 2, v / 2, log.p = log.p)
}

test_that("exact tables agree with an enumeration of every ranking, to rounding", {
  designs <- list(c(3, 2), c(3, 3), c(3, 4), c(3, 5), c(4, 2), c(4, 3), c(5, 2), c(5, 3))
  for (design in designs) {
    r <- design[1]; n <- design[2]
    b <- brute_friedman(r, n)
    below <- cumsum(b$count)
    info <- sprintf("r = %d, n = %d", r, n)
    expect_lte(max(relative(dFriedman(b$x, r, n), b$count / b$total)), 2 * eps, label = info)
    expect_lte(max(relative(pFriedman(b$x, r, n), below / b$total)), 2 * eps, label = info)
    expect_lte(max(relative(pFriedman(b$x, r, n, lower.tail = FALSE), (b$total - below) / b$total)),
               2 * eps, label = info)
    expect_lte(max(abs(dFriedman(b$x, r, n, log = TRUE) - log(b$count / b$total))), 4 * eps)
  }
  for (r in 3:8) {
    b <- brute_spearman(r)
    below <- cumsum(b$count)
    expect_lte(max(relative(dSpearman(b$x, r), b$count / b$total)), 2 * eps, label = r)
    expect_lte(max(relative(pSpearman(b$x, r), below / b$total)), 2 * eps, label = r)
    expect_lte(max(relative(pSpearman(b$x, r, lower.tail = FALSE), (b$total - below) / b$total)),
               2 * eps, label = r)
  }
  expect_identical(dFriedman(0, 3, 2), 1 / 6)
  # The lowest value of r = 5, n = 8: its count over 120^7, not 5e-8 off.
  expect_equal(pFriedman(0, 5, 8), dFriedman(0, 5, 8), tolerance = 2 * eps)
  expect_equal(pFriedman(0, 5, 8) + pFriedman(0, 5, 8, lower.tail = FALSE), 1, tolerance = eps)
  # Two blocks: Friedman's statistic is (r - 1) (1 + rho), from the same table.
  for (r in 3:11) {
    x <- lattice(r, 2)
    rho <- x / (r - 1) - 1
    expect_identical(dFriedman(x, r, 2), dSpearman(rho, r))
    expect_identical(pFriedman(x, r, 2, lower.tail = FALSE), pSpearman(rho, r, lower.tail = FALSE))
  }
})

test_that("the extreme values of rho have probability 1 / r!", {
  for (r in 3:11) {
    f <- 1 / factorial(r)
    # Next to the ends: one swap of neighbours, D = 2.
    inner <- c(-1, 1) * (1 - 12 / (r^3 - r))
    expect_lte(max(relative(dSpearman(c(-1, 1), r), c(f, f))), 2 * eps, label = r)
    expect_lte(relative(pSpearman(-1, r), f), 2 * eps, label = r)
    expect_lte(relative(pSpearman(inner[2], r, lower.tail = FALSE), f), 2 * eps, label = r)
    expect_lte(relative(pSpearman(inner[1], r), f + (r - 1) * f), 2 * eps, label = r)
    expect_equal(pSpearman(1, r, lower.tail = FALSE), 0)
    expect_equal(pSpearman(1, r), 1)
    expect_equal(pSpearman(-1, r, log.p = TRUE), -lfactorial(r), tolerance = 4 * eps)
    expect_equal(pSpearman(1, r, log.p = TRUE), 0)
  }
})

test_that("totals and tails against the counts of every stored design", {
  designs <- rbind(data.frame(r = 3:11, n = 2), data.frame(r = 3, n = 3:30),
                   data.frame(r = 4, n = 3:15), data.frame(r = 5, n = 3:8))
  for (i in seq_len(nrow(designs))) {
    r <- designs$r[i]; n <- designs$n[i]
    total <- factorial(r)^(n - 1)
    x <- lattice(r, n)
    d <- dFriedman(x, r, n)
    info <- sprintf("r = %d, n = %d", r, n)
    expect_equal(sum(d), 1, tolerance = 8 * eps, info = info)
    # The largest value: every block ranked as the first.
    expect_lte(relative(d[length(d)], 1 / total), 2 * eps, label = info)
    if (total < 2^53 / 1e3) {
      # Counts are whole numbers adding up to the total; each tail is its
      # own count over the total, the upper one summed from the top.
      count <- d * total
      expect_lte(max(abs(count - round(count))), 1e-3, label = info)
      count <- round(count)
      expect_equal(sum(count), total, info = info)
      expect_lte(max(relative(pFriedman(x, r, n), cumsum(count) / total)), 2 * eps, label = info)
      above <- rev(cumsum(rev(count)))[-1]
      expect_lte(max(relative(pFriedman(x, r, n, lower.tail = FALSE), c(above, 0) / total)), 2 * eps,
                 label = info)
    }
    # The library's own stored tables carry the rounding of their total.
    # (two blocks through the rank-correlation case, exact there for every r).
    k <- length(x)
    old <- .C("pFriedmanR", if (n == 2) x / (r - 1) - 1 else x, rep(as.integer(r), k),
              rep(as.integer(n), k), k, rep(as.integer(n == 2), k), result = double(k),
              PACKAGE = "Velmora")$result
    expect_equal(pFriedman(x, r, n), old, tolerance = 1e-10, info = info)
  }
})

test_that("exact Spearman tails agree with the exact routine behind cor.test", {
  pRho <- get("C_pRho", asNamespace("stats"))
  for (r in 7:9) {
    D <- seq(0, (r^3 - r) / 3, by = 2)
    rho <- 1 - 6 * D / (r^3 - r)
    # P[D >= d] = P[rho <= 1 - 6 d / (r^3 - r)].
    base <- vapply(D, function(d) .Call(pRho, d - 1, r, FALSE), 0)
    expect_equal(pSpearman(rho, r), base, tolerance = 1e-14)
  }
  # A sample's exact one-sided p-value, P[rho >= observed].
  x <- c(3, 1, 4, 1.5, 5, 9, 2.6, 6.5)
  y <- c(2, 7, 1, 8, 2.8, 1.8, 2.84, 5.9)
  ct <- cor.test(x, y, method = "spearman", exact = TRUE, alternative = "greater")
  rho <- unname(ct$estimate)
  expect_equal(pSpearman(rho, 8, lower.tail = FALSE) + dSpearman(rho, 8), ct$p.value,
               tolerance = 1e-14)
  # The exact critical value where the table is used.
  expect_equal(qSpearman(0.975, 9), 41 / 60)
  expect_equal(qSpearman(0.975, 9, lower.tail = FALSE), -41 / 60)
})

test_that("statistics between attainable values, within ulps of one, off the grid", {
  # r = 3, n = 2 in the chi-square scale: attainable 0, 1, 3, 4 with 1, 2, 2, 1 sixths.
  cases <- data.frame(
    x = c(-Inf, -0.1, -eps, 0, 2^-60, 0.5, 1 - eps, 1, 1 + 2 * eps, 2, 2.9, 3, 3.5, 4,
          4 * (1 + eps), 4.1, Inf),
    lower = c(0, 0, 1, 1, 1, 1, 3, 3, 3, 3, 3, 5, 5, 6, 6, 6, 6) / 6,
    density = c(0, 0, 1, 1, 1, 0, 2, 2, 2, 0, 0, 2, 0, 1, 1, 0, 0) / 6)
  expect_equal(pFriedman(cases$x, 3, 2), cases$lower, tolerance = 2 * eps)
  expect_equal(pFriedman(cases$x, 3, 2, lower.tail = FALSE), 1 - cases$lower, tolerance = 4 * eps)
  expect_equal(dFriedman(cases$x, 3, 2), cases$density, tolerance = 2 * eps)
  # The README's example: P[X > 7.5] for r = 3, n = 5 is P[S >= 38] = 31 / 1296.
  expect_equal(pFriedman(7.5, 3, 5, lower.tail = FALSE), 31 / 1296, tolerance = 2 * eps)
  expect_equal(pFriedman(c(7.4, 7.6 - 1e-12, 7.6 - 1e-15, 7.6), 3, 5, lower.tail = FALSE),
               c(31, 31, 11, 11) / 1296, tolerance = 2 * eps)
  # rho between attainable values, for r = 5: steps of 0.1.
  expect_equal(pSpearman(c(0.85, 0.9 - eps / 4, 0.9 + eps, 0.95), 5),
               pSpearman(c(0.8, 0.9, 0.9, 0.9), 5))
  expect_equal(dSpearman(c(0.85, 0.9 - eps / 4, 0.95), 5), c(0, dSpearman(0.9, 5), 0))
  # A correlation computed a little beyond its ends counts as the end.
  expect_equal(dSpearman(c(1 + 2 * eps, -1 - 2 * eps), 7), rep(1 / factorial(7), 2), tolerance = 2 * eps)
  expect_identical(pSpearman(c(1 + 2 * eps, -1 - 2 * eps), 7, lower.tail = FALSE),
                   pSpearman(c(1, -1), 7, lower.tail = FALSE))
  # Statistics as friedman.test and cor() compute them from untied data.
  set.seed(5)
  y <- matrix(rnorm(24), 6, 4)
  stat <- unname(friedman.test(y)$statistic)
  b <- brute_friedman(4, 6 - 2)  # a check of the lattice only
  expect_gt(dFriedman(stat, 4, 6), 0)
  expect_equal(pFriedman(stat, 4, 6, lower.tail = FALSE) + dFriedman(stat, 4, 6),
               pFriedman(stat - 1e-9, 4, 6, lower.tail = FALSE))
  u <- rnorm(9); v <- rnorm(9)
  rho <- cor(rank(u), rank(v))
  expect_gt(dSpearman(rho, 9), 0)
  expect_equal(pSpearman(rho, 9), pSpearman(rho + 1e-9, 9))
  # Approximate designs follow the same rules on their lattice.
  r <- 6; n <- 20
  x <- lattice(r, n)
  mid <- (x[-1] + x[-length(x)]) / 2
  expect_equal(dFriedman(mid, r, n), rep(0, length(mid)))
  expect_equal(pFriedman(mid, r, n), pFriedman(x[-length(x)], r, n))
  expect_equal(pFriedman(x * (1 + 2 * eps), r, n), pFriedman(x, r, n))
  expect_equal(dFriedman(c(-1, 101, 100 + 1e-9), r, n), c(0, 0, 0))
  expect_equal(pFriedman(c(-1, 101), r, n), c(0, 1))
})

test_that("the beta approximation: P[X > x] is G at the next lattice point", {
  for (design in list(c(6, 2 + 1), c(5, 9), c(4, 16), c(3, 31), c(12, 40), c(7, 5))) {
    r <- design[1]; n <- design[2]
    x <- lattice(r, n)
    S <- x * n * r * (r + 1) / 12
    inner <- seq_len(length(x) - 1)
    upper <- G(S[inner] + 2, r, n)
    info <- sprintf("r = %d, n = %d", r, n)
    expect_equal(pFriedman(x[inner], r, n, lower.tail = FALSE), upper, tolerance = 1e-13, info = info)
    expect_equal(pFriedman(x[inner], r, n), 1 - upper, tolerance = 1e-13, info = info)
    expect_equal(pFriedman(x[length(x)], r, n, lower.tail = FALSE), 0)
    d <- dFriedman(x, r, n)
    expect_equal(d, -diff(c(1, upper, 0)), tolerance = 1e-10, info = info)
    expect_equal(sum(d), 1, tolerance = 1e-12)
    far <- c(inner[2], length(x) - 3)
    expect_equal(pFriedman(x[far], r, n, lower.tail = FALSE, log.p = TRUE),
                 G(S[far] + 2, r, n, log.p = TRUE), tolerance = 1e-13, info = info)
  }
  # Spearman beyond 11 items: the same law, S = M (1 + rho) / 2.
  r <- 15
  M <- r * (r^2 - 1) / 3
  S <- seq(0, M, by = 2)
  rho <- 2 * S / M - 1
  expect_equal(pSpearman(rho[-length(S)], r, lower.tail = FALSE), G(S[-length(S)] + 2, r, 2),
               tolerance = 1e-13)
  expect_equal(pSpearman(c(-1, 1), r, lower.tail = FALSE), c(G(2, r, 2), 0))
  # At the edge of the stored tables: P[X > 6] for r = 3, n = 31 is G(188), no longer G(186).
  expect_equal(pFriedman(6, 3, 31, lower.tail = FALSE), G(188, 3, 31), tolerance = 1e-14)
})

test_that("far tails in log space", {
  cases <- data.frame(r = c(3, 4, 5, 11), n = c(30, 15, 8, 2))
  for (i in seq_len(nrow(cases))) {
    r <- cases$r[i]; n <- cases$n[i]
    total <- lfactorial(r) * (n - 1)
    x <- lattice(r, n)
    top <- x[length(x)]
    expect_equal(dFriedman(top, r, n, log = TRUE), -total, tolerance = 4 * eps)
    expect_equal(pFriedman(x[1], r, n, lower.tail = FALSE, log.p = TRUE),
                 log1p(-dFriedman(x[1], r, n)), tolerance = 4 * eps)
  }
  # Far tails of the approximation, against the beta's log tails.
  r <- 12; n <- 40
  x <- lattice(r, n)
  S <- x * n * r * (r + 1) / 12
  k <- length(x) - 10
  expect_equal(pFriedman(x[k], r, n, lower.tail = FALSE, log.p = TRUE), G(S[k] + 2, r, n, TRUE),
               tolerance = 1e-13)
  expect_lt(pFriedman(x[k], r, n, lower.tail = FALSE, log.p = TRUE), -1000)
  expect_lt(dFriedman(x[k], r, n, log = TRUE), -1000)
  M <- n^2 * r * (r^2 - 1) / 12
  v <- r - 1 - 2 / n
  expect_equal(pFriedman(x[2], r, n, log.p = TRUE),
               pbeta((S[2] + 1) / (M + 2), v / 2, (n - 1) * v / 2, log.p = TRUE), tolerance = 1e-13)
})

test_that("quantiles are the smallest attainable value whose lower tail reaches p", {
  # Exact designs: q and p agree at every attainable value, in every scale.
  for (design in list(c(3, 2), c(3, 7), c(4, 6), c(5, 8), c(9, 2), c(3, 30))) {
    r <- design[1]; n <- design[2]
    x <- lattice(r, n)
    x <- x[dFriedman(x, r, n) > 0]
    P <- pFriedman(x, r, n)
    Q <- pFriedman(x, r, n, lower.tail = FALSE)
    # (p = 1 is the top, where lower tails near 1 round to 1 before it.)
    distinct <- !duplicated(P) & P < 1
    info <- sprintf("r = %d, n = %d", r, n)
    expect_equal(qFriedman(P[distinct], r, n), x[distinct], info = info)
    distinct <- !duplicated(Q)
    expect_equal(qFriedman(Q[distinct], r, n, lower.tail = FALSE), x[distinct], info = info)
    lq <- pFriedman(x, r, n, lower.tail = FALSE, log.p = TRUE)
    distinct <- !duplicated(lq)
    expect_equal(qFriedman(lq[distinct], r, n, lower.tail = FALSE, log.p = TRUE), x[distinct],
                 info = info)
    lp <- pFriedman(x, r, n, log.p = TRUE)
    distinct <- !duplicated(lp) & lp < 0
    expect_equal(qFriedman(lp[distinct], r, n, log.p = TRUE), x[distinct], info = info)
    expect_equal(qFriedman(c(0, 1), r, n), x[c(1, length(x))])
  }
  # Any p, exact or approximate: p(q) reaches p and the point below does not.
  p <- c(1e-12, 0.001, 0.05, 0.25, 0.5, 0.75, 0.95, 0.999)
  for (design in list(c(3, 2), c(4, 6), c(5, 8), c(7, 6), c(12, 40), c(6, 3))) {
    r <- design[1]; n <- design[2]
    x <- lattice(r, n)
    q <- qFriedman(p, r, n)
    at <- match(q, x)
    expect_false(anyNA(at))
    expect_true(all(pFriedman(q, r, n) >= p))
    expect_true(all(at == 1 | pFriedman(x[pmax(at - 1, 1)], r, n) < p))
    qu <- qFriedman(p, r, n, lower.tail = FALSE)
    at <- match(qu, x)
    expect_true(all(pFriedman(qu, r, n, lower.tail = FALSE) <= p))
    expect_true(all(at == 1 | pFriedman(x[pmax(at - 1, 1)], r, n, lower.tail = FALSE) > p))
  }
  # Upper-tail and log targets far out, solved as given.
  r <- 12; n <- 40
  x <- lattice(r, n)
  for (target in c(1e-300, 1e-100)) {
    q <- qFriedman(target, r, n, lower.tail = FALSE)
    at <- match(q, x)
    expect_lte(pFriedman(q, r, n, lower.tail = FALSE), target)
    expect_gt(pFriedman(x[at - 1], r, n, lower.tail = FALSE), target)
  }
  q <- qFriedman(-1000, r, n, lower.tail = FALSE, log.p = TRUE)
  expect_lte(pFriedman(q, r, n, lower.tail = FALSE, log.p = TRUE), -1000)
  expect_gt(pFriedman(x[match(q, x) - 1], r, n, lower.tail = FALSE, log.p = TRUE), -1000)
  # rho scale: two-block chi-square values, X / (r - 1) - 1.
  for (r in c(3, 4, 5, 7, 11, 13)) {
    pr <- c(0, p, 1)
    expect_equal(qSpearman(pr, r), qFriedman(pr, r, 2) / (r - 1) - 1, tolerance = 4 * eps)
    expect_equal(qSpearman(c(0, 1), r), c(-1, 1))
  }
})

test_that("conventions: flags, attributes, lengths, NA, invalid designs", {
  expect_identical(pFriedman(3, 3, 2, lower.tail = 1), pFriedman(3, 3, 2))
  expect_identical(pFriedman(3, 3, 2, lower.tail = NA), pFriedman(3, 3, 2))
  expect_identical(pFriedman(3, 3, 2, lower.tail = 0), pFriedman(3, 3, 2, lower.tail = FALSE))
  expect_identical(dSpearman(0.5, 5, log = 1), log(dSpearman(0.5, 5)))
  expect_identical(qSpearman(log(0.3), 6, log.p = 1), qSpearman(0.3, 6))
  expect_identical(names(pFriedman(c(a = 1, b = 2), 3, 4)), c("a", "b"))
  expect_identical(dim(dSpearman(matrix(c(0, 0.5, 1, -1), 2), 5)), c(2L, 2L))
  expect_identical(qFriedman(numeric(0), 3, 4), numeric(0))
  expect_identical(pSpearman(0.5, integer(0)), numeric(0))
  expect_identical(pFriedman(c(NA, NaN, 1), 3, 4), c(NA, NaN, pFriedman(1, 3, 4)))
  expect_identical(dFriedman(1, c(NA, 3), 4), c(NA, dFriedman(1, 3, 4)))
  # Invalid designs and probabilities: NaN with one warning.
  for (call in list(quote(pFriedman(1, c(2, 3), c(3, 1))), quote(dFriedman(1, 3.5, 4)),
                    quote(qFriedman(0.5, 3, 4.5)), quote(pSpearman(0, 2)),
                    quote(qFriedman(c(-0.1, 1.5), 3, 4)), quote(qSpearman(0.1, 5, log.p = TRUE)))) {
    expect_warning(v <- eval(call), "NaNs produced")
    expect_true(all(is.nan(v)), info = deparse(call))
  }
  # Outside the support: density 0, distribution function 0 or 1.
  expect_identical(dFriedman(c(-1, 4.01, Inf), 3, 2), c(0, 0, 0))
  expect_identical(dFriedman(-1, 3, 2, log = TRUE), -Inf)
  expect_identical(pSpearman(c(-1.5, 1.5), 7), c(0, 1))
  expect_identical(pSpearman(c(-1.5, 1.5), 7, lower.tail = FALSE, log.p = TRUE), c(0, -Inf))
  expect_error(pFriedman("a", 3, 4), "'q'")
  expect_error(dSpearman(0.1, "r"), "'r'")
  expect_error(pFriedman(1, 3, 4), NA)
  expect_error(qFriedman(0.5, 3, 4), NA)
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
  # The median interpolates below the library's 0.5 quantile on the grid of
  # whole units of S (exact designs) or is that quantile; the mode is a point
  # of the 128-point grid.
  s <- sFriedman(c(3, 4, 5, 8), c(10, 6, 4, 12))
  expect_named(s, c("r", "N", "mean", "median", "mode", "variance", "third", "fourth",
                    "skewness", "kurtosis"))
  q50 <- .C("qFriedmanR", rep(0.5, 4), as.integer(s$r), as.integer(s$N), 4L, rep(0L, 4),
             result = double(4), PACKAGE = "Velmora")$result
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

test_that("large designs are formed in double precision and every search ends", {
  # r^2 overflows 32 bits from r = 46341.
  r <- 46341
  expect_equal(pFriedman(2 * (r - 1), r, 2), 1)
  expect_equal(pFriedman(2 * (r - 1) * 1.0001, r, 2), 1)
  # The top N (r - 1) is attainable even where S formed from it rounds above
  # the largest S.
  r <- c(123457, 69860, 91825, 2285, 19998)
  n <- c(2e9, 6398, 24493, 92427, 63613)
  top <- n * (r - 1)
  expect_equal(pFriedman(top, r, n), rep(1, 5))
  expect_equal(pFriedman(top, r, n, lower.tail = FALSE), rep(0, 5))
  expect_false(anyNA(dFriedman(top, r, n)))
  expect_equal(pFriedman(top * (1 + 1e-13), r, n), rep(1, 5))
  expect_equal(dFriedman(top * (1 + 1e-13), r, n), rep(0, 5))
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

test_that("bad input never crashes or hangs", {
  big <- .Machine$integer.max
  vals <- c(NaN, Inf, -Inf, -1, 0, 1e300, -1e300)
  for (r in c(-5, 0, 1, 2, 3, 46341, big)) for (n in c(-3, 0, 1, 2, 50, big)) {
    valid <- r >= 3 && n >= 2
    expect_equal(is.nan(suppressWarnings(pFriedman(vals, r, n))), !valid | is.nan(vals))
    expect_equal(is.nan(suppressWarnings(dFriedman(vals, r, n))), !valid | is.nan(vals))
    if (valid) expect_false(anyNA(qFriedman(c(0, 0.3, 1), r, n)))
    expect_silent(sFriedman(r, n))
  }
  expect_identical(rFriedman(3, NA, 4), rep(NA_real_, 3))
  expect_warning(x <- rFriedman(3, 2, 4), "NAs produced")
  expect_true(all(is.nan(x)))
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
