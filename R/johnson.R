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
  .velm_summary_table(list(gamma = as.double(p$gamma), delta = as.double(p$delta),
                           xi = as.double(p$xi), lambda = as.double(p$lambda),
                           type = .johnson_types[p$type]),
                      .Call(C_sJohnson, p$gamma, p$delta, p$xi, p$lambda, p$type))
}

# The normal scores at which the five quantiles of a quantile fit are taken.
.johnson_scores <- 1.64485363 * c(1, 0.5, 0, -0.5, -1)

JohnsonQuantileFit <- function(q) {
  if (!is.numeric(q)) stop("argument 'q' must be numeric", call. = FALSE)
  if (length(q) != 5L)
    stop("argument 'q' must hold five quantiles, largest first", call. = FALSE)
  input <- as.double(q)
  if (anyNA(q))
    return(.johnson_fit(.johnson_na, "quantiles", input = input))
  res <- .Call(C_JohnsonQuantileFit, input[1L], input[2L], input[3L], input[4L], input[5L])
  .johnson_fit(.johnson_curve(res), "quantiles", input = input)
}

JohnsonMomentFit <- function(mean, sd, skewness, kurtosis) {
  res <- .Call(C_JohnsonMomentFit, mean, sd, skewness, kurtosis)
  curves <- .johnson_curve(res)
  rows <- length(curves$gamma)
  args <- lapply(list(mean = mean, sd = sd, skewness = skewness, kurtosis = kurtosis),
                 function(x) rep_len(as.double(x), rows))
  if (rows == 1L) return(.johnson_fit(curves, "moments", input = unlist(args)))
  .johnson_fit(as.data.frame(curves, stringsAsFactors = FALSE), "moments",
               input = as.data.frame(args))
}

JohnsonFit <- function(x, method = c("quantiles", "moments"), na.rm = FALSE) {
  data.name <- deparse1(substitute(x))
  if (!is.numeric(x)) stop("argument 'x' must be numeric", call. = FALSE)
  method <- match.arg(method)
  x <- as.double(x)
  if (anyNA(x)) {
    if (!isTRUE(na.rm))
      stop("argument 'x' has missing values; use na.rm = TRUE to leave them out", call. = FALSE)
    x <- x[!is.na(x)]
  }
  if (!all(is.finite(x))) stop("argument 'x' has infinite values", call. = FALSE)
  if (length(x) < 2L || all(x == x[1L]))
    stop("the sample has no spread: all its values are equal", call. = FALSE)
  if (method == "quantiles") {
    q <- stats::quantile(x, stats::pnorm(.johnson_scores), names = FALSE)
    if (anyDuplicated(q))
      stop("the sample quantiles at the five normal scores are not all distinct; ",
           "try method = \"moments\"", call. = FALSE)
    curve <- JohnsonQuantileFit(q)
  } else {
    m <- base::mean(x)
    d <- x - m
    m2 <- base::mean(d^2)
    curve <- JohnsonMomentFit(m, stats::sd(x), base::mean(d^3) / m2^1.5,
                              base::mean(d^4) / m2^2 - 3)
  }
  fit <- .johnson_fit(unclass(curve)[.johnson_names], method, data = x, data.name = data.name)
  .johnson_support_check(fit, x)
  fit
}

# Fitted curves: the parms list (or data.frame) classed "JohnsonFit", with how
# it was fitted in attributes, so that the object is still a parms list with
# the five elements only. Fits to data keep the sample for plot and logLik.

.johnson_names <- c("gamma", "delta", "xi", "lambda", "type")

.johnson_na <- list(gamma = NA_real_, delta = NA_real_, xi = NA_real_, lambda = NA_real_,
                    type = NA_character_)

.johnson_fit <- function(curve, method, input = NULL, data = NULL, data.name = NULL) {
  attr(curve, "method") <- method
  attr(curve, "input") <- input
  attr(curve, "data") <- data
  attr(curve, "data.name") <- data.name
  class(curve) <- c("JohnsonFit", if (is.data.frame(curve)) "data.frame" else "list")
  curve
}

# Which values lie outside the support of a curve (only SL and SB have ends).
.johnson_outside <- function(curve, x) {
  u <- (x - curve$xi) / curve$lambda
  switch(curve$type, SL = u <= 0, SB = u <= 0 | u >= 1, rep(FALSE, length(x)))
}

.johnson_support_check <- function(fit, x) {
  if (is.na(fit$type)) return(invisible())
  out <- sum(.johnson_outside(fit, x))
  if (out)
    warning(sprintf("%d of the %d data points lie outside the support of the fitted %s curve",
                    out, length(x), fit$type), call. = FALSE)
}

.johnson_support <- function(curve) {
  ends <- switch(curve$type, SL = c(curve$xi, curve$xi + sign(curve$lambda) * Inf),
                 SB = c(curve$xi, curve$xi + curve$lambda), c(-Inf, Inf))
  sort(ends)
}

coef.JohnsonFit <- function(object, ...) {
  curve <- unclass(object)
  attributes(curve)[c("method", "input", "data", "data.name")] <- NULL
  if (inherits(object, "data.frame")) as.data.frame(curve, stringsAsFactors = FALSE)
  else curve[.johnson_names]
}

