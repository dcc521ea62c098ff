# Time per variate of rmaxFratio and rPearson, whose memory does not grow
# with k or N, against base R drawing and reducing the same deviates:
# rchisq with a column max / min for rmaxFratio, rnorm twice with cor for
# rPearson. For N above 2^17 pairs rPearson draws the x normals twice (its
# blocks return to a copy of the generator state), so the ratio rises there.
# Run after installing: R_LIBS=.rlib Rscript bench/variates.R
suppressMessages(library(Velmora))

# Seconds per call of f: the median of `times` runs.
timed <- function(f, times = 5)
  median(vapply(seq_len(times), function(i) system.time(f())[["elapsed"]], 0))

rows <- list()
add <- function(fn, size, n, t, ref, reference)
  rows[[length(rows) + 1]] <<- data.frame(fn = fn, size = size, variates = n,
                                          us_per_variate = 1e6 * t / n, reference = reference,
                                          ratio = t / ref)
set.seed(1)
for (k in c(10, 1e4, 1e6)) {
  n <- max(1, 1e6 / k)
  t <- timed(function() rmaxFratio(n, 5, k))
  ref <- timed(function() { y <- matrix(rchisq(n * k, 5), nrow = k); apply(y, 2, max) / apply(y, 2, min) })
  add("rmaxFratio", paste0("k = ", k), n, t, ref, "rchisq, max / min")
}
for (N in c(10, 1e5, 1e6)) {
  n <- max(1, 1e6 / N)
  t <- timed(function() rPearson(n, N, 0.5))
  ref <- timed(function() vapply(seq_len(n), function(i) {
    x <- rnorm(N); cor(x, 0.5 * x + rnorm(N, 0, sqrt(0.75)))
  }, 0))
  add("rPearson", paste0("N = ", N), n, t, ref, "rnorm twice, cor")
}
print(do.call(rbind, rows), digits = 4, row.names = FALSE)
