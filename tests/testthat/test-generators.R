# The library's generators against an independent implementation of their
# recurrences in R, their seeding rules, the pair they share, and their
# distributions.

# --- Reference implementation. 32-bit words are held in doubles; every
# operation below stays exact (no intermediate reaches 2^53).
w32 <- 2^32
xor32 <- function(a, b)
  bitwXor(a %/% 65536, b %/% 65536) * 65536 + bitwXor(a %% 65536, b %% 65536)
signed32 <- function(x) if (x >= 2^31) x - w32 else x
word <- function(seed) seed %% w32

ref <- new.env()

refPair <- function() {
  ref$z <- 36969 * (ref$z %% 65536) + ref$z %/% 65536
  ref$w <- 18000 * (ref$w %% 65536) + ref$w %/% 65536
  (ref$z %% 65536) * 65536 + ref$w %% 65536
}

refQInit <- function(seed) {
  seed <- word(seed)
  ref$z <- seed %% 65536
  ref$w <- seed %/% 65536
  ref$state <- vapply(1:1019, function(j) refPair(), 0)
  ref$carry <- 362436
  ref$index <- 0
}

refMWC <- function(n) {
  a <- 147669672
  vapply(seq_len(n), function(k) {
    ref$index <- ref$index %% 1019 + 1
    x <- ref$state[ref$index]
    low <- a * (x %% 65536) + ref$carry
    high <- a * (x %/% 65536)
    low <- (high %% 65536) * 65536 + low
    ref$carry <- high %/% 65536 + low %/% w32
    ref$state[ref$index] <- low %% w32
    ref$state[ref$index] * 2.32830643654e-10
  }, 0)
}

refTables <- function() {
  m1 <- 2^31; m2 <- 2^32
  r <- 3.442619855899; v <- 9.91256303526217e-3; q <- v / exp(-r * r / 2)
  kn <- wn <- fn <- numeric(128)
  kn[1] <- trunc((r / q) * m1); kn[2] <- 0
  wn[1] <- q / m1; wn[128] <- r / m1
  fn[1] <- 1; fn[128] <- exp(-r * r / 2)
  d <- t <- r
  for (i in 126:1) {
    d <- sqrt(-2 * log(v / d + exp(-d * d / 2)))
    kn[i + 2] <- trunc((d / t) * m1); t <- d
    fn[i + 1] <- exp(-d * d / 2); wn[i + 1] <- d / m1
  }
  r <- 7.697117470131487; v <- 3.949659822581572e-3; q <- v / exp(-r)
  ke <- we <- fe <- numeric(256)
  ke[1] <- trunc((r / q) * m2); ke[2] <- 0
  we[1] <- q / m2; we[256] <- r / m2
  fe[1] <- 1; fe[256] <- exp(-r)
  d <- t <- r
  for (i in 254:1) {
    d <- -log(v / d + exp(-d))
    ke[i + 2] <- trunc((d / t) * m2); t <- d
    fe[i + 1] <- exp(-d); we[i + 1] <- d / m2
  }
  list(kn = kn, wn = wn, fn = fn, ke = ke, we = we, fe = fe)
}

refZigset <- function(seed) {
  seed <- word(seed)
  ref$tab <- refTables()
  ref$shift <- xor32(seed, 123456789)
  ref$z <- ref$w <- ref$cong <- seed
  ref$paths <- c(fast = 0, wedge = 0, base = 0)
}

refShift <- function() {
  old <- ref$shift; s <- old
  s <- xor32(s, (s * 2^13) %% w32)
  s <- xor32(s, s %/% 2^17)
  s <- xor32(s, (s * 2^5) %% w32)
  ref$shift <- s
  (old + s) %% w32
}

refKiss <- function() {
  m <- refPair()
  ref$cong <- (69069 * ref$cong + 1234567) %% w32
  k <- (xor32(m, ref$cong) + refShift()) %% w32
  0.5 + signed32(k) * 2.328306e-10
}

refNormal <- function() {
  tab <- ref$tab; r <- 3.442619855899
  hz <- signed32(refShift()); iz <- hz %% 128
  if (abs(hz) < tab$kn[iz + 1]) { ref$paths["fast"] <- ref$paths["fast"] + 1; return(hz * tab$wn[iz + 1]) }
  repeat {
    x <- hz * tab$wn[iz + 1]
    if (iz == 0) {
      ref$paths["base"] <- ref$paths["base"] + 1
      repeat {
        x <- -log(refKiss()) / r
        y <- -log(refKiss())
        if (!(x * x > 2 * y)) break
      }
      return(if (hz > 0) r + x else -r - x)
    }
    ref$paths["wedge"] <- ref$paths["wedge"] + 1
    if (tab$fn[iz + 1] + refKiss() * (tab$fn[iz] - tab$fn[iz + 1]) < exp(-x * x / 2)) return(x)
    hz <- signed32(refShift()); iz <- hz %% 128
    if (abs(hz) < tab$kn[iz + 1]) return(hz * tab$wn[iz + 1])
  }
}

