/*
 * Edits the mean and SD targets of an analyser's tests and sub-groups for one lot and level.
 * Choosing the analyser offers the lots and levels found in its results, OnOK lists its tests, and
 * selecting a test lists its active sub-groups. Both lists carry the full key of a target in
 * hidden columns, and SaveTargets writes from those, so a changed row is stored under the lot and
 * level it was loaded with, whatever the boxes hold by then. A target for a whole test is the one
 * with sub-group 0.
 */
#include "LabKaliteKontrolReferans.h"
#include "LabSql.h"

using lab_sql::SetTyped;

namespace {
const char kTargetAnalysersSql[] = "SELECT CIHAZ_ID, CIHAZ_ADI FROM CIHAZLAR (NOLOCK) ORDER BY CIHAZ_ADI";

// The target of a row: ALT_GRUP_ID, batch and level given; the level, a missing
// one counting as empty, compared with the chosen one.
CString TargetOfListRow(const char* column, const char* subGroup, const CString& lot, const CString& level) {
    // The outer query must name its table CT, since the analyser and test are matched through that
    // alias. subGroup is pasted in as SQL, either the literal 0 or a column, while lot and level
    // go through SqlText. Without a stored target the result is NULL and the row is still listed.
    CString sql;
    sql.Format("(SELECT TOP 1 R.%s FROM LAB_CIHAZ_KALITE_KONTROL_REFERANS R (NOLOCK) WHERE R.CIHAZ_ID = CT.CIHAZ_ID "
               "AND R.HIZMET_ID = CT.HIZMET_ID AND R.ALT_GRUP_ID = %s AND R.LOTNO = %s AND ISNULL(R.SEVIYE, '') = %s)",
               column, subGroup, SqlText(lot).GetString(), SqlText(level).GetString());
    return sql;
}

// Gives both lists the same layout, so that SaveTargets can read either by column name;
// ALT_GRUP_ID exists only in the sub-group list. Lot and level have titles but a width of 0 and
// serve as part of the key.
void AddTargetListColumns(CFListCtrl& list, bool subGroups) {
    list.AddColumn("CIHAZ_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    list.AddColumn("HIZMET_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    if (subGroups) list.AddColumn("ALT_GRUP_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    list.AddColumn("LOTNO", "Lot No", "", LVCFMT_LEFT, 0, VT_BSTR, 0);
    list.AddColumn("SEVIYE", "Seviye", "", LVCFMT_LEFT, 0, VT_BSTR, 0);
    list.AddColumn(subGroups ? "ALTGRUP" : "TEST", subGroups ? "Alt Grup" : "Test", "", LVCFMT_LEFT, 180, VT_BSTR, 0);
    // Mean and SD are held as text, so a blank cell stays distinct from 0.
    list.AddColumn("MEAN", "Mean", "", LVCFMT_RIGHT, 100, VT_BSTR, 0);
    list.AddColumn("SD", "SD", "", LVCFMT_RIGHT, 100, VT_BSTR, 0);
    list.AddSubControl(CString("MEAN"), "EditText", "");
    list.AddSubControl(CString("SD"), "EditText", "");
    list.SetRowSpacing(5);
}
}  // namespace

BEGIN_MESSAGE_MAP(CLabKaliteKontrolReferans, CDialog)
ON_CBN_SELCHANGE(IDC_LKR_CIHAZ, OnCihazChanged)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LKR_TEST_LISTE, OnTestChanged)
ON_BN_CLICKED(IDC_LKR_TEST_KAYDET, OnTestKaydet)
ON_BN_CLICKED(IDC_LKR_ALT_GRUP_KAYDET, OnAltGrupKaydet)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CLabKaliteKontrolReferans::CLabKaliteKontrolReferans(CWnd* pParent) : CDialog(IDD, pParent) {}

void CLabKaliteKontrolReferans::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LKR_CIHAZ, m_cmbCihaz);
    DDX_Control(pDX, IDC_LKR_LOTNO, m_cmbLotNo);
    DDX_Control(pDX, IDC_LKR_SEVIYE, m_cmbSeviye);
    DDX_Control(pDX, IDC_LKR_TEST_LISTE, m_Testler);
    DDX_Control(pDX, IDC_LKR_ALT_GRUP_LISTE, m_AltGruplar);
}

BOOL CLabKaliteKontrolReferans::OnInitDialog() {
    // Attaches the controls through DoDataExchange; the columns and the analysers below need them.
    CDialog::OnInitDialog();
    SetWindowText("Kalite Kontrol Mean ve SD Değerleri");
    AddTargetListColumns(m_Testler, false);
    AddTargetListColumns(m_AltGruplar, true);
    m_cmbCihaz.FillFromSql(&m_Ado, kTargetAnalysersSql, TRUE);
    return TRUE;
}

