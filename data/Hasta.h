#pragma once
// The patient pick: what MexorDLL's form "HastaArama" reads before it runs and
// fills when it ends with OK. The form reads and writes these members by
// pointer, so this one definition serves every deliverable.
#include "platform/base/AfxBase.h"

class CHasta : public CObject {
public:
    CHasta();
    ~CHasta() override {}

    // In: a patient to edit, or 0 to search; out: the chosen or saved patient.
    int HASTA_ID = 0;
    int KURUM_ID = 0;
    int SOZLESME_ID = 0;
    CString KURUM_ADI;
    CString ADI;  // in: the search form's first search text
    CString SOYADI;
    CString BABA_ADI;
    COleDateTime DOGUM_TARIHI;  // null until a form fills it
    CString TC_NO;
    CString SICIL_NO;
    CString CINSIYET;  // written by the search form
    CString ADRES;     // written by the search form
    // In: the registration form's mode when a patient is edited
    // ("EtiketYaz", "SadeceGoster" or empty).
    CString m_strMode;

    // Ids 0, every text empty, the birth date null.
    void Clear();
    // Opens "HastaArama" on this record: the registration form on HASTA_ID
    // when it is above 0, the search form otherwise. TRUE on OK.
    BOOL Search();
};
