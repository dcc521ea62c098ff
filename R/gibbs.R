# One Gibbs sweep over the coefficients of a linear model with independent
# normal priors and a likelihood raised to the power `weight`, through the
# .Call entry point velm_sample_beta.

gibbsCoefficients <- function(X, residuals, coef, priorVar, noiseVar, minAbs = 0, weight = 1) {
  if (!is.matrix(X) || !(is.numeric(X) || is.logical(X)))
    stop("argument 'X' must be a numeric matrix", call. = FALSE)
  if (!is.double(X)) storage.mode(X) <- "double"
  m <- nrow(X)
  n <- ncol(X)
  .gibbs_vector(residuals, "residuals", m, "nrow(X)")
  .gibbs_vector(coef, "coef", n, "ncol(X)")
  if (length(priorVar) == 1L && (is.numeric(priorVar) || is.logical(priorVar)))
    priorVar <- rep(priorVar, n)
  .gibbs_vector(priorVar, "priorVar", n, "ncol(X)")
  for (name in c("noiseVar", "minAbs", "weight")) {
    x <- get(name)
    if (!(is.numeric(x) || is.logical(x)) || length(x) != 1L)
      stop(sprintf("argument '%s' must be a single number", name), call. = FALSE)
  }
  # The entry point updates its double vectors in place: hand it copies so
  # that the caller's coef and residuals stay as they were.
  b <- as.double(coef) * 1
  r <- as.double(residuals) * 1
  out <- .Call("velm_sample_beta", m, n, X, colSums(X^2), b, r, as.double(priorVar),
               as.double(noiseVar), as.double(minAbs), as.double(weight), PACKAGE = "Velmora")
  names(out[[1L]]) <- names(coef)
  names(out[[2L]]) <- names(residuals)
  list(coef = out[[1L]], residuals = out[[2L]])
}

.gibbs_vector <- function(x, name, len, what) {
  if (!(is.numeric(x) || is.logical(x)))
    stop(sprintf("argument '%s' must be numeric", name), call. = FALSE)
  if (length(x) != len)
    stop(sprintf("argument '%s' must have length %s = %d, not %d", name, what, len, length(x)),
         call. = FALSE)
}