void CLabKaliteKontrolReferans::OnCihazChanged() {
    const int cihazId = m_cmbCihaz.GetSelectedId();
    CString sql;
    // The combo box is filled with an ID and a text. A lot has no ID, so a constant 0 takes its
    // place and the other handlers read the text of the box instead. Blank lots are left out; the
    // levels below work the same way.
    sql.Format("SELECT DISTINCT 0, LOTNO FROM LAB_CIHAZ_KALITE_KONTROL (NOLOCK) WHERE CIHAZ_ID = %s "
               "AND ISNULL(LOTNO, '') <> ''",
               SqlInt(cihazId).GetString());
    m_cmbLotNo.FillFromSql(&m_Ado, sql);
    sql.Format("SELECT DISTINCT 0, SEVIYE FROM LAB_CIHAZ_KALITE_KONTROL (NOLOCK) WHERE CIHAZ_ID = %s "
               "AND ISNULL(SEVIYE, '') <> ''",
               SqlInt(cihazId).GetString());
    m_cmbSeviye.FillFromSql(&m_Ado, sql);
    // The listed targets belong to the analyser chosen before, so both lists are emptied until
    // OnOK loads the new one.
    m_Testler.DeleteAllItems();
    m_AltGruplar.DeleteAllItems();
}

// Loads the tests in place of the default action: the base OnOK is not called, so Enter or the
// button leaves the dialog open.
void CLabKaliteKontrolReferans::OnOK() {
    // 1.
    CString lot, level;
    m_cmbLotNo.GetWindowText(lot);
    m_cmbSeviye.GetWindowText(level);
    if (m_cmbCihaz.GetCurSel() < 0) {
        AfxMessageBox("Cihazı Belirtiniz");
        return;
    }
    // The trimmed copy serves just to recognise a blank lot; the query and the rows use the text
    // as it was entered. The level may stay blank and then matches targets whose level is empty or
    // missing.
    CString trimmed = lot;
    trimmed.Trim();
    if (trimmed.IsEmpty()) {
        AfxMessageBox("Lot Numarasını Belirtiniz");
        return;
    }
    // 2.
    CString sql;
    // Lot and level are returned as constant columns, which puts them in each row for SaveTargets.
    // The analyser's tests are listed whether or not they have a target, so a first one can be
    // entered.
    sql.Format("SELECT CT.CIHAZ_ID, CT.HIZMET_ID, LOTNO = %s, SEVIYE = %s, "
               "TEST = CASE WHEN ISNULL(H.KISA_ADI, '') <> '' THEN H.KISA_ADI ELSE H.ADI END, MEAN = %s, SD = %s "
               "FROM CIHAZ_TETKIK CT (NOLOCK) INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = CT.HIZMET_ID "
               "WHERE CT.CIHAZ_ID = %s ORDER BY TEST",
               SqlText(lot).GetString(), SqlText(level).GetString(), TargetOfListRow("MEAN", "0", lot, level).GetString(),
               TargetOfListRow("SD", "0", lot, level).GetString(), SqlInt(m_cmbCihaz.GetSelectedId()).GetString());
    // Sub-groups belong to a selected test, and the test list is about to be replaced.
    m_AltGruplar.DeleteAllItems();
    m_Testler.Refresh(sql, &m_Ado, TRUE);
}

void CLabKaliteKontrolReferans::OnTestChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // Gaining and losing the selection are both state changes; the check for a selected row below
    // turns away the case where none is left.
    if (!(change->uChanged & LVIF_STATE)) return;
    const int row = m_Testler.GetSelectedItem();
    if (row < 0) return;
    // 1.
    CString lot, level;
    m_cmbLotNo.GetWindowText(lot);
    m_cmbSeviye.GetWindowText(level);
    int cihazId = 0, test = 0;
    m_Testler.GetItemValue(row, CString("CIHAZ_ID"), cihazId);
    m_Testler.GetItemValue(row, CString("HIZMET_ID"), test);
    // 2.
    CString sql;
    // CT is the sub-group table here, so the target subqueries take their sub-group from each
    // listed row. Sub-groups not marked active are left out.
    sql.Format("SELECT CT.CIHAZ_ID, CT.HIZMET_ID, CT.ALT_GRUP_ID, LOTNO = %s, SEVIYE = %s, ALTGRUP = LA.ADI, "
               "MEAN = %s, SD = %s "
               "FROM CIHAZ_TETKIK_ALT_GRUP CT (NOLOCK) INNER JOIN LAB_HASHIZ_ALTGRUP LA (NOLOCK) "
               "ON LA.ALT_GRUP_ID = CT.ALT_GRUP_ID AND LA.HIZMET_KOD_ID = CT.HIZMET_ID "
               "WHERE CT.CIHAZ_ID = %s AND CT.HIZMET_ID = %s AND CT.AKTIF = 'E' ORDER BY LA.SIRA, LA.ADI",
               SqlText(lot).GetString(), SqlText(level).GetString(),
               TargetOfListRow("MEAN", "CT.ALT_GRUP_ID", lot, level).GetString(),
               TargetOfListRow("SD", "CT.ALT_GRUP_ID", lot, level).GetString(), SqlInt(cihazId).GetString(),
               SqlInt(test).GetString());
    m_AltGruplar.Refresh(sql, &m_Ado, TRUE);
}

