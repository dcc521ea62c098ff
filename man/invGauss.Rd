\name{invGauss}
\alias{invGauss}
\alias{dinvGauss}
\alias{pinvGauss}
\alias{qinvGauss}
\alias{rinvGauss}
\alias{sinvGauss}
\title{The Inverse Gaussian Distribution}
\description{
  Density, distribution function, quantile function and random generation
  for the inverse Gaussian (Wald) distribution with mean \code{mean} and
  shape \code{shape}.
}
\usage{
dinvGauss(x, mean, shape, log = FALSE, dispersion)
pinvGauss(q, mean, shape, lower.tail = TRUE, log.p = FALSE, dispersion)
qinvGauss(p, mean, shape, lower.tail = TRUE, log.p = FALSE, dispersion)
rinvGauss(n, mean, shape, dispersion)
sinvGauss(mean, shape, dispersion)
}
\arguments{
  \item{x, q}{vector of values.}
  \item{p}{vector of probabilities.}
  \item{n}{number of values to draw; if \code{length(n) > 1}, the length is taken.}
  \item{mean}{vector of means \eqn{\mu > 0}.}
  \item{shape}{vector of shape parameters \eqn{\lambda > 0}.}
  \item{dispersion}{vector of dispersions \eqn{1/\lambda}, given instead of
    \code{shape} (as statmod's functions take it); giving both is an error.}
  \item{log, log.p}{logical; if \code{TRUE}, densities and probabilities are given as logs.}
  \item{lower.tail}{logical; if \code{TRUE}, probabilities are \eqn{P[X \le q]},
    otherwise \eqn{P[X > q]}.}
}
\details{
  The density is
  \deqn{f(x) = \sqrt{\frac{\lambda}{2\pi x^3}}\exp\left(-\frac{\lambda(x-\mu)^2}{2\mu^2 x}\right), \quad x > 0.}{f(x) = sqrt(lambda / (2 pi x^3)) exp(-lambda (x - mu)^2 / (2 mu^2 x)), x > 0.}
  The distribution function is
  \eqn{\Phi(a) + e^{2\lambda/\mu}\Phi(-b)} with
  \eqn{a = \sqrt{\lambda/x}(x/\mu - 1)} and \eqn{b = \sqrt{\lambda/x}(x/\mu + 1)};
  the second term is formed from the logarithm of \eqn{\Phi(-b)}, so that the
  probabilities are right for every \eqn{\lambda/\mu}, and the upper tail
  uses the upper normal tail \eqn{\Phi(-a)}, so that small upper tails keep
  their digits.

  Quantiles solve for the tail and scale given (an upper-tail probability
  or a log-probability) by Newton's method on \eqn{\log x} with Halley's
  correction, from the quantile of the lognormal distribution with the same
  mean and variance, kept between bounds of the root from the normal
  arguments of the tails; the logarithms of both tails are concave in
  \eqn{\log x}. They round-trip through the tails to about
  \eqn{10^{-12}} relative down to probabilities of \eqn{10^{-300}}.
  \code{qinvGauss} gives 0 and \code{Inf} at the ends.

  Random values come from the transformation method of Michael, Schucany
  and Haas (1976): for each parameter set, \code{n} standard normal
  deviates, then \code{n} uniforms, from R's random stream.

  Vector arguments are recycled to the longest length. Values
  \eqn{x \le 0} have density 0 and distribution function 0; parameters
  that are not positive, or an infinite \code{shape}, give \code{NaN} with
  a warning. \code{mean = Inf} gives the Levy distribution, the limit of
  the family, with \eqn{P[X \le x] = 2\Phi(-\sqrt{\lambda/x})}.
}
\value{
  \code{dinvGauss} gives the density, \code{pinvGauss} the distribution
  function, \code{qinvGauss} the quantiles and \code{rinvGauss} random values.
  \code{sinvGauss} gives a data frame with one row per (recycled)
  parameter set: \code{shape}, then \code{mean} (\eqn{\mu}),
  \code{median} (numeric), \code{mode}
  \eqn{\mu(\sqrt{1 + 9\mu^2/(4\lambda^2)} - 3\mu/(2\lambda))},
  \code{variance} \eqn{\mu^3/\lambda}, \code{third} and \code{fourth}
  central moments \eqn{3\mu^5/\lambda^2} and
  \eqn{15\mu^7/\lambda^3 + 3\mu^6/\lambda^2}, \code{skewness} and
  excess \code{kurtosis}.
}
\references{
  Michael, J. R., Schucany, W. R. and Haas, R. W. (1976). Generating random
  variates using transformations with multiple roots. \emph{The American
  Statistician} \bold{30}, 88--90.

  Chhikara, R. S. and Folks, J. L. (1989). \emph{The Inverse Gaussian
  Distribution: Theory, Methodology, and Applications}. New York: Marcel
  Dekker.
}
\seealso{
  \code{dinvgauss} in package \pkg{statmod}, \code{\link{dnorm}},
  \code{\link{Velmora}}.
}
\examples{
dinvGauss(c(0.5, 1, 2), mean = 1, shape = 3)
pinvGauss(7, 0.5, 5, lower.tail = FALSE)
qinvGauss(c(1e-6, 0.5, 1 - 1e-6), 5, 20)
qinvGauss(c(0, 1), 1, 1)
qinvGauss(1e-300, 1, 1, lower.tail = FALSE)
pinvGauss(2, 1, dispersion = 0.5)
sinvGauss(c(1, 2), shape = 3)
set.seed(1)
rinvGauss(5, mean = c(1, 10), shape = 2)

## From data: maximum-likelihood fit to the waiting times of Old Faithful,
## then the fitted probability of a wait over 90 minutes.
w <- faithful$waiting
mu <- mean(w); lambda <- length(w) / sum(1 / w - 1 / mu)
pinvGauss(90, mu, lambda, lower.tail = FALSE)
curve(dinvGauss(x, 1, 0.5), 0, 3, ylab = "density")
for (shape in c(1, 3, 10)) curve(dinvGauss(x, 1, shape), add = TRUE, lty = 2)
}
\keyword{distribution}
