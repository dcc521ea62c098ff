# Classic hypergeometric functions on 1e5 elements against base R's dhyper,
# phyper and qhyper: time per element and the ratio to base R, measured in
# the same process. Run after tools/install: R_LIBS=.rlib Rscript bench/hypergeometric.R
library(Velmora)
library(bench)

set.seed(20)
n <- 1e5
designs <- list(small = c(5, 3, 10), medium = c(20, 30, 100), large = c(400, 300, 1000))
for (name in names(designs)) {
  d <- designs[[name]]
  a <- d[1]; k <- d[2]; N <- d[3]
  x <- sample(max(0, a + k - N):min(a, k), n, replace = TRUE)
  p <- runif(n)
  stopifnot(all.equal(dghyper(x, a, k, N), dhyper(x, a, N - a, k)),
            all.equal(pghyper(x, a, k, N), phyper(x, a, N - a, k)),
            mean(qghyper(p, a, k, N) != qhyper(p, a, N - a, k)) < 1e-3)
  m <- bench::mark(dghyper = dghyper(x, a, k, N), dhyper = dhyper(x, a, N - a, k),
                   pghyper = pghyper(x, a, k, N), phyper = phyper(x, a, N - a, k),
                   qghyper = qghyper(p, a, k, N), qhyper = qhyper(p, a, N - a, k),
                   check = FALSE, min_iterations = 20, filter_gc = FALSE)
  t <- setNames(as.numeric(m$median), as.character(m$expression))
  cat(sprintf("\n(a, k, N) = (%g, %g, %g), %d elements\n", a, k, N, n))
  for (f in c("d", "p", "q")) {
    ours <- t[[paste0(f, "ghyper")]]; base <- t[[paste0(f, "hyper")]]
    cat(sprintf("  %sghyper %7.1f ns/element   %shyper %7.1f ns/element   ratio %.2f\n",
                f, 1e9 * ours / n, f, 1e9 * base / n, ours / base))
  }
}

# A different design in every element: nothing is shared between elements.
a <- sample(10:60, n, replace = TRUE)
k <- sample(10:60, n, replace = TRUE)
N <- a + k + sample(0:100, n, replace = TRUE)
x <- pmin(a, k) %/% 2
p <- runif(n)
m <- bench::mark(dghyper = dghyper(x, a, k, N), dhyper = dhyper(x, a, N - a, k),
                 pghyper = pghyper(x, a, k, N), phyper = phyper(x, a, N - a, k),
                 qghyper = qghyper(p, a, k, N), qhyper = qhyper(p, a, N - a, k),
                 check = FALSE, min_iterations = 20, filter_gc = FALSE)
t <- setNames(as.numeric(m$median), as.character(m$expression))
cat(sprintf("\nvarying designs (a, k in 10..60, N up to a + k + 100), %d elements\n", n))
for (f in c("d", "p", "q")) {
  ours <- t[[paste0(f, "ghyper")]]; base <- t[[paste0(f, "hyper")]]
  cat(sprintf("  %sghyper %7.1f ns/element   %shyper %7.1f ns/element   ratio %.2f\n",
              f, 1e9 * ours / n, f, 1e9 * base / n, ours / base))
}

# p, q and r of one general law, per element or draw, over the counts x.
perElement <- function(law, x) {
  n <- length(x)
  u <- runif(n)
  m <- bench::mark(p = pghyper(x, law[1], law[2], law[3]), q = qghyper(u, law[1], law[2], law[3]),
                   r = rghyper(n, law[1], law[2], law[3]),
                   check = FALSE, min_iterations = 3, filter_gc = FALSE)
  t <- 1e6 * as.numeric(m$median) / n
  cat(sprintf("  (%s), %g elements: p %6.2f us/element  q %6.2f us/element  r %6.2f us/draw\n",
              toString(vapply(law, format, "", digits = 12)), n, t[1], t[2], t[3]))
}
K <- 2147483647

# The generalized types with heavy tails.
cat("\ngeneral types with heavy tails (goals: p 10 us, q and r 50 us)\n")
perElement(c(-0.2, 2.5, -0.8), runif(1e4, 0, 2.1e9))
tq <- bench::mark(qghyper(c(0.5, 0.9), -0.5, K, -2.63), min_iterations = 3)
cat(sprintf("  qghyper(c(0.5, 0.9), -0.5, 2147483647, -2.63) %.2f ms per call\n",
            1e3 * as.numeric(tq$median)))

# IIA and IIIA with supports near 2^31, exponents above 20 among them, where
# the tails were walked term by term: the call of four elements that took
# 15 s, then per element or draw over the whole support; IAi and IAii with a
# spread of 1e4 counts.
t4 <- bench::mark(pghyper(c(1e3, 1e6, 1e9, 2147483000), -0.5, K, -40.8), min_iterations = 3)
cat(sprintf("\npghyper(c(1e3, 1e6, 1e9, 2147483000), -0.5, 2147483647, -40.8): %.3f ms per call\n",
            1e3 * as.numeric(t4$median)))
laws <- list(c(-0.5, K, -2.63), c(-0.5, K, -40.8), c(-25.5, K, -27.63), c(-60.5, K, -62.63),
             c(-1000.5, K, -1003.7), c(-0.5, K, -1e5), c(K, -1e6 - 0.5, -2e6 - 0.3),
             c(-0.5, 1e6, -7000.5), c(1e9 + 0.5, 5e8, 2e9), c(5e8, 1e9 + 0.5, 2e9))
cat("IIA, IIIA, IAi and IAii with wide supports (goals: p 10 us, q and r 50 us)\n")
for (law in laws) {
  s <- sghyper(law[1], law[2], law[3])
  hi <- if (law[1] < 0 || (law[2] == round(law[2]) && law[1] != round(law[1]))) law[2] else law[1]
  # Counts over the whole support, or over the spread of a concentrated law.
  perElement(law, if (sqrt(s$variance) < hi / 100) round(s$mean + sqrt(s$variance) * rnorm(1e3, sd = 3))
                  else floor(runif(1e3, 0, hi)))
}

# Peak memory of 1e7 variates against rnorm's, in MB above the start.
peak <- function(expr) {
  start <- gc(reset = TRUE)
  force(expr)
  end <- gc()
  sum(end[, 6]) - sum(start[, 2])
}
set.seed(1)
base <- peak(rnorm(1e7))
ours <- peak(rghyper(1e7, 20, 30, 100))
cat(sprintf("\npeak memory for 1e7 values: rghyper %.1f MB, rnorm %.1f MB\n", ours, base))
