#pragma once
// The institution and contract pick: what MexorDLL's form "KurumArama" fills
// when it ends with OK, read and written by pointer in every deliverable.
#include "platform/base/AfxBase.h"

class CKurum : public CObject {
public:
    CKurum() {}
    ~CKurum() override {}

    CString SOZLESME_ADI;
    int SOZLESME_ID = 0;
    int KURUM_ID = 0;
    CString KURUM_ADI;
    // Whether the institution asks for each of these numbers of the patient:
    // "E" or "H".
    CString SICIL_NO = "H";
    CString KARNE_NO = "H";
    CString YAKINLIK_KODU = "H";
    CString TAHSIS_NO = "H";
    CString TC_NO = "H";
    CString EMEKLI_SICIL_NO = "H";

    // Opens "KurumArama" on this record; TRUE on OK, every field filled.
    BOOL Search();
};
