# The library's own generators, independent of R's random state: uniforms
# from the lag-1019 multiply-with-carry generator, standard normal and
# exponential variates from the ziggurat. Each seeds itself with 556677 on
# first use unless new.start asks for a seed.

# Called for n = 0 too: a requested seeding still takes place.
rMWC1019 <- function(n, new.start = FALSE, seed = 556677)
  .Call(C_rMWC1019, n, .gen_flag(new.start, "new.start"), .gen_seed(seed))

rziggurat <- function(n, normal = TRUE, new.start = FALSE, seed = 556677)
  .Call(C_rziggurat, n, .gen_flag(normal, "normal"), .gen_flag(new.start, "new.start"),
        .gen_seed(seed))

.gen_flag <- function(x, name) {
  if (!is.logical(x) || length(x) != 1L || is.na(x))
    stop(sprintf("argument '%s' must be TRUE or FALSE", name), call. = FALSE)
  x
}

# A seed is a 32-bit word, written signed or unsigned; the native side
# takes the int with the same 32 bits.
.gen_seed <- function(seed) {
  if (!is.numeric(seed) || length(seed) != 1L || !is.finite(seed) || seed != round(seed) ||
      seed < -2^31 || seed >= 2^32)
    stop("argument 'seed' must be a whole number between -2^31 and 2^32 - 1", call. = FALSE)
  as.double(seed)
}
