# Friedman's statistic for r treatments in N blocks (chi-square scale) and
# Spearman's rank correlation of r items, its two-block case: exact counts
# for the stored designs, a beta approximation on the same lattice elsewhere.

dFriedman <- function(x, r, N, log = FALSE)
  .Call(C_dFriedman, x, r, N, log)

pFriedman <- function(q, r, N, lower.tail = TRUE, log.p = FALSE)
  .Call(C_pFriedman, q, r, N, lower.tail, log.p)

qFriedman <- function(p, r, N, lower.tail = TRUE, log.p = FALSE)
  .Call(C_qFriedman, p, r, N, lower.tail, log.p)

rFriedman <- function(n, r, N)
  .Call(C_rFriedman, n, r, N)

sFriedman <- function(r, N) {
  .velm_summary_table(list(r = as.double(r), N = as.double(N)), .Call(C_sFriedman, r, N))
}

dSpearman <- function(x, r, log = FALSE)
  .Call(C_dSpearman, x, r, log)

pSpearman <- function(q, r, lower.tail = TRUE, log.p = FALSE)
  .Call(C_pSpearman, q, r, lower.tail, log.p)

qSpearman <- function(p, r, lower.tail = TRUE, log.p = FALSE)
  .Call(C_qSpearman, p, r, lower.tail, log.p)

rSpearman <- function(n, r)
  .Call(C_rSpearman, n, r)

# The library gives the exact moments of rho: mean 0, median 0, variance
# 1 / (r - 1), third 0 and the fourth moment.
sSpearman <- function(r) {
  .velm_summary_table(list(r = as.double(r)), .Call(C_sSpearman, r))
}
