\name{normOrder}
\alias{normOrder}
\title{Expected Normal Order Statistics}
\description{
  The expected values of the order statistics of a sample of size \code{N}
  from the standard normal distribution (normal scores): exact, by numerical
  integration, for \code{N} up to 10000, and by Royston's approximation
  (Applied Statistics algorithm AS 177, 1982) beyond.
}
\usage{
normOrder(N)
}
\arguments{
  \item{N}{sample size, a whole number (0 gives an empty vector, 1 the
    score 0).}
}
\value{
  A vector of \code{N} scores in ascending order. The smallest are the
  negated largest, and the middle score of an odd \code{N} is 0. Up to
  10000 the scores are the expected values \eqn{E X_{(i)}} to about
  \eqn{10^{-13}}{1e-13} (the trapezoidal rule on a grid of half the smallest
  standard deviation of an order statistic, which converges geometrically
  for these integrands); beyond, Royston's approximation is used, with a
  warning that the values may be inaccurate (its error is of the order of
  \eqn{10^{-4}}{1e-4}).
}
\references{
  Royston, J. P. (1982). Algorithm AS 177: Expected normal order statistics
  (exact and approximate). \emph{Applied Statistics}, \bold{31}, 161--165.

  Blom, G. (1958). \emph{Statistical Estimates and Transformed
  Beta-Variables}. New York: Wiley.
}
\seealso{
  \code{\link{qnorm}}, \code{\link{ppoints}}, \code{\link{KruskalWallisTest}}
  (normal scores).
}
\examples{
normOrder(10)
normOrder(5)

## A normal probability plot of the heights of 15 women against their
## expected normal scores:
plot(normOrder(15), sort(women$height), xlab = "expected normal score",
     ylab = "height")
cor(normOrder(15), sort(women$height))
}
\keyword{distribution}
