// The shared library Velmora is built from the sources in toolkit/ (shared
// numerics and the memory-exhaustion handler), families/ (one source per
// distribution family) and random/ (generators and the coefficient sampler).
// Loading it initialises nothing and registers nothing: R finds the entry
// points by their exported names.
