#pragma once
// The print preview: one recorded page at a time on a grey ground, paged,
// zoomed and scrolled by the user, printed whole, by the current page or by
// a typed page list, and e-mailed. The view owns the printing context it
// takes when it is made and deletes it (and so its pages) when it goes.
//
// The same source is built into MexorDLL with MEXOR_PREVIEW_MEXORDLL: no
// e-mail, "&Kapat" closes only the document, MexorDLL's kept printer first
// and its own job name.
#include "platform/afx/DocView.h"

class CPrinterDC;
class CPrintPreviewFrm;

// The preview data the deliverable's Onizleme export left for the next view
// (defined by each deliverable beside its application object). The view
// takes it and leaves null behind.
CPrinterDC*& PendingPreviewData();

class CPrintPreview : public CScrollView {
    DECLARE_DYNCREATE(CPrintPreview)
    DECLARE_MESSAGE_MAP()
public:
    CPrintPreview();
    ~CPrintPreview() override;

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;

    // The frame's commands.
    void OnOncekiSayfa();
    void OnSonrakiSayfa();
    void OnKucult();
    void OnBuyut();
    void OnYazdir();
#ifndef MEXOR_PREVIEW_MEXORDLL
    void OnEmailGonder();
#endif

    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnTimer(UINT_PTR nIDEvent);

    // Prints the pages of the list (1-based; entries outside 1..page count
    // are skipped) on the deliverable's printer; FALSE when no printer
    // context could be made or the printer refused the job.
    BOOL PrintPages(const CDWordArray& pages);

    CWinApp* m_pApp;
    int m_nCurrentPage = 1;
    int m_nZoom = 0;
    int m_nPageCount = 0;
    CPrinterDC* m_pPrinterDC;       // owned
    CPrintPreviewFrm* m_pFrame = nullptr;

private:
    void EnableBarItem(int id, BOOL enable);
};
