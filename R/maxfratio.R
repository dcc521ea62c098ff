# Maximum F-ratio: the largest over the smallest of k independent variance
# estimates on df degrees of freedom each (Hartley's statistic).

dmaxFratio <- function(x, df, k, log = FALSE)
  .Call(C_dmaxFratio, x, df, k, log)

pmaxFratio <- function(q, df, k, lower.tail = TRUE, log.p = FALSE)
  .Call(C_pmaxFratio, q, df, k, lower.tail, log.p)

qmaxFratio <- function(p, df, k, lower.tail = TRUE, log.p = FALSE)
  .Call(C_qmaxFratio, p, df, k, lower.tail, log.p)

rmaxFratio <- function(n, df, k)
  .Call(C_rmaxFratio, n, df, k)

smaxFratio <- function(df, k)
  .velm_summary_table(list(df = df, k = k), .Call(C_smaxFratio, df, k))
