# Time per element of pmaxFratio and qmaxFratio on 1e5 elements for k = 3 and
# k = 10 (df = 10). No other package offers this distribution; the reference
# is base R's pf and qf on the same number of elements (the k = 2 case), so
# the ratio says how many F-distribution calls one element costs.
# Run after installing: R_LIBS=.rlib Rscript bench/maxfratio.R
suppressMessages(library(Velmora))

n <- 1e5
df <- 10
set.seed(20)
x <- 1 + rexp(n, 0.3)
p <- runif(n, 0.001, 0.999)

# Seconds per call of f: the median of `times` runs (one run for the slow calls).
timed <- function(f, times = 1)
  median(vapply(seq_len(times), function(i) system.time(f())[["elapsed"]], 0))

ref_p <- timed(function() pf(x, df, df), 20)
ref_q <- timed(function() qf(p, df, df), 20)

rows <- list()
for (k in c(3, 10)) {
  tp <- timed(function() pmaxFratio(x, df, k))
  tq <- timed(function() qmaxFratio(p, df, k))
  rows[[length(rows) + 1]] <- data.frame(fn = "pmaxFratio", k = k, us_per_element = 1e6 * tp / n,
                                         reference = "pf", ratio = tp / ref_p)
  rows[[length(rows) + 1]] <- data.frame(fn = "qmaxFratio", k = k, us_per_element = 1e6 * tq / n,
                                         reference = "qf", ratio = tq / ref_q)
}
res <- do.call(rbind, rows)
cat(sprintf("n = %g elements, df = %d; reference pf %.4f us, qf %.4f us per element\n",
            n, df, 1e6 * ref_p / n, 1e6 * ref_q / n))
print(res, digits = 4, row.names = FALSE)
