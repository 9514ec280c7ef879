#include "PrintPreview.h"
#include "PrintPreviewFrm.h"
#include "PrintPreviewYazdir.h"
#include "controls/PrinterDC.h"
#ifndef MEXOR_PREVIEW_MEXORDLL
#include "data/Email.h"
#endif
#include "platform/system/MessageBox.h"
#include "platform/system/Paths.h"
#include <algorithm>
#ifdef MEXOR_PREVIEW_MEXORDLL
#include "registration/resource.h"
#else
#include "session/resource.h"
#endif

IMPLEMENT_DYNCREATE(CPrintPreview, CScrollView)

BEGIN_MESSAGE_MAP(CPrintPreview, CScrollView)
ON_WM_KEYDOWN()
ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {
#ifdef MEXOR_PREVIEW_MEXORDLL
const char* const kJobName = "MexorToPrinter";
#else
const char* const kJobName = "VElkorToPrinter";
#endif
// One key press of the arrows, in pixels.
const int kArrowStep = 20;
// Where Page Down scrolls a one-page preview.
const int kOnePageDown = 627;
}  // namespace

CPrintPreview::CPrintPreview() : m_pApp(AfxGetApp()), m_pPrinterDC(PendingPreviewData()) {
    // from here on the view owns the printing context
    PendingPreviewData() = nullptr;
}

CPrintPreview::~CPrintPreview() {
    if (m_pFrame && m_pFrame->m_pView == this) m_pFrame->m_pView = nullptr;
    delete m_pPrinterDC;
}

void CPrintPreview::OnInitialUpdate() {
    CScrollView::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, CSize(100, 100));
    m_pFrame = dynamic_cast<CPrintPreviewFrm*>(GetParentFrame());
    if (m_pFrame) m_pFrame->m_pView = this;
    // the recorded pages: a page still open when the document ended is not one of them
    if (m_pPrinterDC) m_nPageCount = (int)m_pPrinterDC->m_Pages.GetSize();
}

void CPrintPreview::EnableBarItem(int id, BOOL enable) {
    if (!m_pFrame) return;
    if (CWnd* item = m_pFrame->m_wndDialogBar.GetDlgItem(id)) item->EnableWindow(enable);
}

void CPrintPreview::OnDraw(CDC* pDC) {
    if (m_nPageCount < 1 || !m_pPrinterDC) return;
    CPrinterDC& p = *m_pPrinterDC;
    // 1: the grey ground, in text mapping
    CBrush grey(RGB(128, 128, 128));
    CRect ground(0, 0, 7015, 5960);
    pDC->FillRect(&ground, &grey);
    // 2-6: one logical unit a printer pixel
    pDC->SetMapMode(MM_ANISOTROPIC);
    int fx = p.m_nLogPixelsX / std::max(pDC->GetDeviceCaps(LOGPIXELSX), 1);
    int fy = p.m_nLogPixelsY / std::max(pDC->GetDeviceCaps(LOGPIXELSY), 1);
    if (p.m_nPageHeight < p.m_nPageWidth) {
        fx = fx * 20 / 15;
        fy = fy * 20 / 15;
    }
    fx += m_nZoom;
    fy += m_nZoom;
    // a printer coarser than the screen, or zoomed in that far, shows one pixel per pixel
    fx = std::max(fx, 1);
    fy = std::max(fy, 1);
    pDC->SetWindowExt(fx, fy);
    pDC->SetViewportExt(1, 1);
    // 7-9: the page's place in the client area
    CRect client;
    GetClientRect(&client);
    int clientW = client.Width() * fx, clientH = client.Height() * fy;
    int left = (p.m_nOffsetX + clientW - p.m_nPageWidth) / 2;
    if (left < 10) left = 30;
    int top = clientH > p.m_nPageHeight + p.m_nOffsetY ? (p.m_nOffsetY + clientH - p.m_nPageHeight) / 2
                                                         : p.m_nPageHeight / 30;
    if (top < 10) top = 30;
    if (fx <= 4) top = 150;
    // 10
    EnableBarItem(IDC_ONIZLEME_BUYUT, fx != 1 && fy != 1);
    EnableBarItem(IDC_ONIZLEME_SONRAKI, m_nCurrentPage != m_nPageCount);
    EnableBarItem(IDC_ONIZLEME_ONCEKI, m_nCurrentPage != 1);
    // 11: the paper around the printable area
    CRect page(left, top, left + p.m_nPageWidth, top + p.m_nPageHeight);
    CRect paper(page.left - p.m_nOffsetX, page.top - p.m_nOffsetY, page.right + 100, page.bottom + 100);
    CBrush white(RGB(255, 255, 255));
    pDC->FillRect(&paper, &white);
    // 12: nothing to gain by shrinking once the whole paper shows
    EnableBarItem(IDC_ONIZLEME_KUCULT, !(paper.bottom < clientH && paper.right < clientW));
    // 13
    SetScrollSizes(MM_TEXT, CSize(page.right + 100, page.bottom + 100));
    // 14
    if (m_nCurrentPage >= 1 && m_nCurrentPage <= m_nPageCount)
        PlayEnhMetaFile(pDC->GetSafeHdc(), p.m_Pages[m_nCurrentPage - 1], &page);
    // 15
    if (m_pFrame) {
        CString text;
        text.Format("Toplam = %d ,Şimdi = %d", m_nPageCount, m_nCurrentPage);
        m_pFrame->m_wndDialogBar.SetDlgItemText(IDC_ONIZLEME_SAYFA_BILGI, text);
    }
}

