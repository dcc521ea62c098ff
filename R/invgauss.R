# Inverse Gaussian distribution with mean `mean` and shape `shape`.

.ig_args <- function(x, mean, shape, first = "x")
  setNames(list(x, mean, shape), c(first, "mean", "shape"))

# The support's ends, 0 and Inf, where mean and shape are valid (an infinite
# mean is the Levy distribution).
.ig_ends <- function(args) {
  ok <- !is.na(args$mean) & args$mean > 0 & args$shape > 0 & is.finite(args$shape)
  list(ifelse(ok, 0, NA_real_), ifelse(ok, Inf, NA_real_))
}

dinvGauss <- function(x, mean, shape, log = FALSE)
  .velm_d("dinvGaussR", .ig_args(x, mean, shape), log)

pinvGauss <- function(q, mean, shape, lower.tail = TRUE, log.p = FALSE)
  .velm_p("pinvGaussR", "uinvGaussR", .ig_args(q, mean, shape, "q"), lower.tail, log.p)

qinvGauss <- function(p, mean, shape, lower.tail = TRUE, log.p = FALSE)
  .velm_q("qinvGaussR", .ig_args(p, mean, shape, "p"), lower.tail, log.p, ends = .ig_ends)

rinvGauss <- function(n, mean, shape)
  .velm_r("rinvGaussR", n, list(mean = mean, shape = shape))
