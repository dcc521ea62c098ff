# Johnson curves: time per element of dJohnson, pJohnson, qJohnson and
# rJohnson on 1e5 elements for each type, against the same closed forms
# written as vectorised R (base R's dnorm, pnorm, qnorm, rnorm and the
# transformation), all in this one R process.
# Run after tools/install: R_LIBS=.rlib Rscript bench/johnson.R
suppressMessages({ library(Velmora); library(bench) })

n <- 1e5
curves <- list(SN = list(gamma = 0.3, delta = 1.7, xi = -1, lambda = 2, type = "SN"),
               SL = list(gamma = 0.8, delta = 1.2, xi = 3, lambda = 2, type = "SL"),
               SU = list(gamma = 0.5, delta = 1.3, xi = 2, lambda = 3, type = "SU"),
               SB = list(gamma = 0.4, delta = 0.9, xi = 1, lambda = 5, type = "SB"))
g <- list(SN = function(u) u, SL = log, SU = asinh, SB = function(u) log(u / (1 - u)))
dg <- list(SN = function(u) 1, SL = function(u) 1 / u, SU = function(u) 1 / sqrt(u * u + 1),
           SB = function(u) 1 / (u * (1 - u)))
ginv <- list(SN = function(v) v, SL = exp, SU = sinh, SB = function(v) 1 / (1 + exp(-v)))

# Seconds per element of each function of a pair, measured alternately in
# 25 rounds of 4 calls, the minimum of each: on a shared machine the other
# loads only ever add time, and alternating exposes both functions to the
# same spells of it.
time <- function(f, g) {
  best <- c(Inf, Inf)
  once <- function(h) {
    start <- bench::hires_time()
    for (k in 1:4) h()
    (bench::hires_time() - start) / 4
  }
  for (round in 1:25) best <- pmin(best, c(once(f), once(g)))
  best / n * 1e9
}

cat(sprintf("%-22s %14s %14s %7s\n", "function", "Velmora ns/el", "R form ns/el", "ratio"))
for (type in names(curves)) {
  c <- curves[[type]]
  set.seed(1)
  x <- rJohnson(n, c)
  p <- runif(n)
  G <- g[[type]]; D <- dg[[type]]; I <- ginv[[type]]
  peers <- list(
    d = list(function() dJohnson(x, c),
             function() { u <- (x - c$xi) / c$lambda; dnorm(c$gamma + c$delta * G(u)) * c$delta / c$lambda * D(u) }),
    p = list(function() pJohnson(x, c),
             function() pnorm(c$gamma + c$delta * G((x - c$xi) / c$lambda))),
    "p upper" = list(function() pJohnson(x, c, lower.tail = FALSE),
                     function() pnorm(c$gamma + c$delta * G((x - c$xi) / c$lambda), lower.tail = FALSE)),
    q = list(function() qJohnson(p, c),
             function() c$xi + c$lambda * I((qnorm(p) - c$gamma) / c$delta)),
    r = list(function() rJohnson(n, c),
             function() c$xi + c$lambda * I((rnorm(n) - c$gamma) / c$delta)))
  for (name in names(peers)) {
    f <- peers[[name]]
    if (name != "r") stopifnot(isTRUE(all.equal(f[[1]](), f[[2]](), tolerance = 1e-12)))
    t <- time(f[[1]], f[[2]])
    label <- sprintf("%sJohnson%s %s", substr(name, 1, 1), if (name == "p upper") " upper" else "", type)
    cat(sprintf("%-22s %14.1f %14.1f %7.2f\n", label,
                t[1], t[2], t[1] / t[2]))
  }
}
