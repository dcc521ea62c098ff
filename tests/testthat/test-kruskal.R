test_that("Kruskal-Wallis probabilities follow the beta approximation", {
  m <- (24 - 3.24) / (3.24 * 14)
  h <- c(0, 1, 4, 9, 14, 20)
  expect_equal(pKruskalWallis(h, 3, 15, 0.6), pbeta(h / 14, 2 * m, 12 * m))
})
