# Kruskal-Wallis statistic H for c groups and N observations in all, rank or
# normal-scores form, by its beta approximation; U is the sum of the
# reciprocals of the group sizes. The normal-scores variance uses the exact
# expected normal scores.

dKruskalWallis <- function(x, c, N, U, normalScores = FALSE, log = FALSE)
  .Call(C_dKruskalWallis, x, c, N, U, normalScores, log)

pKruskalWallis <- function(q, c, N, U, normalScores = FALSE, lower.tail = TRUE, log.p = FALSE)
  .Call(C_pKruskalWallis, q, c, N, U, normalScores, lower.tail, log.p)

qKruskalWallis <- function(p, c, N, U, normalScores = FALSE, lower.tail = TRUE, log.p = FALSE)
  .Call(C_qKruskalWallis, p, c, N, U, normalScores, lower.tail, log.p)

rKruskalWallis <- function(n, c, N, U, normalScores = FALSE)
  .Call(C_rKruskalWallis, n, c, N, U, normalScores)

sKruskalWallis <- function(c, N, U, normalScores = FALSE)
  .velm_summary_table(list(c = c, N = N, U = U, normalScores = as.logical(normalScores)),
                      .Call(C_sKruskalWallis, c, N, U, normalScores))

KruskalWallisU <- function(sizes) {
  if (!is.numeric(sizes)) stop("argument 'sizes' must be numeric", call. = FALSE)
  sum(1 / sizes)
}
