# Johnson curves: distribution functions against their closed forms, the
# native error messages, fits by quantiles and by moments, and summaries.

curve <- function(gamma, delta, xi, lambda, type)
  list(gamma = gamma, delta = delta, xi = xi, lambda = lambda, type = type)

# The element-wise entry points called directly, with 1-based type codes.
johnsonC <- function(entry, x, gamma, delta, xi, lambda, type) {
  n <- length(x)
  .C(entry, as.double(x), rep_len(as.double(gamma), n), rep_len(as.double(delta), n),
     rep_len(as.double(xi), n), rep_len(as.double(lambda), n), rep_len(as.integer(type), n),
     n, double(n), NAOK = TRUE, PACKAGE = "Velmora")[[8L]]
}

scores <- 1.64485363 * c(1, 0.5, 0, -0.5, -1)
quantilesOf <- function(parms) qJohnson(pnorm(scores), parms)

# The transformation of each type, written out.
transforms <- list(SN = function(u) u, SL = log, SU = asinh, SB = function(u) log(u / (1 - u)))
derivatives <- list(SN = function(u) 1, SL = function(u) 1 / u,
                    SU = function(u) 1 / sqrt(u^2 + 1), SB = function(u) 1 / (u * (1 - u)))
inverses <- list(SN = function(v) v, SL = exp, SU = sinh, SB = function(v) 1 / (1 + exp(-v)))

cases <- list(
  list(parms = curve(0.3, 1.7, -1, 2, "SN"), x = c(-6, -1, 0.5, 3)),
  list(parms = curve(0.8, 1.2, 3, 2, "SL"), x = c(3.01, 3.5, 5, 20)),
  list(parms = curve(0.5, 1.3, 2, 3, "SU"), x = c(-40, -3, 2, 4.5, 100)),
  list(parms = curve(-0.7, 2, -1, 0.5, "SU"), x = c(-5, -1, 0, 3)),
  list(parms = curve(0.4, 0.9, 1, 5, "SB"), x = c(1.001, 2, 3.5, 5.9)),
  list(parms = curve(-0.3, 1.5, 0, 1, "SB"), x = c(0.05, 0.5, 0.99)))

test_that("probabilities, densities and quantiles follow the closed form of each type", {
  for (case in cases) {
    p <- case$parms; x <- case$x
    u <- (x - p$xi) / p$lambda
    z <- p$gamma + p$delta * transforms[[p$type]](u)
    expect_equal(pJohnson(x, p), pnorm(z), tolerance = 1e-13, info = p$type)
    expect_equal(pJohnson(x, p, lower.tail = FALSE), pnorm(z, lower.tail = FALSE), tolerance = 1e-13)
    expect_equal(pJohnson(x, p, log.p = TRUE), pnorm(z, log.p = TRUE), tolerance = 1e-12)
    expect_equal(dJohnson(x, p), dnorm(z) * p$delta / p$lambda * derivatives[[p$type]](u),
                 tolerance = 1e-13, info = p$type)
    expect_equal(dJohnson(x, p, log = TRUE),
                 log(dnorm(z) * p$delta / p$lambda * derivatives[[p$type]](u)), tolerance = 1e-12)
    pr <- c(0.001, 0.2, 0.5, 0.77, 0.999)
    expect_equal(qJohnson(pr, p), p$xi + p$lambda * inverses[[p$type]]((qnorm(pr) - p$gamma) / p$delta),
                 tolerance = 1e-13, info = p$type)
    # Round trips inside the support, where the lower tail is not close to 1
    # (and for the upper tail, its complement, not close to 0 either).
    inner <- pnorm(z) < 0.99
    expect_equal(qJohnson(pJohnson(x, p), p)[inner], x[inner], tolerance = 1e-10, info = p$type)
    inner <- inner & pnorm(z) > 0.01
    expect_equal(qJohnson(pJohnson(x, p, lower.tail = FALSE), p, lower.tail = FALSE)[inner],
                 x[inner], tolerance = 1e-10, info = p$type)
  }
})

test_that("the normal and lognormal types reproduce R's normal and lognormal distributions", {
  sn <- curve(0, 1, 3, 2, "SN")
  x <- c(-2, 1, 3, 7.5)
  expect_equal(pJohnson(x, sn), pnorm(x, 3, 2))
  expect_equal(dJohnson(x, sn), dnorm(x, 3, 2))
  expect_equal(qJohnson(c(0.01, 0.5, 0.9), sn), qnorm(c(0.01, 0.5, 0.9), 3, 2))
  # x = xi + lambda exp((z - gamma) / delta): log(x - xi) is normal.
  sl <- curve(0.8, 1.2, 3, 2, "SL")
  meanlog <- log(2) - 0.8 / 1.2
  y <- c(-1, 3, 3.2, 4, 9)
  expect_equal(pJohnson(y, sl), plnorm(y - 3, meanlog, 1 / 1.2))
  expect_equal(pJohnson(y, sl, lower.tail = FALSE), plnorm(y - 3, meanlog, 1 / 1.2, lower.tail = FALSE))
  expect_equal(dJohnson(y, sl), dlnorm(y - 3, meanlog, 1 / 1.2))
  expect_equal(qJohnson(c(0, 0.3, 1), sl), 3 + qlnorm(c(0, 0.3, 1), meanlog, 1 / 1.2))
})

test_that("quantiles at 0 and 1 are the ends of the support, and the median has its closed form", {
  su <- curve(0.5, 1.3, 2, 3, "SU"); sb <- curve(0.4, 0.9, 1, 5, "SB")
  expect_equal(qJohnson(c(0, 1), su), c(-Inf, Inf))
  expect_equal(qJohnson(c(0, 1), sb), c(1, 6))
  expect_equal(qJohnson(c(0, 1), curve(0, 1, 0, 1, "SN")), c(-Inf, Inf))
  expect_equal(qJohnson(0.5, su), 2 - 3 * sinh(0.5 / 1.3))
  expect_equal(qJohnson(0.5, sb), 1 + 5 / (1 + exp(0.4 / 0.9)))
  # A very small delta moves exp((z - gamma) / delta) beyond the largest double.
  expect_equal(qJohnson(c(0.1, 0.9), curve(0, 0.001, 0, 1, "SB")), c(0, 1))
  expect_equal(qJohnson(0.9, curve(0, 0.003, 0, 1, "SU")), sinh(qnorm(0.9) / 0.003))
})

