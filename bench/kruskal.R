# Time per element of pKruskalWallis and qKruskalWallis on 1e5 elements,
# against a direct vectorised call of R's pbeta / qbeta with the same shapes
# (the work per element is one beta call). Run after tools/install:
#   R_LIBS=.rlib Rscript bench/kruskal.R
suppressMessages(library(Velmora))
set.seed(1)
n <- 1e5
c <- sample(3:6, n, TRUE)
N <- c * sample(4:10, n, TRUE)
U <- c / (N / c)                      # equal group sizes
V <- 2 * (c - 1) - 0.4 * (3 * c^2 - 6 * c + N * (2 * c^2 - 6 * c + 1)) / (N * (N + 1)) - 1.2 * U
m <- ((c - 1) * (N - c) - V) / (V * (N - 1))
alpha <- (c - 1) * m
beta <- (N - c) * m
q <- runif(n) * (N - 1) * 0.6
p <- runif(n)

time_per_element <- function(expr, reps = 20) {
  timing <- bench::mark(exprs = list(substitute(expr)), env = parent.frame(),
                        iterations = reps, check = FALSE, filter_gc = FALSE)
  as.numeric(timing$median) / n
}
report <- function(name, ours, peer, peer_name) {
  cat(sprintf("%-16s %8.1f ns/element   %-22s %8.1f ns/element   ratio %.2f\n",
              name, ours * 1e9, peer_name, peer * 1e9, ours / peer))
}
ours <- time_per_element(pKruskalWallis(q, c, N, U))
peer <- time_per_element(pbeta(q / (N - 1), alpha, beta))
report("pKruskalWallis", ours, peer, "pbeta")
ours <- time_per_element(qKruskalWallis(p, c, N, U))
peer <- time_per_element((N - 1) * qbeta(p, alpha, beta))
report("qKruskalWallis", ours, peer, "qbeta")
