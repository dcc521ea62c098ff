// Everything the library declares for other native code: the entry frame,
// the toolkit, and each family's records, scalar functions and data.
#ifndef VELMORA_H
#define VELMORA_H

#include "velmora/frame.h"
#include "velmora/toolkit.h"
#include "velmora/kruskal.h"

#endif
