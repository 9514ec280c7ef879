/*
 * Asks for a sample's number, checks that it names a sample and shows the sample's tube for a
 * moment before closing with IDOK. OnOK looks the number up and starts a timer, and OnTimer closes
 * the dialog. With m_strPreset filled in, the dialog shows that text and accepts any positive
 * number without a look-up. The caller reads the number from m_strBarkod.
 */
#include "LabOrnekleriTeslimAlma.h"
#include "SampleRows.h"
#include "data/GlobalHelpers.h"
#include "data/SqlLiteral.h"

BEGIN_MESSAGE_MAP(CLabOrnekleriTeslimAlma, CFDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {
const char kLtaEnterBarcode[] = "Barkod Numarasını Giriniz";
const char kLtaNotFound[] = "Barkod Numarası Sistemde Bulunamadı";

// The first row's ORNEK_ID and BIRIM_KOD; FALSE when the query failed or found none.
BOOL LtaFirstSample(CAdoCtrl& query, const CString& sql, int& ornekId, CString& birimKod) {
    query.SetSQL(sql);
    if (!query.Refresh() || query.RowCount() < 1) return FALSE;
    query.GetValue("ORNEK_ID", ornekId);
    query.GetValue("BIRIM_KOD", birimKod);
    return ornekId > 0;
}
}  // namespace

CLabOrnekleriTeslimAlma::CLabOrnekleriTeslimAlma(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CLabOrnekleriTeslimAlma::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LTA_TUP, m_Tup);
    DDX_Text(pDX, IDC_LTA_BARKOD, m_strBarkod);
}

BOOL CLabOrnekleriTeslimAlma::OnInitDialog() {
    CFDialog::OnInitDialog();
    m_Tup.m_crBk = RGB(255, 255, 255);
    m_Tup.m_crText = ColorCodeToRgb(1);
    m_Tup.m_bBold = 1;
    if (!m_strPreset.IsEmpty()) {
        SetWindowText("Asm Kabul");
        CString shown = m_strPreset;
        ToUpperTurkish(shown);
        m_Tup.SetText(shown);
    }
    return TRUE;
}

// Tries the number as a barcode first and as a sample's ID second, so a number that is both gives
// the barcode's sample. A failed query counts as not found.
BOOL CLabOrnekleriTeslimAlma::LookUp(CAdoCtrl& query, long long number, int& ornekId, CString& birimKod) {
    ornekId = 0;
    birimKod.Empty();
    // Both columns are int: a longer number names no sample (it must not wrap into one).
    if (number <= 0 || !lab_samples::FitsInt(number)) return FALSE;
    CString sql;
    sql.Format("SELECT TOP 1 ORNEK_ID, BIRIM_KOD FROM LAB_ORNEKLERI_BARKOD (NOLOCK) WHERE BARKOD_NO = %s",
               SqlInt((int)number).GetString());
    if (LtaFirstSample(query, sql, ornekId, birimKod)) return TRUE;
    sql.Format("SELECT TOP 1 ORNEK_ID, BIRIM_KOD FROM LAB_ORNEKLERI (NOLOCK) WHERE ID = %s",
               SqlInt((int)number).GetString());
    return LtaFirstSample(query, sql, ornekId, birimKod);
}

void CLabOrnekleriTeslimAlma::OnOK() {
    // 1.
    if (!UpdateData(TRUE)) return;
    const long long number = lab_samples::ReadNumber(m_strBarkod);
    // 2.
    if (number <= 0) {
        AfxMessageBox(kLtaEnterBarcode);
        return;
    }
    // 3.
    if (!m_strPreset.IsEmpty()) {
        // The caller gets the number unchecked here, and no tube is shown.
        EndDialog(IDOK);
        return;
    }
    // 4.
    int ornekId = 0;
    CString birimKod;
    if (!LookUp(m_Ado, number, ornekId, birimKod)) {
        // 6.
        AfxMessageBox(kLtaNotFound);
        return;
    }
    // 5.
    CString sql;
    sql.Format("SELECT LT.ADI FROM LAB_ORNEKLERI LO (NOLOCK) INNER JOIN LAB_TUPLERI LT (NOLOCK) ON LT.TUP_ID = LO.TUP_ID "
               "WHERE LO.ORNEK_ID = %s AND LO.BIRIM_KOD = %s",
               SqlInt(ornekId).GetString(), SqlText(birimKod).GetString());
    m_Ado.SetSQL(sql);
    CString tube;
    // The sample is already known to exist, so a tube name that cannot be read leaves the label
    // empty and does not stop the acceptance.
    if (m_Ado.Refresh() && m_Ado.RowCount() > 0) m_Ado.GetValue("ADI", tube);
    ToUpperTurkish(tube);
    m_Tup.SetText(tube);
    // Paints the label at once, before the timer starts to count. Pressing OK again meanwhile sets
    // the same timer anew.
    m_Tup.UpdateWindow();
    SetTimer(kShowTimer, kShowMs);
}

void CLabOrnekleriTeslimAlma::OnCancel() {
    // A cancel during the display must not be followed by the timer's IDOK.
    KillTimer(kShowTimer);
    CFDialog::OnCancel();
}

void CLabOrnekleriTeslimAlma::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kShowTimer) return;
    // Windows timers repeat, so it is stopped before the dialog ends.
    KillTimer(kShowTimer);
    UpdateData(TRUE);
    EndDialog(IDOK);
}
