#include "data/ListeSecim.h"
#include "data/FnkDll.h"

BOOL CListeSecim::Select() { return CFnkDll::FormCagir("ListeSecimDlg", this); }
