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
  .gibbs_number(noiseVar, "noiseVar")
  .gibbs_number(minAbs, "minAbs")
  .gibbs_number(weight, "weight")
  # The entry point updates its double vectors in place: hand it copies so
  # that the caller's coef and residuals stay as they were.
  out <- .Call("velm_sample_beta", m, n, X, .colSums(X * X, m, n), .gibbs_copy(coef),
               .gibbs_copy(residuals), as.double(priorVar), as.double(noiseVar),
               as.double(minAbs), as.double(weight), PACKAGE = "Velmora")
  b <- out[[1L]]
  r <- out[[2L]]
  if (!is.null(names(coef))) names(b) <- names(coef)
  if (!is.null(names(residuals))) names(r) <- names(residuals)
  list(coef = b, residuals = r)
}

# A double vector that is not the caller's object: as.double already makes a
# new one unless x is a plain double vector.
.gibbs_copy <- function(x) if (is.double(x) && is.null(attributes(x))) x * 1 else as.double(x)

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
