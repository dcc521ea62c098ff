// Johnson system of curves: records, distribution functions, fits and summaries.
#ifndef VELMORA_JOHNSON_H
#define VELMORA_JOHNSON_H

#endif