test_that("far tails keep their accuracy", {
  su <- curve(0.5, 1.3, 2, 3, "SU")
  x <- c(-1e12, -1e200, 1e200)
  expect_equal(pJohnson(x, su), pnorm(0.5 + 1.3 * asinh((x - 2) / 3)))
  expect_equal(dJohnson(-1e6, su), dnorm(0.5 + 1.3 * asinh(-1e6 / 3)) * 1.3 / 3 / sqrt((1e6 / 3)^2 + 1),
               tolerance = 1e-12)
  expect_equal(qJohnson(pJohnson(-1e6, su), su), -1e6, tolerance = 1e-10)
  # Either side of the points where the unbounded transformation changes method.
  u <- c(-2e150, -1e150, -3, -0.7, -0.5, -0.4999, -1e-9, 1e-9, 0.4999, 0.5, 0.7, 3, 1e150, 2e150)
  z <- 0.5 + 1.3 * asinh(u)
  expect_equal(pJohnson(2 + 3 * u, su), pnorm(z), tolerance = 1e-14)
  expect_equal(dJohnson(2 + 3 * u, su), dnorm(z) * 1.3 / (3 * sqrt(u^2 + 1)), tolerance = 1e-14)
})

test_that("outside the support the density is 0 and the probabilities are those at its nearer end", {
  # Rows: curve, x, density, lower tail. Where z decreases in x (delta < 0 or
  # lambda < 0, not both) the lower tail Phi(z) is 1 at the lower end.
  cases <- list(
    list(curve(0, 1, 0, 1, "SB"), c(-1, 0, 1, 2, -Inf, Inf), c(0, 0, 0, 0, 0, 0), c(0, 0, 1, 1, 0, 1)),
    list(curve(0.3, -2, 0, 1, "SB"), c(-1, 0, 1, 2), c(0, 0, 0, 0), c(1, 1, 0, 0)),
    list(curve(0.3, 2, 1, -1, "SB"), c(-1, 0, 1, 2), c(0, 0, 0, 0), c(1, 1, 0, 0)),
    list(curve(0, 1, 0, 1, "SL"), c(-1, 0, -Inf, Inf), c(0, 0, 0, 0), c(0, 0, 0, 1)),
    list(curve(0, 1, 0, -1, "SL"), c(1, 0), c(0, 0), c(0, 0)),
    list(curve(0, -1, 0, -1, "SL"), c(1, 0), c(0, 0), c(1, 1)),
    list(curve(0, 1, 0, 1, "SU"), c(-Inf, Inf), c(0, 0), c(0, 1)))
  for (case in cases) {
    p <- case[[1]]; x <- case[[2]]
    expect_identical(dJohnson(x, p), case[[3]], info = p$type)
    expect_identical(dJohnson(x, p, log = TRUE), log(case[[3]]), info = p$type)
    expect_identical(pJohnson(x, p), case[[4]], info = p$type)
    expect_identical(pJohnson(x, p, lower.tail = FALSE), 1 - case[[4]], info = p$type)
    expect_identical(pJohnson(x, p, log.p = TRUE), log(case[[4]]), info = p$type)
    expect_identical(pJohnson(x, p, lower.tail = FALSE, log.p = TRUE), log(1 - case[[4]]))
  }
  expect_equal(pJohnson(0.5, curve(0, 1, 0, 1, "SB")), 0.5)
})

test_that("the native functions stop with their fixed messages", {
  for (x in c(0, 1, -3, 7, Inf)) {
    expect_error(johnsonC("pJohnsonR", c(0.5, x), 0, 1, 0, 1, 4), "Sb values out of range.", fixed = TRUE)
    expect_error(johnsonC("uJohnsonR", x, 0, 1, 0, 1, 4), "Sb values out of range.", fixed = TRUE)
  }
  for (code in c(0L, 5L, -1L, NA_integer_)) {
    expect_error(johnsonC("pJohnsonR", 1, 0, 1, 0, 1, code), "\nNo type", fixed = TRUE)
    expect_error(johnsonC("uJohnsonR", 1, 0, 1, 0, 1, code), "\nNo type", fixed = TRUE)
    # Density 0, quantile by the normal formula.
    expect_equal(johnsonC("dJohnsonR", c(-1, 0.5, 3), 0, 1, 0, 1, code), c(0, 0, 0))
    expect_equal(johnsonC("qJohnsonR", c(0.1, 0.6), 0.2, 2, 1, 3, code),
                 1 + 3 * (qnorm(c(0.1, 0.6)) - 0.2) / 2)
  }
  expect_equal(johnsonC("pJohnsonR", 0.5, 0, 1, 0, 1, 4), 0.5)
  # The density where u^2 overflows (once 0): sqrt(u^2 + 1) is |u| there.
  expect_equal(johnsonC("dJohnsonR", c(-5.750526176010367e177, 1e300), 0.5, 0.05, 0, 1, 3),
               c(4.80038538489891e-267, dJohnson(1e300, curve(0.5, 0.05, 0, 1, "SU"))), tolerance = 1e-13)
  # The upper tail is the complement of the lower tail, element by element.
  x <- c(-3, 0, 1.2, 9)
  expect_equal(johnsonC("uJohnsonR", x, 0.3, 1.1, 0.5, 2, 3) + johnsonC("pJohnsonR", x, 0.3, 1.1, 0.5, 2, 3),
               rep(1, 4))
})

