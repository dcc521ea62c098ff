# Expected normal order statistics (normal scores) of a sample of size N.

normOrder <- function(N) {
  if (!is.numeric(N) || length(N) != 1L || is.na(N))
    stop("argument 'N' must be a single number", call. = FALSE)
  if (N != round(N) || abs(N) > .Machine$integer.max)
    stop("argument 'N' must be a whole number", call. = FALSE)
  N <- as.integer(N)
  half <- max(N %/% 2L, 0L)
  s <- .velm_C("normOrdR", list(s = double(half), n = N, n2 = half))$s
  c(-s, if (N %% 2L == 1L) 0, rev(s))
}
