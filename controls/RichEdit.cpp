// Mornal's rich-text window hosted over a dialog's control.
#include "controls/RichEdit.h"
#include "data/DllVelkor.h"

void CRichEdit::Attach(CWnd* parent, int controlId) {
    CDllVelkor::GetRichEditWnd(&m_pWnd);
    if (!m_pWnd || !parent) return;
    m_pWnd->SetParent(parent);
    CRect r(0, 0, 0, 0);
    if (CWnd* control = parent->GetDlgItem(controlId)) {
        control->GetWindowRect(&r);
        parent->ScreenToClient(&r);
    }
    m_pWnd->MoveWindow(&r);
    m_pWnd->ShowWindow(SW_HIDE);
}

void CRichEdit::Show() {
    if (m_pWnd) m_pWnd->ShowWindow(SW_SHOW);
}

void CRichEdit::Hide() {
    if (m_pWnd) m_pWnd->ShowWindow(SW_HIDE);
}

CRichEditCtrl* CRichEdit::GetRichEditCtrl() {
    return m_pWnd ? (CRichEditCtrl*)GetWindowLong(m_pWnd->m_hWnd, GWLP_USERDATA) : nullptr;
}

void CRichEdit::SetRtf(CString* rtf) {
    if (m_pWnd) m_pWnd->SendMessage(WM_MORNAL_SETRTF, (WPARAM)rtf, 0);
}

void CRichEdit::GetRtf(CString& out) {
    if (m_pWnd) m_pWnd->SendMessage(WM_MORNAL_GETRTF, (WPARAM)&out, 0);
}

BOOL CRichEdit::IsEmpty() {
    CRichEditCtrl* c = GetRichEditCtrl();
    return !c || c->GetTextLength() == 0;
}

void CRichEdit::Destroy() {
    if (!m_pWnd) return;
    m_pWnd->DestroyWindow();
    delete m_pWnd;
    m_pWnd = nullptr;
}
