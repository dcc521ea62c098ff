// Classic and generalized hypergeometric distributions.
#ifndef VELMORA_HYPERGEOMETRIC_H
#define VELMORA_HYPERGEOMETRIC_H

#endif
