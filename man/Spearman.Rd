\name{Spearman}
\alias{Spearman}
\alias{dSpearman}
\alias{pSpearman}
\alias{qSpearman}
\alias{rSpearman}
\alias{sSpearman}
\title{Null Distribution of Spearman's Rank Correlation}
\description{
  Point probability, distribution function, quantile function, random
  variates and summary of Spearman's rank correlation \eqn{\rho}{rho}
  between two independent rankings of \code{r} items.
}
\usage{
dSpearman(x, r, log = FALSE)
pSpearman(q, r, lower.tail = TRUE, log.p = FALSE)
qSpearman(p, r, lower.tail = TRUE, log.p = FALSE)
rSpearman(n, r)
sSpearman(r)
}
\arguments{
  \item{x, q}{vector of values of \eqn{\rho}{rho}, in \eqn{[-1, 1]}{[-1, 1]}.}
  \item{p}{vector of probabilities.}
  \item{n}{number of variates; if \code{length(n) > 1}, the length is taken.}
  \item{r}{number of items, a whole number of at least 3.}
  \item{log, log.p}{logical; if \code{TRUE}, probabilities are given as
    their logarithms.}
  \item{lower.tail}{logical; if \code{TRUE}, probabilities are
    \eqn{P[\rho \le x]}{P[rho <= x]}, otherwise \eqn{P[\rho > x]}{P[rho > x]}.}
}
\details{
  Spearman's \eqn{\rho}{rho} is Friedman's statistic for two blocks on
  another scale: with \eqn{X}{X} the chi-square form for \eqn{N = 2}{N = 2},
  \eqn{\rho = X/(r - 1) - 1}{rho = X/(r - 1) - 1} (see \code{\link{Friedman}}).
  The distribution is exact for \eqn{r \le 11}{r <= 11}: each probability is
  the number of permutations over \eqn{r!}{r!}, rounded once, so for
  instance \eqn{P[\rho = -1] = 1/r!}{P[rho = -1] = 1/r!}. Beyond, the beta
  approximation of \code{\link{pFriedman}} is used on the attainable values
  \eqn{1 - 12k/(r^3 - r)}{1 - 12 k/(r^3 - r)}.

  \code{pSpearman} gives \eqn{P[\rho \le x]}{P[rho <= x]} for any real
  \code{x}; a value within a few units in the last place of an attainable
  value counts as it. \code{dSpearman} is 0 off the attainable values.
  \code{qSpearman} gives the smallest attainable value whose lower tail
  reaches \code{p}, from the same tables as \code{pSpearman}. Values outside
  \eqn{[-1, 1]}{[-1, 1]} have density 0 and distribution function 0 or 1;
  \eqn{r < 3}{r < 3} or a non-whole \code{r} give \code{NaN} with a warning.
}
\value{
  As for \code{\link{Friedman}}; \code{sSpearman} gives a data frame with
  columns \code{r}, \code{mean}, \code{median}, \code{mode},
  \code{variance}, \code{third}, \code{fourth}, \code{skewness} and
  \code{kurtosis}: mean, median and mode 0, the exact variance
  \eqn{1/(r - 1)}{1/(r - 1)}, third moment 0 and the exact fourth moment.
}
\references{
  Spearman, C. (1904). The proof and measurement of association between
  two things. \emph{American Journal of Psychology}, \bold{15}, 72--101.

  Kendall, M. G. and Gibbons, J. D. (1990). \emph{Rank Correlation
  Methods}, 5th ed. London: Edward Arnold.
}
\seealso{
  \code{\link{SpearmanTest}} for the test on data, \code{\link{Friedman}},
  \code{\link{Kendall}}, \code{\link{cor.test}}.
}
\examples{
## All values of rho for four items and their probabilities.
rho <- seq(-1, 1, by = 0.2)
dSpearman(rho, 4)

## One-sided p-value of an observed correlation of 0.7 among 9 items.
pSpearman(0.7, 9, lower.tail = FALSE) + dSpearman(0.7, 9)

qSpearman(c(0.025, 0.975), 10)
set.seed(2)
rSpearman(5, 7)
sSpearman(c(5, 10, 20))

## From data: income against life expectancy in ten states (no ties);
## the one-sided p-value, on the log scale.
s <- state.x77[c(1, 5, 9, 13, 17, 21, 25, 29, 33, 37), ]
rho <- cor(rank(s[, "Income"]), rank(s[, "Life Exp"]))
log(pSpearman(rho, 10, lower.tail = FALSE) + dSpearman(rho, 10))
}
