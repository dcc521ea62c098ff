# The test functions against their base R counterparts on the same data, per
# call (an element is one test), and the Monte Carlo Kruskal-Wallis p-value
# per replicate. Run after install: R_LIBS=.rlib Rscript bench/htests.R
suppressMessages(library(Velmora))

set.seed(1)
x9 <- rnorm(9); y9 <- x9 + rnorm(9)
x50 <- rnorm(50); y50 <- x50 + rnorm(50)

timing <- bench::mark(
  FriedmanTest = FriedmanTest(VADeaths),
  friedman.test = friedman.test(VADeaths),
  KruskalWallisTest = KruskalWallisTest(Ozone ~ Month, data = airquality),
  kruskal.test = kruskal.test(Ozone ~ Month, data = airquality),
  SpearmanTest = SpearmanTest(x9, y9),
  cor.spearman = cor.test(x9, y9, method = "spearman"),
  KendallTest = KendallTest(x9, y9),
  cor.kendall = cor.test(x9, y9, method = "kendall"),
  PearsonTest = PearsonTest(x50, y50),
  cor.pearson = cor.test(x50, y50),
  PearsonTest.rho = PearsonTest(x50, y50, rho = 0.5),
  HartleyTest = HartleyTest(count ~ spray, data = InsectSprays),
  bartlett.test = bartlett.test(count ~ spray, data = InsectSprays),
  iterations = 200, check = FALSE)
seconds <- setNames(as.numeric(timing$median), names(timing$expression))

B <- 10000
mc <- bench::mark(
  KruskalWallisTest(Ozone ~ Month, data = airquality, simulate.p.value = TRUE, B = B),
  iterations = 5, check = FALSE)
mc.seconds <- as.numeric(mc$median)
# The peer of one replicate: one permutation and kruskal.test's statistic in R.
oz <- airquality[!is.na(airquality$Ozone), ]
peer <- bench::mark(kruskal.test(sample(oz$Ozone), oz$Month)$statistic, iterations = 500,
                    check = FALSE)
peer.seconds <- as.numeric(peer$median)

report <- function(label, s, peer, peer.name)
  cat(sprintf("%-36s %10.1f us/element   ratio to %-14s %6.2f\n", label, 1e6 * s,
              peer.name, s / peer))
cat("one test per element, median of 200 runs\n")
report("FriedmanTest (exact)", seconds[["FriedmanTest"]], seconds[["friedman.test"]], "friedman.test")
report("KruskalWallisTest (beta)", seconds[["KruskalWallisTest"]], seconds[["kruskal.test"]],
       "kruskal.test")
report("SpearmanTest (exact, 9 pairs)", seconds[["SpearmanTest"]], seconds[["cor.spearman"]],
       "cor.test")
report("KendallTest (exact, 9 pairs)", seconds[["KendallTest"]], seconds[["cor.kendall"]],
       "cor.test")
report("PearsonTest (rho = 0, exact CI)", seconds[["PearsonTest"]], seconds[["cor.pearson"]],
       "cor.test")
report("PearsonTest (rho = 0.5, exact CI)", seconds[["PearsonTest.rho"]],
       seconds[["cor.pearson"]], "cor.test")
report("HartleyTest", seconds[["HartleyTest"]], seconds[["bartlett.test"]], "bartlett.test")
cat(sprintf("\nMonte Carlo Kruskal-Wallis, %d replicates, median of 5 runs\n", B))
report("per replicate", mc.seconds / B, peer.seconds, "kruskal.test")
