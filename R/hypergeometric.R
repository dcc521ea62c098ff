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
  s <- .Call(C_sghyper, a, k, N)
  n <- length(s$mean)
  .velm_summary_frame(list(a = rep_len(as.double(a), n), k = rep_len(as.double(k), n),
                           N = rep_len(as.double(N), n)),
                      s$mean, s$median, s$mode, s$variance, s$third, s$fourth)
}

tghyper <- function(a, k, N) .Call(C_tghyper, a, k, N)
