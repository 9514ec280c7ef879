/*
 * Turns a text of state letters into tick boxes and back. OnInitDialog sets the flags before
 * calling the base class, whose UpdateData(FALSE) then shows them through DoDataExchange. OnOK
 * reads the boxes and rebuilds the text for the caller.
 */
#include "LabTalesemiDurumu.h"

CLabTalesemiDurumu::CLabTalesemiDurumu(CWnd* pParent) : CDialogEx(IDD, pParent) {}

void CLabTalesemiDurumu::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_LTS_HASTA, m_bHasta);
    DDX_Check(pDX, IDC_LTS_TASIYICI, m_bTasiyici);
    DDX_Check(pDX, IDC_LTS_ORAK, m_bOrakTasiyici);
    DDX_Check(pDX, IDC_LTD_BETA_ORAK, m_bBetaOrak);
    DDX_Check(pDX, IDC_LTD_DIGER, m_bDiger);
    DDX_Check(pDX, IDC_LTD_ORAK_HASTA, m_bOrakHasta);
}

BOOL CLabTalesemiDurumu::OnInitDialog() {
    m_bHasta = m_strDurum.Find('H') >= 0;
    m_bTasiyici = m_strDurum.Find('T') >= 0;
    m_bOrakTasiyici = m_strDurum.Find('O') >= 0;
    m_bBetaOrak = m_strDurum.Find('B') >= 0;
    m_bDiger = m_strDurum.Find('D') >= 0;
    m_bOrakHasta = m_strDurum.Find('A') >= 0;
    return CDialogEx::OnInitDialog();
}

void CLabTalesemiDurumu::OnOK() {
    if (!UpdateData(TRUE)) return;
    const struct {
        BOOL ticked;
        const char* letter;
    } letters[] = {{m_bHasta, "H"}, {m_bTasiyici, "T"}, {m_bOrakTasiyici, "O"},
                   {m_bBetaOrak, "B"}, {m_bDiger, "D"}, {m_bOrakHasta, "A"}};
    // Rebuilt in table order, so "TH" comes back as "HT"; repeated or foreign letters drop out,
    // and no tick gives an empty text.
    m_strDurum.Empty();
    for (const auto& l : letters)
        if (l.ticked) m_strDurum += l.letter;
    EndDialog(IDOK);
}
