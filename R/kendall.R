# Kendall's tau between two rankings of N items under independence: exact
# up to 12 items, by an Edgeworth series beyond.

.kendall_valid <- function(N)
  !is.na(N) & N >= 2 & N == round(N) & N <= .Machine$integer.max

dKendall <- function(x, N, log = FALSE)
  .velm_d("dKendallR", list(N = N, x = x), log, integer = "N")

pKendall <- function(q, N, lower.tail = TRUE, log.p = FALSE)
  .velm_p("pKendallR", "uKendallR", list(N = N, q = q), lower.tail, log.p, integer = "N")

# The library rejects p = 0 and p = 1; here they give the ends of the
# support, -1 and 1, as base R's discrete quantiles do.
qKendall <- function(p, N, lower.tail = TRUE, log.p = FALSE)
  .velm_q("qKendallR", list(N = N, p = p), lower.tail, log.p, prob = "p", integer = "N",
          ends = function(args) {
            valid <- .kendall_valid(args$N)
            list(ifelse(valid, -1, NA_real_), ifelse(valid, 1, NA_real_))
          })

rKendall <- function(n, N)
  .velm_r("rKendallR", n, list(N = N), integer = "N")

sKendall <- function(N) {
  s <- .velm_summary("fourthKendallR", list(N = N), "fourth", integer = "N")
  N <- s$params$N
  valid <- !is.na(N) & N >= 2
  zero <- ifelse(valid, 0, NA_real_)
  # tau is symmetric about 0. Its mode is 0 when the number of pairs
  # N (N - 1) / 2 is even; when it is odd, 0 is not attainable and the two
  # counts next to the middle are equally likely, so there is no one mode.
  mode <- ifelse(valid & N %% 4L <= 1L, 0, NA_real_)
  variance <- ifelse(valid, 2 * (2 * N + 5) / (9 * N * (N - 1)), NA_real_)
  .velm_summary_frame(s$params, zero, zero, mode, variance, zero, s$values$fourth)
}
