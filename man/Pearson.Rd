\name{Pearson}
\alias{Pearson}
\alias{dPearson}
\alias{pPearson}
\alias{qPearson}
\alias{rPearson}
\alias{sPearson}
\title{The Distribution of Pearson's Correlation Coefficient}
\description{
  Density, distribution function, quantile function, random generation and
  summary of the sample correlation coefficient \eqn{r} of \code{N}
  independent pairs from a bivariate normal population with correlation
  \code{rho}.
}
\usage{
dPearson(x, N, rho = 0, log = FALSE)
pPearson(q, N, rho = 0, lower.tail = TRUE, log.p = FALSE)
qPearson(p, N, rho = 0, lower.tail = TRUE, log.p = FALSE)
rPearson(n, N, rho = 0)
sPearson(N, rho = 0)
}
\arguments{
  \item{x, q}{vector of correlations in \eqn{[-1, 1]}.}
  \item{p}{vector of probabilities.}
  \item{n}{number of values to draw; if \code{length(n) > 1}, the length is taken.}
  \item{N}{number of pairs, a whole number \eqn{\ge 3}.}
  \item{rho}{population correlation in \eqn{[-1, 1]}.}
  \item{log, log.p}{logical; if \code{TRUE}, densities and probabilities are given as logs.}
  \item{lower.tail}{logical; if \code{TRUE}, probabilities are \eqn{P[R \le q]},
    otherwise \eqn{P[R > q]}.}
}
\details{
  The density is
  \deqn{f(r) = \frac{(N-2)\,\Gamma(N-1)\,(1-\rho^2)^{(N-1)/2}(1-r^2)^{(N-4)/2}}{\sqrt{2\pi}\,\Gamma(N-1/2)\,(1-\rho r)^{N-3/2}}\;{}_2F_1\left(\tfrac12,\tfrac12;N-\tfrac12;\tfrac{1+\rho r}{2}\right),}{f(r) = (N-2) Gamma(N-1) (1-rho^2)^((N-1)/2) (1-r^2)^((N-4)/2) / (sqrt(2 pi) Gamma(N-1/2) (1-rho r)^(N-3/2)) 2F1(1/2, 1/2; N-1/2; (1+rho r)/2),}
  evaluated by its series (continued to \eqn{1 - z} near \eqn{z = 1} for
  small \code{N}), in log space over Fisher's \eqn{z = \tanh^{-1} r}; at
  \eqn{r = \pm 1} it is its limit (infinite for \eqn{N = 3}, 0 for
  \eqn{N > 4}). Probabilities integrate the density of \eqn{z} from the
  point outwards in Gauss-Legendre pieces of doubling width, scaled by the
  density at the point, so that both tails and their logarithms keep their
  digits down to \eqn{10^{-300}} (about \eqn{10^{-10}} relative); the tail
  that holds the mode is one minus the other. At \eqn{\rho = 0} they are
  those of Student's t with \eqn{N - 2} degrees of freedom for
  \eqn{r\sqrt{(N-2)/(1-r^2)}}. At \eqn{\rho = \pm 1} every correlation
  equals \eqn{\rho}.

  Quantiles solve for the tail and scale given by a bracketed Newton
  iteration on \eqn{z}, started from Fisher's approximation.
  \code{qPearson} gives \eqn{-1} and 1 at the ends.

  Random values are correlations of \code{N} simulated pairs: for each
  value, \code{N} standard normal deviates, then \code{N} normal deviates,
  from R's random stream.

  \code{sPearson} gives series approximations of the mean and the central
  moments in powers of \eqn{1/(N+6)}, the median (the 0.5 quantile) and the
  mode on a grid of 128 points over \eqn{[-1, 1]}. For \eqn{N = 3} the mode
  is \code{NA} (the density is unbounded at both ends); at
  \eqn{\rho = \pm 1} all the mass is at \eqn{\rho}.

  Vector arguments are recycled to the longest length. Outside
  \eqn{[-1, 1]} the density is 0 and the distribution function 0 or 1;
  \code{N < 3}, a non-whole \code{N} and \code{rho} outside
  \eqn{[-1, 1]} give \code{NaN} with a warning.
}
\value{
  \code{dPearson} gives the density, \code{pPearson} the distribution
  function, \code{qPearson} the quantiles and \code{rPearson} random values.
  \code{sPearson} returns a data frame with the parameters and the mean,
  median, mode, variance, third and fourth central moments, skewness and
  excess kurtosis.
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
  \code{\link{PearsonTest}} for the test and interval on data,
  \code{\link{cor.test}}, \code{\link{cor}}.
}
\examples{
dPearson(c(-0.5, 0, 0.5), N = 10, rho = 0.3)
pPearson(0.632, 10, lower.tail = FALSE)
qPearson(c(0.025, 0.975), 3)
qPearson(0.95, 20, rho = 0.5)
set.seed(1)
rPearson(5, 10, 0.5)
sPearson(c(10, 50), c(0.5, 0.9))

## From data: is the correlation of speed and stopping distance of 50 cars
## above 0.6? The exact one-sided p-value:
r <- cor(cars$speed, cars$dist)
pPearson(r, N = 50, rho = 0.6, lower.tail = FALSE)
}
\keyword{distribution}
