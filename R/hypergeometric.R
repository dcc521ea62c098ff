# Classic and generalized hypergeometric distributions of real triples
# (a, k, N): the ten types, their supports, d/p/q/r/s functions and the type
# description text.

dghyper <- function(x, a, k, N, log = FALSE)
  .Call(C_dghyper, x, a, k, N, log)

pghyper <- function(q, a, k, N, lower.tail = TRUE, log.p = FALSE)
  .Call(C_pghyper, q, a, k, N, lower.tail, log.p)

qghyper <- function(p, a, k, N, lower.tail = TRUE, log.p = FALSE)
  .Call(C_qghyper, p, a, k, N, lower.tail, log.p)

rghyper <- function(n, a, k, N)
  .Call(C_rghyper, n, a, k, N)

sghyper <- function(a, k, N) {
  .velm_summary_table(list(a = as.double(a), k = as.double(k), N = as.double(N)),
                      .Call(C_sghyper, a, k, N))
}

tghyper <- function(a, k, N) .Call(C_tghyper, a, k, N)
