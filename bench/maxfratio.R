# Maximum F-ratio: time per element of d, p (both tails), q and r, and of the
# summary, in one R process. No other package offers this distribution: the
# peers are base R's F distribution on the same number of elements (the k = 2
# case: the ratio says how many F-distribution calls one element costs) and,
# for the variates, R drawing the same k chi-square deviates and taking the
# largest over the smallest. Goals: the summary within 0.1 s for any df >= 1
# (ratio to 0.1 s); one call's elements share the chi-square values of their
# df (ratio of the time per element of a long call to that of one-element
# calls); no loop runs long without an interrupt check (the longest single
# elements are listed).
# Run after installing: R_LIBS=.rlib Rscript bench/maxfratio.R
suppressMessages(library(Velmora))

n <- 1e5
nq <- 1e4  # quantiles cost a few tail integrals each
df <- 10
set.seed(20)
x <- 1 + rexp(n, 0.3)
p <- runif(nq, 0.001, 0.999)

# Seconds per call of f: the median of `times` runs.
timed <- function(f, times = 1)
  median(vapply(seq_len(times), function(i) system.time(f())[["elapsed"]], 0))

ref_d <- timed(function() df(x, df, df), 10)
ref_p <- timed(function() pf(x, df, df), 10)
ref_u <- timed(function() pf(x, df, df, lower.tail = FALSE), 10)
ref_q <- timed(function() qf(p, df, df), 10)

rows <- list()
add <- function(fn, k, seconds, elements, reference, ref_seconds, ref_elements)
  rows[[length(rows) + 1]] <<- data.frame(
    fn = fn, k = k, us_per_element = 1e6 * seconds / elements, peer = reference,
    peer_us = 1e6 * ref_seconds / ref_elements,
    ratio = (seconds / elements) / (ref_seconds / ref_elements))
for (k in c(3, 10, 100, 1000)) {
  add("dmaxFratio", k, timed(function() dmaxFratio(x, df, k)), n, "df", ref_d, n)
  add("pmaxFratio", k, timed(function() pmaxFratio(x, df, k)), n, "pf", ref_p, n)
  add("pmaxFratio upper", k, timed(function() pmaxFratio(x, df, k, lower.tail = FALSE)), n,
      "pf upper", ref_u, n)
  add("qmaxFratio", k, timed(function() qmaxFratio(p, df, k)), nq, "qf", ref_q, nq)
}
nr <- 1e4
for (k in c(3, 10, 100)) {
  set.seed(1)
  tr <- timed(function() rmaxFratio(nr, df, k), 3)
  ref_r <- timed(function() {
    m <- matrix(rchisq(nr * k, df), k)
    apply(m, 2, max) / apply(m, 2, min)
  }, 3)
  add("rmaxFratio", k, tr, nr, "rchisq, max / min in R", ref_r, nr)
}
res <- do.call(rbind, rows)
cat(sprintf("df = %d; d, p: %g elements, q: %g, r: %g; times per element in microseconds\n",
            df, n, nq, nr))
print(res, digits = 3, row.names = FALSE)

# The chi-square values of a call's grid are computed once per df: a long
# call against one-element calls of the same values.
cat("\nShared grid: pmaxFratio per element, one call of 1e4 elements against 200 calls of one\n")
xs <- x[1:1e4]
long <- timed(function() pmaxFratio(xs, df, 10), 3) / 1e4
single <- timed(function() for (v in xs[1:200]) pmaxFratio(v, df, 10), 3) / 200
print(data.frame(long_call_us = 1e6 * long, one_element_calls_us = 1e6 * single,
                 ratio = long / single), digits = 3, row.names = FALSE)

# The summary: goal at most 0.1 s for any df >= 1.
cat("\nsmaxFratio: seconds per parameter set, goal 0.1 s\n")
sets <- expand.grid(df = c(1, 2, 3, 10, 160, 1e4), k = c(3, 24, 1000))
sets$seconds <- vapply(seq_len(nrow(sets)), function(i)
  timed(function() smaxFratio(sets$df[i], sets$k[i]), 3), 0)
sets$ratio_to_goal <- sets$seconds / 0.1
print(sets, digits = 3, row.names = FALSE)

# The longest single elements over extreme parameters: each far below the
# 0.1 s beyond which a loop must check for an interrupt (the frame checks
# between elements).
cat("\nSlowest single elements (seconds) over df in 1 .. 1e6, k in 3 .. 1000, extreme x and p\n")
grid <- expand.grid(df = c(1, 2, 5, 160, 1e4, 1e6), k = c(3, 30, 1000))
slow <- do.call(rbind, lapply(seq_len(nrow(grid)), function(i) {
  d <- grid$df[i]; k <- grid$k[i]
  c(df = d, k = k,
    p = max(vapply(c(1 + 1e-12, 1.001, 2, 1e10, 1e300), function(v)
      timed(function() pmaxFratio(v, d, k, lower.tail = FALSE, log.p = TRUE)), 0)),
    d = max(vapply(c(1 + 1e-12, 2, 1e300), function(v)
      timed(function() dmaxFratio(v, d, k, log = TRUE)), 0)),
    q = max(vapply(c(-1000, -1e-10, -1e-300), function(v)
      timed(function() qmaxFratio(v, d, k, log.p = TRUE)), 0)))
}))
print(as.data.frame(slow), digits = 3, row.names = FALSE)
