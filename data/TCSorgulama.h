#pragma once
// The national-id query of MexorDLL's form "TCSorgulama": the person's names
// and birth date go in; the names as the user left them and the national id
// found come back however the form ended. ZEZA and the registration form fill
// it; one definition for every deliverable, fields in the form's order.
#include "platform/base/AfxBase.h"

class CTCSorgulama : public CObject {
public:
    CTCSorgulama() { DOGUM_TARIHI.SetStatus(COleDateTime::null); }
    ~CTCSorgulama() override {}

    CString ADI;        // in and out
    CString SOYADI;     // in and out
    CString BABA_ADI;   // in and out
    CString ANNE_ADI;   // in and out
    int m_nReserved = 0;  // the form does not touch it
    CString TC_NO;      // out: the national id found, empty when none
    COleDateTime DOGUM_TARIHI;  // in; null when not known
    CString m_strReserved;      // the form does not touch it
};
