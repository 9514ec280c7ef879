#pragma once
// The positions of the site's printed invoice form (FATURA_DIZAYN, one row):
// columns (X) and rows (Y) in character cells of the invoice's font; a
// position below 0 prints nothing.
#include "platform/base/AfxBase.h"

class CAdoCtrl;

class CFaturaDizayn : public CObject {
public:
    int KURUMADIX = -1, KURUMADIY = -1;
    int FATURANOX = -1, FATURANOY = -1;
    int FATURATARIHX = -1, FATURATARIHY = -1;
    int TAHAKKUKMEMURUX = -1, TAHAKKUKMEMURUY = -1;
    int VERGINOX = -1, VERGINOY = -1;
    int SATIRY = -1, SATIRX = -1;
    int KODX = -1, ADIX = -1;
    int MIKTARX = -1, FIYATX = -1, TUTARX = -1;
    // a page takes this many lines and one more
    int BIRSAYFADAKI_TOPLAM_SATIR_SAYISI = 0;
    int GENELTOPLAMX = -1, GENELTOPLAMY = -1;
    int KURUMADI2X = -1, KURUMADI2Y = -1;
    int FATURANO2X = -1, FATURANO2Y = -1;
    int FATURATARIH2X = -1, FATURATARIH2Y = -1;
    int GENELTOPLAM2X = -1, GENELTOPLAM2Y = -1;
    int HAZIRLAYANX = -1, HAZIRLAYANY = -1;
    int YAZIILEX = -1, YAZIILEY = -1;

    // The first row of FATURA_DIZAYN (NULL positions print nothing); FALSE
    // when the table has none or cannot be read, the record then as it was.
    BOOL Read(CAdoCtrl* query);
};
