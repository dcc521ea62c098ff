\name{maxFratio}
\alias{maxFratio}
\alias{dmaxFratio}
\alias{pmaxFratio}
\alias{qmaxFratio}
\alias{rmaxFratio}
\alias{smaxFratio}
\title{The Maximum F-Ratio Distribution}
\description{
  Density, distribution function, quantile function, random generation and
  a summary for the ratio of the largest to the smallest of \code{k}
  independent variance estimates, each on \code{df} degrees of freedom:
  the null distribution of Hartley's test for equal variances.
}
\usage{
dmaxFratio(x, df, k, log = FALSE)
pmaxFratio(q, df, k, lower.tail = TRUE, log.p = FALSE)
qmaxFratio(p, df, k, lower.tail = TRUE, log.p = FALSE)
rmaxFratio(n, df, k)
smaxFratio(df, k)
}
\arguments{
  \item{x, q}{vector of values of the statistic.}
  \item{p}{vector of probabilities.}
  \item{n}{number of observations. If \code{length(n) > 1}, the length is
    taken to be the number required.}
  \item{df}{degrees of freedom of each variance estimate, a whole number
    \eqn{\ge 1}.}
  \item{k}{number of variance estimates, a whole number \eqn{\ge 1}.}
  \item{log, log.p}{logical; if \code{TRUE}, probabilities and densities
    are given as their logarithms.}
  \item{lower.tail}{logical; if \code{TRUE} (default), probabilities are
    \eqn{P[X \le x]}, otherwise \eqn{P[X > x]}.}
}
\details{
  With \eqn{F} and \eqn{f} the chi-square distribution function and density
  on \code{df} degrees of freedom, the lower tail is
  \deqn{P[X \le x] = k \int_0^\infty f(y) (F(xy) - F(y))^{k-1} dy,}{P[X <= x] = k int f(y) (F(xy) - F(y))^(k-1) dy,}
  the smallest variance lying at \eqn{y} and all the others between
  \eqn{y} and \eqn{xy}. The lower tail, the upper tail and the density are
  each an integral of this kind of their own (the upper tail is not one
  minus the lower), summed in log space by Gauss-Legendre quadrature over
  the normal score of \eqn{F(y)}{F(y)} (far in the upper tail, for the
  upper tail and the density, over that of a point between \eqn{y} and
  \eqn{xy}), to about \eqn{10^{-12}}{1e-12} relative for \code{k} up to
  1000, far tails and logarithms included. The chi-square values of the quadrature depend
  on \code{df} alone and are computed once per call for each \code{df}.
  For \code{k = 2} the distribution is the F distribution folded at 1:
  \eqn{P[X \le x] = 2 P[F_{df,df} \le x] - 1}{P[X <= x] = 2 P[F(df, df) <= x] - 1},
  computed from the equivalent beta forms. The statistic is at least 1:
  below 1 the lower tail and the density are 0. For \code{k = 1} it is
  the point 1 (lower tail 1 from 1 on, an infinite density at 1, as
  \code{dnorm} gives for \code{sd = 0}).

  The quantile solves the tail as given (lower or upper, plain or log) by
  Newton steps on \eqn{\ln x}{ln x} or \eqn{\ln(x - 1)}{ln(x - 1)} within a
  bracket of the root, from a Johnson curve fitted to the distribution for
  nearby \code{df} and \code{k} (\code{df <= 160}, \code{k <= 24}) or from
  a normal approximation, for any \code{df} and \code{k}. It is 1 at
  \code{p = 0} and \code{Inf} at \code{p = 1}.

  Each random variate is the largest over the smallest of \code{k}
  chi-square deviates on \code{df} degrees of freedom, drawn from R's
  stream.

  The summary integrates the density between the 1\% and 99\% quantiles
  (not rescaled by the mass of that interval) for the mean and the second
  to fourth central moments, by Gauss-Legendre quadrature on
  \eqn{\ln x}{ln x}; the median is the 0.5 quantile and the mode the
  density's maximum (1 for \code{k = 2}). It takes a few tens of
  milliseconds for any \code{df}.
}
\value{
  \code{dmaxFratio} gives the density, \code{pmaxFratio} the distribution
  function, \code{qmaxFratio} the quantile function and \code{rmaxFratio}
  random deviates. Arguments are recycled to the length of the longest, and
  the result has the names and dimensions of the longest argument. Invalid
  parameters (\code{df} or \code{k} below 1 or not whole) and probabilities
  outside [0, 1] give \code{NaN} with a warning; \code{NA} stays \code{NA}.

  \code{smaxFratio} returns a data frame with columns \code{df}, \code{k},
  \code{mean}, \code{median}, \code{mode}, \code{variance}, \code{third},
  \code{fourth} (third and fourth central moments), \code{skewness} and
  \code{kurtosis} (excess), one row per parameter set.
}
\references{
  Hartley, H. O. (1950). The maximum F-ratio as a short-cut test for
  heterogeneity of variance. \emph{Biometrika} \bold{37}, 308--312.

  David, H. A. (1952). Upper 5 and 1\% points of the maximum F-ratio.
  \emph{Biometrika}, \bold{39}, 422--424.
}
\seealso{
  \code{\link{HartleyTest}} for the test on data, \code{\link{bartlett.test}},
  \code{\link{var.test}}, \code{\link{Velmora}}.
}
\examples{
pmaxFratio(c(2, 5, 10), df = 8, k = 4)
pmaxFratio(6, df = 8, k = 4, lower.tail = FALSE)
dmaxFratio(3, df = 8, k = 4)
qmaxFratio(0.95, df = c(4, 8, 20), k = 6)
## k = 2 is the folded F distribution
all.equal(pmaxFratio(3, 10, 2), 2 * pf(3, 10, 10) - 1)
set.seed(1)
rmaxFratio(5, df = 8, k = 4)
smaxFratio(df = 8, k = 4)

## From data: the six sprays of InsectSprays, twelve counts each.
v <- tapply(InsectSprays$count, InsectSprays$spray, var)
pmaxFratio(max(v) / min(v), df = 11, k = 6, lower.tail = FALSE)
}
\keyword{distribution}
