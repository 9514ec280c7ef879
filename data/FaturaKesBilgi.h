#pragma once
// The request of the invoice dialog: the caller fills it and hands it to
// MexorDLL's FaturaKes, the dialog reads it and writes its results back (the
// invoice saved or cancelled, the customer kind, the bundle, the files). One
// definition for the host and the library: the order and kind of the fields
// is an interface between them.
#include "platform/base/AfxBase.h"

class CFaturaKesBilgi {
public:
    // The invoice (FATURA_ID); 0 asks for a new one. Afterwards the invoice
    // saved, 0 when it was cancelled.
    int FATURA_ID = 0;
    // 'K' a contracted institution, 'P' a doctor, 'H' a patient.
    char CARI_MUSTERI_TIP = 'K';
    // The bundle (BALYA_ID); 0 when the files are given in FORM_KEYS.
    int BALYA_ID = 0;
    // Empty: the user works the dialog; "YAZDIR" prints the invoice,
    // "ICMALYAZDIR" the summary, "KAYDET" saves it with TARIH; each then closes.
    CString ISLEM;
    // The issuing office (MUDURLUK.ID) chosen for a new invoice.
    int MUDURLUK_ID = 0;
    // The invoice's date for "KAYDET".
    COleDateTime TARIH;
    // One key per patient file: FORM_ID in decimal and the three-character
    // BIRIM_KOD ("%d%s").
    CStringArray FORM_KEYS;
};
