/*
 * Shows its message while the dialog is still initialising and ends with Cancel, so the runner
 * hands IDCANCEL back.
 */
#include "DoktorAcilListesi.h"

CDoktorAcilListesi::CDoktorAcilListesi(CWnd* pParent) : CFDialog(IDD, pParent) {}

BOOL CDoktorAcilListesi::OnInitDialog() {
    CFDialog::OnInitDialog();
    AfxMessageBox("Bu Ekranı Kullanmanıza Gerek Kalmadı. Acil Otomatik İşlem Yapıyor");
    EndDialog(IDCANCEL);
    return TRUE;
}

BOOL FormDoktorAcilListesi(void*) {
    CDoktorAcilListesi dlg;
    return (BOOL)dlg.DoModal();
}
