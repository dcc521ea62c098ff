# Hypothesis tests on data, returning "htest" objects with the interfaces of
# base R's friedman.test, kruskal.test and cor.test. Their p-values come from
# the package's distribution functions; an upper tail of a discrete statistic
# includes the observed value: P[X >= x] = P[X > x] + P[X = x].

# Designs with a stored exact table of Friedman's statistic (the library's
# exact path without the rank-correlation flag).
.friedman_exact_design <- function(k, n)
  (k == 3 && n <= 30) || (k == 4 && n <= 15) || (k == 5 && n <= 8)

# Spearman's rho is exact in the library up to this many items.
.spearman_exact_max <- 11L

# Kendall's tau is exact (exact = NULL) up to at least this many items.
.kendall_exact_max <- 1000L

.htest <- function(statistic, parameter, p.value, method, data.name, ...)
  structure(c(list(statistic = statistic, parameter = parameter, p.value = p.value),
              list(...), list(method = method, data.name = data.name)),
            class = "htest")

.check_flag <- function(x, name) {
  if (!is.null(x) && !(is.logical(x) && length(x) == 1L && !is.na(x)))
    stop(sprintf("'%s' must be NULL, TRUE or FALSE", name), call. = FALSE)
}

# Two-sided p-value from the two one-sided ones, as cor.test forms it.
.two_sided <- function(lower, upper) min(1, 2 * min(lower, upper))

# ---------------------------------------------------------------------------
# Friedman

FriedmanTest <- function(y, ...) UseMethod("FriedmanTest")

FriedmanTest.default <- function(y, groups, blocks, exact = NULL, ...) {
  .check_flag(exact, "exact")
  DNAME <- deparse1(substitute(y))
  if (is.matrix(y)) {
    groups <- factor(c(col(y)))
    blocks <- factor(c(row(y)))
  } else {
    if (anyNA(groups) || anyNA(blocks))
      stop("NA's are not allowed in 'groups' or 'blocks'")
    if (length(unique(c(length(y), length(groups), length(blocks)))) != 1L)
      stop("'y', 'groups' and 'blocks' must have the same length")
    DNAME <- paste0(DNAME, ", ", deparse1(substitute(groups)), " and ",
                    deparse1(substitute(blocks)))
    if (any(table(groups, blocks) != 1))
      stop("not an unreplicated complete block design")
    groups <- factor(groups)
    blocks <- factor(blocks)
    o <- order(groups, blocks)
    y <- y[o]; groups <- groups[o]; blocks <- blocks[o]
  }
  if (!is.numeric(y)) stop("'y' must be numeric")
  k <- nlevels(groups)
  y <- matrix(unlist(split(c(y), blocks)), ncol = k, byrow = TRUE)
  y <- y[stats::complete.cases(y), , drop = FALSE]
  n <- nrow(y)
  if (k < 3L || n < 2L)
    stop("Friedman's test needs at least 3 groups and 2 complete blocks")

  ranks <- t(apply(y, 1L, rank))
  ties <- unlist(lapply(seq_len(n), function(i) table(ranks[i, ])))
  tied <- any(ties > 1L)
  sums <- colSums(ranks)
  if (tied) {
    STATISTIC <- 12 * sum((sums - n * (k + 1) / 2)^2) /
      (n * k * (k + 1) - sum(ties^3 - ties) / (k - 1))
  } else {
    # Four times the sum of squares is a whole number: the statistic is on
    # the exact grid of the distribution.
    S4 <- sum((2 * sums - n * (k + 1))^2)
    STATISTIC <- 3 * S4 / (n * k * (k + 1))
  }
  stored <- .friedman_exact_design(k, n)
  if (isTRUE(exact) && tied)
    warning("cannot compute exact p-value with ties", call. = FALSE)
  else if (isTRUE(exact) && !stored)
    warning(sprintf("no exact distribution for %d groups in %d blocks; using the approximation",
                    k, n), call. = FALSE)
  useExact <- stored && !tied && !isFALSE(exact)
  PVAL <- if (useExact) pFriedman(STATISTIC, k, n, lower.tail = FALSE) + dFriedman(STATISTIC, k, n)
          else .Call(C_FriedmanApproximateUpper, STATISTIC, k, n)
  METHOD <- paste("Friedman rank sum test,",
                  if (useExact) "exact distribution" else "beta approximation")
  if (tied) METHOD <- paste0(METHOD, " (tie-corrected statistic)")
  .htest(c("Friedman chi-squared" = STATISTIC), c(groups = k, blocks = n), min(1, PVAL),
         METHOD, DNAME)
}

