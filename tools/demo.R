# A short tour of the package.
library(Velmora)
cat("Kruskal-Wallis, 3 groups of 5: P(H <= h)\n")
h <- c(2, 4, 5.99, 8)
print(data.frame(h = h, lower = pKruskalWallis(h, 3, 15, KruskalWallisU(c(5, 5, 5))),
                 upper = pKruskalWallis(h, 3, 15, 0.6, lower.tail = FALSE)))
cat("\nExpected normal scores of a sample of 7:\n")
print(round(normOrder(7), 4))
