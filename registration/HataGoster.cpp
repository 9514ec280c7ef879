/*
 * Shows an error's message and detail in a dialog, or only records them in the application object
 * when showing errors is switched off.
 */
#include "HataGoster.h"
#include "MexorDLLApp.h"

CHataGoster::CHataGoster(CString message, CString detail, CWnd* pParent)
    : CDialog(IDD, pParent), m_strDetay(detail), m_strMesaj(message) {}

void CHataGoster::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_HATA_DETAY, m_strDetay);
    DDX_Text(pDX, IDC_HATA_MESAJ, m_strMesaj);
}

BOOL CHataGoster::OnInitDialog() {
    CDialog::OnInitDialog();
    CMexorDLLApp& app = theMexorApp();
    if (app.m_nShowErrors == 0) {
        // The message comes first: "A" with detail "B" is kept as "A / B".
        app.m_strLastError = m_strMesaj + " / " + m_strDetay;
        EndDialog(IDCANCEL);
    }
    return TRUE;
}
