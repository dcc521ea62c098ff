# Stores the results of the maximum F-ratio's .C entry points on a fixed grid,
# as tests/testthat/maxfratio-entries.R, for the test that they keep them.
# Run once, with the version whose results are to be kept installed:
#   R_LIBS=.rlib Rscript tools/store-maxfratio-entries.R
suppressMessages(library(Velmora))
call <- function(entry, ...) .C(entry, ..., NAOK = TRUE, PACKAGE = "Velmora")

g <- expand.grid(x = c(0.5, 1, 1.02, 1.5, 3, 10, 100, 1e4), df = c(1L, 3L, 10L, 40L),
                 k = c(2L, 3L, 6L, 24L))
n <- nrow(g)
tails <- lapply(c(p = "pmaxFratioR", u = "umaxFratioR", d = "dmaxFratioR"), function(e)
  call(e, as.double(g$x), g$df, g$k, n, double(n))[[5]])

gq <- expand.grid(p = c(0, 0.001, 0.05, 0.5, 0.95, 0.999, 1), df = c(1L, 3L, 10L, 160L, 161L),
                  k = c(2L, 3L, 6L, 24L, 25L))
nq <- nrow(gq)
quantiles <- call("qmaxFratioR", gq$p, gq$df, gq$k, nq, double(nq))[[5]]

gs <- data.frame(df = c(8L, 5L, 10L, 0L, 200L), k = c(2L, 4L, 3L, 3L, 4L))
ns <- nrow(gs)
summary <- call("smaxFratioR", gs$df, gs$k, ns, double(ns), double(ns), double(ns), double(ns),
                double(ns), double(ns))[4:9]
names(summary) <- c("mean", "median", "mode", "variance", "third", "fourth")

set.seed(101)
variates <- call("rmaxFratioR", c(3L, 7L), c(2L, 5L), 7L, 2L, double(7))[[5]]

stored <- list(grid = g, tails = tails, qgrid = gq, quantiles = quantiles, sgrid = gs,
               summary = summary, seed = 101L, variates = variates)
out <- file.path("tests", "testthat", "maxfratio-entries.R")
writeLines(c("# Results of the maximum F-ratio's .C entry points before the lower tail, density",
             "# and quantile moved to Gauss-Legendre quadrature, written by",
             "# tools/store-maxfratio-entries.R (dput of the .C results on a fixed grid).",
             paste(deparse(stored, control = c("keepNA", "keepInteger", "niceNames", "showAttributes", "digits17")), collapse = "\n")), out)