print.JohnsonFit <- function(x, digits = getOption("digits"), ...) {
  data <- attr(x, "data")
  method <- attr(x, "method")
  how <- if (identical(method, "quantiles")) "five quantiles"
         else if (identical(method, "moments")) "four moments"
  cat(if (inherits(x, "data.frame")) "Johnson curves" else "Johnson curve",
      if (!is.null(how)) paste("fitted to", how),
      if (!is.null(data))
        sprintf("of %s (%d values)", attr(x, "data.name"), length(data)), "\n\n")
  curve <- coef(x)
  if (is.data.frame(curve)) {
    print(curve, digits = digits, ...)
  } else {
    cat("type ", curve$type, "\n", sep = "")
    print(unlist(curve[1:4]), digits = digits, ...)
    if (!is.na(curve$type)) {
      s <- .johnson_support(curve)
      cat("support (", format(s[1L], digits = digits), ", ", format(s[2L], digits = digits),
          ")\n", sep = "")
    }
  }
  invisible(x)
}

# The moments of the fitted curve, beside those of the sample for a fit to data.
summary.JohnsonFit <- function(object, ...) {
  curve <- coef(object)
  moments <- sJohnson(curve)
  data <- attr(object, "data")
  sample <- NULL
  if (!is.null(data)) {
    d <- data - base::mean(data)
    m2 <- base::mean(d^2)
    sample <- data.frame(mean = base::mean(data), median = stats::median(data),
                         variance = stats::var(data), skewness = base::mean(d^3) / m2^1.5,
                         kurtosis = base::mean(d^4) / m2^2 - 3)
  }
  structure(list(fit = object, moments = moments, sample = sample,
                 logLik = if (!is.null(data)) logLik(object)),
            class = "summary.JohnsonFit")
}

print.summary.JohnsonFit <- function(x, digits = max(3L, getOption("digits") - 3L), ...) {
  print(x$fit, digits = digits)
  cols <- c("mean", "median", "mode", "variance", "skewness", "kurtosis")
  cat("\nMoments of the fitted curve (kurtosis: excess):\n")
  print(x$moments[cols], digits = digits, row.names = FALSE)
  if (!is.null(x$sample)) {
    cat("\nThe sample:\n")
    print(x$sample, digits = digits, row.names = FALSE)
    cat("\nlog-likelihood", format(as.numeric(x$logLik), digits = digits),
        sprintf("(df = %d)\n", attr(x$logLik, "df")))
  }
  invisible(x)
}

# Free parameters by type: SN is fixed by its location and scale, SL by
# three (gamma and lambda together set the scale).
.johnson_df <- c(SN = 2L, SL = 3L, SU = 4L, SB = 4L)

logLik.JohnsonFit <- function(object, ...) {
  data <- attr(object, "data")
  if (is.null(data)) stop("the log-likelihood needs a fit to data (JohnsonFit)", call. = FALSE)
  curve <- coef(object)
  structure(sum(dJohnson(data, curve, log = TRUE)), df = unname(.johnson_df[curve$type]),
            nobs = length(data), class = "logLik")
}

nobs.JohnsonFit <- function(object, ...) {
  data <- attr(object, "data")
  if (is.null(data)) NA_integer_ else length(data)
}

# The fitted density; for a fit to data, over the sample's histogram.
plot.JohnsonFit <- function(x, breaks = "Sturges", xlim = NULL, n = 201, main = NULL,
                            xlab = NULL, col = "steelblue", lwd = 2, ...) {
  curves <- coef(x)
  if (!is.data.frame(curves)) curves <- as.data.frame(curves, stringsAsFactors = FALSE)
  data <- attr(x, "data")
  if (is.null(xlim)) {
    ends <- vapply(seq_len(nrow(curves)), function(i)
      qJohnson(c(0.005, 0.995), curves[i, ]), numeric(2))
    xlim <- range(ends, data, finite = TRUE)
  }
  grid <- seq(xlim[1L], xlim[2L], length.out = n)
  dens <- vapply(seq_len(nrow(curves)), function(i) dJohnson(grid, curves[i, ]), numeric(n))
  if (is.null(main))
    main <- paste("Johnson", paste(unique(curves$type), collapse = ", "), "fit",
                  if (!is.null(data)) paste("to", attr(x, "data.name")))
  if (is.null(xlab)) xlab <- if (is.null(data)) "x" else attr(x, "data.name")
  if (!is.null(data)) {
    h <- graphics::hist(data, breaks = breaks, plot = FALSE)
    ylim <- c(0, max(h$density, dens[is.finite(dens)]))
    graphics::plot(h, freq = FALSE, xlim = xlim, ylim = ylim, main = main, xlab = xlab,
                   border = "grey40", col = "grey90", ...)
    graphics::matlines(grid, dens, col = col, lwd = lwd, lty = 1)
  } else {
    graphics::matplot(grid, dens, type = "l", lty = 1, col = col, lwd = lwd, main = main,
                      xlab = xlab, ylab = "density", ...)
  }
  invisible(x)
}
