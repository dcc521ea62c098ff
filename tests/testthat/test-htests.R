# The test functions against base R's counterparts and against exact
# enumerations of their null distributions written here.

# All permutations of 1..n, one per row.
permutations <- function(n) {
  if (n == 1) return(matrix(1L, 1, 1))
  p <- permutations(n - 1)
  do.call(rbind, lapply(seq_len(n), function(i) cbind(i, ifelse(p >= i, p + 1L, p))))
}

# P[X >= x] from an enumerated null sample, counting values equal to x
# within rounding.
inclusive <- function(null, x) mean(null >= x - 1e-9 * max(1, abs(x)))

test_that("Friedman: the statistic is friedman.test's, with and without ties", {
  set.seed(11)
  designs <- list(matrix(rnorm(15), 5), matrix(rnorm(24), 6), matrix(rnorm(40), 8),
                  matrix(round(rnorm(30)), 10), matrix(sample(3, 60, TRUE), 12))
  for (y in designs) {
    res <- suppressWarnings(FriedmanTest(y))
    expect_equal(unname(res$statistic), unname(friedman.test(y)$statistic), tolerance = 1e-12)
    expect_s3_class(res, "htest")
    expect_identical(unname(res$parameter), c(ncol(y), nrow(y)))
  }
})

test_that("Friedman: exact p-values are the enumerated upper tails, observed value included", {
  # Every assignment of within-block rankings, the first block fixed.
  enumerate <- function(k, n) {
    perms <- permutations(k)
    idx <- as.matrix(expand.grid(rep(list(seq_len(nrow(perms))), n - 1)))
    sums <- Reduce(`+`, lapply(seq_len(n - 1), function(b) perms[idx[, b], , drop = FALSE]))
    sums <- sweep(sums, 2, seq_len(k), `+`)
    12 * rowSums((sums - n * (k + 1) / 2)^2) / (n * k * (k + 1))
  }
  set.seed(5)
  for (design in list(c(3, 3), c(3, 5), c(4, 3), c(5, 2))) {
    k <- design[1]; n <- design[2]
    null <- enumerate(k, n)
    for (i in 1:6) {
      y <- t(replicate(n, sample(k)))
      if (i == 1) y <- matrix(seq_len(k), n, k, byrow = TRUE)   # the largest statistic
      res <- FriedmanTest(y)
      expect_match(res$method, "exact distribution$")
      # The stored tables carry relative errors of up to about 2e-12.
      expect_equal(res$p.value, inclusive(null, res$statistic), tolerance = 1e-11)
    }
  }
  # Identical rankings in every block: probability (1 / k!)^(n - 1).
  expect_equal(FriedmanTest(matrix(1:3, 4, 3, byrow = TRUE))$p.value, (1 / 6)^3, tolerance = 1e-11)
})

test_that("Friedman: default, matrix and formula interfaces agree; approximation and warnings", {
  y <- VADeaths
  long <- data.frame(rate = c(y), group = factor(c(col(y))), block = factor(c(row(y))))
  a <- FriedmanTest(y)
  b <- FriedmanTest(long$rate, long$group, long$block)
  f <- FriedmanTest(rate ~ group | block, data = long)
  expect_equal(b$p.value, a$p.value)
  expect_equal(f$p.value, a$p.value)
  expect_identical(f$data.name, "rate and group and block")

  set.seed(3)
  big <- matrix(rnorm(7 * 6), 7)            # 6 groups: no stored table
  res <- FriedmanTest(big)
  expect_match(res$method, "beta approximation")
  x <- unname(res$statistic)
  expect_equal(res$p.value, pFriedman(x, 6, 7, lower.tail = FALSE) + dFriedman(x, 6, 7))
  expect_warning(FriedmanTest(big, exact = TRUE), "no exact distribution")
  tied <- matrix(c(1, 1, 2, 1, 2, 3, 3, 2, 1, 1, 3, 2), 4, byrow = TRUE)
  expect_warning(tt <- FriedmanTest(tied, exact = TRUE), "ties")
  expect_match(tt$method, "beta approximation \\(tie-corrected statistic\\)")
  expect_identical(FriedmanTest(tied)$method, tt$method)
  # A stored design with exact = FALSE takes the beta approximation on the
  # lattice of S: P[X >= x] = P[B > (S - 1) / (M + 2)], B ~ Beta(v / 2, (n - 1) v / 2).
  untied <- matrix(c(1, 2, 3, 1, 3, 2, 2, 3, 1, 1, 2, 3), 4, byrow = TRUE)
  ap <- FriedmanTest(untied, exact = FALSE)
  expect_match(ap$method, "beta approximation$")
  k <- 3; n <- 4; S <- sum((colSums(untied) - n * (k + 1) / 2)^2)
  M <- n^2 * k * (k^2 - 1) / 12; v <- (k - 1) - 2 / n
  expect_equal(ap$p.value, pbeta((S - 1) / (M + 2), v / 2, (n - 1) * v / 2, lower.tail = FALSE),
               tolerance = 1e-12)
  expect_match(FriedmanTest(untied)$method, "exact distribution")
  expect_error(FriedmanTest(matrix(1:4, 2)), "at least 3 groups")
  expect_error(FriedmanTest(1:6, rep(1:3, 2), c(1, 1, 1, 2, 2, 3)), "unreplicated")
  expect_error(FriedmanTest(1:6, rep(1:3, 2), rep(1:2, 3), exact = NA), "exact")
})

