\name{gibbsCoefficients}
\alias{gibbsCoefficients}
\title{One Gibbs Sweep over the Coefficients of a Linear Model}
\description{
  Draws each coefficient of a Gaussian linear model in turn from its normal
  full conditional, given the others, under independent normal priors and a
  likelihood raised to the power \code{weight}, and updates the residuals with
  each draw.
}
\usage{
gibbsCoefficients(X, residuals, coef, priorVar, noiseVar, minAbs = 0, weight = 1)
}
\arguments{
  \item{X}{the design: a numeric matrix with \eqn{m} rows (observations) and
    \eqn{n} columns (coefficients).}
  \item{residuals}{the current residuals \eqn{y - X b}, of length
    \code{nrow(X)}.}
  \item{coef}{the current coefficients \eqn{b}, of length \code{ncol(X)}.}
  \item{priorVar}{the prior variances \eqn{v} of the coefficients (prior
    means 0), of length \code{ncol(X)}, or one value for all of them.}
  \item{noiseVar}{the noise variance \eqn{s}.}
  \item{minAbs}{a lower bound \eqn{c} on the magnitude of a coefficient; see
    Details.}
  \item{weight}{the power \eqn{w} of the likelihood.}
}
\details{
  For \eqn{i = 1, \dots, n} in order, with \eqn{x_i} column \eqn{i} of
  \code{X} and \eqn{q_i} its sum of squares: the residuals are first made to
  exclude coefficient \eqn{i} (\eqn{r \leftarrow r + x_i b_i}{r <- r + x_i b_i}),
  then with \eqn{S = x_i' r} and precision
  \eqn{P = 1/v_i + w q_i / s} the coefficient is drawn as
  \eqn{b_i = (S w / s) / P + \sqrt{1/P}\, Z}{b_i = (S w / s) / P + sqrt(1/P) Z}
  with \eqn{Z} a standard normal draw from \R's stream
  (\code{\link{rnorm}}), and the residuals take it back in
  (\eqn{r \leftarrow r - x_i b_i}{r <- r - x_i b_i}). Later coefficients
  therefore see the new values of the earlier ones.

  The sums of squares \eqn{q_i} are computed natively, in the same pass over
  each column as \eqn{S}; the sweep works on new vectors, so the caller's
  \code{coef} and \code{residuals} are left unchanged. Its inner products are
  summed in an order of its own, so results agree with the same sweep written
  in \R to rounding (about \eqn{10^{-15}}{1e-15} relative), not bit for bit.

  If \code{minAbs} exceeds \eqn{|b_i|}, \eqn{b_i} is set to \code{+minAbs}
  (whatever the sign of the draw); the residuals keep the value that the draw
  gave them.

  Each coefficient takes exactly one normal draw, so the result follows
  \code{\link{set.seed}}. The arguments are not modified.
}
\value{
  A list with components \code{coef} (the updated coefficients) and
  \code{residuals} (the updated residuals).
}
\references{
  Geman, S. and Geman, D. (1984). Stochastic relaxation, Gibbs
  distributions, and the Bayesian restoration of images. \emph{IEEE
  Transactions on Pattern Analysis and Machine Intelligence}, \bold{6},
  721--741.

  Gelfand, A. E. and Smith, A. F. M. (1990). Sampling-based approaches to
  calculating marginal densities. \emph{Journal of the American Statistical
  Association}, \bold{85}, 398--409.
}
\seealso{
  \code{\link{lm}}, \code{\link{rnorm}}, \code{\link{generators}}.
}
\examples{
set.seed(1)
X <- cbind(1, rnorm(50))
y <- drop(X \%*\% c(2, -1)) + rnorm(50, sd = 0.5)
b <- c(0, 0)
r <- y - drop(X \%*\% b)
draws <- matrix(NA, 200, 2)
for (k in 1:200) {
  s <- gibbsCoefficients(X, r, b, priorVar = 100, noiseVar = 0.25)
  b <- s$coef
  r <- s$residuals
  draws[k, ] <- b
}
colMeans(draws[-(1:50), ])
}
\keyword{models}