refExp <- function() {
  tab <- ref$tab
  jz <- refShift(); iz <- jz %% 256
  if (jz < tab$ke[iz + 1]) { ref$paths["fast"] <- ref$paths["fast"] + 1; return(jz * tab$we[iz + 1]) }
  repeat {
    if (iz == 0) { ref$paths["base"] <- ref$paths["base"] + 1; return(7.69711 - log(refKiss())) }
    ref$paths["wedge"] <- ref$paths["wedge"] + 1
    x <- jz * tab$we[iz + 1]
    if (tab$fe[iz + 1] + refKiss() * (tab$fe[iz] - tab$fe[iz + 1]) < exp(-x)) return(x)
    jz <- refShift(); iz <- jz %% 256
    if (jz < tab$ke[iz + 1]) return(jz * tab$we[iz + 1])
  }
}

refZig <- function(n, normal = TRUE) vapply(seq_len(n), function(k) if (normal) refNormal() else refExp(), 0)

# --- Tests.

test_that("the reference tables carry the fixed entries of the ziggurat", {
  tab <- refTables()
  expect_identical(tab$kn[1:2], c(1991057938, 0))
  expect_identical(tab$ke[1:2], c(3801129273, 0))
  expect_equal(c(tab$wn[c(1, 128)], tab$fn[128]),
               c(1.729040521542798e-9, 1.6030947938091123e-9, 0.002669629083880923), tolerance = 1e-15)
  expect_equal(c(tab$we[c(1, 256)], tab$fe[256]),
               c(2.02495545850482e-9, 1.7921248148501588e-9, 0.00045413435384129814), tolerance = 1e-15)
})

test_that("the lag-1019 generator follows its recurrence, over more than one lap of the state", {
  for (seed in c(2024, -7, 4294967295)) {
    refQInit(seed)
    expect_identical(rMWC1019(2500, new.start = TRUE, seed = seed), refMWC(2500))
  }
  # Calls that end on, just before and just after the last state word.
  refQInit(11)
  whole <- refMWC(4100)
  rMWC1019(0, new.start = TRUE, seed = 11)
  expect_identical(unlist(lapply(c(1018, 1, 1, 1019, 2038, 23), rMWC1019)), whole)
})

test_that("the ziggurat follows its recurrences on every path", {
  refZigset(31337)
  expect_identical(rziggurat(20000, new.start = TRUE, seed = 31337), refZig(20000))
  expect_true(all(ref$paths > 0))
  refZigset(-99)
  expect_identical(rziggurat(20000, normal = FALSE, new.start = TRUE, seed = -99), refZig(20000, FALSE))
  expect_true(all(ref$paths > 0))
})

test_that("a normal draw of -2^31 is outside every strip and goes to the tail", {
  # For these seeds the first shift-register draw is -2^31 (strip 0). Its
  # magnitude 2^31 exceeds the base strip's limit, so the variate comes from
  # the tail beyond 3.442619855899, not from the base rectangle (-q).
  for (seed in c(3586804319, -205746234)) {
    refZigset(seed)
    first <- refZig(1)
    expect_equal(ref$paths[["base"]], 1)
    z <- rziggurat(50, new.start = TRUE, seed = seed)
    expect_identical(z, c(first, refZig(49)))
    expect_lt(z[1], -3.442619855899)
  }
})

test_that("the same seed gives the same sequence and reseeding with FALSE continues it", {
  u <- rMWC1019(30, new.start = TRUE, seed = 5)
  expect_identical(rMWC1019(30, new.start = TRUE, seed = 5), u)
  rMWC1019(12, new.start = TRUE, seed = 5)
  expect_identical(rMWC1019(18), u[13:30])
  for (normal in c(TRUE, FALSE)) {
    z <- rziggurat(3000, normal, new.start = TRUE, seed = 5)
    expect_identical(rziggurat(3000, normal, new.start = TRUE, seed = 5), z)
    rziggurat(1000, normal, new.start = TRUE, seed = 5)
    expect_identical(c(rziggurat(1500, normal), rziggurat(500, normal)), z[1001:3000])
  }
  # n = 0 draws nothing but still seeds.
  expect_identical(rMWC1019(0, new.start = TRUE, seed = 5), numeric(0))
  expect_identical(rMWC1019(30), u)
  expect_identical(rziggurat(0, new.start = TRUE, seed = 5), numeric(0))
  expect_identical(rziggurat(3000, normal = FALSE), z)
  # A vector n draws length(n) values, as base R does.
  expect_length(rziggurat(c(9, 9, 9)), 3)
})

test_that("a first call without seeding behaves as seed 556677", {
  out <- tempfile(fileext = ".rds")
  code <- sprintf('library(Velmora); saveRDS(list(rMWC1019(2000), rziggurat(2000)), "%s")', out)
  libs <- paste(normalizePath(.libPaths()), collapse = .Platform$path.sep)
  status <- system2(file.path(R.home("bin"), "Rscript"), c("-e", shQuote(code)),
                    env = paste0("R_LIBS=", libs), stdout = FALSE, stderr = FALSE)
  expect_equal(status, 0)
  first <- readRDS(out)
  unlink(out)
  expect_identical(first[[1]], rMWC1019(2000, new.start = TRUE, seed = 556677))
  expect_identical(first[[2]], rziggurat(2000, new.start = TRUE, seed = 556677))
})