test_that("Kruskal-Wallis: the statistic is kruskal.test's; normal scores as defined", {
  cases <- list(list(Ozone ~ Month, airquality), list(count ~ spray, InsectSprays),
                list(breaks ~ tension, warpbreaks))
  for (case in cases) {
    res <- KruskalWallisTest(case[[1]], data = case[[2]])
    base <- kruskal.test(case[[1]], data = case[[2]])
    expect_equal(unname(res$statistic), unname(base$statistic), tolerance = 1e-12)
    expect_match(res$method, "beta approximation")
  }
  # Normal scores without ties: (N - 1) sum n_j mean_j^2 / sum a^2 with the
  # Blom scores a = qnorm((rank - 3/8) / (N + 1/4)).
  set.seed(8)
  x <- rnorm(14); g <- rep(1:3, c(4, 5, 5))
  # Expected normal order statistics of 14, integrated here.
  e <- sapply(1:14, function(k) integrate(function(z) z * exp(lchoose(13, k - 1) + log(14) +
    (k - 1) * pnorm(z, log.p = TRUE) + (14 - k) * pnorm(z, lower.tail = FALSE, log.p = TRUE) +
    dnorm(z, log = TRUE)), -Inf, Inf, rel.tol = 1e-12)$value)
  a <- e[rank(x)]
  h <- 13 * sum(tapply(a, g, function(s) length(s) * mean(s)^2)) / sum(a^2)
  res <- KruskalWallisTest(x, g, normalScores = TRUE)
  expect_equal(unname(res$statistic), h, tolerance = 1e-12)
  expect_equal(res$U, 1 / 4 + 2 / 5)
  expect_equal(res$p.value, pKruskalWallis(h, 3, 14, 0.65, TRUE, lower.tail = FALSE),
               tolerance = 1e-12)
  # List, default and formula interfaces.
  l <- KruskalWallisTest(split(x, g))
  expect_equal(l$statistic, KruskalWallisTest(x, g)$statistic)
  expect_equal(KruskalWallisTest(x ~ g, data = data.frame(x, g))$p.value, l$p.value)
  expect_error(KruskalWallisTest(1:5, rep(1, 5)), "same group")
})

test_that("Kruskal-Wallis: the Monte Carlo p-value estimates the enumerated exact tail", {
  # Sizes 2, 2, 3: all 210 assignments of the ranks to the groups.
  sizes <- c(2, 2, 3); N <- 7
  first <- combn(N, 2)
  H <- unlist(lapply(seq_len(ncol(first)), function(i) {
    rest <- setdiff(seq_len(N), first[, i])
    second <- combn(rest, 2)
    vapply(seq_len(ncol(second)), function(j) {
      third <- setdiff(rest, second[, j])
      sums <- c(sum(first[, i]), sum(second[, j]), sum(third))
      12 / (N * (N + 1)) * sum(sums^2 / sizes) - 3 * (N + 1)
    }, 0)
  }))
  expect_length(H, 210)
  x <- c(1.1, 2.3, 3.2, 4.5, 5.1, 6.7, 7.2)
  for (g in list(c(1, 1, 2, 2, 3, 3, 3), c(1, 2, 3, 1, 2, 3, 3), c(3, 3, 3, 2, 2, 1, 1))) {
    obs <- KruskalWallisTest(x, g)$statistic
    exact <- inclusive(H, obs)
    set.seed(42)
    B <- 20000
    mc <- KruskalWallisTest(x, g, simulate.p.value = TRUE, B = B)
    expect_match(mc$method, "Monte Carlo p-value \\(based on 20000 replicates\\)")
    hits <- mc$p.value * (B + 1) - 1
    expect_equal(hits, round(hits))
    expect_lt(abs(mc$p.value - exact), 4 * sqrt(exact * (1 - exact) / B) + 1 / B)
  }
  # The largest statistic: the count includes the observed value itself.
  mc <- KruskalWallisTest(x, c(1, 1, 2, 2, 3, 3, 3), simulate.p.value = TRUE, B = 99)
  expect_gte(mc$p.value, 1 / 100)
  expect_error(KruskalWallisTest(x, c(1, 1, 2, 2, 3, 3, 3), simulate.p.value = TRUE, B = 0), "B")
})

