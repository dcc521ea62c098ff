# The slowest case of each R function over a grid of extreme parameters:
# every call is timed once (elapsed seconds, in a fresh process per run, so
# the Kendall and Friedman caches start empty), and the slowest case of
# each function is listed with its time. No call should take more than 1 s.
# Run after installing: R_LIBS=.rlib Rscript bench/slowest.R
suppressMessages(library(Velmora))

grid <- function(...) expand.grid(..., KEEP.OUT.ATTRS = FALSE, stringsAsFactors = FALSE)
cases <- list()
add <- function(fun, args) {
  for (i in seq_len(nrow(args))) cases[[length(cases) + 1L]] <<- list(fun = fun, args = as.list(args[i, , drop = FALSE]))
}
p <- c(1e-300, 1e-12, 0.5, 1 - 1e-12)
lp <- c(-1000, -1e-300)

ig <- grid(mean = c(1e-10, 1, 1e10, Inf), shape = c(1e-10, 1, 1e10))
for (f in c("dinvGauss", "pinvGauss")) add(f, cbind(grid(x = c(1e-300, 1e-5, 1, 1e5, 1e300)), ig[rep(seq_len(nrow(ig)), each = 5), ]))
add("qinvGauss", cbind(grid(p = p), ig[rep(seq_len(nrow(ig)), each = length(p)), ]))
add("qinvGauss", cbind(grid(p = lp, log.p = TRUE, lower.tail = c(TRUE, FALSE))[rep(1:4, nrow(ig)), ], ig[rep(seq_len(nrow(ig)), each = 4), ]))
add("sinvGauss", ig)

pe <- grid(N = c(3, 10, 1e4, 1e7, 2147483647), rho = c(-0.999999, 0, 0.5, 0.999))
for (f in c("dPearson", "pPearson")) add(f, cbind(x = rep(c(-0.99999, 0, 0.9999), nrow(pe)), pe[rep(seq_len(nrow(pe)), each = 3), ]))
add("qPearson", cbind(p = rep(p, nrow(pe)), pe[rep(seq_len(nrow(pe)), each = length(p)), ]))
add("sPearson", pe)

kw <- grid(c = c(2, 10, 1000), N = c(1001, 1e6, 2147483647), normalScores = c(FALSE, TRUE))
kw$U <- kw$c / (kw$N / kw$c) * 1.0001
for (f in c("pKruskalWallis", "dKruskalWallis")) add(f, cbind(x = 1, kw))
add("qKruskalWallis", cbind(p = 0.5, kw))
add("sKruskalWallis", kw)
add("normOrder", grid(N = c(2, 1000, 10000, 10001, 1e6)))

fr <- grid(r = c(3, 5, 11, 1000, 1e6), N = c(2, 8, 30, 1e6))
for (f in c("pFriedman", "dFriedman")) add(f, cbind(x = 4, fr))
add("qFriedman", cbind(p = 0.99, fr))
add("sFriedman", fr)
sp <- grid(r = c(3, 11, 12, 1e6, 2147483647))
for (f in c("pSpearman", "dSpearman")) add(f, cbind(x = 0.1, sp))
add("qSpearman", cbind(p = 0.99, sp))
add("sSpearman", sp)

ke <- grid(N = c(2, 12, 13, 500, 1000, 1001, 1e6, 2147483647))
add("pKendall", cbind(q = 0.1, ke))
add("dKendall", cbind(x = 0.1, ke))
add("qKendall", cbind(p = 0.99, ke))
add("sKendall", ke)
add("pKendall", data.frame(q = 0.1, N = c(999, 1000), exact = TRUE))

mf <- grid(df = c(1, 2, 10, 160, 161, 1e5), k = c(2, 3, 24, 25, 1000))
for (f in c("pmaxFratio", "dmaxFratio")) add(f, cbind(x = 3, mf))
add("qmaxFratio", cbind(p = 0.99, mf))
add("smaxFratio", mf)

jo <- list(list(gamma = 0.5, delta = 0.05, xi = 0, lambda = 1, type = "SU"),
           list(gamma = -0.5, delta = 2, xi = 1000, lambda = 3, type = "SB"),
           list(gamma = 1, delta = 1e-3, xi = 0, lambda = 1, type = "SL"),
           list(gamma = 0, delta = 1e6, xi = 0, lambda = 1, type = "SN"))
