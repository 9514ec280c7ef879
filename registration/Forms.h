#pragma once
// MexorDLL's screens by form name, as FormCagir opens them, in the order the
// names are compared. A form is one line: its exact, case-sensitive name; the
// function that runs its screen on the caller's record and gives FormCagir's
// answer (null while the screen is not in this version: a stand-in names it
// instead); what the screen reads of the record (a screen that reads one
// opens nothing without it); and how the screen's modal result becomes the
// answer, which a stand-in answers as a cancelled screen; and the menu
// command whose right the session must hold for any caller to open the form
// by its name (0: none).
#include "platform/base/AfxBase.h"

enum MexorFormArgument {
    kReadsNone,
    kReadsArgument,
    kReadsFileNumber,  // a text: a file number's digits, then a three-character unit code
};
enum MexorFormResult {
    kOkIsTrue,    // 1 when the screen ended with OK, else 0
    kModalValue,  // the screen's modal result itself
    kAlwaysTrue,  // 1 however it ended
};

#define MEXOR_FORMS(FORM)                                                                      \
    FORM("Uyari", FormUyari, kReadsArgument, kOkIsTrue, 0)                                     \
    FORM("HizmetSec", FormHizmetSec, kReadsArgument, kOkIsTrue, 0)                             \
    FORM("ServisSec", FormServisSec, kReadsArgument, kOkIsTrue, 0)                             \
    FORM("HizmetDetay", FormHizmetDetay, kReadsArgument, kOkIsTrue, 0)                         \
    FORM("HizmetEkBilgiDis", FormHizmetEkBilgiDis, kReadsArgument, kOkIsTrue, 0)               \
    FORM("PersonelSec", FormPersonelSec, kReadsArgument, kOkIsTrue, 0)                         \
    FORM("GenelParametreler", FormGenelParametreler, kReadsNone, kModalValue, 32794)           \
    FORM("SaglikOcaklari", FormSaglikOcaklari, kReadsNone, kModalValue, 32795)                 \
    FORM("DoktorAcilNobetCizelgesi", FormDoktorAcilListesi, kReadsNone, kModalValue, 0)        \
    FORM("ExecuteSql", FormExecuteSql, kReadsNone, kModalValue, 0)                             \
    FORM("HastaFormDetay", FormHastaFormDetay, kReadsFileNumber, kAlwaysTrue, 0)               \
    FORM("WebSorgualamaDlg", FormWebSorgualamaDlg, kReadsArgument, kOkIsTrue, 0)               \
    FORM("KurumArama", FormKurumArama, kReadsArgument, kOkIsTrue, 0)                           \
    FORM("HastaArama", FormHastaArama, kReadsArgument, kOkIsTrue, 0)                           \
    FORM("BalyaTakip", FormBalyaTakip, kReadsNone, kAlwaysTrue, 0)                             \
    FORM("TCSorgulama", FormTCSorgulama, kReadsArgument, kAlwaysTrue, 0)                       \
    FORM("PrintDialog", FormPrintDialog, kReadsArgument, kOkIsTrue, 0)                         \
    FORM("ListeSecimDlg", FormListeSecimDlg, kReadsArgument, kOkIsTrue, 0)                     \
    FORM("FaturaElden", FormFaturaElden, kReadsNone, kAlwaysTrue, 0)                           \
    FORM("PersonelGorev", FormPersonelGorev, kReadsArgument, kOkIsTrue, 0)                     \
    FORM("PersonelBirim", FormPersonelBirim, kReadsArgument, kOkIsTrue, 0)                     \
    FORM("PersonelUnvan", FormPersonelUnvan, kReadsNone, kOkIsTrue, 0)                         \
    FORM("PersonelIzinTipleri", FormPersonelIzinTipleri, kReadsNone, kOkIsTrue, 0)             \
    FORM("FiyatListesi", FormFiyatListesi, kReadsNone, kAlwaysTrue, 0)                         \
    FORM("PersonelBrans", FormPersonelBrans, kReadsNone, kAlwaysTrue, 0)                       \
    FORM("PersonelSaglikEvi", FormPersonelSaglikEvi, kReadsNone, kAlwaysTrue, 0)               \
    FORM("TaniSec", FormTaniSec, kReadsArgument, kOkIsTrue, 0)

// Each runner is defined beside its screen. arg is the caller's record,
// never null for a form that reads one.
BOOL FormUyari(void* arg);
BOOL FormWebSorgualamaDlg(void* arg);
BOOL FormPrintDialog(void* arg);
BOOL FormHastaArama(void* arg);
BOOL FormHizmetSec(void* arg);
BOOL FormServisSec(void* arg);
BOOL FormHizmetDetay(void* arg);
BOOL FormHizmetEkBilgiDis(void* arg);
BOOL FormKurumArama(void* arg);
BOOL FormTCSorgulama(void* arg);
BOOL FormListeSecimDlg(void* arg);
BOOL FormDoktorAcilListesi(void* arg);
BOOL FormExecuteSql(void* arg);
BOOL FormGenelParametreler(void* arg);
BOOL FormSaglikOcaklari(void* arg);
BOOL FormPersonelSaglikEvi(void* arg);
BOOL FormPersonelBrans(void* arg);
BOOL FormPersonelIzinTipleri(void* arg);
BOOL FormPersonelUnvan(void* arg);
BOOL FormPersonelBirim(void* arg);
BOOL FormPersonelGorev(void* arg);
BOOL FormPersonelSec(void* arg);
// Invoicing's: the bundle tracking and the file detail.
BOOL FormBalyaTakip(void* arg);
BOOL FormHastaFormDetay(void* arg);
// The invoicing screens by name (InvoicingForms.cpp).
BOOL FormFaturaElden(void* arg);
BOOL FormFiyatListesi(void* arg);
BOOL FormTaniSec(void* arg);
