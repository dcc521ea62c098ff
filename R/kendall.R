# Kendall's tau between two rankings of N items under independence: exact
# (tables of the inversion count, cached per N) up to 1000 items by default,
# by an Edgeworth series beyond; exact = TRUE or FALSE forces either.

dKendall <- function(x, N, log = FALSE, exact = NULL)
  .Call(C_dKendall, x, N, log, exact)

pKendall <- function(q, N, lower.tail = TRUE, log.p = FALSE, exact = NULL)
  .Call(C_pKendall, q, N, lower.tail, log.p, exact)

qKendall <- function(p, N, lower.tail = TRUE, log.p = FALSE, exact = NULL)
  .Call(C_qKendall, p, N, lower.tail, log.p, exact)

rKendall <- function(n, N)
  .Call(C_rKendall, n, N)

sKendall <- function(N) {
  .velm_summary_table(list(N = as.double(N)), .Call(C_sKendall, N))
}
