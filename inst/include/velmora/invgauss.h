// Inverse Gaussian distribution.
#ifndef VELMORA_INVGAUSS_H
#define VELMORA_INVGAUSS_H

#endif
