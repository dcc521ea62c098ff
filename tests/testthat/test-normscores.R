# Expected normal order statistics against their defining integral.

expected_order_statistic <- function(i, n) {
  # E of the i-th largest of n standard normals, its density on the log scale.
  f <- function(x) x * exp(dnorm(x, log = TRUE) + (n - i) * pnorm(x, log.p = TRUE) +
                           (i - 1) * pnorm(x, lower.tail = FALSE, log.p = TRUE) - lbeta(n - i + 1, i))
  integrate(f, -12, 12, rel.tol = 1e-12, subdivisions = 1000L)$value
}

test_that("scores agree with the exact expected values", {
  for (n in c(3, 4, 5, 10, 20, 21, 41, 100)) {
    half <- n %/% 2
    exact <- vapply(seq_len(half), expected_order_statistic, 0, n = n)
    got <- native("normOrdR", double(half), as.integer(n), as.integer(half))[[1]]
    expect_equal(got, exact, tolerance = 2e-4, info = paste("n =", n))
    expect_true(all(diff(got) < 0))
  }
  expect_identical(native("normOrdR", 0, 2L, 1L)[[1]], 0.5641896)
  # Fewer scores than n / 2: the largest ones only.
  ten <- native("normOrdR", double(5), 10L, 5L)[[1]]
  expect_identical(native("normOrdR", double(2), 10L, 2L)[[1]], ten[1:2])
})

test_that("the argument checks report the fixed messages in order", {
  expect_error(native("normOrdR", double(1), 1L, 1L), "\nn2>n", fixed = TRUE)
  expect_error(native("normOrdR", double(1), 1L, 0L), "\nn<=1", fixed = TRUE)
  expect_error(native("normOrdR", double(3), 5L, 3L), "\nn2>n", fixed = TRUE)
  expect_identical(native("normOrdR", -1, 6L, 0L)[[1]], -1)
  expect_warning(s <- native("normOrdR", double(1), 2001L, 1L)[[1]],
                 "\nValues may be inaccurate because of the size of N", fixed = TRUE)
  expect_equal(s, expected_order_statistic(1, 2001), tolerance = 1e-3)
})

test_that("normOrder returns all N scores ascending and symmetric", {
  s <- normOrder(7)
  expect_length(s, 7)
  expect_identical(s[4], 0)
  expect_identical(s[1:3], -rev(s[5:7]))
  expect_equal(normOrder(2), c(-1, 1) / sqrt(pi), tolerance = 1e-14)
  expect_false(is.unsorted(normOrder(30)))
  expect_error(normOrder(NA), "'N'")
  expect_error(normOrder(4.5), "'N'")
  expect_error(normOrder(c(3, 4)), "'N'")
  expect_identical(normOrder(integer(0)), numeric(0))
  expect_identical(normOrder(0), numeric(0))
  expect_identical(normOrder(1), 0)
})

test_that("normOrder is exact: against mpmath, integration in the test, symmetry and sum", {
  # Stored values: tools/mpmath-normscores.py (mpmath quadrature, 40 digits).
  ref <- read.csv(test_path("normscores-mpmath.csv"), colClasses = c("integer", "integer", "character"))
  for (n in unique(ref$n)) {
    s <- normOrder(n)
    rows <- ref[ref$n == n, ]
    expect_lt(max(abs(s[n - rows$j + 1] - as.numeric(rows$value))), 1e-12)
    expect_identical(s, -rev(s))
    expect_lt(abs(sum(s)), 1e-11)
  }
  # Integration in R of x times the density of the k-th order statistic.
  exact <- function(n, k)
    integrate(function(x) x * exp(lchoose(n - 1, k - 1) + log(n) + (k - 1) * pnorm(x, log.p = TRUE) +
                                    (n - k) * pnorm(x, lower.tail = FALSE, log.p = TRUE) +
                                    dnorm(x, log = TRUE)), -Inf, Inf, rel.tol = 1e-12)$value
  s <- normOrder(37)
  for (k in c(1, 5, 18, 30, 37)) expect_lt(abs(s[k] - exact(37, k)), 1e-11)
  # Beyond the exact range the approximation, with its warning.
  expect_warning(big <- normOrder(10001), "Values may be inaccurate because of the size of N")
  expect_equal(big[10001], 3.8517, tolerance = 1e-3)
})
