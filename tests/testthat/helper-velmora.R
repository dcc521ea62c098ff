# Shared test helpers.

# Calls a .C entry point of the package directly.
native <- function(entry, ...) .C(entry, ..., NAOK = TRUE, PACKAGE = "Velmora")

# The state of R's stream as a fingerprint, to tell whether a call drew.
stream_after <- function(seed, expr) {
  set.seed(seed)
  force(expr)
  runif(1)
}
