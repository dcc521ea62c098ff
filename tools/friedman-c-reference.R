# Records the results of the Friedman .C entry points on a fixed grid, for the
# test that they stay the same: tests/testthat/friedman-c-reference.rds.
# Made once with the entry points of the version before the R functions moved
# to the .Call frame; rerun only to extend the grid, against that version:
#   bash tools/install && R_LIBS=$PWD/.rlib Rscript tools/friedman-c-reference.R
library(Velmora)
designs <- rbind(
  expand.grid(r = 3:5, n = 2:4), data.frame(r = c(3, 4, 5, 6, 9, 11, 12, 6, 5, 4, 3, 20),
                                          n = c(30, 15, 8, 2, 2, 2, 2, 3, 9, 16, 31, 50)))
x <- c(-1, -0.5, 0, 0.2, 1 / 3, 0.5, 1, 1.5, 2, 3, 4, 5.5, 7.5, 9, 12, 20, 33)
grid <- merge(designs, data.frame(x = x))
grid <- merge(grid, data.frame(rho = 0:1))
grid <- grid[order(grid$rho, grid$r, grid$n, grid$x), ]
k <- nrow(grid)
call <- function(entry, v)
  .C(entry, as.double(v), as.integer(grid$r), as.integer(grid$n), k, as.integer(grid$rho),
     result = double(k), NAOK = TRUE, PACKAGE = "Velmora")$result
p <- c(0, 1e-6, 0.01, 0.05, 0.25, 0.5, 0.75, 0.95, 0.99, 1 - 1e-9, 1)
pgrid <- merge(merge(designs, data.frame(p = p)), data.frame(rho = 0:1))
m <- nrow(pgrid)
q <- .C("qFriedmanR", as.double(pgrid$p), as.integer(pgrid$r), as.integer(pgrid$n), m,
        as.integer(pgrid$rho), result = double(m), NAOK = TRUE, PACKAGE = "Velmora")$result
set.seed(20261222)
rset <- .C("rFriedmanR", c(3L, 4L, 5L, 12L), c(6L, 5L, 3L, 7L), c(0L, 0L, 1L, 1L), 40L, 4L,
           result = double(40), PACKAGE = "Velmora")$result
sgrid <- merge(designs, data.frame(rho = 0:1))
s <- .C("sFriedmanR", as.integer(sgrid$r), as.integer(sgrid$n), as.integer(sgrid$rho),
        nrow(sgrid), mean = double(nrow(sgrid)), median = double(nrow(sgrid)),
        mode = double(nrow(sgrid)), variance = double(nrow(sgrid)), third = double(nrow(sgrid)),
        fourth = double(nrow(sgrid)), PACKAGE = "Velmora")
ref <- list(grid = grid, p = call("pFriedmanR", grid$x), u = call("uFriedmanR", grid$x),
            d = call("dFriedmanR", grid$x), pgrid = pgrid, q = q, rseed = 20261222, r = rset,
            sgrid = sgrid, s = s[c("mean", "median", "mode", "variance", "third", "fourth")])
saveRDS(ref, "tests/testthat/friedman-c-reference.rds", version = 2)
