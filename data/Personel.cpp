#include "data/Personel.h"
#include "data/FnkDll.h"

BOOL CPersonel::Select() { return CFnkDll::FormCagir("PersonelSec", this); }
