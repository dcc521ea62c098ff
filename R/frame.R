# The R side of the entry frame, shared by every family: argument checks,
# recycling, NA handling, tails and logs, and the calls of the native entry
# points. A family's R functions name their entry points and arguments only.

# Calls a .C entry point; errors and warnings of the library reach the user
# with the library's message and without the (very long) .C call.
.velm_C <- function(entry, args) {
  withCallingHandlers(
    tryCatch(do.call(.C, c(list(entry), args, list(NAOK = TRUE, PACKAGE = "Velmora"))),
             error = function(e) stop(simpleError(conditionMessage(e), NULL))),
    warning = function(w) {
      warning(simpleWarning(conditionMessage(w), NULL))
      invokeRestart("muffleWarning")
    })
}

# Checks that every argument is numeric (or logical).
.velm_check <- function(args) {
  for (name in names(args)) {
    x <- args[[name]]
    if (!(is.numeric(x) || is.logical(x)))
      stop(sprintf("argument '%s' must be numeric", name), call. = FALSE)
  }
}

# The common length: the longest, or 0 if any argument is empty.
.velm_length <- function(args) {
  lens <- lengths(args)
  if (!length(lens) || any(lens == 0L)) 0L else max(lens)
}

# Checks the arguments and recycles all of them, as doubles, to the longest
# length; a zero-length argument makes every one zero-length.
.velm_recycle <- function(args) {
  .velm_check(args)
  len <- .velm_length(args)
  lapply(args, function(x) {
    x <- as.double(x)
    if (length(x) == len) x else rep_len(x, len)
  })
}

# Whole numbers as 32-bit integers. Fractional or out-of-range values become
# NA with a warning, as base R does for dbinom with a fractional size.
.velm_integer <- function(x, name) {
  if (is.integer(x)) return(x)
  x <- as.double(x)
  xi <- suppressWarnings(as.integer(x))
  bad <- is.na(xi) & !is.na(x) | !is.na(xi) & xi != x
  if (any(bad)) {
    warning(sprintf("non-integer or out-of-range value in '%s'", name), call. = FALSE)
    xi[bad] <- NA_integer_
  }
  xi
}

# Checks, types and recycles the arguments: names in `integer` become
# integers, names in `flag` become 0/1 integers, the rest doubles. Types are
# set before recycling, so each conversion runs on the short vectors.
.velm_prepare <- function(args, integer = character(), flag = character()) {
  .velm_extend(.velm_types(args, integer, flag))
}

# The type conversions of .velm_prepare, without the recycling.
.velm_types <- function(args, integer = character(), flag = character()) {
  .velm_check(args)
  for (name in names(args)) {
    x <- args[[name]]
    args[[name]] <- if (name %in% integer) .velm_integer(x, name)
                    else if (name %in% flag) as.integer(x != 0)
                    else as.double(x)
  }
  args
}

# Recycles typed arguments to the common length.
.velm_extend <- function(args) {
  len <- .velm_length(args)
  for (name in names(args)) {
    x <- args[[name]]
    if (length(x) != len) args[[name]] <- rep_len(x, len)
  }
  args
}

# TRUE where no argument is NA, or NULL when none is (the common case).
.velm_complete <- function(args) {
  ok <- NULL
  for (x in args) if (anyNA(x)) ok <- if (is.null(ok)) !is.na(x) else ok & !is.na(x)
  ok
}

# Element-wise entry point: inputs in native order, then the count, then the
# result. Inputs named in `after` come after the count. Elements with an NA
# argument are NA without a native call.
.velm_map <- function(entry, args, integer = character(), flag = character(),
                      after = character()) {
  args <- .velm_types(args, integer, flag)
  # Looked for on the short vectors: recycling adds no NA.
  missing <- any(vapply(args, anyNA, NA))
  args <- .velm_extend(args)
  len <- if (length(args)) length(args[[1L]]) else 0L
  ok <- if (missing) .velm_complete(args)
  call <- function(sub) {
    count <- length(sub[[1L]])
    .velm_C(entry, c(sub[setdiff(names(sub), after)], list(count = count), sub[after],
                     list(result = double(count))))$result
  }
  if (is.null(ok)) return(if (len) call(args) else numeric(0))
  out <- rep(NA_real_, len)
  if (any(ok)) out[ok] <- call(lapply(args, function(x) x[ok]))
  out
}

.velm_d <- function(entry, args, log, ...) {
  d <- .velm_map(entry, args, ...)
  if (isTRUE(log)) log(d) else d
}

# Lower tail through the p entry point, upper tail through the u entry point.
.velm_p <- function(lower, upper, args, lower.tail, log.p, ...) {
  p <- .velm_map(if (isTRUE(lower.tail)) lower else upper, args, ...)
  if (isTRUE(log.p)) log(p) else p
}

