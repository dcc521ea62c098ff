# Stores the results of the inverse Gaussian and correlation .C entry points
# on a fixed grid, one call per element (an element whose call stops records
# the error text), in tests/testthat/c-grid-invgauss-pearson.rds. Run once,
# on the version whose results the tests then hold the entry points to:
#   bash tools/install && R_LIBS=$PWD/.rlib Rscript tools/store-c-grid-invgauss-pearson.R
library(Velmora)
one <- function(entry, ...) tryCatch(
  .C(entry, ..., NAOK = TRUE, PACKAGE = "Velmora")$result,
  error = function(e) conditionMessage(e))
map <- function(entry, grid, int = character()) {
  grid <- as.list(grid)
  for (nm in int) grid[[nm]] <- as.integer(grid[[nm]])
  vapply(seq_along(grid[[1]]), function(i) {
    args <- lapply(grid, `[`, i)
    v <- do.call(one, c(list(entry), unname(args), list(1L, result = double(1))))
    if (is.character(v)) NA_real_ else v
  }, 0)
}
errors <- function(entry, grid, int = character()) {
  grid <- as.list(grid)
  for (nm in int) grid[[nm]] <- as.integer(grid[[nm]])
  vapply(seq_along(grid[[1]]), function(i) {
    args <- lapply(grid, `[`, i)
    v <- do.call(one, c(list(entry), unname(args), list(1L, result = double(1))))
    if (is.character(v)) v else ""
  }, "")
}
ig <- expand.grid(x = c(-1, 0, 1e-3, 0.1, 0.5, 1, 2, 10, 100), mu = c(-1, 0.5, 1, 3),
                  lambda = c(0.2, 1, 5, 400))
igq <- expand.grid(p = c(0, 1e-6, 0.1, 0.5, 0.9, 1 - 1e-6, 1, 1.5), mu = c(-1, 0.5, 1, 3),
                   lambda = c(0.2, 1, 5, 400))
co <- expand.grid(r = c(-1.5, -1, -0.9, -0.3, 0, 0.4, 0.95, 1), rho = c(-1, -0.5, 0, 0.7, 0.99, 1, 1.2),
                  N = c(2, 3, 5, 20))
coq <- expand.grid(p = c(0, 0.01, 0.3, 0.5, 0.9, 1, 1.5), rho = c(-0.5, 0, 0.7), N = c(2, 3, 5, 20))
set.seed(1)
rig <- .C("rinvGaussR", c(1, -1, 2.5), c(1, 1, 0.3), 7L, 3L, result = double(7), PACKAGE = "Velmora")$result
rco <- .C("rcorrR", c(0.2, 0, -0.7), c(5L, 2L, 4L), 5L, 3L, result = double(5), PACKAGE = "Velmora")$result
sco <- .C("scorrR", c(0.5, -0.3, 0, 0.9), c(10L, 7L, 20L, 50L), 4L, double(4), double(4), double(4),
          double(4), double(4), double(4), NAOK = TRUE, PACKAGE = "Velmora")[4:9]
grid <- list(
  ig = ig, igq = igq, co = co, coq = coq,
  dinvGaussR = map("dinvGaussR", ig), pinvGaussR = map("pinvGaussR", ig),
  uinvGaussR = map("uinvGaussR", ig), qinvGaussR = map("qinvGaussR", igq),
  qinvGaussR.errors = errors("qinvGaussR", igq), rinvGaussR = rig,
  dcorrR = map("dcorrR", co, "N"), pcorrR = map("pcorrR", co, "N"), ucorrR = map("ucorrR", co, "N"),
  qcorrR = map("qcorrR", coq, "N"), qcorrR.errors = errors("qcorrR", coq, "N"),
  rcorrR = rco, scorrR = sco)
saveRDS(grid, "tests/testthat/c-grid-invgauss-pearson.rds", version = 2)
