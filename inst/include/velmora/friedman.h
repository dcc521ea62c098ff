// Friedman's statistic and Spearman's rho: exact tables, cache and distribution functions.
#ifndef VELMORA_FRIEDMAN_H
#define VELMORA_FRIEDMAN_H

#endif
