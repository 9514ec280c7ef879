#pragma once
// The staff pick: what MexorDLL's form "PersonelSec" reads before it runs and
// fills when it ends with OK.
#include "platform/base/AfxBase.h"

class CPersonel {
public:
    CPersonel() {}
    virtual ~CPersonel() {}

    int PERSONEL_ID = 0;  // out
    int m_nReserved = 0;  // not read by the form
    CString m_strName;    // out: first name and surname joined by a blank
    CString m_strFilter;  // in: handed to the form, which does not use it
    // In: the unit whose staff are offered; empty for the session's unit.
    CString BIRIM_KOD;

    // Opens MexorDLL's form "PersonelSec" on this record; TRUE on OK.
    BOOL Select();
};
