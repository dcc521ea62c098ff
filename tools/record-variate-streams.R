# Records rPearson and rmaxFratio variates for fixed seeds and every RNG kind
# into tests/testthat/variate-streams.csv (exact values as hexadecimal
# doubles), with the first uniform drawn after each call. Run once against
# the build to be preserved:
#   R_LIBS=.rlib Rscript tools/record-variate-streams.R
# The stored file was made from the build of commit 178aaf7, whose generators
# held all k chi-square draws and all N pairs of a variate in memory; the
# tests check that later builds draw exactly the same streams.
suppressMessages(library(Velmora))
args <- commandArgs(TRUE)
out <- if (length(args)) args[1] else "tests/testthat/variate-streams.csv"

kinds <- list(
  c("Mersenne-Twister", "Inversion"), c("Wichmann-Hill", "Inversion"),
  c("Marsaglia-Multicarry", "Inversion"), c("Super-Duper", "Inversion"),
  c("Knuth-TAOCP", "Inversion"), c("Knuth-TAOCP-2002", "Inversion"),
  c("L'Ecuyer-CMRG", "Inversion"), c("Mersenne-Twister", "Ahrens-Dieter"),
  c("Mersenne-Twister", "Kinderman-Ramage"), c("Mersenne-Twister", "Box-Muller"),
  c("Mersenne-Twister", "Buggy Kinderman-Ramage"))

# Each case: a label and the call; N from 65536 to above 262144 crosses the
# block boundaries of an implementation that holds 2^16, 2^17 or 2^18 pairs
# at a time.
cases <- list(
  pearson_small = function() rPearson(3, 5, 0.3),
  pearson_65536 = function() rPearson(2, 65536, -0.4),
  pearson_65537 = function() rPearson(2, 65537, 0.7),
  pearson_200000 = function() rPearson(1, 200000, 0.9),
  pearson_262144 = function() rPearson(1, 262144, -0.2),
  pearson_262145 = function() rPearson(1, 262145, 0.5),
  pearson_sets = function() rPearson(5, c(70000, 4, 131072), c(0.2, -0.5, 0)),
  pearson_sets_large = function() rPearson(3, c(300001, 6), c(0.99, -1)),
  maxfratio_small = function() rmaxFratio(4, 5, 3),
  maxfratio_large = function() rmaxFratio(2, 3, 100000),
  maxfratio_sets = function() rmaxFratio(5, c(2, 9), c(4, 70000)))

rows <- list()
for (kind in kinds) {
  suppressWarnings(RNGkind(kind[1], kind[2]))
  for (label in names(cases)) {
    seed <- 20000 + length(rows)
    set.seed(seed)
    v <- cases[[label]]()
    after <- runif(1)
    rows[[length(rows) + 1]] <- data.frame(
      kind = kind[1], normal = kind[2], seed = seed, case = label,
      index = c(seq_along(v), 0), value = sprintf("%a", c(v, after)))
  }
}
suppressWarnings(RNGkind("default", "default"))
write.csv(do.call(rbind, rows), out, row.names = FALSE, quote = TRUE)
cat("wrote", out, "\n")
