# Classic and generalized hypergeometric distributions of real triples
# (a, k, N): the ten types, their supports, d/p/q/r/s functions and the type
# description text.

# Type codes of the library (0 classic ... 8 IV, 9 no type), vectorised.
.ghyper_type <- function(a, k, N) {
  type <- rep(9L, length(a))
  open <- rep(TRUE, length(a))
  take <- function(cond, code) {
    hit <- open & !is.na(cond) & cond
    type[hit] <<- code
    open <<- open & !hit
  }
  ai <- a == floor(a); ki <- k == floor(k); Ni <- N == floor(N)
  pos <- a > 0 & k > 0 & N > 0
  take(pos & ai & ki & Ni, 0L)
  take(pos & ki & k - 1 < a & a < N - (k - 1), 1L)
  take(pos & ai & a - 1 < k & k < N - (a - 1), 2L)
  take(pos & !ai & !ki & floor(a) == floor(k) & a + k - 1 < N, 3L)
  take(pos, 9L)
  neg <- a < 0 & k > 0 & N < a + k - 1
  take(neg & ki, 4L)
  take(neg & N > -1 & floor(k) == floor(a + k - 1 - N), 5L)
  take(neg, 9L)
  take(a < 0 & k < 0 & N > -1, 8L)
  take(a < 0, 9L)
  take(a > 0 & k < 0 & ai & N < k - 1, 6L)
  take(a > 0 & k < 0 & !ai & N > -1 & N < a + k - 1 & floor(a) == floor(a + k - 1 - N), 7L)
  type
}

.ghyper_names <- c("classic", "IAi", "IAii", "IB", "IIA", "IIB", "IIIA", "IIIB", "IV", "no type")

# Support ends (lower, upper; Inf for the unbounded types) of triples that
# are distributions; NA for the others (no type, empty classic support, IIA
# with N >= a, IIB/IIIB without a normalising constant, parameters beyond
# the 32-bit range).
.ghyper_support <- function(a, k, N) {
  type <- .ghyper_type(a, k, N)
  lo <- ifelse(type == 0L, pmax(0, trunc(a + k - N)), 0)
  hi <- rep(Inf, length(type))
  hi[type == 0L] <- pmin(trunc(a), trunc(k))[type == 0L]
  hi[type %in% c(1L, 4L)] <- trunc(k)[type %in% c(1L, 4L)]
  hi[type %in% c(2L, 6L)] <- trunc(a)[type %in% c(2L, 6L)]
  c1 <- N - a - k + 1
  bad <- type == 9L | (type == 0L & lo > hi) | (type == 4L & N >= a) |
    (type %in% c(5L, 7L) & c1 <= 0 & c1 == floor(c1)) |
    !(abs(a) <= .Machine$integer.max & abs(k) <= .Machine$integer.max &
        abs(N) <= .Machine$integer.max)
  bad[is.na(bad)] <- TRUE
  lo[bad] <- NA
  hi[bad] <- NA
  list(lower = lo, upper = hi, type = type)
}

.ghyper_range_warning <- function(a, k, N) {
  if (!(is.numeric(a) && is.numeric(k) && is.numeric(N))) return(invisible())
  big <- c(abs(a), abs(k), abs(N)) > .Machine$integer.max
  if (isTRUE(any(big, na.rm = TRUE)))
    warning("parameters beyond the 32-bit integer range give NA", call. = FALSE)
}

.gh_args <- function(x, a, k, N, first) setNames(list(x, a, k, N), c(first, "a", "k", "N"))

dghyper <- function(x, a, k, N, log = FALSE) {
  .ghyper_range_warning(a, k, N)
  .velm_d("dghyperR", .gh_args(x, a, k, N, "x"), log, integer = "x")
}

# Counts are floored, as for base R's phyper; below the support the lower
# tail is 0 and above a finite support 1 (the library gives NA there).
pghyper <- function(q, a, k, N, lower.tail = TRUE, log.p = FALSE) {
  .ghyper_range_warning(a, k, N)
  args <- .velm_recycle(.gh_args(q, a, k, N, "q"))
  q <- floor(args$q)
  inside <- abs(q) <= .Machine$integer.max
  args$q <- as.integer(if (all(inside, na.rm = TRUE)) q else ifelse(inside, q, NA))
  p <- .velm_map(if (isTRUE(lower.tail)) "pghyperR" else "ughyperR", args, integer = "q")
  redo <- is.na(p) & !is.na(q) & !is.na(args$a) & !is.na(args$k) & !is.na(args$N)
  if (any(redo)) {
    s <- .ghyper_support(args$a[redo], args$k[redo], args$N[redo])
    at <- q[redo]
    value <- ifelse(at < s$lower, 0, ifelse(at > s$upper | at == Inf, 1, NA))
    value[is.na(s$lower)] <- NA
    p[redo] <- if (isTRUE(lower.tail)) value else 1 - value
  }
  if (isTRUE(log.p)) log(p) else p
}

# p = 0 and p = 1 give the support's ends (Inf above an unbounded support).
qghyper <- function(p, a, k, N, lower.tail = TRUE, log.p = FALSE) {
  .ghyper_range_warning(a, k, N)
  .velm_q("qghyperR", .gh_args(p, a, k, N, "p"), lower.tail, log.p,
          ends = function(args) .ghyper_support(args$a, args$k, args$N)[1:2])
}

# Parameter sets with an NA stand in as (1, 1, 1) for the native call, so
# they draw their uniforms like any other set, and give NA.
rghyper <- function(n, a, k, N) {
  .ghyper_range_warning(a, k, N)
  .velm_r("rghyperR", n, list(a = a, k = k, N = N), fill = 1)
}

sghyper <- function(a, k, N) {
  .ghyper_range_warning(a, k, N)
  s <- .velm_summary("sghyperR", list(a = a, k = k, N = N),
                     c("mean", "median", "mode", "variance", "third", "fourth"))
  v <- s$values
  .velm_summary_frame(s$params, v$mean, v$median, v$mode, v$variance, v$third, v$fourth)
}

# The library writes at most 127 bytes into the buffer it is given; every
# call hands it one of 128.
tghyper <- function(a, k, N) {
  .ghyper_range_warning(a, k, N)
  params <- .velm_recycle(list(a = a, k = k, N = N))
  buffer <- strrep(" ", 127L)
  vapply(seq_along(params$a), function(i)
    .velm_C("tghyperR", list(a = params$a[i], k = params$k[i], N = params$N[i],
                             result = buffer))$result, character(1))
}
