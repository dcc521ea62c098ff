// Kendall's tau.
#ifndef VELMORA_KENDALL_H
#define VELMORA_KENDALL_H

#endif
