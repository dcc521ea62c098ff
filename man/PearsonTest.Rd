\name{PearsonTest}
\alias{PearsonTest}
\alias{PearsonTest.default}
\alias{PearsonTest.formula}
\title{Exact Test and Confidence Interval for a Correlation Coefficient}
\description{
  Tests \eqn{H_0: \rho = \rho_0}{H0: rho = rho0} for the correlation of a
  bivariate normal population from the exact distribution of the sample
  correlation coefficient, for any \eqn{\rho_0}{rho0} in (-1, 1), and gives
  the exact confidence interval for \eqn{\rho}{rho}.
}
\usage{
PearsonTest(x, \dots)

\method{PearsonTest}{default}(x, y, rho = 0,
            alternative = c("two.sided", "less", "greater"),
            conf.level = 0.95, \dots)

\method{PearsonTest}{formula}(formula, data, subset, na.action, \dots)
}
\arguments{
  \item{x, y}{numeric vectors of data values of the same length.}
  \item{rho}{the correlation \eqn{\rho_0}{rho0} under the null hypothesis,
    in (-1, 1).}
  \item{alternative}{the alternative hypothesis: \code{"two.sided"}
    (default), \code{"greater"} or \code{"less"}.}
  \item{conf.level}{the confidence level of the interval.}
  \item{formula}{a formula of the form \code{~ u + v}.}
  \item{data}{an optional matrix or data frame containing the variables in
    the formula.}
  \item{subset}{an optional vector specifying a subset of observations.}
  \item{na.action}{a function which indicates what should happen when the
    data contain \code{NA}s; defaults to \code{getOption("na.action")}.}
  \item{\dots}{further arguments to be passed to or from methods.}
}
\details{
  The one-sided p-values are the tails \eqn{P[R \ge r]}{P[R >= r]} and
  \eqn{P[R \le r]}{P[R <= r]} of the correlation \eqn{R} of \eqn{N} pairs
  at \eqn{\rho_0}{rho0} (\code{\link{pPearson}}); the two-sided p-value is
  twice the smaller, at most 1. For \eqn{\rho_0 = 0}{rho0 = 0} the
  distribution of \eqn{R} is that of \eqn{t = r \sqrt{(N - 2) / (1 -
  r^2)}}{t = r sqrt((N - 2) / (1 - r^2))} on \eqn{N - 2} degrees of freedom,
  which is used in closed form: the test is then that of
  \code{\link{cor.test}}, with statistic \eqn{t}. For other
  \eqn{\rho_0}{rho0} the statistic is \eqn{r}.

  The interval inverts the same tails in \eqn{\rho}{rho}: its lower bound
  is the \eqn{\rho}{rho} at which \eqn{P[R \ge r]}{P[R >= r]} equals
  \eqn{(1 - \code{conf.level}) / 2}{(1 - conf.level) / 2}, its upper bound
  the one at which \eqn{P[R \le r]}{P[R <= r]} does (one-sided intervals
  put all of \eqn{1 - \code{conf.level}}{1 - conf.level} in one tail). So
  \eqn{\rho_0}{rho0} lies inside the interval exactly when the two-sided
  p-value exceeds \eqn{1 - \code{conf.level}}{1 - conf.level}.
  \code{cor.test} gives Fisher's \eqn{z} interval instead, which is
  approximate.
}
\value{
  A list with class \code{"htest"}: \code{statistic}, \code{parameter},
  \code{p.value}, \code{estimate} (\code{cor}), \code{null.value},
  \code{alternative}, \code{conf.int}, \code{method} and \code{data.name}.
}
\references{
  Fisher, R. A. (1915). Frequency distribution of the values of the
  correlation coefficient in samples from an indefinitely large population.
  \emph{Biometrika}, \bold{10}, 507--521.

  Hotelling, H. (1953). New light on the correlation coefficient and its
  transforms. \emph{Journal of the Royal Statistical Society B}, \bold{15},
  193--232.
}
\seealso{
  \code{\link{Pearson}} for the distribution, \code{\link{cor.test}},
  \code{\link{SpearmanTest}}.
}
\examples{
## Eruption length and waiting time of Old Faithful:
PearsonTest(~ eruptions + waiting, data = faithful, rho = 0.85)

## Speed and stopping distance of cars: the test of rho = 0 is cor.test's,
## the interval exact.
PearsonTest(cars$speed, cars$dist)
cor.test(cars$speed, cars$dist)$conf.int
PearsonTest(cars$speed, cars$dist, rho = 0.6, alternative = "greater")$p.value
}
\keyword{htest}
