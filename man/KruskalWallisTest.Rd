\name{KruskalWallisTest}
\alias{KruskalWallisTest}
\alias{KruskalWallisTest.default}
\alias{KruskalWallisTest.formula}
\title{Kruskal-Wallis Test with the Beta Approximation or a Monte Carlo p-Value}
\description{
  The Kruskal-Wallis rank sum test, or its normal-scores form, of equal
  location in several groups, with the p-value from the package's beta
  approximation of the null distribution or by Monte Carlo over random
  rank assignments.
}
\usage{
KruskalWallisTest(x, \dots)

\method{KruskalWallisTest}{default}(x, g, normalScores = FALSE,
                  simulate.p.value = FALSE, B = 10000, \dots)

\method{KruskalWallisTest}{formula}(formula, data, subset, na.action, \dots)
}
\arguments{
  \item{x}{a numeric vector of data values, or a list of numeric vectors,
    one per group.}
  \item{g}{a vector or factor giving the group of each element of
    \code{x}; ignored if \code{x} is a list.}
  \item{normalScores}{logical; if \code{TRUE} the statistic is formed from
    normal scores of the ranks instead of the ranks.}
  \item{simulate.p.value}{logical; if \code{TRUE} the p-value is computed by
    Monte Carlo simulation.}
  \item{B}{the number of random rank assignments of the Monte Carlo p-value.}
  \item{formula}{a formula of the form \code{response ~ group}.}
  \item{data}{an optional matrix or data frame containing the variables in
    the formula.}
  \item{subset}{an optional vector specifying a subset of observations.}
  \item{na.action}{a function which indicates what should happen when the
    data contain \code{NA}s; defaults to \code{getOption("na.action")}.}
  \item{\dots}{further arguments to be passed to or from methods.}
}
\details{
  With scores \eqn{a_i}{a[i]} centred on their mean, the statistic is
  \eqn{H = (N - 1) \sum_j n_j \bar a_j^2 / \sum_i a_i^2}{H = (N - 1) sum_j
  n_j abar_j^2 / sum_i a_i^2}, where \eqn{\bar a_j}{abar_j} is the mean score of
  group \eqn{j}. For the ranks (midranks with ties) this is the
  tie-corrected Kruskal-Wallis statistic of \code{\link{kruskal.test}}; the
  normal scores are the expected normal order statistics
  (\code{\link{normOrder}(N)}) of the ranks \eqn{i}, averaged over tied
  observations, the scores whose variance the distribution functions use.

  The p-value is \code{\link{pKruskalWallis}(H, c, N, U, normalScores,
  lower.tail = FALSE)}, with \eqn{c} groups, \eqn{N} observations and
  \eqn{U} the sum of the reciprocals of the group sizes
  (\code{\link{KruskalWallisU}}). This beta approximation is closer to the
  exact permutation distribution in small designs than the chi-square
  approximation of \code{kruskal.test}. With \code{simulate.p.value = TRUE}
  the scores are assigned to the groups at random \code{B} times and the
  p-value is \eqn{(1 + \#\{H^* \ge H\}) / (B + 1)}{(1 + #{H* >= H}) / (B + 1)},
  as \code{\link{chisq.test}} forms it; the draws use R's random stream.
}
\value{
  A list with class \code{"htest"}: \code{statistic} (\eqn{H}),
  \code{parameter} (the numbers of groups and observations),
  \code{p.value}, \code{method}, \code{data.name} and \code{U}.
}
\references{
  Kruskal, W. H. and Wallis, W. A. (1952). Use of ranks in one-criterion
  variance analysis. \emph{Journal of the American Statistical
  Association}, \bold{47}, 583--621.

  Wallace, D. L. (1959). Simplified beta-approximations to the
  Kruskal-Wallis \eqn{H} test. \emph{Journal of the American Statistical
  Association}, \bold{54}, 225--230.

  Conover, W. J. (1999). \emph{Practical Nonparametric Statistics}, 3rd ed.
  New York: Wiley.
}
\seealso{
  \code{\link{KruskalWallis}} for the distribution, \code{\link{kruskal.test}},
  \code{\link{normOrder}}.
}
\examples{
## Ozone by month in New York, 1973:
KruskalWallisTest(Ozone ~ Month, data = airquality)
kruskal.test(Ozone ~ Month, data = airquality)$p.value   # chi-square
KruskalWallisTest(Ozone ~ Month, data = airquality, normalScores = TRUE)
set.seed(1)
KruskalWallisTest(Ozone ~ Month, data = airquality, simulate.p.value = TRUE,
                  B = 2000)

## Insect counts under six sprays, given as a list of groups:
KruskalWallisTest(split(InsectSprays$count, InsectSprays$spray))
}
\keyword{htest}
