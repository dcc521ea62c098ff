# Johnson system of curves: z = gamma + delta * g((x - xi) / lambda) with z
# standard normal and g the identity (SN), ln (SL), asinh (SU) or the logit
# (SB). A curve is a list (several curves: a data.frame) with gamma, delta,
# xi, lambda and a character type; the fits return such a list.

.johnson_types <- c("SN", "SL", "SU", "SB")

# The parameter vectors in native order, the type as its 1-based code.
.johnson_parms <- function(parms) {
  if (!is.list(parms))
    stop("argument 'parms' must be a list or data.frame of gamma, delta, xi, lambda and type",
         call. = FALSE)
  absent <- setdiff(c("gamma", "delta", "xi", "lambda", "type"), names(parms))
  if (length(absent))
    stop(sprintf("argument 'parms' has no %s", paste(absent, collapse = ", ")), call. = FALSE)
  type <- parms$type
  if (is.factor(type)) type <- as.character(type)
  if (!is.character(type) && !all(is.na(type)))
    stop("'type' in argument 'parms' must be one of \"SN\", \"SL\", \"SU\", \"SB\"", call. = FALSE)
  code <- match(type, .johnson_types)
  if (any(is.na(code) & !is.na(type)))
    stop("'type' in argument 'parms' must be one of \"SN\", \"SL\", \"SU\", \"SB\"", call. = FALSE)
  list(gamma = parms$gamma, delta = parms$delta, xi = parms$xi, lambda = parms$lambda,
       type = code)
}

# The fitted curve as an R list; type codes come back 1-based.
.johnson_curve <- function(res)
  list(gamma = res$gamma, delta = res$delta, xi = res$xi, lambda = res$lambda,
       type = .johnson_types[res$type])

# (x - xi) / lambda, the standardised value whose range is the support of
# SL (u > 0) and SB (0 < u < 1).
.johnson_u <- function(args) (args[[1L]] - args$xi) / args$lambda

dJohnson <- function(x, parms, log = FALSE) {
  args <- c(list(x = x), .johnson_parms(parms))
  bounded <- args$type %in% c(2L, 4L)
  if (!any(bounded)) return(.velm_d("dJohnsonR", args, log, integer = "type"))
  # Outside the support of SL and SB the density is 0.
  args <- .velm_recycle(args)
  u <- .johnson_u(args)
  outside <- !is.na(u) & !is.na(args$type) &
    ((args$type == 2 & u <= 0) | (args$type == 4 & (u <= 0 | u >= 1)))
  args$x[outside] <- NA
  d <- .velm_map("dJohnsonR", args, integer = "type")
  d[outside] <- 0
  if (isTRUE(log)) log(d) else d
}

pJohnson <- function(q, parms, lower.tail = TRUE, log.p = FALSE) {
  args <- c(list(q = q), .johnson_parms(parms))
  if (any(args$type == 2L, na.rm = TRUE)) {
    # Below the support of SL the probabilities are those at its end.
    args <- .velm_recycle(args)
    u <- .johnson_u(args)
    below <- !is.na(u) & !is.na(args$type) & args$type == 2 & u < 0
    args$q[below] <- args$xi[below]
  }
  .velm_p("pJohnsonR", "uJohnsonR", args, lower.tail, log.p, integer = "type")
}

qJohnson <- function(p, parms, lower.tail = TRUE, log.p = FALSE)
  .velm_q("qJohnsonR", c(list(p = p), .johnson_parms(parms)), lower.tail, log.p,
          integer = "type")

rJohnson <- function(n, parms)
  .velm_r("rJohnsonR", n, .johnson_parms(parms), integer = "type")

sJohnson <- function(parms) {
  s <- .velm_summary("sJohnsonR", .johnson_parms(parms),
                     c("mean", "median", "mode", "variance", "third", "fourth"),
                     integer = "type")
  params <- s$params
  params$type <- .johnson_types[params$type]
  v <- s$values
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
