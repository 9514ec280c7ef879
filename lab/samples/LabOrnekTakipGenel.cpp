#include "LabOrnekTakipGenel.h"

CLabOrnekTakipGenel::CLabOrnekTakipGenel(CWnd* pParent)
    : CPendingScreenDlg("Hastanın Laboratuar Sonucu", pParent, "CLabOrnekTakipGenel") {}

BOOL CLabOrnekTakipGenel::OnInitDialog() {
    CPendingScreenDlg::OnInitDialog();
    CString text;
    text.Format("%s\r\nDosya No: %d  Birim: %s%s%s", TextFor(m_strScreen, m_strClass).GetString(), FORM_ID,
                BIRIM_KOD.GetString(), m_strMod.IsEmpty() ? "" : "  İşlem: ", m_strMod.GetString());
    SetDlgItemText(IDC_PENDING_SCREEN_TEXT, text);
    return TRUE;
}
