/*
 * Lets the user tick teeth on a chart of check boxes and returns the ticked positions. A tooth is
 * known by its position throughout, and kCheckIds turns that position into the control id for
 * preselecting, for ticking a quadrant and for reading the result.
 */
#include "HizmetEkBilgiDis.h"
#include "data/Hizmet.h"

// The index is the tooth position. The ids have gaps and run downwards in the lower half, so they
// can't be computed: position 8 is 9089 but position 9 is 9055.
const UINT CHizmetEkBilgiDis::kCheckIds[kTeeth] = {
    9079, 9080, 9081, 9082, 9083, 9084, 9085, 9086,  // upper right
    9089, 9055, 9056, 9057, 9058, 9059, 9060, 9061,  // upper left
    9078, 9077, 9076, 9075, 9074, 9073, 9072, 9071,  // lower left
    9070, 9069, 9067, 9066, 9065, 9064, 9063, 9062,  // lower right
};

BEGIN_MESSAGE_MAP(CHizmetEkBilgiDis, CFDialog)
    ON_BN_CLICKED(IDC_DIS_UST_SAG_TUMU, OnUstSagTumu)
    ON_BN_CLICKED(IDC_DIS_UST_SOL_TUMU, OnUstSolTumu)
    ON_BN_CLICKED(IDC_DIS_ALT_SOL_TUMU, OnAltSolTumu)
    ON_BN_CLICKED(IDC_DIS_ALT_SAG_TUMU, OnAltSagTumu)
END_MESSAGE_MAP()

CHizmetEkBilgiDis::CHizmetEkBilgiDis(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CHizmetEkBilgiDis::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DIS_BASLIK, m_Baslik);
}

BOOL CHizmetEkBilgiDis::OnInitDialog() {
    CFDialog::OnInitDialog();
    m_Baslik.SetText(m_strBaslik);
    for (INT_PTR i = 0; i < m_GivenTeeth.GetSize(); ++i) {
        const DWORD tooth = m_GivenTeeth[i];
        // The value comes from the caller and is used as an index, so it is bounded first; being
        // unsigned, it needs no test against 0.
        if (tooth < (DWORD)kTeeth) CheckDlgButton(kCheckIds[tooth], BST_CHECKED);
    }
    return TRUE;
}

void CHizmetEkBilgiDis::CheckQuadrant(int quadrant) {
    // Each quadrant covers eight positions: quadrant 2 ticks 16 to 23, which are the ids 9078 down
    // to 9071.
    for (int tooth = quadrant * 8; tooth < quadrant * 8 + 8; ++tooth) CheckDlgButton(kCheckIds[tooth], BST_CHECKED);
}

void CHizmetEkBilgiDis::OnOK() {
    m_ChosenTeeth.RemoveAll();
    for (int tooth = 0; tooth < kTeeth; ++tooth)
        if (IsDlgButtonChecked(kCheckIds[tooth]) == BST_CHECKED) m_ChosenTeeth.Add((DWORD)tooth);
    if (m_ChosenTeeth.GetSize() == 0) {
        AfxMessageBox("Diş Seçmediniz. Lütfen Seçiniz");
        return;
    }
    EndDialog(IDOK);
}

BOOL FormHizmetEkBilgiDis(void* arg) {
    CHizmetDetayBilgi& record = *static_cast<CHizmetDetayBilgi*>(arg);
    CHizmetEkBilgiDis dlg;
    dlg.m_strBaslik = record.m_strServiceName;
    // The teeth must be copied before the next line empties the record's array, or nothing would
    // be ticked on opening.
    dlg.m_GivenTeeth.Copy(record.m_ToothNumbers);
    record.m_ToothNumbers.RemoveAll();
    if (dlg.DoModal() != IDOK) return FALSE;
    record.m_ToothNumbers.Append(dlg.m_ChosenTeeth);
    return TRUE;
}
