# The conventions every family's d, p and q functions share, as base R's
# distribution functions have them: one table of families, one test per
# convention.

sb <- list(gamma = 0.5, delta = 1.2, xi = 0, lambda = 2, type = "SB")
families <- list(
  invGauss = list(d = function(x, ...) dinvGauss(x, 1, 2, ...),
                  p = function(q, ...) pinvGauss(q, 1, 2, ...),
                  q = function(p, ...) qinvGauss(p, 1, 2, ...),
                  inside = c(0.5, 1.5), below = -1, above = Inf,
                  invalid = function() pinvGauss(1, -1, 2)),
  Pearson = list(d = function(x, ...) dPearson(x, 10, 0.3, ...),
                 p = function(q, ...) pPearson(q, 10, 0.3, ...),
                 q = function(p, ...) qPearson(p, 10, 0.3, ...),
                 inside = c(-0.2, 0.4), below = -1.5, above = 1.5,
                 invalid = function() pPearson(0.1, 10, 2)),
  KruskalWallis = list(d = function(x, ...) dKruskalWallis(x, 3, 15, 0.6, ...),
                       p = function(q, ...) pKruskalWallis(q, 3, 15, 0.6, ...),
                       q = function(p, ...) qKruskalWallis(p, 3, 15, 0.6, ...),
                       inside = c(2, 6), below = -1, above = 20,
                       invalid = function() pKruskalWallis(2, 3, 15, 10)),
  Friedman = list(d = function(x, ...) dFriedman(x, 3, 5, ...),
                  p = function(q, ...) pFriedman(q, 3, 5, ...),
                  q = function(p, ...) qFriedman(p, 3, 5, ...),
                  inside = c(2.8, 6.4), below = -1, above = 1e6,
                  invalid = function() pFriedman(2, 3.5, 5)),
  Spearman = list(d = function(x, ...) dSpearman(x, 6, ...),
                  p = function(q, ...) pSpearman(q, 6, ...),
                  q = function(p, ...) qSpearman(p, 6, ...),
                  inside = c(-0.2, 0.6), below = -2, above = 2,
                  invalid = function() pSpearman(0.2, 6.5)),
  Kendall = list(d = function(x, ...) dKendall(x, 8, ...),
                 p = function(q, ...) pKendall(q, 8, ...),
                 q = function(p, ...) qKendall(p, 8, ...),
                 inside = c(-2 / 7, 3 / 7), below = -2, above = 2,
                 invalid = function() pKendall(0.2, 8.5)),
  maxFratio = list(d = function(x, ...) dmaxFratio(x, 5, 3, ...),
                   p = function(q, ...) pmaxFratio(q, 5, 3, ...),
                   q = function(p, ...) qmaxFratio(p, 5, 3, ...),
                   inside = c(2, 6), below = 0.5, above = Inf,
                   invalid = function() pmaxFratio(2, 0, 3)),
  Johnson = list(d = function(x, ...) dJohnson(x, sb, ...),
                 p = function(q, ...) pJohnson(q, sb, ...),
                 q = function(p, ...) qJohnson(p, sb, ...),
                 inside = c(0.5, 1.5), below = -1, above = 3,
                 invalid = function() pJohnson(1, modifyList(sb, list(delta = 0)))),
  hypergeometric = list(d = function(x, ...) dghyper(x, 5, 3, 10, ...),
                        p = function(q, ...) pghyper(q, 5, 3, 10, ...),
                        q = function(p, ...) qghyper(p, 5, 3, 10, ...),
                        inside = c(1, 2), below = -1, above = 100,
                        invalid = function() pghyper(1, 5, 30, 10)))

test_that("results keep the names and dim of the longest argument; zero length gives zero length", {
  for (name in names(families)) {
    f <- families[[name]]
    x <- f$inside
    expect_identical(names(f$p(c(a = x[1], b = x[2]))), c("a", "b"), info = name)
    expect_identical(dim(f$d(matrix(rep(x, 2), 2))), c(2L, 2L), info = name)
    expect_identical(f$p(numeric(0)), numeric(0), info = name)
    expect_identical(f$q(numeric(0)), numeric(0), info = name)
  }
})

test_that("flags read as base R reads them: 1 and NA are TRUE", {
  for (name in names(families)) {
    f <- families[[name]]
    x <- f$inside
    expect_identical(f$p(x, lower.tail = 1), f$p(x), info = name)
    expect_identical(f$p(x, lower.tail = NA), f$p(x), info = name)
    expect_identical(f$p(x, log.p = 1), f$p(x, log.p = TRUE), info = name)
    expect_identical(f$d(x, log = 1), f$d(x, log = TRUE), info = name)
    expect_equal(f$p(x, log.p = TRUE), log(f$p(x)), info = name)
    expect_equal(f$p(x, lower.tail = FALSE, log.p = TRUE), log(f$p(x, lower.tail = FALSE)),
                 info = name)
  }
})

test_that("NA stays NA, NaN stays NaN, without a warning", {
  for (name in names(families)) {
    f <- families[[name]]
    for (g in list(f$d, f$p, f$q)) {
      expect_silent(out <- g(c(NA, NaN)))
      expect_identical(is.nan(out), c(FALSE, TRUE), info = name)
      expect_true(all(is.na(out)), info = name)
    }
  }
})

test_that("outside the support: density 0, distribution function 0 or 1", {
  for (name in names(families)) {
    f <- families[[name]]
    expect_identical(f$d(c(f$below, f$above)), c(0, 0), info = name)
    expect_identical(f$d(f$below, log = TRUE), -Inf, info = name)
    expect_identical(f$p(c(f$below, f$above)), c(0, 1), info = name)
    expect_identical(f$p(c(f$below, f$above), lower.tail = FALSE), c(1, 0), info = name)
    expect_identical(f$p(f$below, log.p = TRUE), -Inf, info = name)
  }
})

test_that("invalid parameters and probabilities give NaN with one warning", {
  for (name in names(families)) {
    f <- families[[name]]
    expect_warning(out <- f$invalid(), "NaNs produced", info = name)
    expect_true(is.nan(out), info = name)
    expect_warning(out <- f$q(c(-0.5, 1.5, 0.5)), "NaNs produced", info = name)
    expect_identical(is.nan(out), c(TRUE, TRUE, FALSE), info = name)
  }
})

test_that("a non-numeric argument is an error naming the argument and the function", {
  for (name in names(families)) {
    f <- families[[name]]
    e <- tryCatch(f$p("a"), error = function(e) e)
    expect_match(conditionMessage(e), "'q'", info = name)
    expect_false(startsWith(conditionMessage(e), "\n"), info = name)
  }
  e <- tryCatch(pinvGauss("a", 1, 2), error = function(e) e)
  expect_identical(deparse(conditionCall(e)), 'pinvGauss("a", 1, 2)')
})
