// The library's own generators (multiply-with-carry, ziggurat) and the coefficient Gibbs sampler.
#ifndef VELMORA_GENERATORS_H
#define VELMORA_GENERATORS_H

#endif