test_that("each variate is one normal deviate of R's stream, transformed", {
  set.seed(42)
  r <- rJohnson(6, curve(0.5, 1.3, 2, 3, "SU"))
  set.seed(42)
  expect_equal(r, 2 + 3 * sinh((rnorm(6) - 0.5) / 1.3))
  # Two recycled sets for five variates: set 0 at positions 1, 3, 5 and set 1
  # at 2 and 4; each set draws three deviates, so six are consumed.
  two <- data.frame(gamma = c(0, 1), delta = c(1, 2), xi = c(0, 10), lambda = c(1, 1), type = c("SN", "SB"))
  set.seed(7)
  r <- rJohnson(5, two)
  next1 <- rnorm(1)
  set.seed(7)
  z <- rnorm(6)
  expect_equal(r[c(1, 3, 5)], z[1:3])
  expect_equal(r[c(2, 4)], 10 + 1 / (1 + exp(-(z[4:5] - 1) / 2)))
  expect_equal(next1, rnorm(1))
  # One set: the same draws as the general path.
  set.seed(3); a <- rJohnson(4, curve(0, 1, 0, 1, "SL"))
  set.seed(3); expect_equal(a, exp(rnorm(4)))
  expect_length(rJohnson(0, two), 0)
  expect_equal(length(rJohnson(c(9, 9, 9), two)), 3)
})

test_that("quantile fits return the curve the five quantiles come from", {
  fit <- JohnsonQuantileFit(10 + 2 * scores)
  expect_equal(coef(fit), curve(0, 1, 10, 2, "SN"))
  for (p in list(curve(0.5, 1.3, 2, 3, "SU"), curve(-0.7, 2, -1, 0.5, "SU"),
                 curve(0.4, 0.9, 1, 5, "SB"), curve(-0.3, 1.5, 0, 1, "SB"))) {
    fit <- JohnsonQuantileFit(quantilesOf(p))
    expect_equal(fit$type, p$type)
    expect_equal(unlist(fit[1:4]), unlist(p[1:4]), tolerance = 1e-9, info = p$type)
  }
  # SL: gamma is fixed at 0 and lambda absorbs exp(-gamma / delta).
  fit <- JohnsonQuantileFit(quantilesOf(curve(0.8, 1.2, 3, 2, "SL")))
  expect_equal(coef(fit), curve(0, 1.2, 3, 2 * exp(-0.8 / 1.2), "SL"), tolerance = 1e-9)
  # Quantiles in increasing order fit the upper tail.
  q <- quantilesOf(curve(0.5, 1.3, 2, 3, "SU"))
  fit <- JohnsonQuantileFit(rev(q))
  expect_equal(unlist(fit[1:4]), c(gamma = -0.5, delta = 1.3, xi = 2, lambda = -3), tolerance = 1e-9)
  expect_equal(pJohnson(q[c(3, 2)], fit), c(0.5, pnorm(-0.822426815)), tolerance = 1e-9)
  # Symmetric quantiles that are not normal give gamma 0.
  fit <- JohnsonQuantileFit(quantilesOf(curve(0, 0.7, 0, 1, "SU")))
  expect_equal(fit$type, "SU")
  expect_equal(fit$gamma, 0, tolerance = 1e-12)
  expect_equal(JohnsonQuantileFit(quantilesOf(curve(0, 2.5, 0, 1, "SB")))$gamma, 0, tolerance = 1e-12)
})

test_that("quantile fits report the three fixed messages and reach R through JohnsonFitR", {
  fitC <- function(q) unlist(.C("JohnsonFitR", q[1], q[2], q[3], q[4], q[5], 0, 0, 0, 0, 0L,
                                NAOK = TRUE, PACKAGE = "Velmora")[6:10])
  expect_equal(fitC(10 + 2 * scores), c(0, 1, 10, 2, 1))
  expect_error(fitC(c(0.8, 1.6, -0.3, 0.7, 1.6)), "\nInfinite value in SL fit", fixed = TRUE)
  expect_error(JohnsonQuantileFit(c(-1.2, -2, -1, -0.2, 0.9)),
               "\nBounded solution intermediate values out of range", fixed = TRUE)
  expect_error(JohnsonQuantileFit(c(-0.5, -0.9, 0.7, -0.8, 0.3)),
               "\nUnbounded solution intermediate values out of range", fixed = TRUE)
  # Equal quantiles: NaN parameters, no error.
  expect_true(all(is.nan(fitC(rep(1, 5))[1:4])))
  expect_equal(JohnsonQuantileFit(c(1, NA, 0, -1, -2))$type, NA_character_)
  expect_error(JohnsonQuantileFit(1:4), "five quantiles")
  expect_error(JohnsonQuantileFit("a"), "'q' must be numeric")
})

# The first four moments of a curve by integration over the normal score.
momentsOf <- function(p) {
  x <- function(z) p$xi + p$lambda * inverses[[p$type]]((z - p$gamma) / p$delta)
  m <- integrate(function(z) x(z) * dnorm(z), -30, 30, rel.tol = 1e-12, subdivisions = 1000L)$value
  cm <- sapply(2:4, function(k)
    integrate(function(z) (x(z) - m)^k * dnorm(z), -30, 30, rel.tol = 1e-12, subdivisions = 1000L)$value)
  c(mean = m, sd = sqrt(cm[1]), skewness = cm[2] / cm[1]^1.5, kurtosis = cm[3] / cm[1]^2)
}

