# Pearson's r: dPearson, pPearson (rho = 0 against pt, rho != 0 alone) and
# qPearson per element, all in this one R process.
# Run after install: R_LIBS=.rlib Rscript bench/correlation.R
suppressMessages({
  library(Velmora)
  library(bench)
})
n <- 1e5
set.seed(1)
N <- sample(5:200, n, replace = TRUE)
r <- runif(n, -0.9, 0.9)
t <- r * sqrt((N - 2) / (1 - r^2))
seconds <- function(..., iterations = 10) {
  m <- bench::mark(..., iterations = iterations, check = FALSE, memory = FALSE, filter_gc = FALSE)
  setNames(as.numeric(m$median), names(list(...)))
}
s <- seconds(pPearson = pPearson(r, N), pt = pt(t, N - 2))
cat(sprintf("pPearson, rho = 0: %.1f ns/element, pt %.1f ns/element, ratio %.2f (goal <= 2)\n",
            1e9 * s[1] / n, 1e9 * s[2] / n, s[1] / s[2]))
s <- seconds(upper = pPearson(r, N, lower.tail = FALSE, log.p = TRUE),
             pt = pt(t, N - 2, lower.tail = FALSE, log.p = TRUE))
cat(sprintf("pPearson, rho = 0, upper log: %.1f ns/element, pt %.1f ns/element, ratio %.2f\n",
            1e9 * s[1] / n, 1e9 * s[2] / n, s[1] / s[2]))
m <- 2000
rho <- runif(m, -0.95, 0.95)
p <- runif(m)
s <- seconds(d = dPearson(r[1:m], N[1:m], rho), p = pPearson(r[1:m], N[1:m], rho),
             q = qPearson(p, N[1:m], rho), iterations = 3)
cat(sprintf("rho != 0, %d elements: dPearson %.2f us, pPearson %.2f us, qPearson %.2f us per element (goal q <= 50)\n",
            m, 1e6 * s[1] / m, 1e6 * s[2] / m, 1e6 * s[3] / m))