FriedmanTest.formula <- function(formula, data, subset, na.action, ...) {
  if (missing(formula) || length(formula) != 3L)
    stop("'formula' missing or incorrect")
  rhs <- formula[[3L]]
  if (length(rhs) != 3L || rhs[[1L]] != as.name("|") ||
      length(rhs[[2L]]) != 1L || length(rhs[[3L]]) != 1L)
    stop("'formula' must have the form y ~ groups | blocks")
  rhs[[1L]] <- as.name("+")
  formula[[3L]] <- rhs
  m <- match.call(expand.dots = FALSE)
  if (is.matrix(eval(m$data, parent.frame()))) m$data <- as.data.frame(data)
  m[[1L]] <- quote(stats::model.frame)
  m$... <- NULL
  m$formula <- formula
  mf <- eval(m, parent.frame())
  if (length(mf) != 3L) stop("'formula' must have the form y ~ groups | blocks")
  DNAME <- paste(names(mf), collapse = " and ")
  names(mf) <- NULL
  y <- FriedmanTest.default(mf[[1L]], mf[[2L]], mf[[3L]], ...)
  y$data.name <- DNAME
  y
}

# ---------------------------------------------------------------------------
# Kruskal-Wallis

# Observations and their groups, as kruskal.test takes them: a list of
# samples, or a vector with its grouping; finite values only, at least two
# groups. Errors are raised under `call`, the test function's own call.
.grouped <- function(x, g, xname, gname, call, warn = FALSE) {
  fail <- function(message) stop(simpleError(message, call))
  if (is.list(x)) {
    if (length(x) < 2L) fail("'x' must be a list with at least 2 elements")
    DNAME <- xname
    if (warn && !all(vapply(x, is.numeric, NA)))
      warning("some elements of 'x' are not numeric and will be coerced to numeric",
              call. = FALSE)
    g <- factor(rep.int(seq_along(x), lengths(x)))
    x <- unlist(lapply(x, as.numeric), use.names = FALSE)
  } else {
    if (length(x) != length(g)) fail("'x' and 'g' must have the same length")
    DNAME <- paste(xname, "and", gname)
    if (!is.numeric(x)) fail("'x' must be numeric")
    g <- factor(g)
  }
  ok <- is.finite(x) & !is.na(g)
  x <- x[ok]
  g <- factor(g[ok])
  if (nlevels(g) < 2L) fail("all observations are in the same group")
  list(x = x, g = g, DNAME = DNAME)
}

KruskalWallisTest <- function(x, ...) UseMethod("KruskalWallisTest")

