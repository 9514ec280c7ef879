// The invoicing screens that MexorDLL's FormCagir opens by name, each
// modally and without a parent, on the library's session and caches.
#include "Forms.h"
#include "MexorDLLApp.h"
#include "data/TaniSec.h"
#include "invoicing/FaturaElden.h"
#include "invoicing/FaturaTani.h"
#include "invoicing/FiyatListesi.h"

BOOL FormFaturaElden(void*) {
    CFaturaElden dlg(nullptr, theMexorApp().m_pSession);
    dlg.DoModal();
    return TRUE;
}

BOOL FormFiyatListesi(void*) {
    CFiyatListesi dlg;
    dlg.DoModal();
    return TRUE;
}

BOOL FormTaniSec(void* arg) {
    CFaturaTani dlg(static_cast<CTaniSec*>(arg), &theMexorApp().m_TeshisTable);
    return dlg.DoModal() == IDOK;
}
