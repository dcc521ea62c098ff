# The Gibbs sweep over the coefficients against the same sweep written in R
# with rnorm, operation for operation, and its argument checks.

# The sweep in R: sums accumulate in order, as the native loop does.
refSweep <- function(X, r, b, v, s, c = 0, w = 1, q = colSums(X^2)) {
  for (i in seq_len(ncol(X))) {
    t <- X[, i]
    r <- r + t * b[i]
    S <- 0
    for (j in seq_along(r)) S <- S + r[j] * t[j]
    P <- 1 / v[i] + w * q[i] / s
    b[i] <- (S * w / s) / P + sqrt(1 / P) * rnorm(1)
    r <- r - b[i] * t
    if (c > abs(b[i])) b[i] <- c
  }
  list(coef = b, residuals = r)
}

fixture <- function(m, n, seed = 11) {
  set.seed(seed)
  list(X = matrix(rnorm(m * n), m, n), r = rnorm(m), b = rnorm(n), v = runif(n, 0.5, 2))
}

test_that("one sweep is the R sweep to rounding and moves R's stream by one draw per coefficient", {
  # The R function sums in another order (and forms the sums of squares
  # itself); the specified entry point, given colSums(X^2), sums in order and
  # is the R sweep exactly.
  for (case in list(list(m = 3, n = 2, s = 1, c = 0, w = 1),
                    list(m = 40, n = 7, s = 0.8, c = 0, w = 0.3),
                    list(m = 1001, n = 9, s = 2, c = 0, w = 1))) {
    f <- fixture(case$m, case$n)
    set.seed(99)
    got <- gibbsCoefficients(f$X, f$r, f$b, f$v, case$s, case$c, case$w)
    after <- rnorm(1)
    set.seed(99)
    ref <- refSweep(f$X, f$r, f$b, f$v, case$s, case$c, case$w)
    expect_equal(got, ref, tolerance = 1e-12)
    expect_identical(rnorm(1), after)
    set.seed(99)
    inOrder <- .Call("velm_sample_beta", case$m, case$n, f$X, colSums(f$X^2), f$b * 1, f$r * 1,
                     f$v, case$s, case$c, case$w, PACKAGE = "Velmora")
    expect_identical(inOrder, unname(ref))
  }
})

test_that("a coefficient below minAbs becomes +minAbs while the residuals keep the draw", {
  f <- fixture(10, 4)
  set.seed(5)
  got <- gibbsCoefficients(f$X, f$r, f$b, f$v, 1, minAbs = 50)
  expect_identical(got$coef, rep(50, 4))
  set.seed(5)
  expect_equal(got, refSweep(f$X, f$r, f$b, f$v, 1, c = 50), tolerance = 1e-12)
  set.seed(5)
  drawn <- refSweep(f$X, f$r, f$b, f$v, 1)
  expect_equal(got$residuals, drawn$residuals, tolerance = 1e-12)
  expect_equal(got$residuals, drop(f$r + f$X %*% (f$b - drawn$coef)))
})

test_that("n = 0 changes nothing and draws nothing; m = 0 draws from the prior", {
  set.seed(3)
  before <- .Random.seed
  r <- c(1.5, -2, 0.25)
  expect_identical(gibbsCoefficients(matrix(0, 3, 0), r, numeric(0), numeric(0), 1),
                   list(coef = numeric(0), residuals = r))
  expect_identical(.Random.seed, before)
  v <- c(4, 0.25, 9)
  got <- gibbsCoefficients(matrix(0, 0, 3), numeric(0), c(1, 2, 3), v, 2, weight = 0.5)
  set.seed(3)
  expect_identical(got, list(coef = sqrt(1 / (1 / v)) * rnorm(3), residuals = numeric(0)))
})

test_that("the caller's objects are left as they were; names and integer input are kept", {
  f <- fixture(6, 3)
  X <- f$X; r <- f$r; b <- c(a = 1, b = 2, c = 3)
  copies <- list(X + 0, r + 0, b + 0)
  got <- gibbsCoefficients(X, r, b, 1, 1)
  expect_identical(list(X, r, b), copies)
  expect_named(got$coef, c("a", "b", "c"))
  Xi <- matrix(1:12, 4, 3)
  set.seed(2)
  gi <- gibbsCoefficients(Xi, 1:4, 1:3, 2, 1)
  set.seed(2)
  expect_identical(gi, refSweep(Xi + 0, as.double(1:4), as.double(1:3), rep(2, 3), 1))
})

