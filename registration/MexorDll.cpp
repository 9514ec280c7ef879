// The MexorDLL library: registration and invoicing.
#include "data/FnkDll.h"

// MexorDLL's copy of its own binder tells the user when MexorDLL is missing.
BOOL FnkDllReportsMexorLoadFailure() { return TRUE; }
