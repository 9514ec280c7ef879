/*
 * Shows an error's two texts, tidied once at the start, and copies either one on request. Copying
 * leaves the dialog open; OnKapat ends it.
 */
#include "HataGoster.h"
#include "data/GlobalHelpers.h"
#include "data/LogSqlError.h"
#include "data/WindowHelpers.h"
#include "platform/afx/ControlColors.h"

namespace {
// The colour edit's text and background, as colour codes.
void ApplyColors(CEdit& edit, int textCode, int backCode) {
    SetControlColors(&edit, ColorCodeToRgb(textCode), ColorCodeToRgb(backCode));
}
}  // namespace

BEGIN_MESSAGE_MAP(CHataGoster, CFDialog)
    ON_BN_CLICKED(IDC_HATA_KOPYALA_DETAY, OnKopyalaDetay)
    ON_BN_CLICKED(IDOK, OnKapat)
END_MESSAGE_MAP()

CHataGoster::CHataGoster(CString message, CString detail, CWnd* pParent)
    : CFDialog(IDD, pParent), m_strDetay(detail), m_strMesaj(message) {}

void CHataGoster::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HATA_MESAJ, m_editMesaj);
    DDX_Control(pDX, IDC_HATA_DETAY, m_editDetay);
    DDX_Text(pDX, IDC_HATA_DETAY, m_strDetay);
    DDX_Text(pDX, IDC_HATA_MESAJ, m_strMesaj);
}

BOOL CHataGoster::OnInitDialog() {
    CFDialog::OnInitDialog();
    // The data exchange has to attach the edits to their controls before they can be coloured.
    ApplyColors(m_editDetay, 9, 12);
    ApplyColors(m_editMesaj, 9, 2);
    TidyErrorText(m_strMesaj);
    TidyErrorText(m_strDetay);
    // Tidying changed only the members; this carries the new texts into the boxes.
    UpdateData(FALSE);
    return TRUE;
}

// The base class is not called, so cancelling copies the text without closing.
void CHataGoster::OnCancel() { CopyTextToClipboard(m_strMesaj); }
void CHataGoster::OnKopyalaDetay() { CopyTextToClipboard(m_strDetay); }
void CHataGoster::OnKapat() { EndDialog(IDOK); }
