# Fitted Johnson curves as objects: still parms lists, with methods, and the
# errors and warnings of fits to data.

su <- list(gamma = 0.5, delta = 1.3, xi = 2, lambda = 3, type = "SU")
scores <- 1.64485363 * c(1, 0.5, 0, -0.5, -1)

test_that("every fit is a classed curve that works as parms", {
  fits <- list(JohnsonFit(rivers), suppressWarnings(JohnsonFit(rivers, "moments")),
               JohnsonQuantileFit(qJohnson(pnorm(scores), su)),
               JohnsonMomentFit(0, 1, 0.5, 1))
  x <- c(300, 500, 1000)
  for (fit in fits) {
    expect_s3_class(fit, "JohnsonFit")
    curve <- coef(fit)
    expect_identical(names(curve), c("gamma", "delta", "xi", "lambda", "type"))
    expect_identical(names(attributes(curve)), "names")
    expect_identical(unclass(fit)[names(curve)], curve)
    expect_identical(dJohnson(x, fit), dJohnson(x, curve))
    expect_identical(qJohnson(c(0.1, 0.9), fit), qJohnson(c(0.1, 0.9), curve))
    expect_identical(sJohnson(fit), sJohnson(curve))
  }
  expect_identical(pJohnson(x, fits[[1]]), pJohnson(x, coef(fits[[1]])))
  # Generic list operations see the plain curve.
  expect_identical(as.data.frame(fits[[1]]), as.data.frame(coef(fits[[1]])))
  expect_identical(unlist(fits[[1]]), unlist(coef(fits[[1]])))
  # The quantiles of a curve give back that curve.
  back <- coef(fits[[3]])
  expect_equal(unlist(back[1:4]), unlist(su[1:4]), tolerance = 1e-6)
})

test_that("several moment fits are a classed data.frame of curves", {
  m <- JohnsonMomentFit(mean = 0, sd = 1, skewness = c(0.5, -0.5), kurtosis = c(1, -0.2))
  expect_s3_class(m, "JohnsonFit")
  expect_s3_class(m, "data.frame")
  curves <- coef(m)
  expect_identical(class(curves), "data.frame")
  expect_identical(curves$type, c("SU", "SB"))
  expect_equal(sJohnson(m)$skewness, c(0.5, -0.5), tolerance = 0.02)
  expect_output(print(m), "Johnson curves fitted to four moments")
  expect_output(print(m[2, ]), "SB")
})

test_that("print, summary and plot run and show the curve", {
  fit <- JohnsonFit(rivers)
  expect_output(print(fit), "fitted to five quantiles of rivers \\(141 values\\)")
  expect_output(print(fit), "type SU")
  s <- summary(fit)
  expect_s3_class(s, "summary.JohnsonFit")
  expect_equal(s$moments, sJohnson(coef(fit)))
  expect_equal(s$sample$mean, mean(rivers))
  expect_equal(s$sample$variance, var(rivers))
  expect_output(print(s), "Moments of the fitted curve")
  expect_output(print(summary(JohnsonMomentFit(1, 2, 0, 0))), "fitted to four moments")
  expect_output(print(JohnsonQuantileFit(c(NA, 1, 2, 3, 4))), "Johnson curve")
  grDevices::pdf(NULL)
  on.exit(grDevices::dev.off())
  expect_identical(plot(fit), fit)
  expect_silent(plot(JohnsonQuantileFit(qJohnson(pnorm(scores), su))))
  expect_silent(plot(JohnsonMomentFit(0, 1, c(0.5, -0.5), c(1, -0.2))))
})

test_that("logLik of a fit to data is the sum of log densities", {
  fit <- JohnsonFit(precip, "moments")
  expect_identical(fit$type, "SB")
  ll <- logLik(fit)
  expect_s3_class(ll, "logLik")
  expect_equal(as.numeric(ll), sum(log(dJohnson(precip, coef(fit)))))
  expect_identical(attr(ll, "nobs"), length(precip))
  expect_identical(attr(ll, "df"), 4L)
  expect_equal(AIC(fit), -2 * as.numeric(ll) + 8)
  # Types with fewer free parameters: SN (location, scale), SL (three).
  cases <- list(list(qnorm(ppoints(1000)), "SN", 2L), list(log(rivers), "SL", 3L),
                list(rivers, "SU", 4L))
  for (case in cases) {
    fit <- JohnsonFit(case[[1]])
    expect_identical(fit$type, case[[2]])
    expect_identical(attr(logLik(fit), "df"), case[[3]])
  }
  # Data outside the support have density 0.
  expect_identical(as.numeric(logLik(suppressWarnings(JohnsonFit(rivers, "moments")))), -Inf)
  expect_error(logLik(JohnsonMomentFit(0, 1, 0.5, 1)), "fit to data")
})

test_that("missing values: an error unless na.rm, which leaves them out", {
  expect_error(JohnsonFit(c(rivers, NA)), "na.rm")
  expect_identical(coef(JohnsonFit(c(NA, rivers, NA), na.rm = TRUE)), coef(JohnsonFit(rivers)))
  expect_identical(coef(JohnsonFit(c(precip, NA), "moments", na.rm = TRUE)),
                   coef(JohnsonFit(precip, "moments")))
  expect_error(JohnsonFit(c(rivers, Inf)), "infinite")
})

test_that("a sample without spread is an error that says so", {
  for (x in list(rep(1, 10), 5, c(2, 2))) {
    expect_error(JohnsonFit(x), "no spread")
    expect_error(JohnsonFit(x, "moments"), "no spread")
  }
  expect_error(JohnsonFit(c(rep(1, 9), 2)), "not all distinct")
})

test_that("data outside a fitted bounded curve's support give a warning naming how many", {
  fit <- suppressWarnings(JohnsonFit(rivers, "moments"))
  expect_identical(fit$type, "SB")
  outside <- sum(rivers <= fit$xi | rivers >= fit$xi + fit$lambda)
  expect_gt(outside, 0)
  expect_warning(JohnsonFit(rivers, "moments"),
                 sprintf("^%d of the 141 data points lie outside the support of the fitted SB",
                         outside))
  expect_no_warning(JohnsonFit(rivers))
  expect_no_warning(JohnsonFit(precip, "moments"))
  expect_no_warning(JohnsonFit(airquality$Temp))
  fit <- suppressWarnings(JohnsonFit(faithful$waiting))
  expect_identical(fit$type, "SB")
  outside <- sum(faithful$waiting <= fit$xi | faithful$waiting >= fit$xi + fit$lambda)
  expect_warning(JohnsonFit(faithful$waiting), sprintf("^%d of the 272 data points", outside))
})
