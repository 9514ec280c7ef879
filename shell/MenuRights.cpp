#include "MenuRights.h"

void PruneMainMenu(CWnd*, const CString&, int, const CString&) {}
