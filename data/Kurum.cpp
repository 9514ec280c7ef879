#include "data/Kurum.h"
#include "data/FnkDll.h"

BOOL CKurum::Search() { return CFnkDll::FormCagir("KurumArama", this); }
