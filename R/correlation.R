# Distribution of Pearson's correlation coefficient of N pairs from a
# bivariate normal population with correlation rho.

dPearson <- function(x, N, rho = 0, log = FALSE)
  .Call(C_dPearson, x, N, rho, log)

pPearson <- function(q, N, rho = 0, lower.tail = TRUE, log.p = FALSE)
  .Call(C_pPearson, q, N, rho, lower.tail, log.p)

qPearson <- function(p, N, rho = 0, lower.tail = TRUE, log.p = FALSE)
  .Call(C_qPearson, p, N, rho, lower.tail, log.p)

rPearson <- function(n, N, rho = 0)
  .Call(C_rPearson, n, N, rho)

sPearson <- function(N, rho = 0) {
  .velm_summary_table(list(N = N, rho = as.double(rho)), .Call(C_sPearson, N, rho))
}
