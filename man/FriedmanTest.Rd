\name{FriedmanTest}
\alias{FriedmanTest}
\alias{FriedmanTest.default}
\alias{FriedmanTest.formula}
\title{Friedman's Rank Sum Test with Exact p-Values}
\description{
  Friedman's test of equal treatment effects in an unreplicated complete
  block design, with the exact null distribution of the statistic where the
  package stores it and its beta approximation elsewhere.
}
\usage{
FriedmanTest(y, \dots)

\method{FriedmanTest}{default}(y, groups, blocks, exact = NULL, \dots)

\method{FriedmanTest}{formula}(formula, data, subset, na.action, \dots)
}
\arguments{
  \item{y}{either a numeric vector of data values, or a data matrix with the
    blocks in its rows and the groups (treatments) in its columns.}
  \item{groups}{a vector giving the group of each element of \code{y};
    ignored if \code{y} is a matrix.}
  \item{blocks}{a vector giving the block of each element of \code{y};
    ignored if \code{y} is a matrix.}
  \item{exact}{\code{NULL} (the default), \code{TRUE} or \code{FALSE}: see
    Details.}
  \item{formula}{a formula of the form \code{a ~ b | c}, where \code{a},
    \code{b} and \code{c} give the data values and the corresponding groups
    and blocks.}
  \item{data}{an optional matrix or data frame containing the variables in
    the formula.}
  \item{subset}{an optional vector specifying a subset of observations.}
  \item{na.action}{a function which indicates what should happen when the
    data contain \code{NA}s; defaults to \code{getOption("na.action")}.}
  \item{\dots}{further arguments to be passed to or from methods.}
}
\details{
  The data are ranked within each block; blocks with a missing value are
  left out. The statistic is Friedman's chi-square
  \eqn{12 S / (N r (r + 1))}{12 S / (N r (r + 1))}, with \eqn{S} the sum of
  squared deviations of the rank sums of the \eqn{r} groups over \eqn{N}
  blocks; with ties (midranks) it is divided by the usual correction, and
  equals the statistic of \code{\link{friedman.test}}.

  The p-value is the upper tail \eqn{P[X \ge x]}{P[X >= x]} of the
  statistic, the observed value included, from \code{\link{pFriedman}} and
  \code{\link{dFriedman}}. They are exact (stored tables of the enumerated
  distribution) for 3 groups in up to 30 blocks, 4 groups in up to 15 and
  5 groups in up to 8, and use the beta approximation of Kendall's
  coefficient of concordance elsewhere; the method line says which. With
  ties the tie-corrected statistic is referred to the beta approximation,
  for every design (the exact tables describe untied ranks only).
  \code{exact = NULL} takes this choice; \code{exact = TRUE} warns when the
  p-value cannot be exact (ties, or a design without a table) and gives the
  approximation; \code{exact = FALSE} gives the approximation for a stored
  design too.

  At least 3 groups and 2 complete blocks are needed.
}
\value{
  A list with class \code{"htest"}: \code{statistic} (Friedman's
  chi-square), \code{parameter} (the numbers of groups and blocks),
  \code{p.value}, \code{method} and \code{data.name}.
}
\references{
  Friedman, M. (1937). The use of ranks to avoid the assumption of normality
  implicit in the analysis of variance. \emph{Journal of the American
  Statistical Association}, \bold{32}, 675--701.

  Kendall, M. G. and Babington Smith, B. (1939). The problem of \eqn{m}
  rankings. \emph{Annals of Mathematical Statistics}, \bold{10}, 275--287.

  Hollander, M. and Wolfe, D. A. (1999). \emph{Nonparametric Statistical
  Methods}, 2nd ed. New York: Wiley.
}
\seealso{
  \code{\link{Friedman}} for the distribution, \code{\link{friedman.test}}
  for the chi-square approximation, \code{\link{SpearmanTest}} for the
  case of two blocks seen as a correlation.
}
\examples{
## Death rates in Virginia (1940): four population groups ranked within
## each of five age groups. The exact p-value:
FriedmanTest(VADeaths)
friedman.test(VADeaths)$p.value          # chi-square approximation

## Warp breaks, mean per tension and wool, as a formula (2 blocks):
wb <- aggregate(breaks ~ tension + wool, data = warpbreaks, FUN = mean)
FriedmanTest(breaks ~ tension | wool, data = wb)
}
\keyword{htest}
