# Stores the results of the Kendall .C entry points on a fixed grid, as
# tests/testthat/kendall-c-reference.rds. Run once with the version whose
# results the entry points must keep:
#   R_LIBS=.rlib Rscript tools/kendall-c-reference.R
suppressMessages(library(Velmora))
call <- function(entry, ...) .C(entry, ..., NAOK = TRUE, PACKAGE = "Velmora")
grid <- local({
  N <- c(1L, 2L, 3L, 4L, 5L, 7L, 9L, 12L, 13L, 14L, 20L, 33L, 50L, 200L, 1000L, 5000L, 100000L)
  x <- c(-1.5, -1 - 1e-9, -1, -0.999, -0.9, -0.7, -1/3, -0.25, -0.1, 0, 1e-12, 0.05, 0.2,
         1/3, 0.5, 0.8, 0.95, 1 - 1e-9, 1, 1.2, NaN)
  p <- c(-0.1, 0, 1e-300, 1e-12, 1e-6, 0.001, 0.025, 0.1, 0.3, 0.5, 0.7, 0.9, 0.975, 0.999,
         1 - 1e-9, 1, 1.5, NaN)
  list(xN = expand.grid(x = x, N = N), pN = expand.grid(p = p, N = N),
       fourthN = c(1:30, 40L, 50L, 100L, 1000L))
})
xN <- grid$xN; pN <- grid$pN; m <- nrow(xN)
values <- list(
  p = call("pKendallR", xN$N, as.double(xN$x), m, double(m))[[4]],
  d = call("dKendallR", xN$N, as.double(xN$x), m, double(m))[[4]],
  u = call("uKendallR", xN$N, as.double(xN$x), m, double(m))[[4]],
  q = call("qKendallR", pN$N, as.double(pN$p), nrow(pN), double(nrow(pN)))[[4]],
  fourth = call("fourthKendallR", grid$fourthN, length(grid$fourthN),
                double(length(grid$fourthN)))[[3]],
  r = { set.seed(20261222)
        list(one = call("rKendallR", 9L, 25L, 1L, double(25))[[4]],
             sets = call("rKendallR", c(3L, 12L, 40L, 1000L), 11L, 4L, double(11))[[4]]) })
saveRDS(list(grid = grid, values = values), "tests/testthat/kendall-c-reference.rds", version = 2)