test_that("seeds that would stick a generator at zero seed as 556677", {
  u <- rMWC1019(3000, new.start = TRUE, seed = 0)
  expect_identical(u, rMWC1019(3000, new.start = TRUE, seed = 556677))
  # Taken literally, seed 0 leaves the state all zero: one value, then a
  # whole lap of zeros.
  refQInit(0)
  expect_equal(sum(refMWC(1019) != 0), 1)
  # Seed 123456789 leaves the shift register at zero: zeros only.
  refZigset(123456789)
  expect_true(all(refZig(100) == 0))
  for (normal in c(TRUE, FALSE)) {
    z <- rziggurat(100, normal, new.start = TRUE, seed = 123456789)
    expect_identical(z, rziggurat(100, normal, new.start = TRUE, seed = 556677))
    expect_true(all(z != 0))
  }
})

test_that("the two generators share the multiply-with-carry pair, and only it", {
  # Seeding the lag-1019 generator rewrites the pair, which the ziggurat's
  # slow paths draw their uniforms from; its steps leave the pair alone.
  rziggurat(0, new.start = TRUE, seed = 8)
  rMWC1019(10, new.start = TRUE, seed = 77)
  z <- c(rziggurat(5000), rziggurat(5000, normal = FALSE))
  refZigset(8)
  refQInit(77)
  expect_identical(z, c(refZig(5000), refZig(5000, FALSE)))
  plain <- rziggurat(5000, new.start = TRUE, seed = 8)
  expect_false(identical(z[1:5000], plain))
  # Seeding or running the ziggurat leaves the lag-1019 state alone.
  u <- rMWC1019(40, new.start = TRUE, seed = 3)
  rMWC1019(15, new.start = TRUE, seed = 3)
  rziggurat(100, new.start = TRUE, seed = 4)
  expect_identical(rMWC1019(25), u[16:40])
})

test_that("a million draws of each kind have the right distribution and range", {
  u <- rMWC1019(1e6, new.start = TRUE, seed = 1234)
  expect_true(min(u) >= 0 && max(u) < 1)
  expect_lt((2^32 - 1) * 2.32830643654e-10, 1)
  expect_gt(suppressWarnings(ks.test(u, "punif"))$p.value, 0.001)
  z <- rziggurat(1e6, new.start = TRUE, seed = 1234)
  expect_gt(suppressWarnings(ks.test(z, "pnorm"))$p.value, 0.001)
  e <- rziggurat(1e6, normal = FALSE, new.start = TRUE, seed = 1234)
  expect_true(min(e) >= 0)
  expect_gt(suppressWarnings(ks.test(e, "pexp"))$p.value, 0.001)
})

test_that("a normal flag other than 1 gives exponential variates at the entry point", {
  e2 <- .C("ziggR", result = double(500), 500L, 2L, 1L, 9L, PACKAGE = "Velmora")$result
  expect_identical(e2, rziggurat(500, normal = FALSE, new.start = TRUE, seed = 9))
  expect_true(all(e2 >= 0))
})

test_that("the generators leave R's random state alone and reject bad arguments", {
  set.seed(42)
  before <- .Random.seed
  rMWC1019(100); rziggurat(100, new.start = TRUE, seed = 1)
  expect_identical(.Random.seed, before)
  expect_error(rMWC1019(5, new.start = NA), "'new.start' must be TRUE or FALSE")
  expect_error(rziggurat(5, normal = "yes"), "'normal' must be TRUE or FALSE")
  for (seed in list(1.5, NA, Inf, 2^32, -2^31 - 1, "1", 1:2))
    expect_error(rMWC1019(5, TRUE, seed), "'seed' must be a whole number")
  expect_error(rziggurat(-1), "invalid arguments")
  # Unsigned and signed forms of a word are the same seed.
  expect_identical(rMWC1019(5, TRUE, 2^32 - 7), rMWC1019(5, TRUE, -7))
  expect_identical(rziggurat(5, TRUE, TRUE, 2^31), rziggurat(5, TRUE, TRUE, -2^31))
})

test_that("the entry points, routines and shared words are exported by name", {
  for (e in c("MWC1019R", "ziggR", "velm_sample_beta"))
    expect_true(exported(e), info = e)
  mangled <- c(QInit = "_Z5QInitj", MWC1019 = "_Z7MWC1019v", zigset = "_Z6zigsetj",
               nfix = "_Z4nfixv", efix = "_Z4efixv")
  for (name in names(mangled)) expect_true(exported(mangled[[name]]), info = name)
  for (word in c("zSeed", "wSeed")) expect_true(exported(word), info = word)
})
