# Johnson system of curves: z = gamma + delta * g((x - xi) / lambda) with z
# standard normal and g the identity (SN), ln (SL), asinh (SU) or the logit
# (SB). A curve is a list (several curves: a data.frame) with gamma, delta,
# xi, lambda and a character type; the fits return such a list.

.johnson_types <- c("SN", "SL", "SU", "SB")

# The parameter vectors in native order, the type as its 1-based code: NA
# for a type that is not one of the four (its elements are NA).
.johnson_parms <- function(parms) {
  if (!is.list(parms))
    stop("argument 'parms' must be a list or data.frame of gamma, delta, xi, lambda and type",
         call. = FALSE)
  absent <- setdiff(c("gamma", "delta", "xi", "lambda", "type"), names(parms))
  if (length(absent))
    stop(sprintf("argument 'parms' has no %s", paste(absent, collapse = ", ")), call. = FALSE)
  list(gamma = parms$gamma, delta = parms$delta, xi = parms$xi, lambda = parms$lambda,
       type = match(as.character(parms$type), .johnson_types))
}

# The fitted curve as an R list; type codes come back 1-based.
.johnson_curve <- function(res)
  list(gamma = res$gamma, delta = res$delta, xi = res$xi, lambda = res$lambda,
       type = .johnson_types[res$type])

dJohnson <- function(x, parms, log = FALSE) {
  p <- .johnson_parms(parms)
  .Call(C_dJohnson, x, p$gamma, p$delta, p$xi, p$lambda, p$type, log)
}

pJohnson <- function(q, parms, lower.tail = TRUE, log.p = FALSE) {
  p <- .johnson_parms(parms)
  .Call(C_pJohnson, q, p$gamma, p$delta, p$xi, p$lambda, p$type, lower.tail, log.p)
}

qJohnson <- function(p, parms, lower.tail = TRUE, log.p = FALSE) {
  c <- .johnson_parms(parms)
  .Call(C_qJohnson, p, c$gamma, c$delta, c$xi, c$lambda, c$type, lower.tail, log.p)
}

rJohnson <- function(n, parms) {
  p <- .johnson_parms(parms)
  .Call(C_rJohnson, n, p$gamma, p$delta, p$xi, p$lambda, p$type)
}

sJohnson <- function(parms) {
  p <- .johnson_parms(parms)
  v <- .Call(C_sJohnson, p$gamma, p$delta, p$xi, p$lambda, p$type)
  len <- length(v$mean)
  params <- data.frame(gamma = rep_len(as.double(p$gamma), len),
                       delta = rep_len(as.double(p$delta), len),
                       xi = rep_len(as.double(p$xi), len),
                       lambda = rep_len(as.double(p$lambda), len),
                       type = rep_len(.johnson_types[p$type], len), stringsAsFactors = FALSE)
  .velm_summary_frame(params, v$mean, v$median, v$mode, v$variance, v$third, v$fourth)
}

# The normal scores at which the five quantiles of a quantile fit are taken.
.johnson_scores <- 1.64485363 * c(1, 0.5, 0, -0.5, -1)

JohnsonQuantileFit <- function(q) {
  if (!is.numeric(q)) stop("argument 'q' must be numeric", call. = FALSE)
  if (length(q) != 5L)
    stop("argument 'q' must hold five quantiles, largest first", call. = FALSE)
  if (anyNA(q))
    return(list(gamma = NA_real_, delta = NA_real_, xi = NA_real_, lambda = NA_real_,
                type = NA_character_))
  q <- as.double(q)
  res <- .velm_C("JohnsonFitR", list(x1 = q[1L], x2 = q[2L], x3 = q[3L], x4 = q[4L],
                                     x5 = q[5L], gamma = 0, delta = 0, xi = 0, lambda = 0,
                                     type = 0L))
  .johnson_curve(res)
}

JohnsonMomentFit <- function(mean, sd, skewness, kurtosis) {
  args <- .velm_recycle(list(mean = mean, sd = sd, skewness = skewness, kurtosis = kurtosis))
  fits <- lapply(seq_along(args$mean), function(i) {
    a <- lapply(args, `[`, i)
    if (anyNA(unlist(a)))
      return(list(gamma = NA_real_, delta = NA_real_, xi = NA_real_, lambda = NA_real_,
                  type = NA_character_))
    .johnson_curve(.velm_C("JohnsonMomentFitR",
                           list(mean = a$mean, sd = a$sd, skewness = a$skewness,
                                excessKurtosis = a$kurtosis, gamma = 0, delta = 0, xi = 0,
                                lambda = 0, type = 0L)))
  })
  if (length(fits) == 1L) return(fits[[1L]])
  do.call(rbind, lapply(fits, as.data.frame, stringsAsFactors = FALSE))
}

JohnsonFit <- function(x, method = c("quantiles", "moments")) {
  if (!is.numeric(x)) stop("argument 'x' must be numeric", call. = FALSE)
  method <- match.arg(method)
  x <- as.double(x)
  if (anyNA(x))
    return(list(gamma = NA_real_, delta = NA_real_, xi = NA_real_, lambda = NA_real_,
                type = NA_character_))
  if (method == "quantiles")
    return(JohnsonQuantileFit(stats::quantile(x, stats::pnorm(.johnson_scores),
                                              names = FALSE)))
  m <- base::mean(x)
  d <- x - m
  m2 <- base::mean(d^2)
  JohnsonMomentFit(m, stats::sd(x), base::mean(d^3) / m2^1.5, base::mean(d^4) / m2^2 - 3)
}
