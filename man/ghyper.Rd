\name{ghyper}
\alias{ghyper}
\alias{dghyper}
\alias{pghyper}
\alias{qghyper}
\alias{rghyper}
\alias{sghyper}
\alias{tghyper}
\title{Classic and Generalized Hypergeometric Distributions}
\description{
  Probability function, distribution function, quantile function, random
  variates, moment summary and type description of the hypergeometric
  distribution and its generalization to real parameters \code{a},
  \code{k} and \code{N}.
}
\usage{
dghyper(x, a, k, N, log = FALSE)
pghyper(q, a, k, N, lower.tail = TRUE, log.p = FALSE)
qghyper(p, a, k, N, lower.tail = TRUE, log.p = FALSE)
rghyper(n, a, k, N)
sghyper(a, k, N)
tghyper(a, k, N)
}
\arguments{
  \item{x, q}{vector of counts.}
  \item{p}{vector of probabilities.}
  \item{n}{number of variates; if \code{length(n) > 1}, the length is taken.}
  \item{a, k, N}{real parameters: for the classic distribution the number
    of marked items, the sample size and the population size.}
  \item{log, log.p}{logical; if \code{TRUE}, probabilities are given as their
    logarithms.}
  \item{lower.tail}{logical; if \code{TRUE}, probabilities are
    \eqn{P(X \le x)}, otherwise \eqn{P(X > x)}.}
}
\details{
  The probability of a count \eqn{x} is
  \deqn{P(x) = \frac{{a \choose x}{N - a \choose k - x}}{{N \choose k}}}{P(x) = C(a, x) C(N - a, k - x) / C(N, k)}
  with the binomial coefficients taken through the gamma function. Whether
  this is a distribution, and over which counts, depends on the signs of the
  parameters, on which are whole numbers and on inequalities between them.
  Each triple falls into one of ten types; \code{tghyper} names the type and
  its support:
  \tabular{ll}{
    \code{classic} \tab whole \code{a}, \code{k}, \code{N} > 0: \eqn{\max(0, a + k - N) \le x \le \min(a, k)} \cr
    \code{IAi}, \code{IIA} \tab \eqn{0 \le x \le k} (\code{k} whole) \cr
    \code{IAii}, \code{IIIA} \tab \eqn{0 \le x \le a} (\code{a} whole) \cr
    \code{IB}, \code{IIB}, \code{IIIB}, \code{IV} \tab \eqn{x = 0, 1, 2, \ldots} \cr
    \code{no type} \tab no distribution: every function gives \code{NA}
  }
  \code{IAi} needs \eqn{k - 1 < a < N - k + 1}, \code{IAii} the same with
  \code{a} and \code{k} exchanged, \code{IB} non-whole \code{a} and \code{k}
  with the same integer part and \eqn{a + k - 1 < N}; the types \code{II}
  have \eqn{a < 0 < k} and \code{III} \eqn{k < 0 < a}, with \eqn{N < a + k -
  1}; \code{IV} has \eqn{a, k < 0} and \eqn{N > -1}.

  Classic densities come from the saddle-point form of the binomial
  probabilities and are accurate to rounding for any population; each tail
  is summed directly from the count outward as a ratio series, and
  \code{log}, \code{lower.tail} and \code{log.p} are computed in the
  library, so far tails keep their digits. The general types sum the
  probabilities from the ends of the support; for the types without an
  upper end the upper tail beyond a threshold comes from an asymptotic
  series (a Stirling series of the gamma ratios summed with Hurwitz zeta
  functions), so tails, quantiles and variates cost microseconds at any
  count. \code{IIB} and \code{IIIB} are normalised by Gauss's sum of the
  hypergeometric series at 1; their tails fall off slowly, as
  \eqn{x^{-(N+1)}}, and their quantiles can exceed the integer range. The
  finite types \code{IIA} and \code{IIIA} with wide supports sum the
  middle of the support by the Euler-Maclaurin formula (its integral by
  Gauss-Legendre panels, in logs), so that counts near \eqn{2^{31}} cost
  microseconds too, for exponents \eqn{-a-1} and \eqn{a-N-1} (roles
  exchanged for \code{IIIA}) of any size; far tails are summed from their
  own end. Other finite general types sum their tails outward from the
  count, so their cost grows with the spread of the distribution.

  \code{pghyper} gives \eqn{P(X \le x)} for any real \code{q}, and the
  upper tail \eqn{P(X > x)}; a count within a few ulps of a whole number
  counts as that number. The density is 0 off the support and at
  non-integer counts (with a warning, as \code{\link{dhyper}}).
  \code{qghyper} gives the smallest count whose lower tail reaches
  \code{p}: the lower end of the support for 0, the upper end for 1
  (\code{Inf} for the unbounded types).

  Triples of no type give \code{NA}. Triples that pass the type rules
  without being a distribution (\code{IIA} with \eqn{N \ge a}, \code{IIB}
  and \code{IIIB} where \eqn{N - a - k + 1} is a negative whole number, a
  classic triple with \eqn{N} below \code{a} or \code{k}) are invalid:
  \code{NaN} with the warning \dQuote{NaNs produced}, as is a probability
  outside [0, 1]. General (non-classic) parameters beyond the 32-bit
  integer range cannot be classified and give \code{NA}; classic designs
  of any size are exact.
}
\value{
  \code{dghyper}, \code{pghyper} and \code{qghyper} give numeric vectors,
  their arguments recycled to a common length, with the names or
  dimensions of the longest; \code{rghyper} gives
  \code{n} variates (integers where every parameter set has a finite
  support within the integer range, doubles otherwise; \code{NA} for a set
  of no type or an invalid one), parameter set \code{i} supplying the elements
  \code{i}, \code{i + M}, ... for \code{M} recycled sets, each drawn by
  inversion of one uniform. \code{sghyper} gives a data frame with the
  parameters, \code{mean}, \code{median}, \code{mode} (a most probable
  count), \code{variance},
  \code{third} and \code{fourth} central moments, \code{skewness} and
  excess \code{kurtosis}; moments that do not exist (\code{IIB},
  \code{IIIB}, the higher moments of \code{IB} and \code{IV} for small
  \code{N}) are \code{NA}. \code{tghyper} gives the description texts.
}
\references{
  Kemp, C. D. and Kemp, A. W. (1956). Generalized hypergeometric
  distributions. \emph{Journal of the Royal Statistical Society B},
  \bold{18}, 202--211.

  Johnson, N. L., Kemp, A. W. and Kotz, S. (2005). \emph{Univariate
  Discrete Distributions}, 3rd ed. Hoboken: Wiley.
}
\seealso{
  \code{\link{dhyper}}, \code{\link{dnbinom}}, \code{\link{Velmora}}.
}
\examples{
tghyper(c(5, 2.5, -0.2), c(3, 2, 2.5), c(10, 5, -0.8))
dghyper(0:3, 5, 3, 10)              # the same as dhyper(0:3, 5, 5, 3)
pghyper(0:2, 2.5, 2, 5)
qghyper(c(0.1, 0.5, 0.9), -1.5, -2.5, 3)
set.seed(1)
rghyper(6, c(20, 2.5), c(30, 2), c(100, 5))
sghyper(c(20, 7.5, -1.5), c(30, 3, -2.5), c(100, 20, 3))
}
\keyword{distribution}