test_that("moment fits choose the type and reproduce the given moments", {
  expect_equal(coef(JohnsonMomentFit(10, 2, 0, 0)), curve(0, 1, 10, 2, "SN"))
  expect_equal(coef(JohnsonMomentFit(10, 2, 0.05, 0.05)), curve(0, 1, 10, 2, "SN"))
  # b2 - 3 is slightly above 0.1 in double arithmetic: the lognormal line.
  expect_equal(JohnsonMomentFit(0, 1, 0.1, 0.1)$type, "SL")
  e <- exp(1)
  lognormal <- c(sqrt(e), sqrt(e * (e - 1)), (e + 2) * sqrt(e - 1), e^4 + 2 * e^3 + 3 * e^2 - 6)
  fit <- do.call(JohnsonMomentFit, as.list(lognormal))
  expect_equal(coef(fit), curve(0, 1, 0, 1, "SL"), tolerance = 1e-9)
  su <- JohnsonMomentFit(0, 1, 0, 1)
  expect_equal(c(su$type, su$gamma, su$xi), c("SU", "0", "0"))
  sb <- JohnsonMomentFit(0, 1, 0, -0.5)
  expect_equal(sb$type, "SB")
  expect_equal(c(sb$gamma, sb$xi), c(0, -sb$lambda / 2))
  # Skewed SU: exact mean and sd, skewness within the iteration's tolerance;
  # the negative skewness mirrors the curve.
  su <- JohnsonMomentFit(0, 1, 0.5, 1)
  expect_true(su$gamma < 0 && su$xi < 0)
  m <- momentsOf(su)
  expect_equal(unname(m[1:2]), c(0, 1), tolerance = 1e-9)
  expect_equal(unname(m[3:4]), c(0.5, 4), tolerance = 0.05)
  mirror <- JohnsonMomentFit(0, 1, -0.5, 1)
  expect_equal(unlist(mirror[1:4]), unlist(su[1:4]) * c(-1, 1, -1, 1))
  # SB: moments to within the last correction of gamma and delta.
  sb <- JohnsonMomentFit(0, 1, 0.5, -0.2)
  expect_equal(sb$type, "SB")
  expect_true(sb$gamma > 0)
  expect_equal(unname(momentsOf(sb)), c(0, 1, 0.5, 2.8), tolerance = 2e-3)
  mirror <- JohnsonMomentFit(0, 1, -0.5, -0.2)
  expect_equal(unlist(mirror[c("gamma", "delta", "lambda")]), unlist(sb[c("gamma", "delta", "lambda")]) * c(-1, 1, 1))
  expect_equal(unname(momentsOf(mirror)), c(0, 1, -0.5, 2.8), tolerance = 2e-3)
  several <- JohnsonMomentFit(0, 1, c(0.5, -0.5), c(1, -0.2))
  expect_s3_class(several, "data.frame")
  expect_equal(several$type, c("SU", "SB"))
})

test_that("a lognormal fit with negative skewness is the mirrored curve, read as a lower tail", {
  e <- exp(1)
  skew <- (e + 2) * sqrt(e - 1); kurt <- e^4 + 2 * e^3 + 3 * e^2 - 6
  right <- JohnsonMomentFit(3, 2, skew, kurt)
  left <- JohnsonMomentFit(3, 2, -skew, kurt)
  expect_equal(c(right$type, left$type), c("SL", "SL"))
  expect_equal(unname(momentsOf(left)), c(3, 2, -skew, kurt + 3), tolerance = 1e-7)
  s <- sJohnson(left)
  expect_equal(c(s$mean, sqrt(s$variance), s$skewness, s$kurtosis), c(3, 2, -skew, kurt))
  # Lower-tail probabilities, increasing in x, mirror images of the right-skewed fit.
  x <- c(-10, 0, 2, 3, 4, 4.5)
  p <- pJohnson(x, left)
  expect_true(all(diff(p) > 0))
  expect_equal(p, pJohnson(6 - x, right, lower.tail = FALSE))
  expect_equal(pJohnson(c(left$xi, left$xi + 1), left), c(1, 1))
  expect_equal(integrate(dJohnson, -Inf, left$xi, parms = left)$value, 1, tolerance = 1e-6)
  expect_equal(qJohnson(c(0.1, 0.5, 0.9), left), 6 - qJohnson(c(0.9, 0.5, 0.1), right))
  set.seed(11)
  r <- rJohnson(1e4, left)
  expect_true(all(r < left$xi))
  expect_true(mean((r - mean(r))^3) < 0)
})

test_that("moment fits report their fixed messages", {
  fitC <- function(m, s, sk, k) .C("JohnsonMomentFitR", m, s, sk, k, 0, 0, 0, 0, 0L,
                                   NAOK = TRUE, PACKAGE = "Velmora")
  expect_error(JohnsonMomentFit(0, 1, 1, -0.95), "\nMoment ratio in error", fixed = TRUE)
  # (1 + 1) + 0.1 equals b2: the ratio test passes (this point has no SB fit).
  expect_error(JohnsonMomentFit(0, 1, 1, -0.9), "\nCouldn't do an Sb fit", fixed = TRUE)
  expect_error(JohnsonMomentFit(0, 1, 4, 17), "\nCouldn't do an Sb fit", fixed = TRUE)
  expect_error(JohnsonMomentFit(0, 1, 12, 625.5), "\nToo many iterations", fixed = TRUE)
  expect_error(fitC(0, 1, 0.5, Inf), "\nToo many iterations", fixed = TRUE)
  expect_error(fitC(0, 1, NaN, 1), "\nCouldn't do an Sb fit", fixed = TRUE)
  expect_equal(fitC(0, 1, 0, 0)[[9]], 1L)
  expect_equal(JohnsonMomentFit(NA, 1, 0, 0)$type, NA_character_)
  expect_error(JohnsonMomentFit("0", 1, 0, 0), "'mean' must be numeric")
})

test_that("sample fits use the quantiles at the five scores or the sample moments", {
  set.seed(5)
  x <- rJohnson(5000, curve(0.5, 1.3, 2, 3, "SU"))
  fit <- JohnsonFit(x)
  expect_equal(coef(fit), coef(JohnsonQuantileFit(quantile(x, pnorm(scores), names = FALSE))))
  expect_equal(fit$type, "SU")
  d <- x - mean(x)
  byMoments <- JohnsonFit(x, "moments")
  expect_equal(coef(byMoments), coef(JohnsonMomentFit(mean(x), sd(x), mean(d^3) / mean(d^2)^1.5,
                                           mean(d^4) / mean(d^2)^2 - 3)))
  expect_error(JohnsonFit(c(x, NA)), "na.rm")
  expect_equal(coef(JohnsonFit(c(x, NA), na.rm = TRUE)), coef(fit))
  expect_error(JohnsonFit(x, "median"))
})

