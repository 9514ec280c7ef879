#include "data/Email.h"
#include "data/DllVelkor.h"

BOOL CEmail::Show() { return CDllVelkor::FormCagir("EMAIL", this); }
