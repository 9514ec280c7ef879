#pragma once
// The national-register query's record: what MexorDLL's form "TCSorgulama"
// reads (the person's names and birth date) and writes back whatever way the
// form was left (the names as they stand and the national id found). One
// definition for MexorDLL, ZEZA and the main program.
#include "platform/base/AfxBase.h"

class CTCSorgulama : public CObject {
public:
    CTCSorgulama() { DOGUM_TARIHI.SetStatus(COleDateTime::null); }
    ~CTCSorgulama() override {}

    CString ADI;       // in and out
    CString SOYADI;    // in and out
    CString BABA_ADI;  // in and out
    CString ANNE_ADI;  // in and out
    int DOGUM_YILI = 0;  // not touched by the form
    CString TC_NO;       // out: the national id found, empty when none
    COleDateTime DOGUM_TARIHI;  // in; null or invalid when not known
    CString m_strReserved;      // not touched by the form
};
