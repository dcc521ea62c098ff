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
dKendall(x, N, log = FALSE)
pKendall(q, N, lower.tail = TRUE, log.p = FALSE)
qKendall(p, N, lower.tail = TRUE, log.p = FALSE)
rKendall(n, N)
sKendall(N)
}
\arguments{
  \item{x, q}{vector of values of tau, in [-1, 1].}
  \item{p}{vector of probabilities.}
  \item{n}{number of variates; if \code{length(n) > 1}, the length is taken.}
  \item{N}{number of items, a whole number of at least 2.}
  \item{log, log.p}{logical; if \code{TRUE}, probabilities are given as their logarithms.}
  \item{lower.tail}{logical; if \code{TRUE} (the default) probabilities are
    \eqn{P[T \le q]}{P[T <= q]}, otherwise \eqn{P[T > q]}.}
}
\details{
  With \eqn{d = N(N-1)/2} pairs, tau takes the values \eqn{2C/d - 1} for a
  count \eqn{C = 0, \dots, d}{C = 0, ..., d} of concordant pairs, which is
  distributed as the number of inversions of a random permutation. A value
  of tau between two attainable values is taken to the nearest count,
  halves upwards.

  For \eqn{N \le 12}{N <= 12} the probabilities are exact: numbers of
  permutations divided by \eqn{N!}. For larger \code{N} they come from an
  Edgeworth series with the fourth and sixth cumulants of the count and a
  continuity correction, clamped to [0, 1]; \eqn{P[T \le 1] = 1}{P[T <= 1] = 1}
  exactly. The upper tail is computed directly, not as one minus the lower
  tail, so small upper-tail probabilities keep their precision.

  \code{qKendall} gives the smallest attainable tau whose lower-tail
  probability reaches \code{p}; \code{p = 0} and \code{p = 1} give -1 and 1.
  \code{rKendall} inverts one uniform variate per value.

  \code{sKendall} gives the mean and median 0, the mode 0 when \eqn{d} is
  even (when \eqn{d} is odd the two values next to 0 are equally likely and
  the mode is \code{NA}), the exact variance \eqn{2(2N + 5) / (9N(N - 1))},
  third central moment 0, and as fourth moment the library's estimate: the
  probability-weighted mean of \eqn{\tau^4}{tau^4} over 128 points spanning
  the central 98\% of the distribution, \code{NA} for \eqn{N \le 3}{N <= 3}.
  Because the tails are left out, the estimate runs below the exact fourth
  moment (by about a third).
}
\value{
  \code{dKendall} gives the probability of the attainable value nearest to
  \code{x}, \code{pKendall} the distribution function, \code{qKendall} the
  quantiles, \code{rKendall} random variates. Invalid arguments give
  \code{NA}; a \code{N} that is not a whole number gives \code{NA} with a
  warning. The length of the result is that of the longest argument.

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
