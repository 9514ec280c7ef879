#include "ETFDocument.h"
#include "SAHAApp.h"
#include "data/FnkDll.h"
#include "data/WindowHelpers.h"

IMPLEMENT_DYNCREATE(CETFDocument, COleDocument)
IMPLEMENT_DYNCREATE(CETFChildWnd, CMDIChildWnd)

void CETFDocument::OnCloseDocument() {
    // the base deletes this document: only locals afterwards
    COleDocument::OnCloseDocument();
    auto* app = static_cast<CSAHAApp*>(CFnkDll::ZezaAfxGetAppDll());
    SetSessionTitle(app ? app->m_pSession : nullptr);
}
