#include "BalyaDocument.h"
#ifdef MEXOR_VIEWS_MEXORDLL
#include "data/WindowHelpers.h"
#include "registration/MexorDLLApp.h"
#endif

IMPLEMENT_DYNCREATE(CBalyaDocument, COleDocument)
IMPLEMENT_DYNCREATE(CBalyaChildWnd, CMDIChildWnd)

void CBalyaDocument::OnCloseDocument() {
    // the base deletes this document: only locals afterwards
    COleDocument::OnCloseDocument();
#ifdef MEXOR_VIEWS_MEXORDLL
    SetSessionTitle(theMexorApp().m_pSession);
#endif
}

void CBalyaChildWnd::ActivateFrame(int) { CMDIChildWnd::ActivateFrame(SW_SHOWMAXIMIZED); }
