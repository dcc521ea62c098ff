# One Gibbs sweep over the coefficients of a linear model with independent
# normal priors and a likelihood raised to the power `weight`, through the
# registered .Call entry point gibbsCoefficients.

gibbsCoefficients <- function(X, residuals, coef, priorVar, noiseVar, minAbs = 0, weight = 1) {
  if (!is.matrix(X) || !(is.numeric(X) || is.logical(X)))
    stop("argument 'X' must be a numeric matrix", call. = FALSE)
  m <- nrow(X)
  n <- ncol(X)
  .gibbs_vector(residuals, "residuals", m, "nrow(X)")
  .gibbs_vector(coef, "coef", n, "ncol(X)")
  if (length(priorVar) == 1L && (is.numeric(priorVar) || is.logical(priorVar)))
    priorVar <- rep(priorVar, n)
  .gibbs_vector(priorVar, "priorVar", n, "ncol(X)")
  .gibbs_number(noiseVar, "noiseVar")
  .gibbs_number(minAbs, "minAbs")
  .gibbs_number(weight, "weight")
  # The sweep works on new vectors (the caller's coef and residuals stay as
  # they were) and sums the squares of X's columns natively.
  .Call(C_gibbsCoefficients, X, residuals, coef, priorVar, noiseVar, minAbs, weight)
}

.gibbs_number <- function(x, name) {
  if (!(is.numeric(x) || is.logical(x)) || length(x) != 1L)
    stop(sprintf("argument '%s' must be a single number", name), call. = FALSE)
}

.gibbs_vector <- function(x, name, len, what) {
  if (!(is.numeric(x) || is.logical(x)))
    stop(sprintf("argument '%s' must be numeric", name), call. = FALSE)
  if (length(x) != len)
    stop(sprintf("argument '%s' must have length %s = %d, not %d", name, what, len, length(x)),
         call. = FALSE)
}
