#pragma once
// VelkorDll's screens by form name, as FormCagir opens them. A form is one
// line of the list: its exact, case-sensitive name, the function that runs
// its screen with the caller's argument record, and whether the screen reads
// that record (such a form refuses a null one).
#include "platform/base/AfxBase.h"

enum VelkorFormArgument { kFormReadsNone, kFormReadsArgument };

#define VELKOR_FORMS(FORM)                                              \
    FORM("Aciklama", FormAciklama, kFormReadsArgument)                  \
    FORM("AciklamaDetay", FormAciklamaDetay, kFormReadsArgument)        \
    FORM("Uyari", FormUyari, kFormReadsArgument)                        \
    FORM("MaviUyari", FormMaviUyari, kFormReadsArgument)                \
    FORM("YesilUyari", FormYesilUyari, kFormReadsArgument)              \
    FORM("UyariList", FormUyariList, kFormReadsArgument)                \
    FORM("TarihSec", FormTarihSec, kFormReadsArgument)                  \
    FORM("Secim", FormSecim, kFormReadsArgument)                        \
    FORM("GenelForm", FormGenelForm, kFormReadsArgument)                \
    FORM("CheckList", FormCheckList, kFormReadsArgument)                \
    FORM("Renkler", FormRenkler, kFormReadsArgument)                    \
    FORM("SablonSec", FormSablonSec, kFormReadsArgument)                \
    FORM("GenelTanimlama", FormGenelTanimlama, kFormReadsArgument)      \
    FORM("GenelSecimTnm", FormGenelSecimTnm, kFormReadsArgument)        \
    FORM("WebSorgualamaDlg", FormWebSorgualamaDlg, kFormReadsArgument)  \
    FORM("PrintDialog", FormPrintDialog, kFormReadsArgument)            \
    FORM("EMAIL", FormEmail, kFormReadsArgument)                        \
    FORM("DinamikDlg", FormDinamikDlg, kFormReadsArgument)              \
    FORM("TovuCalistir", FormTovuCalistir, kFormReadsNone)

// Each runner is defined beside its screen. arg is the caller's record, never
// null for a form that reads one; the result is FormCagir's.
#define VELKOR_FORM_DECLARE(name, runner, argument) BOOL runner(void* arg);
VELKOR_FORMS(VELKOR_FORM_DECLARE)
#undef VELKOR_FORM_DECLARE

// Tells the user the caller gave the form too little to open with; FALSE.
BOOL ReportMissingArgument(const char* name);
