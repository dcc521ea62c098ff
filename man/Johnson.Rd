\name{Johnson}
\alias{Johnson}
\alias{dJohnson}
\alias{pJohnson}
\alias{qJohnson}
\alias{rJohnson}
\alias{sJohnson}
\alias{JohnsonFit}
\alias{JohnsonQuantileFit}
\alias{JohnsonMomentFit}
\title{The Johnson System of Curves}
\description{
  Density, distribution function, quantile function, random variates and
  summary of Johnson curves, and the fitting of a curve to a sample, to five
  quantiles or to four moments.
}
\usage{
dJohnson(x, parms, log = FALSE)
pJohnson(q, parms, lower.tail = TRUE, log.p = FALSE)
qJohnson(p, parms, lower.tail = TRUE, log.p = FALSE)
rJohnson(n, parms)
sJohnson(parms)
JohnsonFit(x, method = c("quantiles", "moments"), na.rm = FALSE)
JohnsonQuantileFit(q)
JohnsonMomentFit(mean, sd, skewness, kurtosis)
}
\arguments{
  \item{x}{vector of values; for \code{JohnsonFit}, the sample.}
  \item{q}{vector of values; for \code{JohnsonQuantileFit}, the five
    quantiles at the normal scores 1.64485363, 0.822426815, 0,
    -0.822426815 and -1.64485363, largest first.}
  \item{p}{vector of probabilities.}
  \item{n}{number of variates; if \code{length(n) > 1}, the length is taken.}
  \item{parms}{a list with elements \code{gamma}, \code{delta}, \code{xi},
    \code{lambda} and \code{type} (one of \code{"SN"}, \code{"SL"},
    \code{"SU"}, \code{"SB"}), or a data.frame with these columns for several
    curves. Parameters are recycled with the other arguments. A curve of
    any other type gives \code{NA}.}
  \item{log, log.p}{logical; if \code{TRUE}, densities and probabilities are
    given as logarithms (computed as such, so that they stay finite where the
    plain values underflow). Flags are read as base R reads them: 1 and
    \code{NA} count as \code{TRUE}.}
  \item{lower.tail}{logical; if \code{TRUE}, probabilities are
    \eqn{P[X \le x]}, otherwise \eqn{P[X > x]}.}
  \item{method}{\code{"quantiles"} fits the sample quantiles at the five
    normal scores; \code{"moments"} fits the sample mean, standard deviation
    (\code{sd}), skewness and excess kurtosis (the moment ratios
    \eqn{m_3/m_2^{3/2}}{m3/m2^1.5} and \eqn{m_4/m_2^2 - 3}{m4/m2^2 - 3}).}
  \item{na.rm}{logical; if \code{TRUE} missing values in the sample are
    left out, otherwise they are an error.}
  \item{mean, sd, skewness, kurtosis}{the moments to fit; \code{kurtosis} is
    the excess kurtosis (0 for the normal distribution). Recycled: several
    values give several fits.}
}
\details{
  A Johnson curve links its value \eqn{x} to a standard normal score
  \eqn{z} by \deqn{z = \gamma + \delta\, g\left(\frac{x - \xi}{\lambda}\right),}{z = gamma + delta * g((x - xi) / lambda),}
  where \eqn{g(u)} is \eqn{u} for the normal type SN, \eqn{\ln u}{log(u)}
  for the lognormal type SL (support \eqn{x > \xi}{x > xi} for positive
  \eqn{\lambda}{lambda}), \eqn{\sinh^{-1} u}{asinh(u)} for the unbounded type
  SU and \eqn{\ln(u / (1 - u))}{log(u / (1 - u))} for the bounded type SB
  (support \eqn{\xi < x < \xi + \lambda}{xi < x < xi + lambda}). The
  distribution function is \eqn{\Phi(z)}{pnorm(z)} when
  \eqn{\delta/\lambda > 0}{delta / lambda > 0}.

  \code{pJohnson} gives \eqn{\Phi(z)}{pnorm(z)} and its upper tail
  \eqn{\Phi(-z)}{pnorm(-z)}, each computed as such, in either scale; where
  \eqn{z} decreases in \eqn{x}, \eqn{\Phi(z)}{pnorm(z)} is the upper tail of
  the variable, as for the fits to quantiles given in increasing order.
  \code{dJohnson} is the density of the variable, \eqn{\phi(z)
  |dz/dx|}{dnorm(z) |dz/dx|}. Outside the support of SL and SB curves the
  density is 0 and \code{pJohnson} takes the value at the support's nearer
  end, 0 or 1. \code{qJohnson} solves for the probability as given (an
  upper tail or a logarithm), so that far quantiles keep their digits.
  Parameters that are not finite, and zero \code{delta} or \code{lambda},
  give \code{NaN} with a warning. Each random variate takes one normal
  deviate of R's stream.

  \code{sJohnson} gives the mean, median, mode, variance, third and fourth
  central moments in closed form for SN, SL and SU; the mode of SU and SB
  curves is the highest density on a 128-point grid between the 0.001 and
  0.999 quantiles, and the moments of SB curves come from Gauss-Legendre
  integration over the normal score, the central moments integrated as
  such, to about 1e-15 relative at any location.

  \code{JohnsonQuantileFit} chooses the type from two ratios of the five
  quantiles, gamma and delta in closed form and xi and lambda by least
  squares; the quantiles of an SU or SB curve give back that curve, those of
  an SL curve the same distribution with gamma 0. Quantiles given in
  increasing order give a curve for which \code{pJohnson} is the upper tail.
  It stops with \dQuote{Infinite value in SL fit}, \dQuote{Bounded solution
  intermediate values out of range} or \dQuote{Unbounded solution
  intermediate values out of range} where the ratios admit no curve.

  \code{JohnsonMomentFit} follows algorithm AS 99: SN near the normal
  point, SL on the lognormal line, SU above it and SB below it. SU and SL
  fits reproduce the mean and standard deviation exactly; SB fits to within
  the last correction of their Newton iteration. A negatively skewed SL fit
  is the mirror image of the positively skewed one, with \code{lambda = -1}
  and negated \code{gamma} and \code{delta}, so that its support is
  \eqn{x < \xi}{x < xi} and \code{pJohnson} is still its lower tail. The
  fit stops with \dQuote{Moment ratio in error} when the kurtosis is below
  \eqn{\textrm{skewness}^2 + 1.1}{skewness^2 + 1.1} (on the scale where the
  normal kurtosis is 3), \dQuote{Too many iterations} when the SU iteration
  fails and \dQuote{Couldn't do an Sb fit} when the SB iteration fails.
}
\value{
  \code{dJohnson}, \code{pJohnson} and \code{qJohnson} give vectors of the
  recycled length, with the names, dim and dimnames of the longest argument;
  a zero-length argument gives a zero-length result. \code{rJohnson} gives
  a vector of \code{n} variates. \code{NA} arguments give \code{NA},
  \code{NaN} arguments \code{NaN}.

  \code{sJohnson} gives a data.frame with the parameter columns and
  \code{mean}, \code{median}, \code{mode}, \code{variance}, \code{third},
  \code{fourth}, \code{skewness} and \code{kurtosis} (excess).

  The fits give a list with \code{gamma}, \code{delta}, \code{xi},
  \code{lambda} and \code{type}, usable as \code{parms}; several moment fits
  give a data.frame. Either has class \code{"JohnsonFit"}, with
  \code{print}, \code{coef}, \code{summary}, \code{plot} and (fits to
  data) \code{logLik} methods (\code{\link{JohnsonFit-methods}}).
  \code{JohnsonFit} stops for a sample without spread (all values equal) or
  whose five quantiles are not distinct, and warns, naming how many, when
  data lie outside the support of the fitted SL or SB curve.
}
\references{
  Johnson, N. L. (1949) Systems of frequency curves generated by methods of
  translation. \emph{Biometrika} \bold{36}, 149--176.

  Hill, I. D., Hill, R. and Holder, R. L. (1976) Algorithm AS 99: Fitting
  Johnson curves by moments. \emph{Applied Statistics} \bold{25}, 180--189.
}
\seealso{
  \code{\link{JohnsonFit-methods}} for the methods of the fits,
  \code{\link{qnorm}}, \code{\link{Velmora}}.
}
\examples{
su <- list(gamma = 0.5, delta = 1.3, xi = 2, lambda = 3, type = "SU")
x <- c(-3, 0, 2, 5)
dJohnson(x, su)
pJohnson(x, su)
qJohnson(c(0.05, 0.5, 0.95), su)
set.seed(1)
y <- rJohnson(1000, su)
sJohnson(su)

sb <- data.frame(gamma = c(0, 0.4), delta = c(1, 0.9), xi = c(0, 1),
                 lambda = c(1, 5), type = "SB")
sJohnson(sb)

## Quantile fits recover the curve the quantiles come from
JohnsonQuantileFit(qJohnson(pnorm(1.64485363 * c(1, 0.5, 0, -0.5, -1)), su))
JohnsonFit(y)
JohnsonFit(y, method = "moments")
JohnsonMomentFit(mean = 0, sd = 1, skewness = c(0.5, -0.5), kurtosis = c(1, -0.2))

## From data: a curve fitted to the lengths of 141 rivers, over their
## histogram, and the fitted proportion longer than 1000 miles.
fit <- JohnsonFit(rivers)
plot(fit)
pJohnson(1000, fit, lower.tail = FALSE)
}
\keyword{distribution}