test_that("Spearman: exact p-values agree with cor.test and with enumeration", {
  set.seed(21)
  for (n in c(4, 6, 9)) {
    for (i in 1:4) {
      x <- rnorm(n); y <- x + rnorm(n)
      for (alt in c("two.sided", "less", "greater")) {
        res <- SpearmanTest(x, y, alternative = alt)
        base <- cor.test(x, y, method = "spearman", alternative = alt)
        expect_equal(res$p.value, base$p.value, tolerance = 1e-12)
        expect_equal(res$statistic, base$statistic)
        expect_equal(res$estimate, base$estimate)
      }
    }
  }
  # Enumeration over all 5040 orderings of 7 items.
  rho.null <- 1 - 6 * rowSums((permutations(7) - rep(1:7, each = 5040))^2) / (7 * 48)
  for (y in list(c(2, 1, 4, 3, 7, 5, 6), c(7, 6, 5, 4, 3, 1, 2), 1:7, c(4, 1, 7, 2, 6, 3, 5))) {
    res <- SpearmanTest(1:7, y, alternative = "greater")
    expect_match(res$method, "exact distribution")
    expect_equal(res$p.value, inclusive(rho.null, res$estimate), tolerance = 1e-12)
    expect_equal(SpearmanTest(1:7, y, alternative = "less")$p.value,
                 inclusive(-rho.null, -res$estimate), tolerance = 1e-12)
  }
})

test_that("Spearman: ties and large samples take the approximations, with warnings", {
  x <- c(1, 2, 2, 3, 4, 5, 6, 6); y <- c(2, 1, 3, 5, 4, 6, 8, 7)
  expect_warning(res <- SpearmanTest(x, y), "ties")
  base <- suppressWarnings(cor.test(x, y, method = "spearman"))
  expect_equal(res$p.value, base$p.value, tolerance = 1e-12)
  expect_equal(res$statistic, base$statistic)
  expect_equal(res$estimate, base$estimate)
  set.seed(4)
  x <- rnorm(12); y <- rnorm(12)
  expect_match(SpearmanTest(x, y)$method, "beta approximation")
  expect_warning(SpearmanTest(x, y, exact = TRUE), "more than 11")
  expect_equal(SpearmanTest(x[1:8], y[1:8], exact = FALSE)$p.value,
               cor.test(x[1:8], y[1:8], method = "spearman", exact = FALSE)$p.value,
               tolerance = 1e-12)
  f <- suppressWarnings(SpearmanTest(~ mpg + wt, data = mtcars))
  expect_identical(f$data.name, "mpg and wt")
  expect_error(SpearmanTest(1:2, 2:1), "not enough")
})

test_that("Kendall: exact p-values agree with enumeration for small samples", {
  perms <- permutations(6)
  discordant <- apply(perms, 1, function(p) sum(outer(p, p, ">")[upper.tri(diag(6))]))
  tau.null <- 1 - 4 * discordant / 30
  for (y in list(c(2, 1, 4, 3, 6, 5), 6:1, c(3, 6, 1, 5, 2, 4), 1:6)) {
    res <- KendallTest(1:6, y, alternative = "greater")
    expect_match(res$method, "exact distribution")
    expect_equal(res$p.value, inclusive(tau.null, res$estimate), tolerance = 1e-12)
    two <- KendallTest(1:6, y)$p.value
    expect_equal(two, min(1, 2 * min(inclusive(tau.null, res$estimate),
                                     inclusive(-tau.null, -res$estimate))), tolerance = 1e-12)
  }
})