KruskalWallisTest.default <- function(x, g, normalScores = FALSE, simulate.p.value = FALSE,
                                      B = 10000, ...) {
  if (is.list(x) && length(x) >= 2L && !missing(g))
    warning("'x' is a list, so ignoring argument 'g'", call. = FALSE)
  grouped <- .grouped(x, if (!missing(g)) g, deparse1(substitute(x)),
                      if (!missing(g)) deparse1(substitute(g)), sys.call(), warn = TRUE)
  x <- grouped$x
  g <- grouped$g
  k <- nlevels(g)
  N <- length(x)
  DNAME <- grouped$DNAME
  if (N < 3L) stop("not enough observations")
  if (!(is.logical(normalScores) && length(normalScores) == 1L && !is.na(normalScores)))
    stop("'normalScores' must be TRUE or FALSE")
  sizes <- tabulate(g, k)
  U <- KruskalWallisU(sizes)

  # Rank scores are the midranks; normal scores the expected normal order
  # statistics of the ranks (normOrder), averaged over tied observations, as
  # in the library's variance.
  r <- rank(x)
  a <- if (normalScores) stats::ave(normOrder(N)[rank(x, ties.method = "first")], r)
  else r
  a <- a - mean(a)
  total <- sum(a^2)
  if (!(total > 0)) stop("all observations are equal")
  # H = (N - 1) sum_j n_j mean_j^2 / sum a^2 for centred scores a; for
  # midranks it is the tie-corrected Kruskal-Wallis statistic.
  H <- function(sums) (N - 1) * colSums(sums^2 / sizes) / total
  STATISTIC <- H(matrix(rowsum(a, g, reorder = TRUE), ncol = 1L))

  name <- if (normalScores) "normal scores" else "rank sum"
  if (isTRUE(simulate.p.value)) {
    if (!(is.numeric(B) && length(B) == 1L && is.finite(B) && B >= 1))
      stop("'B' must be a positive number")
    B <- as.integer(B)
    # Random rank assignments: permutations of the scores over the groups,
    # counted as at least as large within rounding, as chisq.test does.
    almost.1 <- 1 - 64 * .Machine$double.eps
    chunk <- max(1L, as.integer(1e6 %/% N))
    hits <- 0
    done <- 0L
    while (done < B) {
      m <- min(chunk, B - done)
      perm <- matrix(a[vapply(seq_len(m), function(i) sample.int(N), integer(N))], N, m)
      hits <- hits + sum(H(rowsum(perm, g, reorder = TRUE)) >= almost.1 * STATISTIC)
      done <- done + m
    }
    PVAL <- (1 + hits) / (B + 1)
    METHOD <- sprintf("Kruskal-Wallis %s test, Monte Carlo p-value (based on %d replicates)",
                      name, B)
  } else {
    PVAL <- pKruskalWallis(STATISTIC, k, N, U, normalScores, lower.tail = FALSE)
    METHOD <- sprintf("Kruskal-Wallis %s test, beta approximation", name)
  }
  .htest(c("Kruskal-Wallis H" = STATISTIC), c(groups = k, N = N), PVAL, METHOD, DNAME, U = U)
}

KruskalWallisTest.formula <- function(formula, data, subset, na.action, ...) {
  if (missing(formula) || length(formula) != 3L) stop("'formula' missing or incorrect")
  m <- match.call(expand.dots = FALSE)
  if (is.matrix(eval(m$data, parent.frame()))) m$data <- as.data.frame(data)
  m[[1L]] <- quote(stats::model.frame)
  m$... <- NULL
  mf <- eval(m, parent.frame())
  if (length(mf) > 2L) stop("'formula' should be of the form response ~ group")
  DNAME <- paste(names(mf), collapse = " by ")
  names(mf) <- NULL
  y <- KruskalWallisTest.default(mf[[1L]], mf[[2L]], ...)
  y$data.name <- DNAME
  y
}

# ---------------------------------------------------------------------------
# Correlation tests: Spearman, Kendall and Pearson

# The complete pairs of x and y, and their data name.
.cor_pairs <- function(x, y, DNAME) {
  if (length(x) != length(y)) stop("'x' and 'y' must have the same length")
  if (!is.numeric(x)) stop("'x' must be a numeric vector")
  if (!is.numeric(y)) stop("'y' must be a numeric vector")
  ok <- stats::complete.cases(x, y)
  list(x = as.double(x[ok]), y = as.double(y[ok]), n = sum(ok), data.name = DNAME)
}

.cor_formula <- function(fun, formula, data, subset, na.action, ..., call, env) {
  if (missing(formula) || !inherits(formula, "formula") || length(formula) != 2L)
    stop("'formula' missing or invalid")
  m <- call
  m$formula <- formula
  m[[1L]] <- quote(stats::model.frame)
  m$... <- NULL
  m <- m[c(1L, match(c("formula", "data", "subset", "na.action"), names(m), 0L))]
  mf <- eval(m, env)
  if (length(mf) != 2L) stop("invalid formula")
  DNAME <- paste(names(mf), collapse = " and ")
  names(mf) <- c("x", "y")
  y <- fun(mf$x, mf$y, ...)
  y$data.name <- DNAME
  y
}

