// The handler for exhausted dynamic memory. Installed as the new-handler by
// the exact Friedman builder, it turns a failed allocation into an R error
// instead of an abort of the whole R process.
#include <R.h>

#include "velmora/toolkit.h"

void freeStoreException() { Rf_error("\nOut of user-controlled memory"); }