test_that("Kendall: exact p-values agree with cor.test up to 12 items", {
  set.seed(31)
  for (n in c(5, 9, 12)) {
    x <- rnorm(n); y <- x + rnorm(n)
    for (alt in c("two.sided", "less", "greater")) {
      res <- KendallTest(x, y, alternative = alt)
      base <- cor.test(x, y, method = "kendall", alternative = alt)
      expect_equal(res$p.value, base$p.value, tolerance = 1e-12)
      expect_equal(res$statistic, base$statistic)
      expect_equal(res$estimate, base$estimate)
    }
  }
})

# Needs the exact Kendall distribution beyond 12 items (dKendall and
# pKendall with exact = NULL exact up to at least 1000 items).
test_that("Kendall: exact p-values agree with base R's exact distribution for 13 to 49 items", {
  # Base R's exact distribution function of the concordant count T, the one
  # cor.test uses. cor.test forms P[T >= q] as 1 - P[T <= q - 1], which
  # loses digits when small; by symmetry it is P[T <= pairs - q], formed
  # here without cancellation.
  pT <- function(q, n) .Call(stats:::C_pKendall, q, n)
  set.seed(32)
  for (n in c(13, 20, 49)) {
    x <- rnorm(n); y <- x + rnorm(n)
    pairs <- n * (n - 1) / 2
    q <- cor.test(x, y, method = "kendall")$statistic
    upper <- pT(pairs - q, n)
    lower <- pT(q, n)
    expected <- c(two.sided = min(1, 2 * min(upper, lower)), greater = upper, less = lower)
    for (alt in names(expected)) {
      res <- KendallTest(x, y, alternative = alt)
      expect_match(res$method, "exact distribution")
      expect_equal(res$p.value, unname(expected[[alt]]), tolerance = 1e-12)
      expect_lt(abs(res$p.value - cor.test(x, y, method = "kendall", alternative = alt)$p.value),
                1e-14)
    }
  }
})

test_that("Kendall: ties take cor.test's normal approximation with a warning", {
  x <- c(1, 2, 2, 3, 4, 5, 6, 6, 7); y <- c(2, 1, 3, 5, 4, 6, 8, 7, 7)
  expect_warning(res <- KendallTest(x, y, alternative = "greater"), "ties")
  base <- suppressWarnings(cor.test(x, y, method = "kendall", alternative = "greater"))
  expect_equal(res$p.value, base$p.value, tolerance = 1e-12)
  expect_equal(res$statistic, base$statistic, tolerance = 1e-12)
  expect_equal(res$estimate, base$estimate, tolerance = 1e-12)
  f <- suppressWarnings(KendallTest(~ mpg + wt, data = mtcars))
  base <- suppressWarnings(cor.test(~ mpg + wt, mtcars, method = "kendall"))
  expect_equal(f$estimate, base$estimate)
})

test_that("Pearson: with rho = 0 the test is cor.test's", {
  cases <- list(list(faithful$eruptions, faithful$waiting), list(cars$speed, cars$dist),
                list(women$height[1:5], rev(women$weight[1:5]) + c(0, 3, -2, 1, 0)),
                list(c(1, 2, 3), c(1, 3, 2)))
  for (case in cases) {
    for (alt in c("two.sided", "less", "greater")) {
      res <- PearsonTest(case[[1]], case[[2]], alternative = alt)
      base <- cor.test(case[[1]], case[[2]], alternative = alt)
      expect_equal(res$p.value, base$p.value, tolerance = 1e-12)
      expect_equal(res$statistic, base$statistic, tolerance = 1e-12)
      expect_equal(res$parameter, base$parameter)
      expect_equal(res$estimate, base$estimate)
    }
  }
  f <- PearsonTest(~ speed + dist, data = cars)
  expect_identical(f$data.name, "speed and dist")
})

