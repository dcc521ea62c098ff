\name{KruskalWallis}
\alias{KruskalWallis}
\alias{dKruskalWallis}
\alias{pKruskalWallis}
\alias{qKruskalWallis}
\alias{rKruskalWallis}
\alias{sKruskalWallis}
\alias{KruskalWallisU}
\title{The Kruskal-Wallis Statistic}
\description{
  Density, distribution function, quantile function, random generation and
  summary of the null distribution of the Kruskal-Wallis statistic H for
  \code{c} groups and \code{N} observations in all, in its rank form or its
  normal-scores form. \eqn{H/(N-1)} is approximated by a beta distribution
  with mean \eqn{(c-1)/(N-1)} and the exact variance of the statistic, which
  depends on the group sizes only through \code{U}, the sum of their
  reciprocals.
}
\usage{
dKruskalWallis(x, c, N, U, normalScores = FALSE, log = FALSE)
pKruskalWallis(q, c, N, U, normalScores = FALSE, lower.tail = TRUE, log.p = FALSE)
qKruskalWallis(p, c, N, U, normalScores = FALSE, lower.tail = TRUE, log.p = FALSE)
rKruskalWallis(n, c, N, U, normalScores = FALSE)
sKruskalWallis(c, N, U, normalScores = FALSE)
KruskalWallisU(sizes)
}
\arguments{
  \item{x, q}{vector of values of the statistic.}
  \item{p}{vector of probabilities.}
  \item{n}{number of values to draw; if \code{length(n) > 1}, the length is taken.}
  \item{c}{number of groups (whole number).}
  \item{N}{total number of observations (whole number).}
  \item{U}{sum of the reciprocals of the group sizes; valid for
    \eqn{0 < U \le c - 1 + 1/(N - c + 1)}.}
  \item{normalScores}{logical: the normal-scores form of the statistic
    (scores \eqn{\Phi^{-1}((i - 0.375)/(N + 0.25))}) instead of ranks.}
  \item{log, log.p}{logical; if \code{TRUE}, densities and probabilities are given as logs.}
  \item{lower.tail}{logical; if \code{TRUE}, probabilities are \eqn{P[H \le q]},
    otherwise \eqn{P[H > q]}.}
  \item{sizes}{vector of group sizes.}
}
\details{
  Vector arguments are recycled to the longest length, as in
  \code{\link{dbeta}}. Missing arguments give \code{NA}; \code{U} outside its
  range, or \code{c} and \code{N} that are not whole numbers, give \code{NaN}
  with a warning. Outside \eqn{[0, N - 1]} the density is 0 and the
  distribution function 0 or 1. The density, both tails and the quantiles
  are those of the approximating beta distribution, computed in the
  requested tail and scale (\code{lower.tail}, \code{log.p}). For the
  normal-scores form the variance uses the exact expected normal scores
  (\code{\link{normOrder}}) up to 10000 observations, Blom's scores beyond.
  The summary gives the moments, median and mode of the approximating
  distribution in closed form. Random values are drawn by inversion, one
  uniform each.
}
\value{
  \code{dKruskalWallis} gives the density, \code{pKruskalWallis} the
  distribution function, \code{qKruskalWallis} the quantiles and
  \code{rKruskalWallis} random values. \code{sKruskalWallis} returns a data
  frame with the parameters and the mean (exactly \eqn{c - 1}), the median,
  the mode, the variance (exact), the third and fourth central moments (over
  a grid of the central 98\% of the distribution), the skewness and the
  excess kurtosis. \code{KruskalWallisU} gives \code{sum(1 / sizes)}.
}
\references{
  Kruskal, W. H. and Wallis, W. A. (1952). Use of ranks in one-criterion
  variance analysis. \emph{Journal of the American Statistical
  Association}, \bold{47}, 583--621.

  Wallace, D. L. (1959). Simplified beta-approximations to the
  Kruskal-Wallis \eqn{H} test. \emph{Journal of the American Statistical
  Association}, \bold{54}, 225--230.
}
\seealso{
  \code{\link{KruskalWallisTest}} for the test on data,
  \code{\link{kruskal.test}}, \code{\link{normOrder}}, \code{\link{Velmora}}.
}
\examples{
U <- KruskalWallisU(c(5, 5, 5))
pKruskalWallis(5.99, 3, 15, U, lower.tail = FALSE)
qKruskalWallis(0.95, 3, 15, U)
dKruskalWallis(c(1, 2, 4), 3, 15, U, normalScores = TRUE)
set.seed(1)
rKruskalWallis(5, 3, 15, U)
sKruskalWallis(3, c(15, 30), c(U, 0.3))

## From data: ozone by month in New York, 1973. The statistic is
## kruskal.test's, the p-value from the beta approximation (and its log).
h <- kruskal.test(Ozone ~ Month, data = airquality)$statistic
sizes <- table(airquality$Month[!is.na(airquality$Ozone)])
pKruskalWallis(h, 5, sum(sizes), KruskalWallisU(sizes), lower.tail = FALSE)
pKruskalWallis(h, 5, sum(sizes), KruskalWallisU(sizes), lower.tail = FALSE,
               log.p = TRUE)
}
\keyword{distribution}