for (parms in jo) {
  add("dJohnson", data.frame(x = c(-1e300, 0.5, 1e300))[, , drop = FALSE] |> cbind(parms = I(rep(list(parms), 3))))
}
for (parms in jo) {
  add("pJohnson", data.frame(q = c(-1e300, 0.5, 1e300)) |> cbind(parms = I(rep(list(parms), 3))))
  add("qJohnson", data.frame(p = p) |> cbind(parms = I(rep(list(parms), length(p)))))
  add("sJohnson", data.frame(parms = I(list(parms))))
}

# IIA and IIIA with large exponents: supports near 2^31 and of 5e4 to 1e6
# counts, spread from the whole support down to a few counts.
K <- 2147483647
gh <- rbind(grid(a = c(5, 3e5, 1e7), k = c(3, 2e5, 1e6), N = 2e7),
            data.frame(a = c(-0.2, -0.5, -2), k = c(2.5, 2147483647, 3.5), N = c(-0.8, -2.63, -1.5)),
            data.frame(a = c(-0.5, -25.5, -60.5, -0.5, -1000.5, -0.5, -0.5, K, -1e8 - 0.5, -0.5, -0.5),
                       k = c(K, K, K, K, K, K, K, -1e6 - 0.5, K, 5e4, 1e6),
                       N = c(-40.8, -27.63, -62.63, -1e5, -1003.7, -2.5e8, -3e8, -2e6 - 0.3,
                             -2e8 - 1.5, -30000.5, -7000.5)),
            # IAi and IAii with a spread of 1e4 counts: tails are summed term by term.
            data.frame(a = c(1e9 + 0.5, 5e8), k = c(5e8, 1e9 + 0.5), N = 2e9))
for (f in c("dghyper", "pghyper")) add(f, cbind(x = rep(c(0, 1e3, 59389, 2147483000), nrow(gh)), gh[rep(seq_len(nrow(gh)), each = 4), ]))
add("qghyper", cbind(p = rep(c(1e-300, 0.5, 0.9, 1 - 1e-10), nrow(gh)), gh[rep(seq_len(nrow(gh)), each = 4), ]))
add("sghyper", gh)
add("rghyper", cbind(n = 100, gh))

for (f in c("rinvGauss")) add(f, cbind(n = 100, ig))
# A correlation variate of N pairs draws 2 N normals (the stream fixes them),
# so its time is linear in N: 1e6 pairs take about 0.1 s.
add("rPearson", cbind(n = 1, pe[pe$N <= 1e6, ]))
add("rPearson", data.frame(n = 1, N = 1e6, rho = 0.5))
add("rKruskalWallis", cbind(n = 100, kw))
add("rFriedman", cbind(n = 100, fr))
add("rKendall", cbind(n = 100, ke))
add("rmaxFratio", cbind(n = 10, mf[mf$df <= 1e4, ]))
add("rmaxFratio", data.frame(n = 1, df = 8, k = 1e6))

results <- data.frame(fun = character(), seconds = numeric(), case = character())
errors <- list()
for (cs in cases) {
  args <- lapply(cs$args, function(a) if (is.list(a) && !is.data.frame(a)) a[[1]] else a)
  # The value argument goes first, by position (x, q or p by function).
  if (names(args)[1] %in% c("x", "q", "p")) names(args)[1] <- ""
  t <- system.time(res <- tryCatch(suppressWarnings(do.call(cs$fun, args)),
                                   error = function(e) structure(conditionMessage(e), class = "failed")))[["elapsed"]]
  if (inherits(res, "failed")) errors[[length(errors) + 1L]] <- paste(cs$fun, res)
  label <- paste(names(args), vapply(args, function(a) paste(format(unlist(a)), collapse = "/"), ""),
                 sep = "=", collapse = ", ")
  results[nrow(results) + 1L, ] <- list(cs$fun, t, label)
}
worst <- do.call(rbind, lapply(split(results, results$fun), function(r) r[which.max(r$seconds), ]))
worst <- worst[order(-worst$seconds), ]
cat(sprintf("%-16s %8.3f s  %s\n", worst$fun, worst$seconds, worst$case), sep = "")
if (length(errors)) cat("\ncalls that stopped with an error:\n", paste0("  ", unique(unlist(errors)), "\n"), sep = "")
cat(sprintf("\nslowest call: %.3f s (%s); calls over 1 s: %d of %d\n", max(results$seconds),
            results$fun[which.max(results$seconds)], sum(results$seconds > 1), nrow(results)))
