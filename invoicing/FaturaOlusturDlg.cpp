/*
 * Makes the invoices of a period through one procedure call. Opening sets both dates to today;
 * OnOK reads them back and runs CallSql's text between BeginTrans and CommitTrans, and the success
 * message comes only after the commit.
 */
#include "invoicing/FaturaOlusturDlg.h"
#include "data/ExecSql.h"
#include "data/SqlLiteral.h"

BEGIN_MESSAGE_MAP(CFaturaOlusturDlg, CDialogEx)
END_MESSAGE_MAP()

CFaturaOlusturDlg::CFaturaOlusturDlg(CWnd* pParent) : CDialogEx(IDD, pParent) {}

void CFaturaOlusturDlg::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_DateTimeCtrl(pDX, IDC_FOL_TARIH1, m_Tarih1);
    DDX_DateTimeCtrl(pDX, IDC_FOL_TARIH2, m_Tarih2);
}

BOOL CFaturaOlusturDlg::OnInitDialog() {
    // the workstation's date
    m_Tarih1 = m_Tarih2 = COleDateTime::GetCurrentTime();
    m_Ado.SetCommandTimeout(0);
    // The base class copies the members into the controls, so both dates must be set by now.
    CDialogEx::OnInitDialog();
    return TRUE;
}

CString CFaturaOlusturDlg::CallSql(const COleDateTime& start, const COleDateTime& end) {
    return "EXEC [dbo].[FATURA_OLUSTUR] " + SqlText(start.Format("%Y.%m.%d 00:00:00")) + ", " +
           SqlText(end.Format("%Y.%m.%d 23:59:59"));
}

void CFaturaOlusturDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    CExecSql exec(&m_Ado);
    if (!exec.BeginTrans()) return;
    // a failed call is rolled back, logged and shown by the statement layer
    if (!exec.Execute(CallSql(m_Tarih1, m_Tarih2))) return;
    if (!exec.CommitTrans()) return;
    AfxMessageBox("Fatura Kesildi");
}
