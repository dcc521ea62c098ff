# Time per element of pJohnson, dJohnson and qJohnson for an SU curve on 1e5
# elements, against the same closed forms written as vectorised R, measured
# in the same process (the best median of three rounds, to damp the noise of
# a shared machine).
# Run after tools/install: R_LIBS=.rlib Rscript bench/johnson.R
suppressMessages({ library(Velmora); library(bench) })

n <- 1e5
su <- list(gamma = 0.5, delta = 1.3, xi = 2, lambda = 3, type = "SU")
set.seed(1)
x <- rJohnson(n, su)
p <- runif(n)
g <- su$gamma; d <- su$delta; xi <- su$xi; l <- su$lambda

peers <- list(
  pJohnson = list(function() pJohnson(x, su),
                  function() pnorm(g + d * asinh((x - xi) / l))),
  dJohnson = list(function() dJohnson(x, su),
                  function() { u <- (x - xi) / l; dnorm(g + d * asinh(u)) * d / (l * sqrt(u * u + 1)) }),
  qJohnson = list(function() qJohnson(p, su),
                  function() xi + l * sinh((qnorm(p) - g) / d)))

cat(sprintf("%-9s %14s %14s %7s\n", "function", "Velmora ns/el", "R form ns/el", "ratio"))
for (name in names(peers)) {
  f <- peers[[name]]
  stopifnot(isTRUE(all.equal(f[[1]](), f[[2]]())))
  t <- sapply(1:3, function(round) {
    m <- bench::mark(velmora = f[[1]](), closedForm = f[[2]](), iterations = 60, check = FALSE)
    as.numeric(m$median) / n * 1e9
  })
  t <- apply(t, 1, min)
  cat(sprintf("%-9s %14.1f %14.1f %7.2f\n", name, t[1], t[2], t[1] / t[2]))
}
