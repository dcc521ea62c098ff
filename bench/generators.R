# Time per draw of the library's generators on 1e6 draws against base R and
# dqrng, and of one Gibbs sweep (m = 1000, n = 50) against the same sweep in
# R. Run after installing: R_LIBS=.rlib Rscript bench/generators.R
suppressMessages({
  library(Velmora)
  library(bench)
  library(dqrng)
})

n <- 1e6
dqset.seed(1)
invisible(rMWC1019(0, new.start = TRUE, seed = 1))
invisible(rziggurat(0, new.start = TRUE, seed = 1))
set.seed(1)

# Median seconds of one evaluation of expr.
seconds <- function(expr, iterations = 50) {
  m <- bench::mark(exprs = list(substitute(expr)), env = parent.frame(), iterations = iterations,
                   check = FALSE, memory = FALSE, filter_gc = FALSE)
  as.numeric(m$median)
}

report <- function(title, per, times) {
  cat(sprintf("\n%s (%s)\n", title, per))
  base <- times[[1]]
  for (name in names(times))
    cat(sprintf("  %-34s %9.2f ns   ratio to it %6.2f\n", name, times[[name]] * 1e9,
                times[[name]] / base))
}

draws <- list(
  "rziggurat(n)"                 = seconds(rziggurat(n)),
  "rnorm(n)"                     = seconds(rnorm(n)),
  "dqrng::dqrnorm(n)"            = seconds(dqrnorm(n)))
report("Normal variates, time per draw on 1e6", "ratios: each / rziggurat",
       lapply(draws, `/`, n))

draws <- list(
  "rziggurat(n, normal = FALSE)" = seconds(rziggurat(n, normal = FALSE)),
  "rexp(n)"                      = seconds(rexp(n)),
  "dqrng::dqrexp(n)"             = seconds(dqrexp(n)))
report("Exponential variates, time per draw on 1e6", "ratios: each / rziggurat",
       lapply(draws, `/`, n))

draws <- list(
  "rMWC1019(n)"                  = seconds(rMWC1019(n)),
  "runif(n)"                     = seconds(runif(n)),
  "dqrng::dqrunif(n)"            = seconds(dqrunif(n)))
report("Uniforms, time per draw on 1e6", "ratios: each / rMWC1019",
       lapply(draws, `/`, n))

# The same sweep in R, vectorised over the observations.
sweepR <- function(X, r, b, v, s, c = 0, w = 1) {
  q <- colSums(X^2)
  for (i in seq_len(ncol(X))) {
    t <- X[, i]
    r <- r + t * b[i]
    S <- sum(r * t)
    P <- 1 / v[i] + w * q[i] / s
    b[i] <- (S * w / s) / P + sqrt(1 / P) * rnorm(1)
    r <- r - b[i] * t
    if (c > abs(b[i])) b[i] <- c
  }
  list(coef = b, residuals = r)
}
m <- 1000; k <- 50
X <- matrix(rnorm(m * k), m, k)
b <- rnorm(k); r <- rnorm(m); v <- rep(2, k)
q <- colSums(X^2)
sweeps <- list(
  "gibbsCoefficients"            = seconds(gibbsCoefficients(X, r, b, v, 1.5), 500),
  "same sweep in R"              = seconds(sweepR(X, r, b, v, 1.5), 500),
  # The specified entry point with the sums of squares given.
  "velm_sample_beta (q given)"   = seconds(.Call("velm_sample_beta", m, k, X, q, b * 1, r * 1,
                                                 v, 1.5, 0, 1, PACKAGE = "Velmora"), 500))
cat(sprintf("\nGibbs sweep, m = %d, n = %d, time per sweep (ratio: each / gibbsCoefficients)\n", m, k))
for (name in names(sweeps))
  cat(sprintf("  %-34s %9.2f us   ratio to it %6.2f\n", name, sweeps[[name]] * 1e6,
              sweeps[[name]] / sweeps[[1]]))
cat(sprintf("  goal: gibbsCoefficients / R sweep <= 0.1; measured %.3f\n",
            sweeps[[1]] / sweeps[[2]]))
