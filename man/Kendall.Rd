\name{Kendall}
\alias{Kendall}
\alias{dKendall}
\alias{pKendall}
\alias{qKendall}
\alias{rKendall}
\alias{sKendall}
\title{Kendall's Rank Correlation Tau}
\description{
  Null distribution of Kendall's rank correlation \eqn{\tau}{tau} between
  two rankings of \code{N} items, when all \code{N!} orderings are equally
  likely: point probability, distribution function, quantile function,
  random variates and a summary of moments.
}
\usage{
dKendall(x, N, log = FALSE, exact = NULL)
pKendall(q, N, lower.tail = TRUE, log.p = FALSE, exact = NULL)
qKendall(p, N, lower.tail = TRUE, log.p = FALSE, exact = NULL)
rKendall(n, N)
sKendall(N)
}
\arguments{
  \item{x, q}{vector of values of tau (any real number).}
  \item{p}{vector of probabilities.}
  \item{n}{number of variates; if \code{length(n) > 1}, the length is taken.}
  \item{N}{number of items, a whole number of at least 2.}
  \item{log, log.p}{logical; if \code{TRUE}, probabilities are given as their logarithms.}
  \item{lower.tail}{logical; if \code{TRUE} (the default) probabilities are
    \eqn{P[T \le q]}{P[T <= q]}, otherwise \eqn{P[T > q]}.}
  \item{exact}{\code{NULL} (the default) for the exact distribution up to
    1000 items and the Edgeworth series beyond; \code{TRUE} for the exact
    distribution (up to 1000 items, whose table builds in about half a second), \code{FALSE} for the series.}
}
\details{
  With \eqn{d = N(N-1)/2} pairs, tau takes the values \eqn{2C/d - 1} for a
  count \eqn{C = 0, \dots, d}{C = 0, ..., d} of concordant pairs, which is
  distributed as the number of inversions of a random permutation.
  \code{pKendall(q, N)} is \eqn{P[T \le q]}{P[T <= q]} for any real
  \code{q}, and the upper tail \eqn{P[T > q]}, as base R's discrete
  distributions give them; \code{dKendall} is 0 off the attainable values. A
  value within a few units in the last place of an attainable value (as tau
  computed from data in floating point is) counts as that value.

  The exact distribution is built once per \code{N} (in a fraction of a
  second for 1000 items) and kept for later calls: the probabilities of the
  counts from a convolution of \eqn{N} discrete uniforms, carried to about
  30 digits, with the lower tail summed from the bottom and the upper tail
  from the top, so far tails keep their relative precision, and their
  logarithms, so that for example \eqn{P[T = -1] = 1/N!}{P[T = -1] = 1/N!}
  is right on the log scale where it underflows. Beyond the exact range the
  probabilities come from an Edgeworth series with the fourth and sixth
  cumulants of the count and a continuity correction, clamped to [0, 1], on
  the same grid of attainable values; it loses relative accuracy in the far
  tails. The upper tail and the logarithms are computed directly, not from
  the lower tail.

  \code{qKendall} gives the smallest attainable tau with
  \eqn{P[T \le \tau] \ge p}{P[T <= tau] >= p} (with \code{lower.tail = FALSE},
  \eqn{P[T > \tau] \le p}{P[T > tau] <= p}), comparing \code{p} as given
  with the values \code{pKendall} returns, so that \code{qKendall} and
  \code{pKendall} agree; \code{p = 0} and \code{p = 1} give -1 and 1.
  \code{rKendall} inverts one uniform variate per value (exact up to 1000
  items).

  \code{sKendall} gives the mean and median 0, the mode 0 when \eqn{d} is
  even (when \eqn{d} is odd the two values next to 0 are equally likely and
  the mode is \code{NA}), and the exact variance
  \eqn{2(2N + 5) / (9N(N - 1))}, third central moment 0 and fourth central
  moment, for every \code{N}, from the cumulants of the count (a sum of
  independent uniforms on \eqn{0, \dots, j - 1}{0, ..., j - 1},
  \eqn{j = 1, \dots, N}{j = 1, ..., N}).
}
\value{
  \code{dKendall} gives the probability of \code{x}, \code{pKendall} the
  distribution function, \code{qKendall} the quantiles, \code{rKendall}
  random variates. Values outside [-1, 1] give 0 or 1 (density 0). An
  \code{N} below 2 or not a whole number, and \code{p} outside [0, 1], give
  \code{NaN} with a warning; \code{NA} stays \code{NA}. The arguments are
  recycled to the longest, whose names or dimensions the result keeps.

  \code{sKendall} returns a data frame with columns \code{N}, \code{mean},
  \code{median}, \code{mode}, \code{variance}, \code{third}, \code{fourth}
  (central moments), \code{skewness} and \code{kurtosis} (excess).
}
\references{
  Kendall, M. G. (1938). A new measure of rank correlation.
  \emph{Biometrika}, \bold{30}, 81--93.

  Kendall, M. G. and Gibbons, J. D. (1990). \emph{Rank Correlation
  Methods}, 5th ed. London: Edward Arnold.
}
\seealso{
  \code{\link{KendallTest}} for the test on data, \code{\link{Spearman}},
  \code{\link{cor.test}}, \code{\link{Velmora}}.
}
\examples{
dKendall(c(-1, -1/3, 1/3, 1), 3)   # 1/6 1/3 1/3 1/6
pKendall(1/3, 3)                   # 5/6
pKendall(0.5, 12, lower.tail = FALSE)
qKendall(c(0.025, 0.5, 0.975), 20)
set.seed(1)
rKendall(5, 10)
sKendall(c(5, 12, 30))

## From data: income against area of ten states (no ties). The one-sided
## p-value includes the observed tau.
s <- state.x77[c(1, 5, 9, 13, 17, 21, 25, 29, 33, 37), ]
tau <- cor(s[, "Income"], s[, "Area"], method = "kendall")
pKendall(tau, 10, lower.tail = FALSE) + dKendall(tau, 10)
}
\keyword{distribution}
