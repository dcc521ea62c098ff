# Kruskal-Wallis statistic H for c groups and N observations in all, rank or
# normal-scores form, by its beta approximation; U is the sum of the
# reciprocals of the group sizes.

.kw_args <- function(x, c, N, U, normalScores, first = "x")
  setNames(list(x, c, N, U, normalScores), c(first, "c", "N", "U", "normalScores"))

dKruskalWallis <- function(x, c, N, U, normalScores = FALSE, log = FALSE)
  .velm_d("dKruskalWallisR", .kw_args(x, c, N, U, normalScores), log,
          integer = c("c", "N"), flag = "normalScores")

pKruskalWallis <- function(q, c, N, U, normalScores = FALSE, lower.tail = TRUE, log.p = FALSE)
  .velm_p("pKruskalWallisR", "uKruskalWallisR", .kw_args(q, c, N, U, normalScores, "q"),
          lower.tail, log.p, integer = c("c", "N"), flag = "normalScores")

qKruskalWallis <- function(p, c, N, U, normalScores = FALSE, lower.tail = TRUE, log.p = FALSE)
  .velm_q("qKruskalWallisR", .kw_args(p, c, N, U, normalScores, "p"), lower.tail, log.p,
          integer = c("c", "N"), flag = "normalScores")

rKruskalWallis <- function(n, c, N, U, normalScores = FALSE)
  .velm_r("rKruskalWallisR", n, list(c = c, N = N, U = U, normalScores = normalScores),
          integer = c("c", "N"), flag = "normalScores", result.first = TRUE)

sKruskalWallis <- function(c, N, U, normalScores = FALSE) {
  s <- .velm_summary("sKruskalWallisR", list(c = c, N = N, U = U, normalScores = normalScores),
                     c("variance", "mode", "third", "fourth"),
                     integer = c("c", "N"), flag = "normalScores")
  v <- s$values
  # The library leaves out the mean, exactly c - 1, and the median, the 0.5
  # quantile of the same beta approximation.
  valid <- !is.na(v$variance)
  mean <- ifelse(valid, s$params$c - 1, NA_real_)
  median <- rep(NA_real_, length(mean))
  if (any(valid))
    median[valid] <- qKruskalWallis(0.5, s$params$c[valid], s$params$N[valid],
                                    s$params$U[valid], s$params$normalScores[valid])
  params <- s$params
  params$normalScores <- params$normalScores != 0
  .velm_summary_frame(params, mean, median, v$mode, v$variance, v$third, v$fourth)
}

KruskalWallisU <- function(sizes) {
  if (!is.numeric(sizes)) stop("argument 'sizes' must be numeric", call. = FALSE)
  sum(1 / sizes)
}
