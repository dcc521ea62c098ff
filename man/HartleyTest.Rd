\name{HartleyTest}
\alias{HartleyTest}
\alias{HartleyTest.default}
\alias{HartleyTest.formula}
\title{Hartley's Maximum F-Ratio Test of Equal Variances}
\description{
  Tests the homogeneity of the variances of several normal samples by the
  ratio of the largest to the smallest sample variance.
}
\usage{
HartleyTest(x, \dots)

\method{HartleyTest}{default}(x, g, \dots)

\method{HartleyTest}{formula}(formula, data, subset, na.action, \dots)
}
\arguments{
  \item{x}{a numeric vector of data values, or a list of numeric vectors,
    one per group.}
  \item{g}{a vector or factor giving the group of each element of
    \code{x}; ignored if \code{x} is a list.}
  \item{formula}{a formula of the form \code{response ~ group}.}
  \item{data}{an optional matrix or data frame containing the variables in
    the formula.}
  \item{subset}{an optional vector specifying a subset of observations.}
  \item{na.action}{a function which indicates what should happen when the
    data contain \code{NA}s; defaults to \code{getOption("na.action")}.}
  \item{\dots}{further arguments to be passed to or from methods.}
}
\details{
  The statistic is the largest over the smallest of the \eqn{k} group
  variances; the p-value its upper tail \code{\link{pmaxFratio}(F, df, k,
  lower.tail = FALSE)}, exact for \eqn{k} independent variance estimates
  on \eqn{df = n - 1} degrees of freedom each (groups of \eqn{n}
  observations from normal populations). With unequal group sizes the
  test takes the smallest size minus one as \eqn{df}, with a warning: the
  larger groups' variances vary less, so the p-value is conservative. Every
  group needs two observations and a positive variance.

  The classical printed tables of the upper 5\% and 1\% points are
  approximate for \eqn{k \ge 3}{k >= 3}: \code{\link{qmaxFratio}} gives the
  exact points (for example for \eqn{df = 8} and \eqn{k = 12} the 1\% point
  is 20.244, where the tables print 21).
}
\value{
  A list with class \code{"htest"}: \code{statistic}, \code{parameter}
  (\code{df} and \code{k}), \code{p.value}, \code{estimate} (the largest
  and smallest variance), \code{method} and \code{data.name}.
}
\references{
  Hartley, H. O. (1950). The maximum F-ratio as a short-cut test for
  heterogeneity of variance. \emph{Biometrika}, \bold{37}, 308--312.

  David, H. A. (1952). Upper 5 and 1\% points of the maximum F-ratio.
  \emph{Biometrika}, \bold{39}, 422--424.
}
\seealso{
  \code{\link{maxFratio}} for the distribution, \code{\link{bartlett.test}},
  \code{\link{fligner.test}}, \code{\link{var.test}}.
}
\examples{
## Six insect sprays, twelve counts each:
HartleyTest(count ~ spray, data = InsectSprays)
## The counts' square roots have more equal variances:
HartleyTest(sqrt(count) ~ spray, data = InsectSprays)
## Exact upper 5\% point for this design, and a 1\% point of the tables
qmaxFratio(0.95, df = 11, k = 6)
qmaxFratio(0.99, df = 8, k = 12)   # printed: 21
}
\keyword{htest}
