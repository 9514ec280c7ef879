#include "data/Hasta.h"
#include "data/FnkDll.h"

CHasta::CHasta() { DOGUM_TARIHI.SetStatus(COleDateTime::null); }

void CHasta::Clear() {
    HASTA_ID = KURUM_ID = SOZLESME_ID = 0;
    for (CString* text : {&KURUM_ADI, &ADI, &SOYADI, &BABA_ADI, &TC_NO, &SICIL_NO, &CINSIYET, &ADRES, &m_strMode})
        text->Empty();
    DOGUM_TARIHI = COleDateTime();
    DOGUM_TARIHI.SetStatus(COleDateTime::null);
}

BOOL CHasta::Search() { return CFnkDll::FormCagir("HastaArama", this); }