# Quantiles of lower-tail probabilities. `ends`, if given, is a function of
# the recycled arguments that returns list(lower, upper): the support's ends
# for each element (NA where its parameters are invalid), returned for p = 0
# and p = 1 without a native call. `prob` names (or numbers) the probability
# among the arguments, the first one unless the native order puts it later.
.velm_q <- function(entry, args, lower.tail, log.p, ends = NULL, prob = 1L, ...) {
  p <- args[[prob]]
  if (!(is.numeric(p) || is.logical(p)))
    stop(sprintf("argument '%s' must be numeric", names(args[prob])), call. = FALSE)
  p <- as.double(p)
  if (isTRUE(log.p)) p <- if (isTRUE(lower.tail)) exp(p) else -expm1(p)
  else if (!isTRUE(lower.tail)) p <- 1 - p
  args[[prob]] <- p
  if (is.null(ends)) return(.velm_map(entry, args, ...))
  args <- .velm_recycle(args)
  p <- args[[prob]]
  at0 <- !is.na(p) & p == 0
  at1 <- !is.na(p) & p == 1
  args[[prob]][at0 | at1] <- NA
  q <- .velm_map(entry, args, ...)
  if (any(at0 | at1)) {
    e <- ends(args)
    q[at0] <- rep_len(e[[1L]], length(q))[at0]
    q[at1] <- rep_len(e[[2L]], length(q))[at1]
  }
  q
}

# The number of variates: a count, or the length of a vector (base R rule).
.velm_count <- function(n) {
  if (length(n) > 1L) return(length(n))
  if (length(n) == 0L || !is.numeric(n) || is.na(n) || n < 0 || n > .Machine$integer.max)
    stop("invalid arguments", call. = FALSE)
  as.integer(n)
}

# Random variates of recycled parameter sets: params in native order, then n,
# then M, then the result (or the result first, then n, M and the params).
# Sets with an NA parameter give NA variates; they still draw, so the stream
# does not depend on which sets are missing. With `fill`, such sets reach the
# native code with that value in place of each NA (for entry points that stop
# on a set they cannot classify).
.velm_r <- function(entry, n, params, integer = character(), flag = character(),
                    result.first = FALSE, fill = NULL) {
  n <- .velm_count(n)
  params <- .velm_prepare(params, integer, flag)
  M <- length(params[[1L]])
  if (n == 0L) return(numeric(0))
  if (M == 0L) return(rep(NA_real_, n))
  ok <- .velm_complete(params)
  if (!is.null(ok) && !is.null(fill)) params <- lapply(params, function(x) replace(x, is.na(x), fill))
  counts <- list(n = n, M = M)
  native <- if (result.first) c(list(result = double(n)), counts, params)
            else c(params, counts, list(result = double(n)))
  out <- .velm_C(entry, native)$result
  if (!is.null(ok)) out[!ok[(seq_len(n) - 1L) %% M + 1L]] <- NA
  out
}

# Summary entry point: params in native order, the count, then one output
# vector per name in `outputs`, passed in as NA (outputs the library leaves
# unwritten stay NA). Returns the outputs as a list of columns.
.velm_summary <- function(entry, params, outputs, integer = character(), flag = character()) {
  params <- .velm_prepare(params, integer, flag)
  len <- length(params[[1L]])
  cols <- setNames(rep(list(rep(NA_real_, len)), length(outputs)), outputs)
  ok <- .velm_complete(params)
  if (is.null(ok)) ok <- rep(TRUE, len)
  if (any(ok)) {
    sub <- lapply(params, function(x) x[ok])
    res <- .velm_C(entry, c(sub, list(count = sum(ok)),
                            setNames(rep(list(rep(NA_real_, sum(ok))), length(outputs)), outputs)))
    for (name in outputs) cols[[name]][ok] <- res[[name]]
  }
  list(params = params, values = cols)
}

# The summary data frame: parameter columns, the six location and moment
# columns, skewness and excess kurtosis.
.velm_summary_frame <- function(params, mean, median, mode, variance, third, fourth) {
  data.frame(params, mean = mean, median = median, mode = mode, variance = variance,
             third = third, fourth = fourth, skewness = third / variance^1.5,
             kurtosis = fourth / variance^2 - 3, row.names = NULL)
}

# The summary data frame of a .Call summary: `params` (recycled here to the
# rows) and the six columns the library computed, then skewness and excess
# kurtosis.
.velm_summary_table <- function(params, values) {
  rows <- length(values$mean)
  params <- lapply(params, function(x) if (length(x) == rows) x else rep_len(x, rows))
  .velm_summary_frame(params, values$mean, values$median, values$mode, values$variance,
                      values$third, values$fourth)
}
