# Inverse Gaussian distribution with mean `mean` and shape `shape`, or
# dispersion 1 / shape as statmod takes it.

.invgauss_shape <- function(shape, dispersion) {
  if (missing(dispersion)) {
    if (missing(shape)) stop("argument \"shape\" is missing, with no default", call. = FALSE)
    return(shape)
  }
  if (!missing(shape)) stop("specify 'shape' or 'dispersion' but not both", call. = FALSE)
  if (!(is.numeric(dispersion) || is.logical(dispersion)))
    stop("argument 'dispersion' must be numeric", call. = FALSE)
  1 / dispersion
}

dinvGauss <- function(x, mean, shape, log = FALSE, dispersion)
  .Call(C_dinvGauss, x, mean, .invgauss_shape(shape, dispersion), log)

pinvGauss <- function(q, mean, shape, lower.tail = TRUE, log.p = FALSE, dispersion)
  .Call(C_pinvGauss, q, mean, .invgauss_shape(shape, dispersion), lower.tail, log.p)

qinvGauss <- function(p, mean, shape, lower.tail = TRUE, log.p = FALSE, dispersion)
  .Call(C_qinvGauss, p, mean, .invgauss_shape(shape, dispersion), lower.tail, log.p)

rinvGauss <- function(n, mean, shape, dispersion)
  .Call(C_rinvGauss, n, mean, .invgauss_shape(shape, dispersion))

sinvGauss <- function(mean, shape, dispersion) {
  shape <- .invgauss_shape(shape, dispersion)
  .velm_summary_table(list(shape = as.double(shape)), .Call(C_sinvGauss, mean, shape))
}