void CPrintPreview::OnOncekiSayfa() {
    if (m_nCurrentPage != 1) --m_nCurrentPage;
    Invalidate();
}

void CPrintPreview::OnSonrakiSayfa() {
    if (m_nCurrentPage < m_nPageCount) ++m_nCurrentPage;
    Invalidate();
}

void CPrintPreview::OnKucult() {
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    ++m_nZoom;
    Invalidate();
}

void CPrintPreview::OnBuyut() {
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    --m_nZoom;
    Invalidate();
}

void CPrintPreview::OnYazdir() {
    CPrintPreviewYazdir dlg(this);
    dlg.DoModal();
}

void CPrintPreview::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CPoint at = GetScrollPosition();
    switch (nChar) {
    case VK_PRIOR:
        if (m_nPageCount > 1) OnOncekiSayfa();
        else ScrollToPosition(CPoint(at.x, 0));
        break;
    case VK_NEXT:
        if (m_nPageCount > 1) OnSonrakiSayfa();
        else ScrollToPosition(CPoint(at.x, kOnePageDown));
        break;
    case VK_HOME:
        if (m_nCurrentPage != 1) {
            m_nCurrentPage = 1;
            Invalidate();
        }
        break;
    case VK_END:
        if (m_nCurrentPage != m_nPageCount) {
            m_nCurrentPage = m_nPageCount;
            Invalidate();
        }
        break;
    case VK_LEFT: ScrollToPosition(CPoint(at.x - kArrowStep, at.y)); break;
    case VK_RIGHT: ScrollToPosition(CPoint(at.x + kArrowStep, at.y)); break;
    case VK_UP: ScrollToPosition(CPoint(at.x, at.y - kArrowStep)); break;
    case VK_DOWN: ScrollToPosition(CPoint(at.x, at.y + kArrowStep)); break;
    default: break;
    }
    CScrollView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CPrintPreview::OnTimer(UINT_PTR nIDEvent) { KillTimer(nIDEvent); }

BOOL CPrintPreview::PrintPages(const CDWordArray& pages) {
    if (!m_pPrinterDC) return FALSE;
    CPrinterDC::KeptPrinter& kept = CPrinterDC::Kept();
#ifdef MEXOR_PREVIEW_MEXORDLL
    // MexorDLL's kept printer first; the preview's only when none is kept
    if (kept.driver.IsEmpty()) {
        kept.driver = m_pPrinterDC->m_strDriver;
        kept.device = m_pPrinterDC->m_strDevice;
        kept.port = m_pPrinterDC->m_strPort;
    }
#else
    kept.driver = m_pPrinterDC->m_strDriver;
    kept.device = m_pPrinterDC->m_strDevice;
    kept.port = m_pPrinterDC->m_strPort;
#endif
    CDC dc;
    if (!dc.CreateDC(kept.driver, kept.device, kept.port, kept.devMode)) return FALSE;
    DOCINFO info;
    info.lpszDocName = kJobName;
    if (dc.StartDoc(&info) <= 0) return FALSE;
    CRect target(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    for (INT_PTR i = 0; i < pages.GetSize(); ++i) {
        int n = (int)pages[i];
        if (n < 1 || n > (int)m_pPrinterDC->m_Pages.GetSize()) continue;
        dc.StartPage();
        PlayEnhMetaFile(dc.GetSafeHdc(), m_pPrinterDC->m_Pages[n - 1], &target);
        dc.EndPage();
    }
    if (dc.EndDoc() <= 0) {
        // a job the spooler refused is not printed
        CString text;
        text.Format("[%s] Yazıcısına Erişilemedi", (LPCTSTR)kept.device);
        AfxMessageBox(text);
        return FALSE;
    }
    return TRUE;
}

#ifndef MEXOR_PREVIEW_MEXORDLL
void CPrintPreview::OnEmailGonder() {
    if (m_nPageCount == 0 || !m_pPrinterDC) return;
    CEmail email;
    const CString folder = "C:\\HASTANE\\MEXOR\\TEMP\\";
    mexor_paths::EnsureFolder(mexor_paths::Map(folder));
    for (int i = 1; i <= m_nPageCount; ++i) {
        CString name;
        // the pages are PDF files: what the e-mail's readers open
        name.Format("Rapor_%d.pdf", i);
        CString path = folder + name;
        CString mapped = mexor_paths::Map(path);
        if (mapped.IsEmpty() || !WriteEnhMetaFilePdf(m_pPrinterDC->m_Pages[i - 1], mapped)) continue;
        email.m_Dosyalar.AddTail(path);
    }
    email.Show();
}
#endif
