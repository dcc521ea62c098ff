# Friedman's statistic and Spearman's rho: time per element of d, p, q and r
# on an exact design and on the approximation, against pchisq (friedman.test's
# approximation) and the library's specified .C entry points called directly;
# pSpearman for r = 9 against base R's exact Spearman routine (the one
# cor.test uses); and the time of the enumeration for the largest stored
# design (r = 5, n = 8).
# Run after tools/install: R_LIBS=.rlib Rscript bench/friedman.R
suppressMessages(library(Velmora))
set.seed(20261222)
n <- 1e5

# Best of `times` runs of `reps` repeated evaluations, per element.
per_element <- function(expr, count, times = 5, reps = 20) {
  expr <- substitute(expr)
  env <- parent.frame()
  best <- Inf
  for (i in seq_len(times))
    best <- min(best, system.time(for (k in seq_len(reps)) eval(expr, env))[["elapsed"]])
  best / (count * reps)
}
report <- function(what, seconds, peer = NULL, peerName = "") {
  line <- sprintf("%-44s %10.1f ns/element", what, 1e9 * seconds)
  if (!is.null(peer)) line <- paste0(line, sprintf("   %s: %10.1f ns/element, ratio %.2fx", peerName,
                                                   1e9 * peer, peer / seconds))
  cat(line, "\n")
}

# The specified .C entry point of the same function, called directly on
# vectors already typed and recycled (the library's original numerics).
dotC <- function(entry, x, r, N, rho) {
  k <- length(x)
  .C(entry, x, rep(as.integer(r), k), rep(as.integer(N), k), k, rep(as.integer(rho), k),
     result = double(k), PACKAGE = "Velmora")$result
}

# Friedman, r = 4 and N = 6 (exact), on attainable and intermediate values;
# base R's friedman.test uses pchisq, the peer of the p function.
x <- runif(n, 0, 18)
u <- runif(n)
tFr <- per_element(pFriedman(x, 4, 6), n)
tFrUpper <- per_element(pFriedman(x, 4, 6, lower.tail = FALSE), n)
tChisq <- per_element(pchisq(x, 3), n)
report("pFriedman(q, 4, 6), exact", tFr, tChisq, "pchisq(q, 3) (approximation)")
report("pFriedman(q, 4, 6, lower.tail = FALSE)", tFrUpper, per_element(dotC("uFriedmanR", x, 4, 6, 0), n),
       ".C uFriedmanR")
report("dFriedman(x, 4, 6), exact", per_element(dFriedman(x, 4, 6), n),
       per_element(dotC("dFriedmanR", x, 4, 6, 0), n), ".C dFriedmanR")
report("qFriedman(p, 4, 6), exact", per_element(qFriedman(u, 4, 6), n),
       per_element(dotC("qFriedmanR", u, 4, 6, 0), n), ".C qFriedmanR")
report("rFriedman(n, 4, 6), exact", per_element(rFriedman(n, 4, 6), n))
# The beta approximation, r = 8 and N = 12.
x <- runif(n, 0, 84)
report("pFriedman(q, 8, 12), approximation", per_element(pFriedman(x, 8, 12), n),
       per_element(dotC("pFriedmanR", x, 8, 12, 0), n), ".C pFriedmanR")
report("dFriedman(x, 8, 12), approximation", per_element(dFriedman(x, 8, 12), n),
       per_element(dotC("dFriedmanR", x, 8, 12, 0), n), ".C dFriedmanR")
report("qFriedman(p, 8, 12), approximation", per_element(qFriedman(u, 8, 12), n, reps = 2),
       per_element(dotC("qFriedmanR", u, 8, 12, 0), n, reps = 2), ".C qFriedmanR")

# pSpearman, r = 9, against the exact routine behind cor.test, called per
# value as cor.test does (it takes one statistic at a time).
r <- 9
D <- 2 * sample(0:(r * (r^2 - 1) / 6), n, replace = TRUE)
rho <- 1 - 6 * D / (r * (r^2 - 1))
pRho <- get("C_pRho", asNamespace("stats"))
tSp <- per_element(pSpearman(rho, r), n)
m <- 200
tBase <- per_element(for (d in D[seq_len(m)]) .Call(pRho, d - 1, r, FALSE), m, times = 3, reps = 1)
stopifnot(isTRUE(all.equal(pSpearman(rho[1:m], r),
                           vapply(D[1:m], function(d) .Call(pRho, d - 1, r, FALSE), 0),
                           tolerance = 1e-14)))
report("pSpearman(q, 9)", tSp, tBase, "stats exact (cor.test)")
report("dSpearman(x, 9)", per_element(dSpearman(rho, r), n),
       per_element(dotC("dFriedmanR", rho, r, 2, 1), n), ".C dFriedmanR")
report("qSpearman(p, 9)", per_element(qSpearman(u, r), n),
       per_element(dotC("qFriedmanR", u, r, 2, 1), n), ".C qFriedmanR")
report("rSpearman(n, 9)", per_element(rSpearman(n, r), n))

# The enumeration of r = 5, n = 8, timed natively: no entry point runs it.
top <- normalizePath(file.path(dirname(sub("^--file=", "", grep("^--file=", commandArgs(FALSE),
                                                                 value = TRUE))), ".."))
lib <- file.path(find.package("Velmora"), "libs")
work <- tempfile("velmora-bench")
dir.create(work)
exe <- file.path(work, "enumeration")
cmd <- sprintf("%s -O2 -std=gnu++17 %s -I%s -o %s %s %s %s -Wl,-rpath,%s",
               Sys.getenv("CXX", "g++"), system("R CMD config --cppflags", intern = TRUE),
               file.path(top, "inst", "include"), exe,
               file.path(top, "bench", "friedman-enumeration.cpp"),
               file.path(lib, "Velmora.so"), system("R CMD config --ldflags", intern = TRUE), lib)
if (system(cmd) == 0) {
  out <- strsplit(system2(exe, c("5", "8", "3"), stdout = TRUE,
                          env = paste0("R_HOME=", R.home())), " ")[[1]]
  cat(sprintf("%-44s %10.3f s (%s levels, best of 3)\n", "enumeration r = 5, n = 8",
              as.numeric(out[2]), out[1]))
} else {
  cat("enumeration r = 5, n = 8: could not build the timing program\n")
}
unlink(work, recursive = TRUE)
