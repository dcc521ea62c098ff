# The Pearson and maximum F-ratio generators keep running sums and extremes
# instead of all N pairs or k draws of a variate: the same streams, memory
# that does not grow with N or k.

# variate-streams.csv: values recorded with tools/record-variate-streams.R
# from the build that held every draw of a variate in memory (see there).
recorded <- read.csv(test_path("variate-streams.csv"), colClasses = "character")
recorded$value <- as.numeric(recorded$value)

stream_cases <- list(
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

test_that("the variates and the stream left behind are the recorded ones, for every RNG kind", {
  old <- RNGkind()
  on.exit(suppressWarnings(RNGkind(old[1], old[2], old[3])))
  runs <- split(recorded, recorded$seed)
  expect_setequal(unique(recorded$case), names(stream_cases))
  for (run in runs) {
    suppressWarnings(RNGkind(run$kind[1], run$normal[1]))
    set.seed(as.integer(run$seed[1]))
    v <- stream_cases[[run$case[1]]]()
    after <- runif(1)
    label <- paste(run$kind[1], run$normal[1], run$case[1])
    expect_identical(v, run$value[run$index != "0"], label = label)
    expect_identical(after, run$value[run$index == "0"], label = label)
  }
})

test_that("variates from many pairs are correlations of base R's normals, N then N", {
  sim_cor <- function(N, rho) { x <- rnorm(N); y <- rho * x + rnorm(N, 0, sqrt(1 - rho^2)); cor(x, y) }
  # one block, two blocks and a bit, and rho = +-1 (where the second half draws nothing)
  for (case in list(c(100, 0.3), c(300000, -0.6), c(270000, 1), c(140000, -1))) {
    N <- case[1]; rho <- case[2]
    set.seed(41)
    r <- rPearson(2, N, rho)
    after <- runif(1)
    set.seed(41)
    expect_equal(r, replicate(2, sim_cor(N, rho)), tolerance = 1e-10, label = paste(N, rho))
    expect_identical(runif(1), after, label = paste(N, rho))
  }
  # many k: still the largest over the smallest of the same draws
  set.seed(42)
  r <- rmaxFratio(3, 4, 250000)
  after <- runif(1)
  set.seed(42)
  y <- matrix(rchisq(750000, 4), ncol = 3)
  expect_identical(r, apply(y, 2, max) / apply(y, 2, min))
  expect_identical(runif(1), after)
})

test_that("huge N or k need no large allocation and can be interrupted", {
  # ulimit -v cannot hold a process under the address sanitizer, which
  # reserves terabytes of shadow memory.
  skip_if(grepl("asan", Sys.getenv("LD_PRELOAD")), "address sanitizer")
  skip_if(!nzchar(Sys.which("bash")), "no bash for ulimit")
  child <- tempfile(fileext = ".R")
  writeLines(c(
    "local({",
    "  library(Velmora)",
    "  timed <- function(expr) {",
    "    setTimeLimit(elapsed = 0.5)",
    "    m <- tryCatch({ force(expr); 'finished' }, error = conditionMessage)",
    "    setTimeLimit()",
    "    m",
    "  }",
    "  writeLines(c(timed(rmaxFratio(1, 8, 2147483647)),",
    "               timed(rPearson(1, 2147483647, 0.5)),",
    "               timed(rPearson(3, c(5, 2147483647), 0))))",
    "})"), child)
  # 2 GB of address space: far below the 16 GB the arrays of one variate
  # would take, well above what R itself needs.
  command <- sprintf("ulimit -v 2097152 && exec '%s' --vanilla '%s' 2>&1",
                     file.path(R.home("bin"), "Rscript"), child)
  started <- proc.time()[[3]]
  libs <- paste(.libPaths(), collapse = .Platform$path.sep)
  out <- system2("bash", c("-c", shQuote(command)), stdout = TRUE,
                 env = c(paste0("R_LIBS=", shQuote(libs)), "LANGUAGE=en"))
  expect_lt(proc.time()[[3]] - started, 10)
  expect_equal(out, rep("reached elapsed time limit", 3))
})