test_that("summaries follow the closed forms", {
  e <- exp(1)
  s <- sJohnson(curve(1, 2, 3, 4, "SN"))
  expect_equal(unlist(s[c("mean", "median", "mode", "variance", "third", "fourth")]),
               c(mean = 1, median = 1, mode = 1, variance = 4, third = 0, fourth = 48))
  s <- sJohnson(curve(0, 1, 0, 1, "SL"))
  expect_equal(unlist(s[6:11], use.names = FALSE),
               c(sqrt(e), 1, 1 / e, e * (e - 1), e^1.5 * (e - 1)^2 * (e + 2),
                 (e^4 + 2 * e^3 + 3 * e^2 - 3) * (e * (e - 1))^2))
  s <- sJohnson(data.frame(gamma = c(1, -1), delta = 1, xi = 0, lambda = 1, type = "SU"))
  expect_equal(s$mean, c(-1, 1) * sqrt(e) * sinh(1))
  expect_equal(s$median, c(-1, 1) * sinh(1))
  expect_true(s$third[1] < 0)
  expect_equal(s$third[2], -s$third[1])
  expect_equal(s$variance[2], s$variance[1])
  expect_equal(s$fourth[2], s$fourth[1])
  # SU against integration, with the mode where the density peaks.
  su <- curve(0.5, 1.3, 2, 3, "SU")
  s <- sJohnson(su)
  m <- momentsOf(su)
  expect_equal(c(s$mean, sqrt(s$variance), s$skewness, s$kurtosis + 3), unname(m), tolerance = 1e-8)
  # The mode lies on a 128-point grid between the 0.001 and 0.999 quantiles.
  peak <- optimize(dJohnson, c(-5, 5), parms = su, maximum = TRUE)$maximum
  expect_lt(abs(s$mode - peak), diff(qJohnson(c(0.001, 0.999), su)) / 127)
  s <- sJohnson(curve(0, 1.1, 4, 2, "SU"))
  expect_equal(c(s$mean, s$median, s$third), c(4, 4, 0))
  # Values within 1e-15 of 0 count as 0 in the closed forms.
  expect_equal(sJohnson(curve(1e-16, 1.1, 1e-16, 2, "SU"))[6:11], sJohnson(curve(0, 1.1, 0, 2, "SU"))[6:11])
  expect_named(s, c("gamma", "delta", "xi", "lambda", "type", "mean", "median", "mode", "variance",
                    "third", "fourth", "skewness", "kurtosis"))
})

test_that("bounded summaries agree with numerical integration of the density", {
  for (p in list(curve(0, 1, 0, 1, "SB"), curve(0.4, 0.9, 1, 5, "SB"), curve(-2, 0.5, 1000, 1, "SB"),
                 curve(1, 3, -2, 0.1, "SB"))) {
    s <- sJohnson(p)
    lo <- p$xi; hi <- p$xi + p$lambda
    m <- integrate(function(x) x * dJohnson(x, p), lo, hi, rel.tol = 1e-12)$value
    cm <- sapply(2:4, function(k)
      integrate(function(x) (x - m)^k * dJohnson(x, p), lo, hi, rel.tol = 1e-12)$value)
    # Romberg's relative tolerance is 1e-4.
    expect_lt(abs(s$mean - m) / p$lambda, 1e-4)
    expect_equal(c(s$variance, s$fourth), cm[c(1, 3)], tolerance = 1e-4)
    expect_equal(s$third / s$variance^1.5, cm[2] / cm[1]^1.5, tolerance = 1e-3)
    expect_equal(s$median, qJohnson(0.5, p))
    peak <- optimize(dJohnson, c(lo, hi), parms = p, maximum = TRUE)$maximum
    expect_lt(abs(s$mode - peak), diff(qJohnson(c(0.001, 0.999), p)) / 127)
  }
})

test_that("summaries report the delta test, give zeros for unknown types and write nothing for n = 0", {
  sC <- function(g, d, xi, l, t, n = 1L)
    unlist(.C("sJohnsonR", g, d, xi, l, as.integer(t), n, 0, 0, 0, 0, 0, 0,
              NAOK = TRUE, PACKAGE = "Velmora")[7:12])
  expect_error(sC(0, 5e-14, 0, 1, 4), "\nSorry, can't do it", fixed = TRUE)
  expect_false(any(is.na(sC(0, 1e-13, 0, 1, 1))))
  expect_equal(sC(0, 1, 0, 1, 0), rep(0, 6))
  expect_equal(sC(0, 1, 0, 1, 5), rep(0, 6))
  out <- .C("sJohnsonR", 0, 1, 0, 1, 4L, 0L, -1, -1, -1, -1, -1, -1, PACKAGE = "Velmora")
  expect_equal(unlist(out[7:12]), rep(-1, 6))
})

