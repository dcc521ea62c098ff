# A short tour of the package.
library(Velmora)
cat("Kruskal-Wallis, 3 groups of 5: P(H <= h)\n")
h <- c(2, 4, 5.99, 8)
print(data.frame(h = h, lower = pKruskalWallis(h, 3, 15, KruskalWallisU(c(5, 5, 5))),
                 upper = pKruskalWallis(h, 3, 15, 0.6, lower.tail = FALSE)))
cat("\nExpected normal scores of a sample of 7:\n")
print(round(normOrder(7), 4))

cat("\nFriedman's statistic, 3 treatments in 5 blocks (exact table): upper tail at 7.6\n")
print(pFriedman(7.6, r = 3, N = 5, lower.tail = FALSE))
cat("\nInverse Gaussian quantiles (mean 1, shape 3):\n")
print(qinvGauss(c(0.01, 0.5, 0.99), mean = 1, shape = 3))
cat("\nA Johnson curve fitted to five quantiles:\n")
print(JohnsonQuantileFit(c(3.2, 1.9, 1.0, 0.4, -0.1)))
cat("\nFrom data to a p-value: Friedman's test on warpbreaks (exact where the design has a table)\n")
print(FriedmanTest(breaks ~ tension | wool, data = aggregate(breaks ~ tension + wool, warpbreaks, median)))
cat("Kendall's tau far out, exactly: log P[T <= -1] for 40 items = -log(40!)\n")
print(c(pKendall(-1, 40, log.p = TRUE), -lfactorial(40)))
