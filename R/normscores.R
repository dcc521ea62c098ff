# Expected normal order statistics (normal scores) of a sample of size N:
# exact (numerical integration) up to 10000, the approximation beyond.

normOrder <- function(N) .Call(C_normOrder, N)