test_that("bad input gives NA, NaN with the warning, or an error naming the function", {
  su <- curve(0.5, 1.3, 2, 3, "SU")
  expect_identical(pJohnson(c(NA, NaN, -Inf, Inf), su), c(NA, NaN, 0, 1))
  expect_identical(dJohnson(c(NA, Inf), su), c(NA, 0))
  expect_warning(q <- qJohnson(c(NA, -1, 2), su), "NaNs produced")
  expect_identical(q, c(NA, NaN, NaN))
  expect_warning(q <- qJohnson(c(0.5, 1e-3), su, log.p = TRUE), "NaNs produced")
  expect_identical(q[2], NaN)
  # Invalid parameters: NaN in every function with one warning; a set with a
  # missing parameter: NA without a warning.
  invalid <- data.frame(gamma = c(0, 0, 0, Inf, 0, 1e308), delta = c(0, -Inf, 1, 1, 1, 1),
                        xi = c(0, 0, 0, 0, -Inf, 0), lambda = c(1, 1, 0, 1, 1, 0), type = "SB")
  for (i in seq_len(nrow(invalid))) {
    p <- invalid[i, ]
    for (f in list(function() dJohnson(c(0.2, 0.7), p), function() pJohnson(c(0.2, 0.7), p),
                   function() qJohnson(c(0.2, 0.7), p), function() rJohnson(2, p))) {
      expect_warning(v <- f(), "produced")
      expect_identical(v, c(NaN, NaN))
    }
    expect_warning(s <- sJohnson(p), "NaNs produced")
    expect_true(all(is.nan(unlist(s[6:13]))))
  }
  missing <- data.frame(gamma = c(NaN, NA, 0), delta = c(1, 1, NA), xi = 0, lambda = 1, type = "SU")
  expect_identical(pJohnson(1, missing), c(NaN, NA, NA))
  expect_identical(dJohnson(1, missing), c(NaN, NA, NA))
  expect_true(all(is.na(unlist(expect_silent(sJohnson(missing))[6:13]))))
  expect_true(all(is.na(rJohnson(3, curve(0, 1, 0, 1, NA)))))
  # A tiny delta is a valid curve: the values the arithmetic gives.
  tiny <- curve(0, -1e-300, 0, 1, "SB")
  expect_silent(s <- sJohnson(tiny))
  expect_equal(c(s$mean, s$variance), c(0.5, 0.25), tolerance = 1e-14)
  expect_silent(sJohnson(curve(0, 1e-10, -1e308, 1e308, "SB")))
  # Unknown types: NA for their elements, no error and no warning.
  several <- data.frame(gamma = 0, delta = 1, xi = 0, lambda = 1, type = c("SU", "SX", NA, "SN"))
  for (f in list(dJohnson, pJohnson, qJohnson))
    expect_identical(is.na(expect_silent(f(0.5, several))), c(FALSE, TRUE, TRUE, FALSE))
  expect_identical(pJohnson(1, curve(0, 1, 0, 1, 3)), NA_real_)
  expect_identical(is.na(expect_silent(sJohnson(several))$mean), c(FALSE, TRUE, TRUE, FALSE))
  expect_identical(sJohnson(several)$type, c("SU", NA, NA, "SN"))
  set.seed(1)
  r <- expect_silent(rJohnson(8, several))
  expect_identical(is.na(r), rep(c(FALSE, TRUE, TRUE, FALSE), 2))
  # Malformed arguments stop the call, naming the function.
  expect_error(pJohnson(1, list(gamma = 0, delta = 1, xi = 0)), "has no lambda, type")
  expect_error(pJohnson(1, 5), "must be a list")
  e <- tryCatch(pJohnson("1", su), error = identity)
  expect_match(conditionMessage(e), "argument 'q' must be numeric")
  expect_identical(conditionCall(e)[[1]], quote(pJohnson))
  e <- tryCatch(dJohnson(1, curve("0", 1, 0, 1, "SU")), error = identity)
  expect_match(conditionMessage(e), "argument 'gamma' must be numeric")
  expect_identical(conditionCall(e)[[1]], quote(dJohnson))
  expect_error(rJohnson(-1, su), "invalid arguments")
  expect_length(pJohnson(numeric(0), su), 0)
})

# ---- Against stored references --------------------------------------------

# Element-wise relative error, for values that may be tiny or huge.
relativeError <- function(actual, expected)
  ifelse(actual == expected, 0, abs(actual - expected) / pmax(abs(expected), 1e-300))

curvesOf <- function(ref)
  lapply(seq_len(nrow(ref)), function(i) as.list(ref[i, c("gamma", "delta", "xi", "lambda", "type")]))

# johnson-references.csv and johnson-moments.csv were computed once by
# tools/mpmath-johnson.py (mpmath, 60 digits): log density and log tails at
# points across the body and both far tails of each type, and the moments of
# bounded curves by quadrature over the normal score.
test_that("log densities and log tails agree with the high-precision references", {
  ref <- read.csv(test_path("johnson-references.csv"), stringsAsFactors = FALSE)
  parms <- curvesOf(ref)
  at <- function(f, ...) mapply(function(x, p) f(x, p, ...), ref$x, parms)
  expect_lt(max(relativeError(at(dJohnson, log = TRUE), ref$logDensity)), 1e-13)
  # A tail's relative error grows as z^2 times that of z, whose rounding it
  # inherits: 1.4e-13 at z = 36.
  expect_lt(max(relativeError(at(pJohnson, log.p = TRUE), ref$logLower)), 1e-12)
  expect_lt(max(relativeError(at(pJohnson, lower.tail = FALSE, log.p = TRUE), ref$logUpper)), 1e-12)
  # The plain values wherever they are representable, subnormal ones apart.
  plain <- function(l) ifelse(l > -708, exp(l), NA)
  for (col in list(list(at(dJohnson), ref$logDensity), list(at(pJohnson), ref$logLower),
                   list(at(pJohnson, lower.tail = FALSE), ref$logUpper))) {
    e <- plain(col[[2]])
    expect_lt(max(relativeError(col[[1]], e), na.rm = TRUE), 1e-12)
    expect_true(all(col[[1]][col[[2]] < -745.2] == 0))
  }
  # The point where u^2 overflows that the library once gave as 0.
  su <- curve(0.5, 0.05, 0, 1, "SU")
  expect_equal(dJohnson(-5.750526176010367e177, su), 4.80038538489891e-267, tolerance = 1e-13)
  # The normal curve's upper tail is the normal upper tail.
  expect_identical(pJohnson(9, curve(0, 1, 0, 1, "SN"), lower.tail = FALSE), pnorm(9, lower.tail = FALSE))
  x <- c(-40, -9, 0, 9, 40)
  expect_identical(pJohnson(x, curve(0, 1, 0, 1, "SN"), lower.tail = FALSE, log.p = TRUE),
                   pnorm(x, lower.tail = FALSE, log.p = TRUE))
})

