# The hypergeometric .C entry points keep their results. hyper-entries.rds
# holds their outputs on a fixed grid of designs, counts and probabilities,
# produced by the .C entry points of the version before the .Call functions
# (tools/snapshot-hyper-entries.R, run against that installed version).

test_that("the .C entry points give the stored results", {
  ref <- readRDS(test_path("hyper-entries.rds"))
  call <- function(entry, first, a, k, N) {
    n <- length(first)
    .C(entry, first, as.double(a), as.double(k), as.double(N), n, double(n),
       NAOK = TRUE, PACKAGE = "Velmora")[[6]]
  }
  D <- ref$designs
  A <- D[ref$design, "a"]; K <- D[ref$design, "k"]; N <- D[ref$design, "N"]
  x <- as.integer(ref$x)
  expect_identical(call("dghyperR", x, A, K, N), ref$d)
  expect_identical(call("pghyperR", x, A, K, N), ref$p_lower)
  expect_identical(call("ughyperR", x, A, K, N), ref$p_upper)
  expect_identical(call("qghyperR", ref$p, D[ref$pdesign, "a"], D[ref$pdesign, "k"],
                        D[ref$pdesign, "N"]), ref$q)
  n <- nrow(D)
  s <- .C("sghyperR", D[, 1], D[, 2], D[, 3], n, double(n), double(n), double(n),
          double(n), double(n), double(n), NAOK = TRUE, PACKAGE = "Velmora")
  expect_identical(s[5:10], ref$s)
  R <- ref$rdesigns
  set.seed(20)
  expect_identical(.C("rghyperR", R[, 1], R[, 2], R[, 3], 60L, nrow(R), double(60),
                      NAOK = TRUE, PACKAGE = "Velmora")[[6]], ref$r)
  expect_identical(vapply(seq_len(n), function(i)
    .C("tghyperR", D[i, 1], D[i, 2], D[i, 3], strrep(" ", 127), PACKAGE = "Velmora")[[4]], ""),
    ref$t)
})
