// Rich text on a printing context, laid out by Mornal's rich-text window.
#include "controls/PrinterDC.h"
#include "controls/RichEdit.h"
#include "platform/afx/WinApp.h"

namespace {
int ToTwips(int pixels, int perInch) { return perInch > 0 ? MulDiv(pixels, 1440, perInch) : 0; }
int FromTwips(int twips, int perInch) { return MulDiv(twips, perInch, 1440); }

// Mornal's window, hidden over the main window, holding the RTF.
void LoadRtf(CRichEdit& edit, CString& rtf) {
    CWnd* main = AfxGetMainWnd();
    edit.Attach(main, 0);
    if (edit.m_pWnd && main) {
        CRect client;
        main->GetClientRect(&client);
        edit.m_pWnd->MoveWindow(&client);
    }
    edit.SetRtf(&rtf);
}
}  // namespace

int CPrinterDC::PrintRtf(int leftColumn, int rightMarginColumns, int topRow, CString rtf) {
    // 1.
    CRichEdit edit;
    LoadRtf(edit, rtf);
    CRichEditCtrl* control = edit.GetRichEditCtrl();
    int row = topRow;
    if (control && m_pDC && m_nCharHeight > 0) {
        // 2.
        CRect clip;
        m_pDC->GetClipBox(&clip);
        CRect box(leftColumn * m_nCharWidth, topRow * m_nCharHeight, clip.right - rightMarginColumns * m_nCharWidth,
                  clip.bottom);
        FORMATRANGE range{};
        range.hdc = range.hdcTarget = m_pDC->GetSafeHdc();
        range.rc = {ToTwips(box.left, m_nLogPixelsX), ToTwips(box.top, m_nLogPixelsY),
                    ToTwips(box.right, m_nLogPixelsX), ToTwips(box.bottom, m_nLogPixelsY)};
        range.rcPage = {ToTwips(clip.left, m_nLogPixelsX), ToTwips(clip.top, m_nLogPixelsY),
                        ToTwips(clip.right, m_nLogPixelsX), ToTwips(clip.bottom, m_nLogPixelsY)};
        range.chrg = {0, -1};
        // 3. one box: the text that does not fit into it is not printed
        if (box.right > box.left && box.bottom > box.top) {
            control->FormatRange(&range, TRUE);
            // 4.
            row = FromTwips(range.rc.bottom, m_nLogPixelsY) / m_nCharHeight;
        }
        control->FormatRange(nullptr, FALSE);
    }
    edit.Destroy();
    return row;
}

CString CPrinterDC::RtfToText(CString rtf) {
    CRichEdit edit;
    LoadRtf(edit, rtf);
    CString text;
    if (CRichEditCtrl* control = edit.GetRichEditCtrl()) {
        control->SetSel(0, -1);
        text = control->GetSelText();
    }
    edit.Destroy();
    return text;
}
