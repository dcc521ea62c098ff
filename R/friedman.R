# Friedman's statistic for r treatments in N blocks (chi-square scale) and
# Spearman's rank correlation of r items, its two-block case: exact tables
# for small designs, a beta approximation elsewhere.

.frie_args <- function(x, r, N, rho, first)
  setNames(list(x, r, N, rho), c(first, "r", "N", "rho"))

.frie_native <- list(integer = c("r", "N"), flag = "rho", after = "rho")

.frie_map <- function(fn, ...) do.call(fn, c(list(...), .frie_native))

# Whole numbers within the design's domain (r >= 3 treatments, N >= 2 blocks).
.frie_valid <- function(r, N)
  !is.na(r) & !is.na(N) & r == round(r) & N == round(N) & r >= 3 & N >= 2 &
    r <= .Machine$integer.max & N <= .Machine$integer.max

dFriedman <- function(x, r, N, log = FALSE)
  .frie_map(.velm_d, "dFriedmanR", .frie_args(x, r, N, 0, "x"), log)

pFriedman <- function(q, r, N, lower.tail = TRUE, log.p = FALSE)
  .frie_map(.velm_p, "pFriedmanR", "uFriedmanR", .frie_args(q, r, N, 0, "q"), lower.tail, log.p)

qFriedman <- function(p, r, N, lower.tail = TRUE, log.p = FALSE)
  .frie_map(.velm_q, "qFriedmanR", .frie_args(p, r, N, 0, "p"), lower.tail, log.p,
            ends = function(a) {
              ok <- .frie_valid(a$r, a$N)
              list(ifelse(ok, 0, NA_real_), ifelse(ok, a$N * (a$r - 1), NA_real_))
            })

rFriedman <- function(n, r, N)
  .velm_r("rFriedmanR", n, list(r = r, N = N, rho = 0), integer = c("r", "N"), flag = "rho")

sFriedman <- function(r, N) {
  s <- .velm_summary("sFriedmanR", list(r = r, N = N, rho = 0),
                     c("mean", "median", "mode", "variance", "third", "fourth"),
                     integer = c("r", "N"), flag = "rho")
  v <- s$values
  .velm_summary_frame(s$params[c("r", "N")], v$mean, v$median, v$mode, v$variance, v$third,
                      v$fourth)
}

dSpearman <- function(x, r, log = FALSE)
  .frie_map(.velm_d, "dFriedmanR", .frie_args(x, r, 2, 1, "x"), log)

pSpearman <- function(q, r, lower.tail = TRUE, log.p = FALSE)
  .frie_map(.velm_p, "pFriedmanR", "uFriedmanR", .frie_args(q, r, 2, 1, "q"), lower.tail, log.p)

qSpearman <- function(p, r, lower.tail = TRUE, log.p = FALSE)
  .frie_map(.velm_q, "qFriedmanR", .frie_args(p, r, 2, 1, "p"), lower.tail, log.p,
            ends = function(a) {
              ok <- .frie_valid(a$r, 2)
              list(ifelse(ok, -1, NA_real_), ifelse(ok, 1, NA_real_))
            })

rSpearman <- function(n, r)
  .velm_r("rFriedmanR", n, list(r = r, N = 2, rho = 1), integer = c("r", "N"), flag = "rho")

# The library gives the exact moments of rho: mean 0, median 0, variance
# 1 / (r - 1), third 0 and the fourth moment.
sSpearman <- function(r) {
  s <- .velm_summary("sFriedmanR", list(r = r, N = 2, rho = 1),
                     c("mean", "median", "mode", "variance", "third", "fourth"),
                     integer = c("r", "N"), flag = "rho")
  v <- s$values
  .velm_summary_frame(s$params["r"], v$mean, v$median, v$mode, v$variance, v$third, v$fourth)
}