.alternative <- function(alternative)
  match.arg(alternative, c("two.sided", "less", "greater"))

SpearmanTest <- function(x, ...) UseMethod("SpearmanTest")

SpearmanTest.default <- function(x, y, alternative = c("two.sided", "less", "greater"),
                                 exact = NULL, ...) {
  alternative <- .alternative(alternative)
  .check_flag(exact, "exact")
  d <- .cor_pairs(x, y, paste(deparse1(substitute(x)), "and", deparse1(substitute(y))))
  n <- d$n
  if (n < 3L) stop("not enough finite observations")
  rx <- rank(d$x); ry <- rank(d$y)
  tied <- anyDuplicated(d$x) || anyDuplicated(d$y)
  # Without ties the sum of squared rank differences is a whole number, so
  # rho lies on the exact grid.
  S <- sum((rx - ry)^2)
  rho <- if (tied) stats::cor(rx, ry) else 1 - 6 * S / (n * (n^2 - 1))
  if (is.na(rho)) stop("the ranks of 'x' or 'y' have no spread")
  if (tied) S <- (n^3 - n) * (1 - rho) / 6
  approx <- tied || isFALSE(exact) && n <= .spearman_exact_max
  if (tied && !isFALSE(exact)) warning("Cannot compute exact p-value with ties", call. = FALSE)
  if (isTRUE(exact) && !tied && n > .spearman_exact_max)
    warning(sprintf("exact p-value not available for more than %d items; using the approximation",
                    .spearman_exact_max), call. = FALSE)
  if (approx) {
    # The large-sample t approximation, as cor.test takes it.
    t <- rho / sqrt((1 - rho^2) / (n - 2))
    lower <- stats::pt(t, n - 2)
    upper <- stats::pt(t, n - 2, lower.tail = FALSE)
    METHOD <- "Spearman's rank correlation rho, t approximation"
  } else {
    # P[R >= rho] and P[R <= rho], each with the observed value; the null
    # distribution is symmetric, so the lower tail is an upper tail at -rho
    # and both keep their digits when small.
    upper <- pSpearman(rho, n, lower.tail = FALSE) + dSpearman(rho, n)
    lower <- pSpearman(-rho, n, lower.tail = FALSE) + dSpearman(-rho, n)
    METHOD <- paste("Spearman's rank correlation rho,",
                    if (n <= .spearman_exact_max) "exact distribution" else "beta approximation")
  }
  PVAL <- switch(alternative, two.sided = .two_sided(lower, upper), less = lower,
                 greater = upper)
  .htest(c(S = S), NULL, min(1, PVAL), METHOD, d$data.name, estimate = c(rho = rho),
         null.value = c(rho = 0), alternative = alternative)
}

SpearmanTest.formula <- function(formula, data, subset, na.action, ...)
  .cor_formula(SpearmanTest.default, formula, data, subset, na.action, ...,
               call = match.call(expand.dots = FALSE), env = parent.frame())

KendallTest <- function(x, ...) UseMethod("KendallTest")

