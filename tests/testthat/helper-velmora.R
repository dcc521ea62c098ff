# Shared test helpers.

# Calls a .C entry point of the package directly.
native <- function(entry, ...) .C(entry, ..., NAOK = TRUE, PACKAGE = "Velmora")

# The state of R's stream as a fingerprint, to tell whether a call drew.
stream_after <- function(seed, expr) {
  set.seed(seed)
  force(expr)
  runif(1)
}

# The names the shared library exports to other native code (its dynamic
# symbol table): R itself only finds the registered entry points.
library_symbols <- local({
  symbols <- NULL
  function() {
    if (is.null(symbols)) {
      so <- system.file("libs", paste0("Velmora", .Platform$dynlib.ext), package = "Velmora")
      lines <- system2("nm", c("-D", "--defined-only", shQuote(so)), stdout = TRUE)
      symbols <<- sub("^.* ", "", lines)
    }
    symbols
  }
})
exported <- function(name) name %in% library_symbols()
