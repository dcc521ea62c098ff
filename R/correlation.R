# Distribution of Pearson's correlation coefficient of N pairs from a
# bivariate normal population with correlation rho.

.pearson_args <- function(x, N, rho, first = "x")
  setNames(list(x, rho, N), c(first, "rho", "N"))

.pearson_valid <- function(N, rho) !is.na(N) & N >= 3 & !is.na(rho) & rho >= -1 & rho <= 1

dPearson <- function(x, N, rho = 0, log = FALSE)
  .velm_d("dcorrR", .pearson_args(x, N, rho), log, integer = "N")

pPearson <- function(q, N, rho = 0, lower.tail = TRUE, log.p = FALSE)
  .velm_p("pcorrR", "ucorrR", .pearson_args(q, N, rho, "q"), lower.tail, log.p, integer = "N")

# A bracketed search for the quantile on theta = arccos(-r), over which the
# probability is smooth even where the density is unbounded (N = 3); the
# nearer tail is solved for, so that quantiles close to -1 or 1 keep their
# digits.
.pearson_search <- function(p, N, rho) {
  theta <- if (p <= 0.5)
    stats::uniroot(function(t) pPearson(-cos(t), N, rho) - p, c(0, pi),
                   f.lower = -p, f.upper = 1 - p, tol = 1e-14)$root
  else
    stats::uniroot(function(t) (1 - p) - pPearson(-cos(t), N, rho, lower.tail = FALSE),
                   c(0, pi), f.lower = -p, f.upper = 1 - p, tol = 1e-14)$root
  -cos(theta)
}

.pearson_ends <- function(a) {
  ok <- .pearson_valid(a$N, a$rho)
  list(ifelse(ok, -1, NA_real_), ifelse(ok, 1, NA_real_))
}

# The native quantile runs Newton's method from Fisher's z, which needs N > 3
# and |rho| < 1 and can fail far in the tails. Those elements are answered by
# the bracketed search instead; at rho = +-1 every correlation equals rho.
qPearson <- function(p, N, rho = 0, lower.tail = TRUE, log.p = FALSE) {
  if (!(is.numeric(p) || is.logical(p))) stop("argument 'p' must be numeric", call. = FALSE)
  p <- as.double(p)
  if (isTRUE(log.p)) p <- if (isTRUE(lower.tail)) exp(p) else -expm1(p)
  else if (!isTRUE(lower.tail)) p <- 1 - p
  args <- .velm_prepare(.pearson_args(p, N, rho, "p"), integer = "N")
  p <- args$p; rho <- args$rho; N <- args$N
  inner <- .pearson_valid(N, rho) & !is.na(p) & p > 0 & p < 1
  special <- inner & (N == 3 | abs(rho) == 1)
  native <- args
  native$p[special] <- NA
  native_q <- function(a) .velm_q("qcorrR", a, TRUE, FALSE, ends = .pearson_ends, integer = "N")
  q <- tryCatch(native_q(native), error = function(e) NULL)
  if (is.null(q)) {
    q <- rep(NA_real_, length(p))
    for (i in seq_along(q)) {
      one <- lapply(native, `[`, i)
      q[i] <- tryCatch(native_q(one), error = function(e) {
        if (!inner[i]) stop(e)
        .pearson_search(p[i], N[i], rho[i])
      })
    }
  }
  for (i in which(special))
    q[i] <- if (abs(rho[i]) == 1) rho[i] else .pearson_search(p[i], N[i], rho[i])
  q
}

rPearson <- function(n, N, rho = 0)
  .velm_r("rcorrR", n, list(rho = rho, N = N), integer = "N")

# One summary row computed here, for the rows the native summary cannot
# answer: the same series moments in q = 1 / (N + 6), the median from
# qPearson (which searches where Newton's method fails) and the mode on the
# same 128-point grid. For N = 3 there is no mode: the density is unbounded
# at both ends. At rho = +-1 all the mass is at rho.
.pearson_row <- function(N, r) {
  if (abs(r) == 1) return(c(mean = r, median = r, mode = r, variance = 0, third = 0, fourth = 0))
  q <- 1 / (N + 6); h <- r * r; l <- 1 - h
  grid <- -1 + (0:127) * 0.015748031496062992
  c(mean = r - (r * l * q / 2) * (1 + 2.25 * q * (h + 3) + 0.375 * q^2 * (121 + 70 * h + 25 * h^2)),
    median = qPearson(0.5, N, r),
    mode = if (N == 3) NA_real_ else grid[which.max(dPearson(pmin(grid, 1), N, r))],
    variance = q * l^2 * (1 + (q / 2) * (14 + 11 * h) + (q^2 / 2) * (98 + 130 * h + 75 * h^2)),
    third = -r * q^2 * l^3 * (6 + q * (69 + 88 * h) + 0.75 * q^2 * (797 + 1691 * h + 1560 * h^2)),
    fourth = 3 * q^2 * l^4 * (1 + q * (12 + 35 * h) + 0.25 * q^2 * (436 + 2028 * h + 3025 * h^2)))
}

sPearson <- function(N, rho = 0) {
  params <- .velm_prepare(list(N = N, rho = rho), integer = "N")
  valid <- .pearson_valid(params$N, params$rho)
  special <- valid & (params$N == 3 | abs(params$rho) == 1)
  outputs <- c("mean", "median", "mode", "variance", "third", "fourth")
  native <- function(rows) {
    n <- params$N
    n[!rows] <- NA
    .velm_summary("scorrR", list(rho = params$rho, N = n), outputs, integer = "N")$values
  }
  v <- tryCatch(native(!special), error = function(e) NULL)
  if (is.null(v)) {
    # some row stopped the native median: find it row by row
    v <- native(rep(FALSE, length(valid)))
    for (i in which(valid & !special)) {
      one <- tryCatch(native(seq_along(valid) == i), error = function(e) NULL)
      if (is.null(one)) special[i] <- TRUE
      else for (name in outputs) v[[name]][i] <- one[[name]][i]
    }
  }
  for (i in which(special)) {
    row <- .pearson_row(params$N[i], params$rho[i])
    for (name in outputs) v[[name]][i] <- row[[name]]
  }
  .velm_summary_frame(data.frame(N = params$N, rho = params$rho), v$mean, v$median, v$mode,
                      v$variance, v$third, v$fourth)
}
