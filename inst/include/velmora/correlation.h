// Distribution of Pearson's correlation coefficient.
#ifndef VELMORA_CORRELATION_H
#define VELMORA_CORRELATION_H

#endif
