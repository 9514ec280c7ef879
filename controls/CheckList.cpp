#include "CheckList.h"
#include "data/DllVelkor.h"

BOOL CCheckList::Show() { return CDllVelkor::FormCagir("CheckList", this); }
