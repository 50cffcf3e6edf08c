// The exports of NM_AUDIOEFFECT.DLL: the in-process server's four entry points and the DLL
// entry routine, each handed to the base classes.
#include <streams.h>

NEMAR_FILTER_DLL_EXPORTS
