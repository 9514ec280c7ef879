#include "data/TaniSec.h"
#include "data/FnkDll.h"

BOOL SelectDiagnosis(CTaniSec* record) { return CFnkDll::FormCagir("TaniSec", record); }
