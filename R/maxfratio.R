# Maximum F-ratio: the largest over the smallest of k independent variance
# estimates on df degrees of freedom each (Hartley's statistic).

.mf_args <- function(x, df, k, first = "x")
  setNames(list(x, df, k), c(first, "df", "k"))

dmaxFratio <- function(x, df, k, log = FALSE)
  .velm_d("dmaxFratioR", .mf_args(x, df, k), log, integer = c("df", "k"))

pmaxFratio <- function(q, df, k, lower.tail = TRUE, log.p = FALSE)
  .velm_p("pmaxFratioR", "umaxFratioR", .mf_args(q, df, k, "q"), lower.tail, log.p,
          integer = c("df", "k"))

qmaxFratio <- function(p, df, k, lower.tail = TRUE, log.p = FALSE)
  .velm_q("qmaxFratioR", .mf_args(p, df, k, "p"), lower.tail, log.p, integer = c("df", "k"))

rmaxFratio <- function(n, df, k)
  .velm_r("rmaxFratioR", n, list(df = df, k = k), integer = c("df", "k"))

smaxFratio <- function(df, k) {
  s <- .velm_summary("smaxFratioR", list(df = df, k = k),
                     c("mean", "median", "mode", "variance", "third", "fourth"),
                     integer = c("df", "k"))
  v <- s$values
  .velm_summary_frame(s$params, v$mean, v$median, v$mode, v$variance, v$third, v$fourth)
}
