\name{Friedman}
\alias{Friedman}
\alias{dFriedman}
\alias{pFriedman}
\alias{qFriedman}
\alias{rFriedman}
\alias{sFriedman}
\title{Null Distribution of Friedman's Rank Statistic}
\description{
  Point probability, distribution function, quantile function, random
  variates and summary of the null distribution of Friedman's chi-square
  statistic for \code{r} treatments ranked within each of \code{N} blocks.
}
\usage{
dFriedman(x, r, N, log = FALSE)
pFriedman(q, r, N, lower.tail = TRUE, log.p = FALSE)
qFriedman(p, r, N, lower.tail = TRUE, log.p = FALSE)
rFriedman(n, r, N)
sFriedman(r, N)
}
\arguments{
  \item{x, q}{vector of values of the statistic, on the chi-square scale
    \eqn{12 S / (N r (r + 1))}{12 S / (N r (r + 1))}.}
  \item{p}{vector of probabilities.}
  \item{n}{number of variates; if \code{length(n) > 1}, the length is taken.}
  \item{r}{number of treatments, a whole number of at least 3.}
  \item{N}{number of blocks, a whole number of at least 2.}
  \item{log, log.p}{logical; if \code{TRUE}, probabilities are given as
    their logarithms.}
  \item{lower.tail}{logical; if \code{TRUE}, probabilities are
    \eqn{P[X \le x]}{P[X <= x]}, otherwise \eqn{P[X > x]}{P[X > x]}.}
}
\details{
  With \eqn{R_j} the sum over the blocks of the ranks of treatment
  \eqn{j}, \eqn{S = \sum_j (R_j - N(r+1)/2)^2}{S = sum (R_j - N(r + 1)/2)^2}
  and the statistic is \eqn{12 S / (N r (r + 1))}{12 S / (N r (r + 1))},
  which ranges from 0 to \eqn{N (r - 1)}{N (r - 1)}. \eqn{S}{S} lies on the
  lattice of steps of 2 from 0 (from \eqn{r/4}{r/4} modulo 2 when \eqn{r}{r}
  is even and \eqn{N}{N} odd) to its largest value \eqn{M}{M}.

  The distribution is exact for \eqn{r = 3}{r = 3} and \eqn{N \le 30}{N <= 30},
  \eqn{r = 4}{r = 4} and \eqn{N \le 15}{N <= 15}, \eqn{r = 5}{r = 5} and
  \eqn{N \le 8}{N <= 8}, and \eqn{N = 2}{N = 2} for \eqn{r \le 11}{r <= 11}
  (the tables of \code{\link{Spearman}}): each probability is a count of
  rank configurations, computed by enumerating the rankings, over the total
  \eqn{(r!)^{N-1}}{(r!)^(N - 1)}, rounded once, so the lower tail and the
  upper tail are each exact to rounding. Elsewhere \eqn{1 - W}{1 - W}, with
  Kendall's concordance \eqn{W = (S - 1)/(M + 2)}{W = (S - 1)/(M + 2)}
  corrected for continuity, is taken as beta distributed with shapes
  \eqn{(N - 1) v / 2}{(N - 1) v/2} and \eqn{v / 2}{v/2},
  \eqn{v = r - 1 - 2/N}{v = r - 1 - 2/N}, on the points of the lattice:
  \eqn{P[X > x]}{P[X > x]} at a point is that beta probability at the next one.

  As for base R's discrete distributions, \code{pFriedman} gives
  \eqn{P[X \le x]}{P[X <= x]} for any real \code{x}; a value within a few
  units in the last place of an attainable value (relative to
  \eqn{N(r - 1)}{N(r - 1)}) counts as that value, as a statistic computed in
  floating point should. \code{dFriedman} is 0 off the attainable values.
  \code{qFriedman} gives the smallest attainable value whose lower tail
  reaches \code{p} (whose upper tail is at most \code{p} for
  \code{lower.tail = FALSE}), solving in the scale given, so it agrees with
  \code{pFriedman} where the distribution is exact. \code{rFriedman} inverts
  one uniform per variate through it.

  Values outside \eqn{[0, N(r - 1)]}{[0, N(r - 1)]} have density 0 and
  distribution function 0 or 1. Designs with \eqn{r < 3}{r < 3} or
  \eqn{N < 2}{N < 2}, non-whole \code{r} or \code{N}, and probabilities
  outside \eqn{[0, 1]}{[0, 1]} give \code{NaN} with a warning; \code{NA}
  stays \code{NA}.
}
\value{
  \code{dFriedman}, \code{pFriedman} and \code{qFriedman} give vectors as
  long as the longest argument, \code{rFriedman} a vector of \code{n}
  variates. \code{sFriedman} gives a data frame with columns \code{r},
  \code{N}, \code{mean}, \code{median}, \code{mode}, \code{variance},
  \code{third} and \code{fourth} (central moments), \code{skewness} and
  \code{kurtosis} (excess). Mean, variance, third and fourth moments are
  exact. The median and mode are those of the library's own routines: for
  \eqn{r \le 5}{r <= 5} within the exact designs, the median interpolates the
  exact distribution function at 0.5 below the smallest point of the grid of
  whole units of \eqn{S}{S} that reaches 0.5; for other designs (two blocks
  of more than 5 treatments included) it is that point of the
  approximation's distribution function. The mode is the first maximum, over
  128 points from 0 to \eqn{N(r - 1)}{N(r - 1)}, of the probability of the
  attainable value at or below each point.
}
\references{
  Friedman, M. (1937). The use of ranks to avoid the assumption of normality
  implicit in the analysis of variance. \emph{Journal of the American
  Statistical Association}, \bold{32}, 675--701.

  Kendall, M. G. and Babington Smith, B. (1939). The problem of \eqn{m}
  rankings. \emph{Annals of Mathematical Statistics}, \bold{10}, 275--287.
}
\seealso{
  \code{\link{FriedmanTest}} for the test on data, \code{\link{Spearman}},
  \code{\link{friedman.test}}, \code{\link{Velmora}}.
}
\examples{
## Three treatments in two blocks: the statistic takes 0, 1, 3 and 4.
dFriedman(c(0, 1, 3, 4), 3, 2)
pFriedman(3, 3, 2, lower.tail = FALSE)

## Exact and approximate upper tails of an observed statistic.
pFriedman(7.6, r = 4, N = 6, lower.tail = FALSE)
pFriedman(7.6, r = 4, N = 20, lower.tail = FALSE)

qFriedman(c(0.9, 0.95, 0.99), 3, 10)
set.seed(1)
rFriedman(5, 4, 6)
sFriedman(3:5, 4)

## From data: death rates in Virginia, four groups ranked within five age
## groups. The p-value includes the observed value.
ranks <- t(apply(VADeaths, 1, rank))
x <- 12 * sum((colSums(ranks) - 5 * 5 / 2)^2) / (5 * 4 * 5)
pFriedman(x, r = 4, N = 5, lower.tail = FALSE) + dFriedman(x, r = 4, N = 5)
FriedmanTest(VADeaths)$p.value
}
