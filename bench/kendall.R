# Kendall's tau: pKendall for 12 items on 1e5 values against base R's exact
# Kendall distribution, the routine cor.test calls (on the count of
# concordant pairs). Run after install: R_LIBS=.rlib Rscript bench/kendall.R
suppressMessages(library(Velmora))

n <- 1e5
N <- 12
d <- N * (N - 1) / 2
set.seed(1)
count <- sample(0:d, n, replace = TRUE)
tau <- 2 * count / d - 1
baseKendall <- function(q, n) .Call(stats:::C_pKendall, q, n)

stopifnot(identical(pKendall(tau, N), baseKendall(count, N)))

timing <- bench::mark(
  velmora = pKendall(tau, N),
  base = baseKendall(count, N),
  upper = pKendall(tau, N, lower.tail = FALSE),
  density = dKendall(tau, N),
  iterations = 50, check = FALSE)
seconds <- as.numeric(timing$median)
names(seconds) <- as.character(timing$expression)
report <- function(label, s, peer)
  cat(sprintf("%-38s %8.1f ns/element   ratio to base R %5.2f\n", label, 1e9 * s / n, s / peer))
cat(sprintf("%d elements, N = %d, median of 50 runs\n", n, N))
report("pKendall", seconds[["velmora"]], seconds[["base"]])
report("base R exact Kendall (cor.test)", seconds[["base"]], seconds[["base"]])
report("pKendall, lower.tail = FALSE", seconds[["upper"]], seconds[["base"]])
report("dKendall", seconds[["density"]], seconds[["base"]])
