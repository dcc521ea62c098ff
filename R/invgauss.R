# Inverse Gaussian distribution with mean `mean` and shape `shape`.

dinvGauss <- function(x, mean, shape, log = FALSE)
  .Call(C_dinvGauss, x, mean, shape, log)

pinvGauss <- function(q, mean, shape, lower.tail = TRUE, log.p = FALSE)
  .Call(C_pinvGauss, q, mean, shape, lower.tail, log.p)

qinvGauss <- function(p, mean, shape, lower.tail = TRUE, log.p = FALSE)
  .Call(C_qinvGauss, p, mean, shape, lower.tail, log.p)

rinvGauss <- function(n, mean, shape)
  .Call(C_rinvGauss, n, mean, shape)
