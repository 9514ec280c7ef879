#pragma once
// The preview's document (it holds nothing) and its child frame, with the
// button bar along the top whose commands go to the preview view.
#include "platform/afx/DocView.h"

class CPrintPreview;

// The library's own frame goes, with every window in it, when no preview
// document is open any more.
void CloseFrameWithoutPreviews(CWinApp* app);

class CPrintPreviewDoc : public COleDocument {
    DECLARE_DYNCREATE(CPrintPreviewDoc)
};

class CPrintPreviewFrm : public CMDIChildWnd {
    DECLARE_DYNCREATE(CPrintPreviewFrm)
    DECLARE_MESSAGE_MAP()
public:
    CDialogBar m_wndDialogBar;
    CPrintPreview* m_pView = nullptr;  // set by the view at its first update

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnOncekiSayfa();
    void OnSonrakiSayfa();
    void OnKucult();
    void OnBuyut();
    void OnYazdir();
#ifndef MEXOR_PREVIEW_MEXORDLL
    void OnEmailGonder();
#endif
    void OnKapat();
};
