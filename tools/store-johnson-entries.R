# Stores the results of the Johnson family's .C entry points on a fixed grid
# in tests/testthat/johnson-entries.rds, for the test that the entry points
# keep their results. Run once with the version whose results are to be kept:
#   bash tools/install && R_LIBS=$PWD/.rlib Rscript tools/store-johnson-entries.R
library(Velmora)
call <- function(entry, x, g, d, xi, l, type) {
  n <- length(x)
  .C(entry, as.double(x), as.double(g), as.double(d), as.double(xi), as.double(l),
     as.integer(type), n, double(n), NAOK = TRUE, PACKAGE = "Velmora")[[8L]]
}
curves <- data.frame(gamma  = c(0.3, 0.8, 0.5, -0.7, 0.4, -0.3, 1, 0.5, -2, 0.2, 0.2),
                     delta  = c(1.7, 1.2, 1.3, 2, 0.9, 1.5, 2, 0.05, 0.5, 1, 1),
                     xi     = c(-1, 3, 2, -1, 1, 0, -2, 0, 1000, 0, 0),
                     lambda = c(2, 2, 3, 0.5, 5, 1, -3, 1, 1, 1, 1),
                     type   = c(1L, 2L, 3L, 3L, 4L, 4L, 4L, 3L, 4L, 0L, 5L))
# Points inside the support of each curve, as fractions of its quantile range.
p <- c(1e-12, 1e-6, 0.001, 0.1, 0.3, 0.5, 0.7, 0.9, 0.999, 1 - 1e-6)
grid <- do.call(rbind, lapply(seq_len(nrow(curves)), function(i) {
  c <- curves[i, ]
  x <- call("qJohnsonR", p, c$gamma, c$delta, c$xi, c$lambda, c$type)
  data.frame(x = x, p = p, gamma = c$gamma, delta = c$delta, xi = c$xi, lambda = c$lambda,
             type = c$type)
}))
# Densities and quantiles also at values outside the support, far out and at
# the quantile ends.
wide <- expand.grid(x = c(-1e10, -3, -0.5, 0, 0.25, 1, 1.5, 7, 1e10), curve = seq_len(nrow(curves)))
wide <- cbind(x = wide$x, curves[wide$curve, ])
u <- (grid$x - grid$xi) / grid$lambda
inside <- grid$type %in% 1:4 & !is.na(u) & !(grid$type == 4 & !(u > 0 & u < 1))
out <- list(grid = grid, wide = wide)
with(grid, {
  out$d <<- call("dJohnsonR", x, gamma, delta, xi, lambda, type)
  out$q <<- call("qJohnsonR", p, gamma, delta, xi, lambda, type)
  out$p <<- call("pJohnsonR", x[inside], gamma[inside], delta[inside], xi[inside],
                 lambda[inside], type[inside])
  out$u <<- call("uJohnsonR", x[inside], gamma[inside], delta[inside], xi[inside],
                 lambda[inside], type[inside])
})
with(wide, {
  out$dWide <<- call("dJohnsonR", x, gamma, delta, xi, lambda, type)
  out$qWide <<- call("qJohnsonR", c(0, 1, 0.5)[seq_along(x) %% 3 + 1], gamma, delta, xi, lambda, type)
})
set.seed(20)
out$r <- with(curves, .C("rJohnsonR", as.double(gamma), as.double(delta), as.double(xi),
                         as.double(lambda), type, 40L, nrow(curves), double(40),
                         PACKAGE = "Velmora")[[8L]])
s <- with(curves, .C("sJohnsonR", as.double(gamma), as.double(delta), as.double(xi),
                     as.double(lambda), type, nrow(curves), double(11), double(11), double(11),
                     double(11), double(11), double(11), PACKAGE = "Velmora"))
out$s <- setNames(s[7:12], c("mean", "median", "mode", "variance", "third", "fourth"))
fitQ <- function(q) unlist(.C("JohnsonFitR", q[1], q[2], q[3], q[4], q[5], 0, 0, 0, 0, 0L,
                              PACKAGE = "Velmora")[6:10])
scores <- 1.64485363 * c(1, 0.5, 0, -0.5, -1)
out$quantileFits <- rbind(fitQ(10 + 2 * scores), fitQ(c(9.1, 4.2, 2.6, 1.9, 1.1)),
                          fitQ(c(3.6, 2.5, 2, 1.4, 0.3)), fitQ(c(0.95, 0.8, 0.5, 0.3, 0.1)))
fitM <- function(m) unlist(.C("JohnsonMomentFitR", m[1], m[2], m[3], m[4], 0, 0, 0, 0, 0L,
                              PACKAGE = "Velmora")[5:9])
out$momentFits <- rbind(fitM(c(10, 2, 0, 0)), fitM(c(0, 1, 0.5, 1)), fitM(c(0, 1, 0.5, -0.2)),
                        fitM(c(0, 1, -0.5, -0.2)), fitM(c(3, 2, 6.18, 110.9)))
saveRDS(out, "tests/testthat/johnson-entries.rds", version = 2)
