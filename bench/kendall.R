# Kendall's tau on 1e5 values, all in this one R process: pKendall, dKendall
# and qKendall from the exact tables (12 and 1000 items, after the first
# call has built the table) against the previous pKendall for 12 items (its
# .C entry point through the previous R layer) and base R's exact Kendall
# distribution, the routine cor.test calls (on the count of concordant
# pairs). Run after install: R_LIBS=.rlib Rscript bench/kendall.R
suppressMessages({
  library(Velmora)
  library(bench)
})

n <- 1e5
build <- system.time(pKendall(0, 1000))[["elapsed"]]
cat(sprintf("First call for 1000 items (builds the table): %.2f s\n", build))
set.seed(1)
values <- function(N) {
  d <- N * (N - 1) / 2
  count <- sample(0:d, n, replace = TRUE)
  list(N = N, count = count, tau = 2 * count / d - 1)
}
v12 <- values(12)
v49 <- values(49)
v1000 <- values(1000)
null1000 <- rKendall(n, 1000)   # statistics as data give them: near the middle
p <- runif(n)

# The previous pKendall: the R layer over the .C entry point, kept in
# R/frame.R while the families move to the native frame.
previous <- if (exists(".velm_p", asNamespace("Velmora"))) {
  function(q, N) Velmora:::.velm_p("pKendallR", "uKendallR", list(N = N, q = q), TRUE, FALSE,
                                   integer = "N")
}
baseKendall <- function(q, N) .Call(stats:::C_pKendall, q, N)

stopifnot(identical(pKendall(v12$tau, 12), baseKendall(v12$count, 12)),
          all.equal(pKendall(v49$tau, 49), baseKendall(v49$count, 49), tolerance = 1e-13),
          is.null(previous) || identical(pKendall(v12$tau, 12), previous(v12$tau, 12)))

# The best of three rounds of medians: the rounds run one after another, so
# a busy spell of the machine spoils one round rather than one function.
seconds <- function(...) {
  exprs <- substitute(list(...))
  round <- function() {
    m <- eval(as.call(c(quote(bench::mark), as.list(exprs)[-1],
                        list(iterations = 100, check = FALSE, memory = FALSE, filter_gc = FALSE))))
    as.numeric(m$median)
  }
  setNames(do.call(pmin, replicate(3, round(), simplify = FALSE)), names(exprs)[-1])
}

report <- function(title, s, peer) {
  cat(sprintf("\n%s, %d values (best of 3 medians of 100 runs); ratio = time / %s\n", title, n, peer))
  for (name in names(s))
    cat(sprintf("  %-40s %8.1f ns/element   ratio %5.2f\n", name, 1e9 * s[[name]] / n,
                s[[name]] / s[[peer]]))
}

timesPrevious <- if (!is.null(previous)) seconds(previous = previous(v12$tau, 12))
s <- c(timesPrevious, seconds(
  "pKendall, 12 items" = pKendall(v12$tau, 12),
  "pKendall, 1000 items, spread" = pKendall(v1000$tau, 1000),
  "pKendall, 1000 items, null values" = pKendall(null1000, 1000),
  "pKendall upper, 1000 items, spread" = pKendall(v1000$tau, 1000, lower.tail = FALSE),
  "pKendall log, 1000 items, spread" = pKendall(v1000$tau, 1000, log.p = TRUE),
  "dKendall, 1000 items, spread" = dKendall(v1000$tau, 1000),
  "qKendall, 12 items" = qKendall(p, 12),
  "qKendall, 1000 items" = qKendall(p, 1000),
  "base R exact, 12 items" = baseKendall(v12$count, 12),
  "base R exact, 49 items" = baseKendall(v49$count, 49),
  "pKendall, 49 items" = pKendall(v49$tau, 49)))
names(s)[1] <- if (!is.null(previous)) "previous pKendall, 12 items" else names(s)[1]
report("Kendall's tau", s, if (!is.null(previous)) "previous pKendall, 12 items" else "pKendall, 12 items")
cat(sprintf("\nAgainst base R's exact routine: 12 items %.2f, 49 items %.3f (time / base R)\n",
            s[["pKendall, 12 items"]] / s[["base R exact, 12 items"]],
            s[["pKendall, 49 items"]] / s[["base R exact, 49 items"]]))
