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

# The library writes at most 127 bytes into the buffer it is given; every
# call hands it one of 128.
tghyper <- function(a, k, N) {
  params <- .velm_recycle(list(a = a, k = k, N = N))
  buffer <- strrep(" ", 127L)
  vapply(seq_along(params$a), function(i)
    .velm_C("tghyperR", list(a = params$a[i], k = params$k[i], N = params$N[i],
                             result = buffer))$result, character(1))
}
