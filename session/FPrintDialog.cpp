#include "FPrintDialog.h"
#include "Forms.h"
#include "controls/PrinterDC.h"
#include "platform/afx/ModuleState.h"

BEGIN_MESSAGE_MAP(CFPrintDialog, CPrintDialog)
    ON_CBN_SELCHANGE(IDC_PD_PRINTER, OnSelchangePrinter)
    ON_BN_CLICKED(IDC_ONIZLEMEYE_AL, OnOnizlemeyeAl)
END_MESSAGE_MAP()

// VelkorDll's own layout; the dialog starts on the default printer.
CFPrintDialog::CFPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
    : CPrintDialog(bPrintSetupOnly, dwFlags, pParentWnd) {
    m_pd.Flags |= PD_ENABLEPRINTTEMPLATE;
    m_pd.hInstance = AfxGetResourceHandle();
    m_pd.nPrintTemplateId = IDD;
}

BOOL CFPrintDialog::OnInitDialog() {
    CPrintDialog::OnInitDialog();
    if (CWnd* picture = GetDlgItem(IDC_PD_COLLATE_PICTURE)) picture->ShowWindow(SW_HIDE);
    return TRUE;
}

void CFPrintDialog::OnSelchangePrinter() {
    if (CWnd* picture = GetDlgItem(IDC_PD_COLLATE_PICTURE)) picture->ShowWindow(SW_HIDE);
}

// OK at once, without the dialog's acceptance: the printer chosen in the list
// goes with the settings it has now.
void CFPrintDialog::OnOnizlemeyeAl() {
    m_bPreview = 1;
    EndDialog(IDOK);
}

// The argument is the calling printing context; it gets the choice on OK only.
BOOL FormPrintDialog(void* arg) {
    auto* dc = static_cast<CPrinterDC*>(arg);
    CFPrintDialog dlg(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIESANDCOLLATE | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                 PD_NOSELECTION);
    if (dlg.DoModal() != IDOK) return FALSE;
    dc->m_strDevice = dlg.GetDeviceName();
    dc->m_strDriver = dlg.GetDriverName();
    dc->m_strPort = dlg.GetPortName();
#ifndef MEXOR_PRINTDIALOG_MEXORDLL
    dc->m_nCopies = dlg.GetCopies();
#endif
    free(dc->m_pDevMode);  // the context's earlier record, if any
    dc->m_pDevMode = dlg.DetachDevMode();
    dc->m_bPreview = dlg.m_bPreview;
    return TRUE;
}