test_that("bad arguments are clear errors before the native sweep", {
  f <- fixture(5, 2)
  expect_error(gibbsCoefficients(as.vector(f$X), f$r, f$b, f$v, 1), "'X' must be a numeric matrix")
  expect_error(gibbsCoefficients(matrix("a", 5, 2), f$r, f$b, f$v, 1), "'X' must be a numeric matrix")
  expect_error(gibbsCoefficients(f$X, f$r[-1], f$b, f$v, 1),
               "'residuals' must have length nrow\\(X\\) = 5, not 4")
  expect_error(gibbsCoefficients(f$X, f$r, c(f$b, 1), f$v, 1), "'coef' must have length ncol\\(X\\) = 2")
  expect_error(gibbsCoefficients(f$X, f$r, f$b, 1:3, 1), "'priorVar' must have length")
  expect_error(gibbsCoefficients(f$X, f$r, "1", f$v, 1), "'coef' must be numeric")
  for (v in list("1", sum, list(1)))
    expect_error(gibbsCoefficients(f$X, f$r, f$b, v, 1), "'priorVar' must be numeric")
  expect_error(gibbsCoefficients(f$X, f$r, f$b, f$v, c(1, 2)), "'noiseVar' must be a single number")
  expect_error(gibbsCoefficients(f$X, f$r, f$b, f$v, 1, minAbs = NULL), "'minAbs' must be a single number")
})

test_that("the entry point coerces, updates double vectors in place and protects its objects", {
  call <- function(X, q, b, r, v)
    .Call("velm_sample_beta", 4L, 3L, X, q, b, r, v, 1, 0, 1, PACKAGE = "Velmora")
  Xi <- 1:12; qi <- c(30L, 174L, 446L); bi <- 1:3; ri <- 4:1; vi <- c(1L, 2L, 3L)
  set.seed(8)
  plain <- call(as.double(Xi), as.double(qi), as.double(bi), as.double(ri), as.double(vi))
  set.seed(8)
  gctorture(TRUE)
  tortured <- call(Xi, qi, bi, ri, vi)
  gctorture(FALSE)
  expect_identical(tortured, plain)
  expect_identical(bi, 1:3)
  b <- as.double(bi) * 1
  set.seed(8)
  out <- call(as.double(Xi), as.double(qi), b, as.double(ri), as.double(vi))
  expect_identical(b, plain[[1]])
  r <- as.double(ri)
  set.seed(8)
  call(as.double(Xi), as.double(qi), as.double(bi), r, as.double(vi))
  expect_identical(r, plain[[2]])
  expect_error(.Call("velm_sample_beta", 5L, 3L, Xi, qi, bi, ri, vi, 1, 0, 1, PACKAGE = "Velmora"),
               "lengths of the vectors do not match m and n")
  expect_error(.Call("velm_sample_beta", NA, 3L, Xi, qi, bi, ri, vi, 1, 0, 1, PACKAGE = "Velmora"),
               "lengths of the vectors do not match m and n")
})

test_that("the entry point takes m, n, X, q, b, r, v, s, c, w in that order and uses q as given", {
  # Distinct s, c and w, and q unlike the sums of squares, so that a swap of
  # any two shows.
  set.seed(21)
  m <- 6; n <- 4
  X <- matrix(rnorm(m * n), m, n); r <- rnorm(m); b <- rnorm(n); v <- c(0.5, 1, 2, 4)
  q <- colSums(X^2) * c(1.5, 0.5, 2, 1)
  set.seed(4)
  got <- .Call("velm_sample_beta", m, n, X, q, b * 1, r * 1, v, 0.7, 0.3, 0.4, PACKAGE = "Velmora")
  set.seed(4)
  ref <- refSweep(X, r, b, v, 0.7, 0.3, 0.4, q)
  expect_identical(got, unname(ref))
  expect_equal(sum(got[[1]] == 0.3), 2)
})
