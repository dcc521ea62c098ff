\name{normOrder}
\alias{normOrder}
\title{Expected Normal Order Statistics}
\description{
  The expected values of the order statistics of a sample of size \code{N}
  from the standard normal distribution (normal scores), by Royston's
  approximation (Applied Statistics algorithm AS 177, 1982).
}
\usage{
normOrder(N)
}
\arguments{
  \item{N}{sample size, a whole number of at least 2.}
}
\value{
  A vector of \code{N} scores in ascending order. The smallest are the
  negated largest, and the middle score of an odd \code{N} is 0. For
  \code{N} above 2000 a warning says that the values may be inaccurate.
}
\examples{
normOrder(10)
normOrder(5)
}
\keyword{distribution}
