#include "data/Dinamik.h"
#include "data/DllVelkor.h"

BOOL CDinamik::Show() {
    CDllVelkor::FormCagir("DinamikDlg", this);
    return TRUE;
}
