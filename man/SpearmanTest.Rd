\name{SpearmanTest}
\alias{SpearmanTest}
\alias{SpearmanTest.default}
\alias{SpearmanTest.formula}
\alias{KendallTest}
\alias{KendallTest.default}
\alias{KendallTest.formula}
\title{Rank Correlation Tests with Exact p-Values}
\description{
  Tests of association between paired samples by Spearman's \eqn{\rho}{rho}
  or Kendall's \eqn{\tau}{tau}, with exact p-values where the package's
  null distributions are exact.
}
\usage{
SpearmanTest(x, \dots)
\method{SpearmanTest}{default}(x, y, alternative = c("two.sided", "less", "greater"),
             exact = NULL, \dots)
\method{SpearmanTest}{formula}(formula, data, subset, na.action, \dots)

KendallTest(x, \dots)
\method{KendallTest}{default}(x, y, alternative = c("two.sided", "less", "greater"),
            exact = NULL, \dots)
\method{KendallTest}{formula}(formula, data, subset, na.action, \dots)
}
\arguments{
  \item{x, y}{numeric vectors of data values of the same length.}
  \item{alternative}{the alternative hypothesis: \code{"two.sided"}
    (default), \code{"greater"} (positive association) or \code{"less"}.}
  \item{exact}{\code{NULL} (the default), \code{TRUE} or \code{FALSE}:
    whether an exact p-value is wanted; see Details.}
  \item{formula}{a formula of the form \code{~ u + v}, \code{u} and
    \code{v} numeric variables of the same length.}
  \item{data}{an optional matrix or data frame containing the variables in
    the formula.}
  \item{subset}{an optional vector specifying a subset of observations.}
  \item{na.action}{a function which indicates what should happen when the
    data contain \code{NA}s; defaults to \code{getOption("na.action")}.}
  \item{\dots}{further arguments to be passed to or from methods.}
}
\details{
  Incomplete pairs are left out. The estimates are those of
  \code{\link{cor.test}}; one-sided p-values include the observed value,
  \eqn{P[R \ge r]}{P[R >= r]} or \eqn{P[R \le r]}{P[R <= r]}, and the
  two-sided p-value is twice the smaller of them, at most 1, as
  \code{cor.test} forms it.

  \code{SpearmanTest} gives the statistic \eqn{S}, the sum of squared rank
  differences, which without ties is a whole number, so that
  \eqn{\rho}{rho} lies on the exact grid. Its p-values come from
  \code{\link{pSpearman}} and \code{\link{dSpearman}}: exact for up to 11
  items (they agree with full enumeration to a few units in the 15th
  digit), the beta approximation beyond. \code{exact = TRUE} warns beyond
  11 items; \code{exact = FALSE} takes the \eqn{t} approximation of
  \code{cor.test} for up to 11 items.

  \code{KendallTest} gives the statistic \eqn{T}, the number of concordant
  pairs, and p-values from \code{\link{pKendall}} and
  \code{\link{dKendall}} with the same \code{exact} argument: by default
  exact up to the package's bound (at least 1000 items), an Edgeworth series
  beyond or with \code{exact = FALSE}.

  With ties neither distribution applies: both tests then warn, as
  \code{cor.test} does, and take \code{cor.test}'s approximations (for
  Spearman's \eqn{\rho}{rho} the \eqn{t} distribution; for Kendall's
  \eqn{\tau_b}{tau-b} the normal distribution of the score with the variance
  corrected for ties, statistic \eqn{z}).
}
\value{
  A list with class \code{"htest"}: \code{statistic}, \code{p.value},
  \code{estimate} (\code{rho} or \code{tau}), \code{null.value},
  \code{alternative}, \code{method} (naming the distribution used) and
  \code{data.name}.
}
\references{
  Spearman, C. (1904). The proof and measurement of association between
  two things. \emph{American Journal of Psychology}, \bold{15}, 72--101.

  Kendall, M. G. (1938). A new measure of rank correlation.
  \emph{Biometrika}, \bold{30}, 81--93.

  Kendall, M. G. and Gibbons, J. D. (1990). \emph{Rank Correlation
  Methods}, 5th ed. London: Edward Arnold.
}
\seealso{
  \code{\link{Spearman}}, \code{\link{Kendall}}, \code{\link{cor.test}},
  \code{\link{PearsonTest}}.
}
\examples{
## Stopping distance against speed of 50 cars (with ties):
SpearmanTest(~ speed + dist, data = cars)

## Hunter L against panel scores (Hollander and Wolfe), no ties:
x <- c(44.4, 45.9, 41.9, 53.3, 44.7, 44.1, 50.7, 45.2, 60.1)
y <- c( 2.6,  3.1,  2.5,  5.0,  3.6,  4.0,  5.2,  2.8,  3.8)
SpearmanTest(x, y, alternative = "greater")
KendallTest(x, y, alternative = "greater")

## Ten states: income against life expectancy, no ties.
s <- as.data.frame(state.x77[c(1, 5, 9, 13, 17, 21, 25, 29, 33, 37), ])
KendallTest(s$Income, s$`Life Exp`)
SpearmanTest(~ Income + `Life Exp`, data = s)
}
\keyword{htest}
