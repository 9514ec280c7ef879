#include "GenelForm.h"
#include "Forms.h"

namespace {
const char kNotesCaption[] = "Hastanın Tüm Gelişlerindeki Not2ler";
}

BEGIN_MESSAGE_MAP(CGenelForm, CFDialog)
    ON_BN_CLICKED(IDC_GENEL_YAZDIR, OnYazdir)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CGenelForm::CGenelForm(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CGenelForm::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FLIST, m_List);
}

BOOL CGenelForm::OnInitDialog() {
    CFDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    m_List.m_nDateMode = 1;
    m_List.SetGridLines(4);
    const bool notes = m_strCaption == kNotesCaption;
    if (notes) {
        m_List.m_nDateMode = 0;
        m_List.AddColumn("TARIH", "Tarih", "", LVCFMT_RIGHT, 75, VT_DATE, 0);
        m_List.AddColumn("DOKTOR", "Doktor", "", LVCFMT_LEFT, 150, VT_BSTR, 0);
        m_List.AddColumn("NOTLAR2", "Not2", "", LVCFMT_LEFT, 300, VT_BSTR, 0);
        m_List.SetRowSpacing(15);
        // each note opens in the larger editor
        m_List.AddSubControl(2, "EditRich", "");
    }
    m_List.Refresh(m_strSql, &m_Ado, TRUE);
    if (!notes) m_List.RecalcTotals(FALSE);
    return TRUE;
}

void CGenelForm::OnYazdir() {
    GetWindowText(m_List.m_strPrintTitle1);
    m_List.Print();
}

void CGenelForm::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_FLIST) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

// The argument is the caller's array: the SQL text, then the caption. The
// form's answer is TRUE however the screen was closed.
BOOL FormGenelForm(void* arg) {
    const CStringArray& texts = *static_cast<CStringArray*>(arg);
    // a short array is the caller's fault; nothing may throw across the export
    if (texts.GetSize() < 2) return ReportMissingArgument("GenelForm");
    CGenelForm dlg;
    dlg.m_strSql = texts[0];
    dlg.m_strCaption = texts[1];
    dlg.DoModal();
    return TRUE;
}
