# Inverse Gaussian: dinvGauss, pinvGauss and qinvGauss on 1e5 elements
# against statmod and actuar, all in this one R process.
# Run after install: R_LIBS=.rlib Rscript bench/invgauss.R
suppressMessages({
  library(Velmora)
  library(bench)
})

n <- 1e5
set.seed(1)
mu <- exp(runif(n, -1, 2))
shape <- exp(runif(n, -1, 3))
x <- mu * exp(rnorm(n, 0, 0.7))
p <- runif(n)

stopifnot(all.equal(dinvGauss(x, mu, shape), statmod::dinvgauss(x, mu, shape)),
          all.equal(pinvGauss(x, mu, shape), actuar::pinvgauss(x, mu, shape)),
          all.equal(qinvGauss(p, mu, shape), statmod::qinvgauss(p, mu, shape), tolerance = 1e-6))

seconds <- function(...) {
  m <- bench::mark(..., iterations = 20, check = FALSE, memory = FALSE, filter_gc = FALSE)
  setNames(as.numeric(m$median), names(list(...)))
}

# ratio = time / actuar's time (the goals: d <= 0.5, p <= 0.75, q <= 0.5)
report <- function(title, s) {
  peers <- s[grep("actuar", names(s))]
  cat(sprintf("\n%s, %d elements (median of 20 runs); ratio = time / %s\n",
              title, n, names(peers)[which.min(peers)]))
  for (name in names(s))
    cat(sprintf("  %-26s %9.1f ns/element   ratio %5.2f\n", name, 1e9 * s[[name]] / n,
                s[[name]] / min(peers)))
}

report("Density", seconds(
  dinvGauss = dinvGauss(x, mu, shape),
  "statmod::dinvgauss" = statmod::dinvgauss(x, mu, shape),
  "actuar::dinvgauss" = actuar::dinvgauss(x, mu, shape)))
report("Lower tail", seconds(
  pinvGauss = pinvGauss(x, mu, shape),
  "statmod::pinvgauss" = statmod::pinvgauss(x, mu, shape),
  "actuar::pinvgauss" = actuar::pinvgauss(x, mu, shape)))
report("Upper tail", seconds(
  "pinvGauss(upper)" = pinvGauss(x, mu, shape, lower.tail = FALSE),
  "statmod::pinvgauss(upper)" = statmod::pinvgauss(x, mu, shape, lower.tail = FALSE),
  "actuar::pinvgauss(upper)" = actuar::pinvgauss(x, mu, shape, lower.tail = FALSE)))
report("Quantile", seconds(
  qinvGauss = qinvGauss(p, mu, shape),
  "statmod::qinvgauss" = statmod::qinvgauss(p, mu, shape),
  "actuar::qinvgauss" = actuar::qinvgauss(p, mu, shape)))
