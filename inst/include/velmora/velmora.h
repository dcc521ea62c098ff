// Everything the library declares for other native code: the entry frame,
// the toolkit, and each family's records, scalar functions, entry points and
// data.
#ifndef VELMORA_H
#define VELMORA_H

#include "velmora/frame.h"
#include "velmora/toolkit.h"
#include "velmora/kruskal.h"
#include "velmora/invgauss.h"
#include "velmora/correlation.h"
#include "velmora/kendall.h"
#include "velmora/friedman.h"
#include "velmora/johnson.h"
#include "velmora/maxfratio.h"
#include "velmora/hypergeometric.h"
#include "velmora/generators.h"

#endif