KendallTest.default <- function(x, y, alternative = c("two.sided", "less", "greater"),
                                exact = NULL, ...) {
  alternative <- .alternative(alternative)
  .check_flag(exact, "exact")
  d <- .cor_pairs(x, y, paste(deparse1(substitute(x)), "and", deparse1(substitute(y))))
  n <- d$n
  if (n < 2L) stop("not enough finite observations")
  sx <- sign(outer(d$x, d$x, "-"))
  sy <- sign(outer(d$y, d$y, "-"))
  upper.pairs <- upper.tri(sx)
  prod <- (sx * sy)[upper.pairs]
  concordant <- sum(prod > 0)
  discordant <- sum(prod < 0)
  tied <- anyDuplicated(d$x) || anyDuplicated(d$y)
  pairs <- n * (n - 1) / 2
  if (!tied) {
    # Whole counts of pairs: tau is on the exact grid.
    tau <- (concordant - discordant) / pairs
    point <- dKendall(tau, n, exact = exact)
    upper <- pKendall(tau, n, lower.tail = FALSE, exact = exact) + point
    lower <- pKendall(tau, n, exact = exact)
    STATISTIC <- c(T = concordant)
    METHOD <- paste("Kendall's rank correlation tau,",
                    if (isFALSE(exact) || is.null(exact) && n > .kendall_exact_max)
                      "Edgeworth approximation" else "exact distribution")
  } else {
    if (!isFALSE(exact)) warning("Cannot compute exact p-value with ties", call. = FALSE)
    # tau-b and the normal approximation of the score with the variance
    # corrected for ties, as cor.test takes them.
    tau <- (concordant - discordant) /
      sqrt(sum(sx[upper.pairs] != 0) * sum(sy[upper.pairs] != 0))
    xt <- table(d$x); yt <- table(d$y)
    v0 <- n * (n - 1) * (2 * n + 5)
    vt <- sum(xt * (xt - 1) * (2 * xt + 5))
    vu <- sum(yt * (yt - 1) * (2 * yt + 5))
    v1 <- sum(xt * (xt - 1)) * sum(yt * (yt - 1))
    v2 <- sum(xt * (xt - 1) * (xt - 2)) * sum(yt * (yt - 1) * (yt - 2))
    var.S <- (v0 - vt - vu) / 18 + v1 / (2 * n * (n - 1)) + v2 / (9 * n * (n - 1) * (n - 2))
    z <- (concordant - discordant) / sqrt(var.S)
    lower <- stats::pnorm(z)
    upper <- stats::pnorm(z, lower.tail = FALSE)
    STATISTIC <- c(z = z)
    METHOD <- "Kendall's rank correlation tau, normal approximation with ties"
  }
  if (is.na(tau)) stop("'x' or 'y' has no spread")
  PVAL <- switch(alternative, two.sided = .two_sided(lower, upper), less = lower,
                 greater = upper)
  .htest(STATISTIC, NULL, min(1, PVAL), METHOD, d$data.name, estimate = c(tau = tau),
         null.value = c(tau = 0), alternative = alternative)
}

KendallTest.formula <- function(formula, data, subset, na.action, ...)
  .cor_formula(KendallTest.default, formula, data, subset, na.action, ...,
               call = match.call(expand.dots = FALSE), env = parent.frame())

PearsonTest <- function(x, ...) UseMethod("PearsonTest")

# The tails of r at rho0. Under rho0 = 0 the distribution of r is that of
# t = r sqrt((N - 2) / (1 - r^2)) on N - 2 degrees of freedom, used in
# closed form.
.pearson_tails <- function(r, n, rho0) {
  if (rho0 == 0) {
    t <- sqrt(n - 2) * r / sqrt(1 - r^2)
    c(lower = stats::pt(t, n - 2), upper = stats::pt(t, n - 2, lower.tail = FALSE))
  } else
    c(lower = pPearson(r, n, rho0), upper = pPearson(r, n, rho0, lower.tail = FALSE))
}

# The rho at which a tail of r reaches alpha. P[R >= r | rho] increases with
# rho, P[R <= r | rho] decreases.
.pearson_bound <- function(r, n, alpha, upper.tail) {
  tail <- function(rho) pPearson(r, n, rho, lower.tail = !upper.tail) - alpha
  if (upper.tail && r <= -1) return(-1)
  if (!upper.tail && r >= 1) return(1)
  lo <- -1 + 1e-15; hi <- 1 - 1e-15
  f.lo <- tail(lo); f.hi <- tail(hi)
  if (upper.tail && f.lo >= 0) return(-1)
  if (upper.tail && f.hi <= 0) return(1)
  if (!upper.tail && f.hi >= 0) return(1)
  if (!upper.tail && f.lo <= 0) return(-1)
  stats::uniroot(tail, c(lo, hi), f.lower = f.lo, f.upper = f.hi, tol = 1e-13)$root
}

