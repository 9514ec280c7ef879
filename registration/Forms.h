#pragma once
// MexorDLL's screens by form name, as FormCagir opens them, in the order the
// names are compared. A form is one line: its exact, case-sensitive name; the
// function that runs its screen on the caller's record and gives FormCagir's
// answer (null while the screen is not in this version: a stand-in names it
// instead); what the screen reads of the record (a screen that reads one
// opens nothing without it); and how the screen's modal result becomes the
// answer, which a stand-in answers as a cancelled screen.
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

#define MEXOR_FORMS(FORM)                                                    \
    FORM("Uyari", FormUyari, kReadsArgument, kOkIsTrue)                      \
    FORM("HizmetSec", FormHizmetSec, kReadsArgument, kOkIsTrue)              \
    FORM("ServisSec", FormServisSec, kReadsArgument, kOkIsTrue)              \
    FORM("HizmetDetay", FormHizmetDetay, kReadsArgument, kOkIsTrue)          \
    FORM("HizmetEkBilgiDis", FormHizmetEkBilgiDis, kReadsArgument, kOkIsTrue) \
    FORM("PersonelSec", nullptr, kReadsArgument, kOkIsTrue)                  \
    FORM("GenelParametreler", nullptr, kReadsNone, kModalValue)              \
    FORM("SaglikOcaklari", nullptr, kReadsNone, kModalValue)                 \
    FORM("DoktorAcilNobetCizelgesi", nullptr, kReadsNone, kModalValue)       \
    FORM("ExecuteSql", nullptr, kReadsNone, kModalValue)                     \
    FORM("HastaFormDetay", nullptr, kReadsFileNumber, kAlwaysTrue)           \
    FORM("WebSorgualamaDlg", FormWebSorgualamaDlg, kReadsArgument, kOkIsTrue) \
    FORM("KurumArama", FormKurumArama, kReadsArgument, kOkIsTrue)            \
    FORM("HastaArama", FormHastaArama, kReadsArgument, kOkIsTrue)            \
    FORM("BalyaTakip", nullptr, kReadsNone, kAlwaysTrue)                     \
    FORM("TCSorgulama", FormTCSorgulama, kReadsArgument, kAlwaysTrue)        \
    FORM("PrintDialog", FormPrintDialog, kReadsArgument, kOkIsTrue)          \
    FORM("ListeSecimDlg", FormListeSecimDlg, kReadsArgument, kOkIsTrue)      \
    FORM("FaturaElden", nullptr, kReadsNone, kAlwaysTrue)                    \
    FORM("PersonelGorev", nullptr, kReadsArgument, kOkIsTrue)                \
    FORM("PersonelBirim", nullptr, kReadsArgument, kOkIsTrue)                \
    FORM("PersonelUnvan", nullptr, kReadsNone, kOkIsTrue)                    \
    FORM("PersonelIzinTipleri", nullptr, kReadsNone, kOkIsTrue)              \
    FORM("FiyatListesi", nullptr, kReadsNone, kAlwaysTrue)                   \
    FORM("PersonelBrans", nullptr, kReadsNone, kAlwaysTrue)                  \
    FORM("PersonelSaglikEvi", nullptr, kReadsNone, kAlwaysTrue)              \
    FORM("TaniSec", nullptr, kReadsArgument, kOkIsTrue)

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