test_that("bounded summaries agree with the high-precision moments at any location", {
  ref <- read.csv(test_path("johnson-moments.csv"))
  ref$type <- "SB"
  s <- sJohnson(ref[c("gamma", "delta", "xi", "lambda", "type")])
  expect_lt(max(relativeError(s$mean, ref$mean)), 1e-13)
  expect_lt(max(relativeError(s$variance, ref$variance)), 1e-12)
  expect_lt(max(relativeError(s$fourth, ref$fourth)), 1e-12)
  # The third moment relative to the scale sd^3 (it is 0 for gamma = 0).
  expect_lt(max(abs(s$third - ref$third) / ref$variance^1.5), 1e-12)
  expect_equal(sJohnson(curve(-0.5, 2, 2, 3, "SB"))$skewness, -0.14437087927063774, tolerance = 1e-13)
  # Curves whose z decreases in x describe the same variables as their
  # mirror images: SU (-g, d, xi, -l) is SU (g, d, xi, l), SB (g, -d, xi, l)
  # is SB (-g, d, xi, l).
  pairs <- list(list(curve(0.5, 1.3, 2, 3, "SU"), curve(-0.5, 1.3, 2, -3, "SU")),
                list(curve(-0.4, 0.9, 1, 5, "SB"), curve(0.4, -0.9, 1, 5, "SB")))
  for (pair in pairs) {
    a <- sJohnson(pair[[1]]); b <- sJohnson(pair[[2]])
    expect_equal(unlist(b[c("mean", "median", "variance", "third", "fourth")]),
                 unlist(a[c("mean", "median", "variance", "third", "fourth")]), tolerance = 1e-12)
    step <- abs(diff(qJohnson(c(0.001, 0.999), pair[[1]]))) / 127
    expect_lt(abs(b$mode - a$mode), step * 1.001)
    x <- qJohnson(c(0.1, 0.5, 0.8), pair[[1]])
    expect_equal(dJohnson(x, pair[[2]]), dJohnson(x, pair[[1]]), tolerance = 1e-12)
    expect_equal(pJohnson(x, pair[[2]], lower.tail = FALSE), pJohnson(x, pair[[1]]), tolerance = 1e-12)
  }
  # Moved by 1000 along x: the same central moments.
  a <- sJohnson(curve(-0.5, 2, 2, 3, "SB")); b <- sJohnson(curve(-0.5, 2, 1002, 3, "SB"))
  expect_equal(b$mean - a$mean, 1000, tolerance = 1e-14)
  expect_equal(unlist(b[c("variance", "third", "fourth")]), unlist(a[c("variance", "third", "fourth")]),
               tolerance = 1e-14)
})

# ---- Round trips -----------------------------------------------------------

test_that("upper-tail and log-probability quantiles round-trip through the tails", {
  # Curves whose far tails are representable: the SB curves' ends at xi = 0.
  curves <- list(curve(0.3, 1.7, -1, 2, "SN"), curve(0.8, 1.2, 0, 2, "SL"),
                 curve(0.5, 1.3, 2, 3, "SU"), curve(-0.7, 2, -1, 0.5, "SU"),
                 curve(-0.3, 1.5, 0, 1, "SB"), curve(0.2, -0.7, 0, -1, "SB"))
  p <- 10^-c(1, 2, 5, 10, 20, 50, 100, 200, 300)
  logp <- -c(0.5, 2, 10, 100, 1000, 1e4)
  for (c in curves) {
    # Upper tails through the upper end: SL's and the first SB curve's are
    # at distances of rounding size from 1 (or infinite); the mirrored SB
    # curve has its upper end at xi = 0.
    upperEnd <- c$type %in% c("SN", "SU") || c$delta < 0
    if (upperEnd) {
      x <- qJohnson(p, c, lower.tail = FALSE)
      expect_lt(max(relativeError(pJohnson(x, c, lower.tail = FALSE), p)), 1e-12)
      x <- qJohnson(logp, c, lower.tail = FALSE, log.p = TRUE)
      expect_lt(max(relativeError(pJohnson(x, c, lower.tail = FALSE, log.p = TRUE), logp)), 1e-12)
    }
    if (c$type != "SB" || c$delta > 0) {
      x <- qJohnson(p, c)
      expect_lt(max(relativeError(pJohnson(x, c), p)), 1e-12)
      x <- qJohnson(logp, c, log.p = TRUE)
      expect_lt(max(relativeError(pJohnson(x, c, log.p = TRUE), logp)), 1e-12)
    }
    # And q(p(x)) inside the body.
    x <- qJohnson(c(0.01, 0.3, 0.6, 0.95), c)
    expect_equal(qJohnson(pJohnson(x, c, lower.tail = FALSE), c, lower.tail = FALSE), x, tolerance = 1e-13)
    expect_equal(qJohnson(pJohnson(x, c, log.p = TRUE), c, log.p = TRUE), x, tolerance = 1e-13)
  }
  su <- curve(0.5, 1.3, 2, 3, "SU")
  expect_equal(qJohnson(1e-300, su, lower.tail = FALSE), 2 + 3 * sinh((qnorm(1e-300, lower.tail = FALSE) - 0.5) / 1.3))
  expect_equal(qJohnson(-1000, su, log.p = TRUE), 2 + 3 * sinh((qnorm(-1000, log.p = TRUE) - 0.5) / 1.3))
})

# ---- Conventions -----------------------------------------------------------

test_that("flags, attributes, recycling and zero length follow base R", {
  su <- curve(0.5, 1.3, 2, 3, "SU")
  x <- c(-1, 2, 7)
  # 1 and NA read as TRUE, 0 as FALSE.
  for (flag in list(1, NA, TRUE)) {
    expect_identical(dJohnson(x, su, log = flag), dJohnson(x, su, log = TRUE))
    expect_identical(pJohnson(x, su, lower.tail = flag), pJohnson(x, su))
    expect_identical(pJohnson(x, su, log.p = flag), pJohnson(x, su, log.p = TRUE))
    expect_identical(qJohnson(-1, su, lower.tail = flag, log.p = flag), qJohnson(-1, su, log.p = TRUE))
  }
  expect_identical(pJohnson(x, su, lower.tail = 0), pJohnson(x, su, lower.tail = FALSE))
  # Names, dim and dimnames of the longest argument.
  expect_named(pJohnson(c(a = 1, b = 2), su), c("a", "b"))
  m <- matrix(1:4, 2, dimnames = list(c("r", "s"), c("u", "v")))
  expect_identical(dimnames(dJohnson(m, su)), dimnames(m))
  expect_identical(dim(qJohnson(m / 5, su)), c(2L, 2L))
  several <- data.frame(gamma = c(0, 1), delta = 1, xi = 0, lambda = 1, type = c("SN", "SU"))
  expect_identical(pJohnson(c(0.5, 0.5, 2), several),
                   c(pnorm(0.5), pnorm(1 + asinh(0.5)), pnorm(2)))
  # Zero length anywhere gives zero length.
  expect_identical(dJohnson(numeric(0), su), numeric(0))
  expect_identical(qJohnson(0.5, several[0, ]), numeric(0))
  expect_identical(rJohnson(0, su), numeric(0))
  expect_identical(nrow(sJohnson(several[0, ])), 0L)
  # Integers and logicals are numbers.
  expect_identical(pJohnson(2L, su), pJohnson(2, su))
  # One curve (the values first transformed in a pass of their own) and the
  # same curve recycled element by element give the same values.
  for (p in list(su, curve(0.4, 0.9, 1, 5, "SB"), curve(0.8, 1.2, 3, 2, "SL"), curve(0.3, 1.7, -1, 2, "SN"))) {
    twice <- as.data.frame(p)[c(1, 1), ]
    y <- c(-50, 1.5, 3.2, NA, 5.9, NaN, 20)
    pr <- c(1e-300, 0.2, NA, 0.7, NaN, 1)
    expect_identical(pJohnson(y, p), pJohnson(y, twice), info = p$type)
    expect_identical(pJohnson(y, p, lower.tail = FALSE, log.p = TRUE),
                     pJohnson(y, twice, lower.tail = FALSE, log.p = TRUE), info = p$type)
    expect_identical(qJohnson(pr, p), qJohnson(pr, twice), info = p$type)
    expect_identical(qJohnson(log(pr), p, log.p = TRUE), qJohnson(log(pr), twice, log.p = TRUE))
    expect_identical(dJohnson(y, p, log = TRUE), dJohnson(y, twice, log = TRUE), info = p$type)
  }
  # Several curves in one summary, one row each.
  s <- sJohnson(several)
  expect_identical(s$type, c("SN", "SU"))
  expect_equal(s$mean, c(0, -sqrt(exp(1)) * sinh(1)))
})

