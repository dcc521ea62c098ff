\name{generators}
\alias{generators}
\alias{rMWC1019}
\alias{rziggurat}
\title{The Library's Own Uniform, Normal and Exponential Generators}
\description{
  Uniform numbers from a lag-1019 multiply-with-carry generator, and standard
  normal or standard exponential variates from the ziggurat method. Both keep
  their own state and never touch \R's random number state
  (\code{\link{.Random.seed}}), so \code{\link{set.seed}} does not affect them.
}
\usage{
rMWC1019(n, new.start = FALSE, seed = 556677)
rziggurat(n, normal = TRUE, new.start = FALSE, seed = 556677)
}
\arguments{
  \item{n}{number of values. If \code{length(n) > 1}, the length is taken to
    be the number required.}
  \item{normal}{\code{TRUE} for standard normal variates, \code{FALSE} for
    standard exponential ones.}
  \item{new.start}{\code{TRUE} to seed the generator with \code{seed} before
    drawing; \code{FALSE} continues its stream.}
  \item{seed}{the seed, a whole number read as a 32-bit word: values from
    \eqn{-2^{31}}{-2^31} to \eqn{2^{32}-1}{2^32 - 1}, where a negative value
    and the same value plus \eqn{2^{32}}{2^32} are the same seed. Used only
    when \code{new.start = TRUE}.}
}
\details{
  \code{rMWC1019} uses Marsaglia's multiply-with-carry generator with lag 1019
  and multiplier 147669672: each step forms \eqn{t = a x + c}{t = a x + c}
  from the next of 1019 state words \eqn{x} and the carry \eqn{c} in 64-bit
  arithmetic, keeps the high 32 bits as the new carry and the low 32 bits as
  the new word, and returns the word times 2.32830643654e-10, a value in
  \eqn{[0, 1)}. Seeding fills the 1019 words from Marsaglia's 16-bit
  multiply-with-carry pair started from the two halves of the seed.

  \code{rziggurat} uses Marsaglia and Tsang's ziggurat with 128 normal and 256
  exponential strips. The strip and the candidate come from a 3-shift-register
  generator; the slow paths draw uniforms from Marsaglia's KISS combination of
  the same shift register, a linear congruential generator and the 16-bit
  multiply-with-carry pair.

  The pair is shared by the two generators: seeding \code{rMWC1019} rewrites
  it and so changes the uniforms of the ziggurat's next slow paths; seeding
  \code{rziggurat} rewrites it too but leaves the lag-1019 state alone.

  Each generator seeds itself with 556677 on its first use in a session unless
  \code{new.start = TRUE} asks for another seed; a call with
  \code{new.start = TRUE} seeds even when \code{n} is 0. Two seeds would leave
  a generator stuck at zero (seed 0 for \code{rMWC1019}, whose state would be
  all zero; seed 123456789 for \code{rziggurat}, whose shift register would
  start at zero); each of them seeds as 556677 instead.
}
\value{
  A numeric vector of length \code{n}: uniforms in \eqn{[0, 1)} for
  \code{rMWC1019}, standard normal or (non-negative) standard exponential
  variates for \code{rziggurat}.
}
\references{
  Marsaglia, G. (2003). Random number generators. \emph{Journal of Modern
  Applied Statistical Methods}, 2, 2--13.

  Marsaglia, G. and Tsang, W. W. (2000). The ziggurat method for generating
  random variables. \emph{Journal of Statistical Software}, 5(8).
}
\seealso{
  \code{\link{runif}}, \code{\link{rnorm}}, \code{\link{rexp}},
  \code{\link{gibbsCoefficients}}.
}
\examples{
u <- rMWC1019(5, new.start = TRUE, seed = 2024)
u
identical(rMWC1019(3, new.start = TRUE, seed = 2024), u[1:3])  # same seed
rMWC1019(2)                                                     # continues: u[4:5]

z <- rziggurat(1000, new.start = TRUE, seed = 1)
c(mean(z), sd(z))
e <- rziggurat(1000, normal = FALSE)
c(mean(e), min(e))
}
\keyword{distribution}
