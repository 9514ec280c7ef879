#include "AciklamaDetay.h"
#include "Forms.h"
#include "controls/SablonSec.h"
#include "data/WindowHelpers.h"

namespace {
const char kTemplateType[] = "ACIKLAMADETAY";
}

BEGIN_MESSAGE_MAP(CAciklamaDetay, CFDialog)
    ON_BN_CLICKED(IDC_SABLON_KAYDET, OnSablonKaydet)
    ON_BN_CLICKED(IDC_SABLON_SEC, OnSablonSec)
END_MESSAGE_MAP()

CAciklamaDetay::CAciklamaDetay(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CAciklamaDetay::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ACIKLAMA, m_strAciklama);
    DDX_Control(pDX, IDC_ACIKLAMA, m_editAciklama);
}

BOOL CAciklamaDetay::OnInitDialog() {
    CFDialog::OnInitDialog();
    m_font.CreateFont(20, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH, "Courier New");
    m_editAciklama.SetFont(&m_font);
    m_editAciklama.SetFocus();
    m_editAciklama.SetSel(0, -1);
    // the focus was set here
    return FALSE;
}

BOOL CAciklamaDetay::PreTranslateMessage(MSG* pMsg) {
    if (HandleKeyAsCommand(this, pMsg, VK_F2, IDOK)) return TRUE;
    return CFDialog::PreTranslateMessage(pMsg);
}

void CAciklamaDetay::OnSablonKaydet() {
    UpdateData(TRUE);
    CSablonSec sablon(&m_Ado);
    sablon.SaveTemplate(kTemplateType, m_strAciklama);
}

void CAciklamaDetay::OnSablonSec() {
    UpdateData(TRUE);
    CSablonSec sablon(&m_Ado);
    if (!sablon.SelectTemplate(kTemplateType, &m_strAciklama)) return;
    UpdateData(FALSE);
}

// The argument is the caller's text: the text to edit, the edited text on OK.
BOOL FormAciklamaDetay(void* arg) {
    CString& text = *static_cast<CString*>(arg);
    CAciklamaDetay dlg;
    dlg.m_strAciklama = text;
    if (dlg.DoModal() != IDOK) return FALSE;
    text = dlg.m_strAciklama;
    return TRUE;
}