# ---- The .C entry points ---------------------------------------------------

# johnson-entries.rds holds the results of the .C entry points of the
# version before the R functions moved to the .Call frame, made by
# tools/store-johnson-entries.R on a fixed grid (inside the support for the
# tails, and beyond it for densities and quantiles).
test_that("the .C entry points give the results they gave before", {
  old <- readRDS(test_path("johnson-entries.rds"))
  call <- function(entry, x, g) .C(entry, as.double(x), as.double(g$gamma), as.double(g$delta),
                                   as.double(g$xi), as.double(g$lambda), as.integer(g$type),
                                   length(x), double(length(x)), NAOK = TRUE, PACKAGE = "Velmora")[[8L]]
  g <- old$grid
  u <- (g$x - g$xi) / g$lambda
  inside <- g$type %in% 1:4 & !is.na(u) & !(g$type == 4 & !(u > 0 & u < 1))
  expect_identical(call("dJohnsonR", g$x, g), old$d)
  expect_identical(call("qJohnsonR", g$p, g), old$q)
  expect_identical(call("pJohnsonR", g$x[inside], g[inside, ]), old$p)
  expect_identical(call("uJohnsonR", g$x[inside], g[inside, ]), old$u)
  w <- old$wide
  expect_identical(call("dJohnsonR", w$x, w), old$dWide)
  expect_identical(call("qJohnsonR", c(0, 1, 0.5)[seq_along(w$x) %% 3 + 1], w), old$qWide)
  curves <- old$grid[!duplicated(old$grid[c("gamma", "delta", "xi", "lambda", "type")]), 3:7]
  set.seed(20)
  r <- with(curves, .C("rJohnsonR", as.double(gamma), as.double(delta), as.double(xi),
                       as.double(lambda), as.integer(type), 40L, nrow(curves), double(40),
                       PACKAGE = "Velmora")[[8L]])
  expect_identical(r, old$r)
  n <- nrow(curves)
  s <- with(curves, .C("sJohnsonR", as.double(gamma), as.double(delta), as.double(xi),
                       as.double(lambda), as.integer(type), n, double(n), double(n), double(n),
                       double(n), double(n), double(n), PACKAGE = "Velmora"))[7:12]
  names(s) <- names(old$s)
  # Every value but the moments of the bounded curves is kept exactly; those
  # were Romberg integrals to the relative tolerance 1e-4 and are now
  # integrated to rounding. Far from the origin (xi = 1000) the old central
  # moments were further off, through the cancellation in x - mean (3.5e-4
  # for the third and fourth): that curve is checked against the
  # high-precision moments above instead.
  bounded <- curves$type == 4
  near <- bounded & abs(curves$xi) < 10
  for (name in c("median", "mode")) expect_identical(s[[name]], old$s[[name]])
  for (name in c("mean", "variance", "third", "fourth")) {
    expect_identical(s[[name]][!bounded], old$s[[name]][!bounded])
    expect_true(all(is.finite(s[[name]][bounded])))
  }
  expect_lt(max(abs(s$mean - old$s$mean)[near] / curves$lambda[near]), 1e-4)
  expect_lt(max(relativeError(s$variance, old$s$variance)[near]), 1e-4)
  expect_lt(max(relativeError(s$fourth, old$s$fourth)[near]), 1e-4)
  expect_lt(max((abs(s$third - old$s$third) / old$s$variance^1.5)[near]), 1e-4)
  fitQ <- function(q) unlist(.C("JohnsonFitR", q[1], q[2], q[3], q[4], q[5], 0, 0, 0, 0, 0L,
                                PACKAGE = "Velmora")[6:10])
  scores <- 1.64485363 * c(1, 0.5, 0, -0.5, -1)
  expect_identical(rbind(fitQ(10 + 2 * scores), fitQ(c(9.1, 4.2, 2.6, 1.9, 1.1)),
                         fitQ(c(3.6, 2.5, 2, 1.4, 0.3)), fitQ(c(0.95, 0.8, 0.5, 0.3, 0.1))),
                   old$quantileFits)
  fitM <- function(m) unlist(.C("JohnsonMomentFitR", m[1], m[2], m[3], m[4], 0, 0, 0, 0, 0L,
                                PACKAGE = "Velmora")[5:9])
  expect_identical(rbind(fitM(c(10, 2, 0, 0)), fitM(c(0, 1, 0.5, 1)), fitM(c(0, 1, 0.5, -0.2)),
                         fitM(c(0, 1, -0.5, -0.2)), fitM(c(3, 2, 6.18, 110.9))), old$momentFits)
})
