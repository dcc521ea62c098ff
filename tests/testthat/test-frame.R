# The shared entry frame, seen through the Kruskal-Wallis entry points: the
# element loop, the recycling of parameter sets and the R-side conventions.

test_that("a count of zero writes nothing and invalid elements give NA while the loop goes on", {
  out <- native("pKruskalWallisR", 4, 3L, 15L, 0.6, 0L, 0L, result = -1)
  expect_identical(out$result, -1)
  out <- native("pKruskalWallisR", c(4, 4, -1, 4), c(3L, 3L, 3L, 3L), rep(15L, 4),
                c(0.6, 99, 0.6, 0.6), rep(0L, 4), 4L, result = double(4))
  expect_true(is.na(out$result[2]) && is.na(out$result[3]))
  expect_equal(out$result[c(1, 4)], rep(pKruskalWallis(4, 3, 15, 0.6), 2))
})

test_that("parameter sets recycle as result[j] = draw j %/% M of set j %% M", {
  U <- c(0.6, 0.7, 0.8)
  layout <- function(n, M, U) {
    b <- ceiling(n / M)
    set.seed(99)
    u <- runif(b * M + 1)
    j <- seq_len(n) - 1
    set <- j %% M
    list(values = qKruskalWallis(u[set * b + j %/% M + 1], 3, 15, U[set + 1]),
         next_uniform = u[b * M + 1])
  }
  for (case in list(list(n = 7L, M = 3L), list(n = 2L, M = 5L), list(n = 6L, M = 3L))) {
    UU <- rep_len(c(U, 0.65, 0.75), case$M)
    expected <- layout(case$n, case$M, UU)
    set.seed(99)
    got <- native("rKruskalWallisR", result = double(case$n), case$n, case$M,
                  rep(3L, case$M), rep(15L, case$M), UU, rep(0L, case$M))$result
    expect_equal(got, expected$values)
    # The stream has moved on by every set's draws, copied or not.
    expect_identical(runif(1), expected$next_uniform)
  }
})

test_that("one parameter set draws the same values as the general layout would", {
  set.seed(5)
  one <- native("rKruskalWallisR", result = double(4), 4L, 1L, 3L, 15L, 0.6, 0L)$result
  set.seed(5)
  expect_equal(one, qKruskalWallis(runif(4), 3, 15, 0.6))
  set.seed(5)
  expect_equal(rKruskalWallis(4, 3, 15, 0.6), one)
})

test_that("no variates wanted, or no parameter sets, draws and writes nothing", {
  for (case in list(c(0L, 3L), c(-4L, 2L), c(5L, 0L), c(5L, -1L))) {
    set.seed(1)
    out <- native("rKruskalWallisR", result = rep(-1, 5), case[1], case[2], 3L, 15L, 0.6, 0L)$result
    expect_identical(out, rep(-1, 5))
    expect_identical(runif(1), stream_after(1, NULL))
  }
})

test_that("R functions recycle, pass NA through and check their arguments", {
  expect_equal(pKruskalWallis(c(1, 2, 3), 3, 15, c(0.6, 0.7)),
               c(pKruskalWallis(1, 3, 15, 0.6), pKruskalWallis(2, 3, 15, 0.7),
                 pKruskalWallis(3, 3, 15, 0.6)))
  expect_identical(pKruskalWallis(numeric(0), 3, 15, 0.6), numeric(0))
  expect_identical(dKruskalWallis(1, integer(0), 15, 0.6), numeric(0))
  expect_identical(is.na(pKruskalWallis(c(NA, 2, NaN), 3, 15, 0.6)), c(TRUE, FALSE, TRUE))
  expect_true(is.na(qKruskalWallis(0.5, NA, 15, 0.6)))
  expect_error(pKruskalWallis("2", 3, 15, 0.6), "'q'")
  expect_error(dKruskalWallis(2, list(3), 15, 0.6), "'c'")
  expect_warning(out <- pKruskalWallis(2, 3.5, 15, 0.6), "NaNs produced")
  expect_true(is.nan(out))
  expect_identical(rKruskalWallis(0, 3, 15, 0.6), numeric(0))
  expect_length(rKruskalWallis(c(9, 9, 9), 3, 15, 0.6), 3)
  expect_error(rKruskalWallis(-1, 3, 15, 0.6), "invalid arguments")
  set.seed(3)
  r <- rKruskalWallis(6, 3, 15, c(0.6, NA))
  expect_identical(is.na(r), rep(c(FALSE, TRUE), 3))
})

test_that("tails and logs go through the native entry points", {
  q <- c(0.5, 3, 8)
  up <- pKruskalWallis(q, 3, 15, 0.6, lower.tail = FALSE)
  expect_equal(up, native("uKruskalWallisR", q, rep(3L, 3), rep(15L, 3), rep(0.6, 3),
                          rep(0L, 3), 3L, result = double(3))$result)
  expect_equal(pKruskalWallis(q, 3, 15, 0.6, log.p = TRUE), log(pKruskalWallis(q, 3, 15, 0.6)))
  expect_equal(dKruskalWallis(q, 3, 15, 0.6, log = TRUE), log(dKruskalWallis(q, 3, 15, 0.6)))
  p <- c(0.1, 0.5, 0.9)
  expect_equal(qKruskalWallis(p, 3, 15, 0.6, lower.tail = FALSE), qKruskalWallis(1 - p, 3, 15, 0.6))
  expect_equal(qKruskalWallis(log(p), 3, 15, 0.6, log.p = TRUE), qKruskalWallis(p, 3, 15, 0.6))
})

test_that("library warnings reach R with the library's message, without its newline", {
  w <- tryCatch(normOrder(10001), warning = function(w) w)
  expect_identical(conditionMessage(w), "Values may be inaccurate because of the size of N")
  expect_identical(deparse(conditionCall(w)), "normOrder(10001)")
})
