#pragma once
// The diagnosis pick of the examination screens: MexorDLL's form "TaniSec"
// writes the chosen diagnosis into it when it ends with OK.
#include "platform/base/AfxBase.h"

class CTaniSec {
public:
    CTaniSec() {}
    virtual ~CTaniSec() {}

    int TESHIS_ID = 0;  // 0: none chosen
    CString KOD;        // the diagnosis code
    CString ADI;        // its name
};

// Opens "TaniSec" on the record; TRUE on OK, the id and both texts filled.
BOOL SelectDiagnosis(CTaniSec* record);