test_that("Pearson: the interval inverts the exact tails", {
  set.seed(9)
  cases <- list(c(n = 10, r = 0.3), c(n = 25, r = -0.6), c(n = 6, r = 0.9), c(n = 50, r = 0.05))
  for (case in cases) {
    n <- case[["n"]]
    x <- rnorm(n); y <- case[["r"]] * x + sqrt(1 - case[["r"]]^2) * rnorm(n)
    r <- cor(x, y)
    for (level in c(0.9, 0.95, 0.99)) {
      alpha <- 1 - level
      ci <- PearsonTest(x, y, conf.level = level)$conf.int
      expect_equal(attr(ci, "conf.level"), level)
      expect_equal(pPearson(r, n, ci[1], lower.tail = FALSE), alpha / 2, tolerance = 1e-8)
      expect_equal(pPearson(r, n, ci[2]), alpha / 2, tolerance = 1e-8)
      lo <- PearsonTest(x, y, alternative = "greater", conf.level = level)$conf.int
      expect_equal(lo[2], 1)
      expect_equal(pPearson(r, n, lo[1], lower.tail = FALSE), alpha, tolerance = 1e-8)
      hi <- PearsonTest(x, y, alternative = "less", conf.level = level)$conf.int
      expect_equal(hi[1], -1)
      expect_equal(pPearson(r, n, hi[2]), alpha, tolerance = 1e-8)
      # rho0 lies inside the interval exactly when the two-sided p-value
      # exceeds 1 - conf.level (points near the bounds included).
      for (rho0 in c(seq(-0.95, 0.95, by = 0.1), ci + c(-1e-4, 1e-4), ci - c(-1e-4, 1e-4))) {
        if (abs(rho0) >= 1) next
        p <- PearsonTest(x, y, rho = rho0, conf.level = level)$p.value
        expect_identical(rho0 > ci[1] && rho0 < ci[2], p > alpha)
      }
    }
  }
})

test_that("Pearson: p-values for rho0 other than 0 are the exact tails of r", {
  x <- cars$speed; y <- cars$dist
  r <- cor(x, y)
  res <- PearsonTest(x, y, rho = 0.7, alternative = "greater")
  expect_equal(res$p.value, pPearson(r, 50, 0.7, lower.tail = FALSE))
  expect_equal(unname(res$null.value), 0.7)
  expect_equal(unname(res$statistic), r)
  two <- PearsonTest(x, y, rho = 0.7)$p.value
  expect_equal(two, 2 * min(pPearson(r, 50, 0.7), pPearson(r, 50, 0.7, lower.tail = FALSE)))
  expect_error(PearsonTest(x, y, rho = 1), "rho")
  expect_error(PearsonTest(x, y, conf.level = 1.2), "conf.level")
  expect_error(PearsonTest(1:2, 1:2), "not enough")
})

test_that("Hartley: two groups give twice the F tail; formula and list interfaces", {
  set.seed(14)
  for (df in c(3, 9, 20)) {
    x <- rnorm(2 * (df + 1), sd = rep(c(1, 1.8), each = df + 1))
    g <- rep(c("a", "b"), each = df + 1)
    res <- HartleyTest(x, g)
    v <- tapply(x, g, var)
    f <- max(v) / min(v)
    expect_equal(unname(res$statistic), f)
    expect_equal(res$p.value, 2 * pf(f, df, df, lower.tail = FALSE), tolerance = 1e-6)
    expect_identical(unname(res$parameter), c(df, 2))
  }
  a <- HartleyTest(count ~ spray, data = InsectSprays)
  b <- HartleyTest(split(InsectSprays$count, InsectSprays$spray))
  expect_equal(a$p.value, b$p.value)
  expect_equal(a$p.value, pmaxFratio(unname(a$statistic), 11, 6, lower.tail = FALSE))
  expect_identical(a$data.name, "count by spray")
})

test_that("Hartley: unequal sizes warn and take the smallest size minus one", {
  x <- c(1, 3, 2, 5, 4, 8, 1, 2, 9, 3, 7)
  g <- rep(1:3, c(3, 4, 4))
  expect_warning(res <- HartleyTest(x, g), "conservative")
  expect_identical(unname(res$parameter), c(2, 3))
  expect_error(HartleyTest(c(1, 2, 3, 4), c(1, 1, 1, 2)), "at least 2")
  expect_error(HartleyTest(c(1, 1, 2, 3), c(1, 1, 2, 2)), "no spread")
})

test_that("every test prints as base R's tests do", {
  tests <- list(FriedmanTest(VADeaths), KruskalWallisTest(count ~ spray, InsectSprays),
                SpearmanTest(1:6, c(2, 1, 4, 3, 6, 5)), PearsonTest(cars$speed, cars$dist),
                HartleyTest(count ~ spray, InsectSprays))
  for (t in tests) {
    expect_null(names(t$p.value))
    out <- capture.output(print(t))
    expect_true(any(grepl("p-value", out)))
    expect_true(any(grepl(t$method, out, fixed = TRUE)) || nchar(t$method) > 60)
  }
})
