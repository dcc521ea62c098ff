// Maximum F-ratio distribution.
#ifndef VELMORA_MAXFRATIO_H
#define VELMORA_MAXFRATIO_H

#endif
