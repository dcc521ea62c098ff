# Stores the outputs of the hypergeometric .C entry points on a fixed grid in
# tests/testthat/hyper-entries.rds, so that the tests can hold later versions
# to the same results. Run once with the version to be preserved installed:
#   R_LIBS=.rlib Rscript tools/snapshot-hyper-entries.R
library(Velmora)
call <- function(entry, first, a, k, N) {
  n <- length(first)
  .C(entry, first, as.double(a), as.double(k), as.double(N), n, double(n),
     NAOK = TRUE, PACKAGE = "Velmora")[[6]]
}
designs <- rbind(
  c(5, 3, 10), c(20, 30, 100), c(400, 300, 1000), c(3, 2, 1), c(10, 10, 10),
  c(2000, 3000, 10000), c(3e5, 2e5, 1e6),
  c(2.5, 2, 5), c(2, 2.5, 5), c(2.5, 2.6, 4.2), c(7.5, 3, 20), c(-0.5, 2, -1.2),
  c(2, -0.5, -1.6), c(-0.5, 2, 0.4), c(-0.2, 2.5, -0.8), c(2.5, -0.2, -0.8),
  c(-1.5, -2.5, 3), c(-1, -1, 100), c(-3.5, 6, -12), c(2.5, 3, 4.5), c(-0.25, 2.5, -0.75))
colnames(designs) <- c("a", "k", "N")
xs <- c(-1L, 0:12, 20L, 50L, 99L, 100L, 150L, 300L, 1000L, 59389L, 60000L)
ps <- c(0, 1e-10, 0.001, 0.1, 0.25, 0.5, 0.75, 0.9, 0.99, 1 - 1e-10, 1)
grid <- expand.grid(x = xs, design = seq_len(nrow(designs)))
pgrid <- expand.grid(p = ps, design = seq_len(nrow(designs)))
A <- designs[grid$design, "a"]; K <- designs[grid$design, "k"]; NN <- designs[grid$design, "N"]
PA <- designs[pgrid$design, "a"]; PK <- designs[pgrid$design, "k"]; PN <- designs[pgrid$design, "N"]
out <- list(
  designs = designs, x = grid$x, design = grid$design, p = pgrid$p, pdesign = pgrid$design,
  d = call("dghyperR", as.integer(grid$x), A, K, NN),
  p_lower = call("pghyperR", as.integer(grid$x), A, K, NN),
  p_upper = call("ughyperR", as.integer(grid$x), A, K, NN),
  q = call("qghyperR", pgrid$p, PA, PK, PN))
n <- nrow(designs)
s <- .C("sghyperR", designs[, 1], designs[, 2], designs[, 3], n, double(n), double(n),
        double(n), double(n), double(n), double(n), NAOK = TRUE, PACKAGE = "Velmora")
out$s <- s[5:10]
# Variates: each design but the one of no type (an error there), one seed.
draw <- designs[-c(20, 21), ]
set.seed(20)
out$r <- .C("rghyperR", draw[, 1], draw[, 2], draw[, 3], 60L, nrow(draw), double(60),
            NAOK = TRUE, PACKAGE = "Velmora")[[6]]
out$rdesigns <- draw
out$t <- vapply(seq_len(n), function(i)
  .C("tghyperR", designs[i, 1], designs[i, 2], designs[i, 3], strrep(" ", 127),
     PACKAGE = "Velmora")[[4]], "")
saveRDS(out, "tests/testthat/hyper-entries.rds", version = 2)
