/*
 * Shows an analyser's quality control results beside the limits of their targets, and lets the
 * user add, correct and delete them. Choosing an analyser runs OnOK, which loads the list and the
 * combos that depend on it; selecting a row then fills the entry fields, and OnKaydet writes those
 * fields back to the selected row. The list keeps a statement without dates for reading single
 * rows again, so a saved row can be reread whatever its date. MIN and MAX must be blanked again
 * after each load or reread, as HEDEF says which rows have a target.
 */
#include "LabKaliteKontrol.h"
#include "LabSql.h"
#include "data/GlobalHelpers.h"

using lab_sql::AndEquals;
using lab_sql::SetTyped;

namespace {
const char kQcAnalysersSql[] = "SELECT CIHAZ_ID, CIHAZ_ADI FROM CIHAZLAR (NOLOCK) ORDER BY CIHAZ_ADI";
// The target of the result's own material: analyser, test, sub-group, batch,
// and the level, a missing one matching an empty one.
const char kQcTargetOfResult[] =
    "FROM LAB_CIHAZ_KALITE_KONTROL_REFERANS R (NOLOCK) WHERE R.CIHAZ_ID = K.CIHAZ_ID AND R.HIZMET_ID = K.HIZMET_ID "
    "AND R.ALT_GRUP_ID = K.ALT_GRUP_ID AND R.LOTNO = K.LOTNO AND ISNULL(R.SEVIYE, '') = ISNULL(K.SEVIYE, '')";
const char kQcNoAnalyser[] = "Cihaz Seçiniz";
const char kQcSelectRow[] = "Satır Seçiniz";
const char kQcDeleteQuestion[] = "Silinecek Devam Etmek İster misiniz";
}  // namespace

BEGIN_MESSAGE_MAP(CLabKaliteKontrol, CDialog)
ON_CBN_SELCHANGE(IDC_LKK_CIHAZ, OnCihazChanged)
ON_CBN_SELCHANGE(IDC_LKK_TEST, OnTestChanged)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LKK_LISTE, OnItemChanged)
ON_BN_CLICKED(IDC_LKK_KAYDET, OnKaydet)
ON_BN_CLICKED(IDC_LKK_SIL, OnSil)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CLabKaliteKontrol::CLabKaliteKontrol(CWnd* pParent) : CDialog(IDD, pParent) {}

void CLabKaliteKontrol::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LKK_TARIH1, m_Tarih1);
    DDX_Control(pDX, IDC_LKK_TARIH2, m_Tarih2);
    DDX_Control(pDX, IDC_LKK_TARIH, m_Tarih);
    DDX_Control(pDX, IDC_LKK_CIHAZ, m_cmbCihaz);
    DDX_Control(pDX, IDC_LKK_LOTNO, m_cmbLotNo);
    DDX_Control(pDX, IDC_LKK_SEVIYE, m_cmbSeviye);
    DDX_Control(pDX, IDC_LKK_TEST, m_cmbTest);
    DDX_Control(pDX, IDC_LKK_ALT_GRUP, m_cmbAltGrup);
    DDX_Control(pDX, IDC_LKK_LISTE, m_List);
}

// The limits are one SD either side of the mean: a MEAN of 5.0 and an SD of 0.5 give 4.5 and 5.5.
// HEDEF is 1 when a matching target has a difference that isn't null, so a target without usable
// numbers counts as none. The text ends inside the WHERE clause with no ORDER BY, so that further
// conditions can be appended.
CString CLabKaliteKontrol::ResultsSql(int cihazId) {
    CString sql;
    // The target text fills the first three places, for MIN, MAX and HEDEF, and the analyser the
    // fourth. A sub-group of 0 means none and joins to nothing, which leaves ALTGRUPADI empty.
    sql.Format("SELECT K.ID, K.HIZMET_ID, K.ALT_GRUP_ID, "
               "TEST = CASE WHEN ISNULL(H.KISA_ADI, '') <> '' THEN H.KISA_ADI ELSE H.ADI END, "
               "ALTGRUPADI = ISNULL(LA.ADI, ''), K.LOTNO, K.SEVIYE, K.BULGU, "
               "MIN = (SELECT TOP 1 dbo.MakeFloat(R.MEAN) - dbo.MakeFloat(R.SD) %s), "
               "MAX = (SELECT TOP 1 dbo.MakeFloat(R.MEAN) + dbo.MakeFloat(R.SD) %s), "
               "HEDEF = CASE WHEN EXISTS (SELECT 1 %s AND dbo.MakeFloat(R.MEAN) - dbo.MakeFloat(R.SD) IS NOT NULL) "
               "THEN 1 ELSE 0 END, K.TARIH "
               "FROM LAB_CIHAZ_KALITE_KONTROL K (NOLOCK) "
               "LEFT OUTER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = K.HIZMET_ID "
               "LEFT OUTER JOIN LAB_HASHIZ_ALTGRUP LA (NOLOCK) ON LA.ALT_GRUP_ID = K.ALT_GRUP_ID AND K.ALT_GRUP_ID > 0 "
               "WHERE K.CIHAZ_ID = %s ",
               kQcTargetOfResult, kQcTargetOfResult, kQcTargetOfResult, SqlInt(cihazId).GetString());
    return sql;
}

