#include "UyariList.h"
#include "Forms.h"

BEGIN_MESSAGE_MAP(CUyariList, CDialogEx)
    ON_BN_CLICKED(IDC_UYARI_OKUDUM, OnOkudum)
END_MESSAGE_MAP()

CUyariList::CUyariList(CStringArray* pUyarilar, CWnd* pParent) : CDialogEx(IDD, pParent), m_pUyarilar(pUyarilar) {}

BOOL CUyariList::OnInitDialog() {
    CDialogEx::OnInitDialog();
    // the list takes the place of the static that marks it
    CRect rect;
    GetDlgItem(IDC_UYARI_LIST_ALAN)->GetWindowRect(&rect);
    ScreenToClient(&rect);
    m_List.Create(this, rect, IDC_UYARI_LIST, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP);
    m_List.SetStyle(HTMLLIST_STYLE_GRIDLINES);
    for (int i = 0; i < (int)m_pUyarilar->GetSize(); ++i) {
        CString item;
        item.Format("<font color=#8A0808>%s<br></font>", m_pUyarilar->GetAt(i).GetString());
        m_List.InsertItem(item, 0, HTML_TEXT);
    }
    return TRUE;
}

void CUyariList::OnOkudum() { EndDialog(IDOK); }

// The argument is the caller's array of warning texts.
BOOL FormUyariList(void* arg) {
    CUyariList dlg(static_cast<CStringArray*>(arg));
    return dlg.DoModal() == IDOK;
}