// Replaces the stored target of each changed row, one transaction per row. Any failing step ends
// the whole run: rows already committed stay saved and have lost their mark, while the failed row
// and the changed ones after it keep theirs, so the next save takes them up again.
void CLabKaliteKontrolReferans::SaveTargets(CFListCtrl& list, bool bySubGroup) {
    for (int row = 0; row < list.GetItemCount(); ++row) {
        if (!list.IsItemChanged(row)) continue;
        int cihazId = 0, test = 0, subGroup = 0;
        CString lot, level, mean, sd;
        list.GetItemValue(row, CString("CIHAZ_ID"), cihazId);
        list.GetItemValue(row, CString("HIZMET_ID"), test);
        // For tests the value stays 0, the same sub-group that OnOK uses to look their targets up.
        if (bySubGroup) list.GetItemValue(row, CString("ALT_GRUP_ID"), subGroup);
        list.GetItemValue(row, CString("LOTNO"), lot);
        list.GetItemValue(row, CString("SEVIYE"), level);
        list.GetItemValue(row, CString("MEAN"), mean);
        list.GetItemValue(row, CString("SD"), sd);
        // The copies decide only whether a cell is blank; the values are handed on as typed.
        CString trimmedMean = mean, trimmedSd = sd;
        trimmedMean.Trim();
        trimmedSd.Trim();
        CString sql;
        // Deleting before inserting serves a new, a changed and a removed target alike, with no
        // need to know whether one exists.
        sql.Format("DELETE FROM LAB_CIHAZ_KALITE_KONTROL_REFERANS WHERE CIHAZ_ID = %s AND HIZMET_ID = %s "
                   "AND LOTNO = %s AND SEVIYE = %s AND ALT_GRUP_ID = %s",
                   SqlInt(cihazId).GetString(), SqlInt(test).GetString(), SqlText(lot).GetString(),
                   SqlText(level).GetString(), SqlInt(subGroup).GetString());
        CExecSql exec(&m_Ado);
        // the old target goes only with the new one in its place; the row's
        // mark goes once both are written
        if (!exec.BeginTrans() || !exec.Execute(sql)) return;
        // One filled cell is enough for a new target, for example a mean of 5,2 with no SD. With
        // both blank just the deletion is committed, which is how a target is removed.
        if (!trimmedMean.IsEmpty() || !trimmedSd.IsEmpty()) {
            exec.SetValue("CIHAZ_ID", cihazId);
            exec.SetValue("HIZMET_ID", test);
            SetTyped(exec, "SEVIYE", level);
            SetTyped(exec, "LOTNO", lot);
            SetTyped(exec, "MEAN", mean);
            SetTyped(exec, "SD", sd);
            exec.SetValue("ALT_GRUP_ID", subGroup);
            if (!exec.ExecuteInsert("LAB_CIHAZ_KALITE_KONTROL_REFERANS")) return;
        }
        if (!exec.CommitTrans()) return;
        // Must follow the commit; cleared earlier, a failed row would count as unchanged and be
        // passed over by the next save.
        list.ClearItemChanged(row);
    }
}

// The flag must agree with the list's layout, since the test list has no ALT_GRUP_ID column to
// read.
void CLabKaliteKontrolReferans::OnTestKaydet() { SaveTargets(m_Testler, false); }
void CLabKaliteKontrolReferans::OnAltGrupKaydet() { SaveTargets(m_AltGruplar, true); }

void CLabKaliteKontrolReferans::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LKR_TEST_LISTE) return m_Testler.OnDrawItem(nIDCtl, lpDrawItemStruct);
    if (nIDCtl == IDC_LKR_ALT_GRUP_LISTE) return m_AltGruplar.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