// Both days count in full, from the start of the first to the end of the last. The ID settles the
// order of results with the same time.
CString CLabKaliteKontrol::ResultsSql(int cihazId, const COleDateTime& from, const COleDateTime& to) {
    return ResultsSql(cihazId) + " AND K.TARIH BETWEEN " + SqlDayStart(from) + " AND " + SqlDayEnd(to) +
           " ORDER BY K.TARIH, K.ID";
}

BOOL CLabKaliteKontrol::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText("Kalite Kontrol Sonuçları");
    COleDateTime now;
    GetServerDate(now);
    // The list's period starts as yesterday and today by the server's clock.
    m_Tarih1.SetTime(now - COleDateTimeSpan(1, 0, 0, 0));
    m_Tarih2.SetTime(now);
    // the entry's date and time: the workstation's
    m_Tarih.SetFormat("dd.MM.yyyy HH:mm:ss");
    m_Tarih.SetTime(COleDateTime::GetCurrentTime());
    m_List.AddColumn("ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("HIZMET_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("ALT_GRUP_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("TEST", "Test", "", LVCFMT_LEFT, 200, VT_BSTR, 0);
    m_List.AddColumn("ALTGRUPADI", "Alt Grup", "", LVCFMT_LEFT, 80, VT_BSTR, 0);
    m_List.AddColumn("LOTNO", "Lot No", "", LVCFMT_LEFT, 150, VT_BSTR, 0);
    m_List.AddColumn("SEVIYE", "Seviye", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    // The result is a text column, unlike the limits, which are numbers with two decimals.
    m_List.AddColumn("BULGU", "Bulgu", "", LVCFMT_RIGHT, 100, VT_BSTR, 0);
    m_List.AddColumn("MIN", "Min", "", LVCFMT_RIGHT, 70, VT_R8, 2);
    m_List.AddColumn("MAX", "Max", "", LVCFMT_RIGHT, 70, VT_R8, 2);
    m_List.AddColumn("HEDEF", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("TARIH", "Tarih", "", LVCFMT_LEFT, 115, VT_DATE, 0);
    m_List.m_nDateMode = 1;
    m_cmbCihaz.FillFromSql(&m_Ado, kQcAnalysersSql);
    return TRUE;
}

// Takes the first and last row, both included, so one row is given as (row, row). On an empty list
// the last row is -1 and the loop does not run.
void CLabKaliteKontrol::BlankMissingTargets(int first, int last) {
    const int minColumn = m_List.FindColumn("MIN"), maxColumn = m_List.FindColumn("MAX");
    for (int row = first; row <= last && row < m_List.GetItemCount(); ++row) {
        int target = 0;
        m_List.GetItemValue(row, CString("HEDEF"), target);
        if (target) continue;
        m_List.SetItemText(row, minColumn, "");
        m_List.SetItemText(row, maxColumn, "");
    }
}

void CLabKaliteKontrol::OnOK() {
    // 1.
    const int cihazId = m_cmbCihaz.GetSelectedId();
    COleDateTime from, to;
    m_Tarih1.GetTime(from);
    m_Tarih2.GetTime(to);
    // Without a chosen analyser the selected ID is not usable, so this check comes before any
    // query.
    if (m_cmbCihaz.GetCurSel() < 0) {
        AfxMessageBox(kQcNoAnalyser);
        return;
    }
    // 2.
    m_List.Refresh(ResultsSql(cihazId, from, to), &m_Ado, TRUE);
    // a row saved outside the days is still read again by its ID
    m_List.SetSql(ResultsSql(cihazId), &m_Ado);
    BlankMissingTargets(0, m_List.GetItemCount() - 1);
    // 3.
    m_List.AddSummaryRow(FALSE, FALSE);
    // The added new-record row is the last one and has no target: with 12 rows after the addition,
    // this blanks row 11 alone.
    BlankMissingTargets(m_List.GetItemCount() - 1, m_List.GetItemCount() - 1);
    // 4.
    CString sql;
    // Sorts by the second column, the name as shown, whether that is the short name or the full
    // one.
    sql.Format("SELECT H.KOD_ID, CASE WHEN ISNULL(H.KISA_ADI, '') <> '' THEN H.KISA_ADI ELSE H.ADI END "
               "FROM CIHAZ_TETKIK CT (NOLOCK) INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = CT.HIZMET_ID "
               "WHERE CT.CIHAZ_ID = %s ORDER BY 2",
               SqlInt(cihazId).GetString());
    m_cmbTest.FillFromSql(&m_Ado, sql);
    // The old sub-groups belonged to a test of the previous list, so they go when the tests are
    // loaded again.
    m_cmbAltGrup.ClearAll();
    // The combo is filled from pairs of ID and text. A batch has no ID of its own, so 0 fills that
    // place and the batch is used by its text.
    sql.Format("SELECT DISTINCT 0, LOTNO FROM LAB_CIHAZ_KALITE_KONTROL (NOLOCK) WHERE CIHAZ_ID = %s "
               "AND ISNULL(LOTNO, '') <> ''",
               SqlInt(cihazId).GetString());
    CString lot, level;
    // Filling the combos replaces their contents, so the typed batch and level are kept aside and
    // put back below. They survive a reload and a change of analyser.
    m_cmbLotNo.GetWindowText(lot);
    m_cmbSeviye.GetWindowText(level);
    m_cmbLotNo.FillFromSql(&m_Ado, sql);
    sql.Format("SELECT DISTINCT 0, SEVIYE FROM LAB_CIHAZ_KALITE_KONTROL (NOLOCK) WHERE CIHAZ_ID = %s "
               "AND ISNULL(SEVIYE, '') <> ''",
               SqlInt(cihazId).GetString());
    m_cmbSeviye.FillFromSql(&m_Ado, sql);
    m_cmbLotNo.SetWindowText(lot);
    m_cmbSeviye.SetWindowText(level);
    // 5.
    if (m_cmbTest.GetCount() == 1) {
        // Selecting from code sends no CBN_SELCHANGE, so the sub-groups have to be filled by a
        // direct call.
        m_cmbTest.SetCurSel(0);
        FillSubGroups();
    }
}

void CLabKaliteKontrol::OnCihazChanged() { OnOK(); }

// Clears before it checks, so with no test or analyser chosen the combo is left empty. OnKaydet
// takes an empty combo to mean that the test has no sub-groups.
void CLabKaliteKontrol::FillSubGroups() {
    m_cmbAltGrup.ClearAll();
    if (m_cmbTest.GetCurSel() < 0 || m_cmbCihaz.GetCurSel() < 0) return;
    CString sql;
    sql.Format("SELECT ALT_GRUP_ID, ADI FROM LAB_HASHIZ_ALTGRUP (NOLOCK) WHERE HIZMET_KOD_ID = %s ORDER BY SIRA",
               SqlInt(m_cmbTest.GetSelectedId()).GetString());
    m_cmbAltGrup.FillFromSql(&m_Ado, sql);
}

void CLabKaliteKontrol::OnTestChanged() { FillSubGroups(); }

void CLabKaliteKontrol::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // The XOR keeps the bits that changed. Losing focus while selected goes from 3 to 2, which
    // differs in bit 1 and not in the selected bit 2, so it is ignored and the typed fields stay.
    if (!(change->uChanged & LVIF_STATE) || ((change->uNewState ^ change->uOldState) & LVIS_SELECTED) == 0) return;
    // 1.
    SetDlgItemText(IDC_LKK_BULGU, "");
    // The result, test and sub-group are cleared for a deselected row as well, so values of the
    // old row are not left in the entry.
    m_cmbTest.SetCurSel(-1);
    m_cmbAltGrup.SetCurSel(-1);
    // 2.
    const int row = m_List.GetSelectedItem();
    // Asks the list for its selection instead of using the row in the message, because the message
    // also comes for the row that loses it. ID stays 0 when nothing is selected.
    int id = 0;
    if (row >= 0) m_List.GetItemValue(row, CString("ID"), id);
    if (id <= 0) return;  // the new-record row: batch and level stay
    int test = 0, subGroup = 0;
    CString lot, level, value;
    COleDateTime when;
    m_List.GetItemValue(row, CString("HIZMET_ID"), test);
    m_List.GetItemValue(row, CString("ALT_GRUP_ID"), subGroup);
    m_List.GetItemValue(row, CString("LOTNO"), lot);
    m_List.GetItemValue(row, CString("SEVIYE"), level);
    m_List.GetItemValue(row, CString("BULGU"), value);
    m_List.GetItemValue(row, CString("TARIH"), when);
    // The order matters: the sub-groups depend on the selected test, and a sub-group can be
    // selected only once they are loaded.
    m_cmbTest.SelectById(test);
    FillSubGroups();
    m_cmbAltGrup.SelectById(subGroup);
    m_cmbLotNo.SetWindowText(lot);
    m_cmbSeviye.SetWindowText(level);
    SetDlgItemText(IDC_LKK_BULGU, value);
    // A row without a valid date leaves the entry's date as it was.
    if (when.GetStatus() == COleDateTime::valid) m_Tarih.SetTime(when);
}

// Reads one row again through the list's statement without dates. The condition needs the alias K
// of that statement. Blanking follows the read, which brings MIN and MAX back from the database.
void CLabKaliteKontrol::Reread(int row, int id) {
    m_List.RefreshItem(row, AndEquals("K.ID", id));
    if (CFListCtrl::CItem* item = m_List.GetRowItem(row)) item->m_bNewRecord = 0;
    BlankMissingTargets(row, row);
}

void CLabKaliteKontrol::OnKaydet() {
    // 1.
    CString value, level, lot;
    GetDlgItemText(IDC_LKK_BULGU, value);
    m_cmbSeviye.GetWindowText(level);
    m_cmbLotNo.GetWindowText(lot);
    COleDateTime when;
    m_Tarih.GetTime(when);
    const int row = m_List.GetSelectedItem();
    // The trimmed copies serve the checks alone, so a result of spaces is refused while the text
    // to be stored is passed on as typed.
    CString trimmedValue = value, trimmedLevel = level, trimmedLot = lot;
    trimmedValue.Trim();
    trimmedLevel.Trim();
    trimmedLot.Trim();
    // The checks run as a chain and the first that fails gives the message. A sub-group is
    // demanded only when the test has some.
    const char* refusal = nullptr;
    if (row < 0) refusal = kQcSelectRow;
    else if (m_cmbCihaz.GetCurSel() < 0) refusal = "Cihazı Seçiniz";
    else if (m_cmbTest.GetCurSel() < 0) refusal = "Hizmeti Seçiniz";
    else if (m_cmbAltGrup.GetCount() > 0 && m_cmbAltGrup.GetCurSel() < 0) refusal = "Alt Grup Seçiniz";
    else if (trimmedValue.IsEmpty()) refusal = "Bulgu Giriniz";
    else if (trimmedLevel.IsEmpty()) refusal = "Seviyesini Belirtiniz";
    else if (trimmedLot.IsEmpty()) refusal = "Lot No Belirtiniz";
    if (refusal) {
        AfxMessageBox(refusal);
        return;
    }
    // 2.
    CExecSql exec(&m_Ado);
    exec.SetValue("CIHAZ_ID", m_cmbCihaz.GetSelectedId());
    exec.SetValue("HIZMET_ID", m_cmbTest.GetSelectedId());
    SetTyped(exec, "BULGU", value);
    SetTyped(exec, "SEVIYE", level);
    SetTyped(exec, "LOTNO", lot);
    exec.SetValue("TARIH", when);
    // 0 stands for no sub-group, the value for which the list's query joins no name.
    exec.SetValue("ALT_GRUP_ID", m_cmbAltGrup.GetCount() > 0 ? m_cmbAltGrup.GetSelectedId() : 0);
    int id = 0;
    m_List.GetItemValue(row, CString("ID"), id);
    // 3.
    if (id <= 0) {
        int newId = 0;
        // Without a new ID the row could not be read again, so it stays the new-record row.
        if (!exec.ExecuteAddNew("LAB_CIHAZ_KALITE_KONTROL", &newId) || newId <= 0) return;
        Reread(row, newId);
        // The row just saved was the new-record row, so another is added and its limits are
        // blanked.
        m_List.AddSummaryRow(FALSE, FALSE);
        BlankMissingTargets(m_List.GetItemCount() - 1, m_List.GetItemCount() - 1);
        return;
    }
    // 4.
    exec.SetWhere("ID", id);
    if (!exec.ExecuteUpdate("LAB_CIHAZ_KALITE_KONTROL")) return;
    Reread(row, id);
    // Index -1 addresses all rows. Selecting a row that is already selected changes nothing and
    // sends no message, so it is deselected first; OnItemChanged then fills the entry from the
    // reread row.
    m_List.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    m_List.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// With no selection, or on the new-record row, the ID is 0 or less and nothing happens. Otherwise
// the result is removed from the table itself, not flagged.
void CLabKaliteKontrol::OnSil() {
    const int row = m_List.GetSelectedItem();
    int id = 0;
    if (row >= 0) m_List.GetItemValue(row, CString("ID"), id);
    if (id <= 0) return;
    if (AfxMessageBox(kQcDeleteQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    CExecSql exec(&m_Ado);
    // The list drops its row after the statement has succeeded, so the two stay in step.
    if (exec.Execute("DELETE FROM LAB_CIHAZ_KALITE_KONTROL WHERE ID = " + SqlInt(id))) m_List.DeleteItem(row);
}

// The list is owner-drawn and paints its own rows; requests for other controls go to the base
// class.
void CLabKaliteKontrol::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LKK_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