PearsonTest.default <- function(x, y, rho = 0, alternative = c("two.sided", "less", "greater"),
                                conf.level = 0.95, ...) {
  alternative <- .alternative(alternative)
  if (!(is.numeric(rho) && length(rho) == 1L && !is.na(rho) && rho > -1 && rho < 1))
    stop("'rho' must be a single number in (-1, 1)")
  if (!(is.numeric(conf.level) && length(conf.level) == 1L && is.finite(conf.level) &&
        conf.level > 0 && conf.level < 1))
    stop("'conf.level' must be a single number between 0 and 1")
  d <- .cor_pairs(x, y, paste(deparse1(substitute(x)), "and", deparse1(substitute(y))))
  n <- d$n
  if (n < 3L) stop("not enough finite observations")
  r <- stats::cor(d$x, d$y)
  if (is.na(r)) stop("'x' or 'y' has no spread")
  tails <- .pearson_tails(r, n, rho)
  PVAL <- switch(alternative, two.sided = .two_sided(tails[["lower"]], tails[["upper"]]),
                 less = tails[["lower"]], greater = tails[["upper"]])
  alpha <- 1 - conf.level
  cint <- switch(alternative,
    two.sided = c(.pearson_bound(r, n, alpha / 2, TRUE), .pearson_bound(r, n, alpha / 2, FALSE)),
    less = c(-1, .pearson_bound(r, n, alpha, FALSE)),
    greater = c(.pearson_bound(r, n, alpha, TRUE), 1))
  attr(cint, "conf.level") <- conf.level
  if (rho == 0) {
    STATISTIC <- c(t = sqrt(n - 2) * r / sqrt(1 - r^2))
    PARAMETER <- c(df = n - 2)
  } else {
    STATISTIC <- c(r = r)
    PARAMETER <- c(N = n)
  }
  .htest(STATISTIC, PARAMETER, PVAL,
         "Pearson's product-moment correlation, exact distribution of r", d$data.name,
         estimate = c(cor = r), null.value = c(correlation = rho), alternative = alternative,
         conf.int = cint)
}

PearsonTest.formula <- function(formula, data, subset, na.action, ...)
  .cor_formula(PearsonTest.default, formula, data, subset, na.action, ...,
               call = match.call(expand.dots = FALSE), env = parent.frame())

# ---------------------------------------------------------------------------
# Hartley

HartleyTest <- function(x, ...) UseMethod("HartleyTest")

HartleyTest.default <- function(x, g, ...) {
  grouped <- .grouped(x, if (!missing(g)) g, deparse1(substitute(x)),
                      if (!missing(g)) deparse1(substitute(g)), sys.call())
  x <- grouped$x
  g <- grouped$g
  k <- nlevels(g)
  DNAME <- grouped$DNAME
  sizes <- tabulate(g, k)
  if (any(sizes < 2L)) stop("every group needs at least 2 observations")
  v <- tapply(x, g, stats::var)
  if (!(min(v) > 0)) stop("a group has no spread: the ratio is infinite")
  df <- min(sizes) - 1
  if (length(unique(sizes)) > 1L)
    warning("unequal group sizes: the smallest size minus one is taken as df, ",
            "which is conservative", call. = FALSE)
  STATISTIC <- max(v) / min(v)
  PVAL <- pmaxFratio(STATISTIC, df, k, lower.tail = FALSE)
  .htest(c("max F-ratio" = STATISTIC), c(df = df, k = k), PVAL,
         "Hartley's maximum F-ratio test of homogeneity of variances", DNAME,
         estimate = c("largest variance" = max(v), "smallest variance" = min(v)))
}

HartleyTest.formula <- function(formula, data, subset, na.action, ...) {
  if (missing(formula) || length(formula) != 3L) stop("'formula' missing or incorrect")
  m <- match.call(expand.dots = FALSE)
  if (is.matrix(eval(m$data, parent.frame()))) m$data <- as.data.frame(data)
  m[[1L]] <- quote(stats::model.frame)
  m$... <- NULL
  mf <- eval(m, parent.frame())
  if (length(mf) != 2L) stop("'formula' should be of the form response ~ group")
  DNAME <- paste(names(mf), collapse = " by ")
  names(mf) <- NULL
  y <- HartleyTest.default(mf[[1L]], mf[[2L]], ...)
  y$data.name <- DNAME
  y
}
