/*
 * Keeps two lists for one test on one analyser, the active sub-groups and those that can be made
 * active, and moves sub-groups between them by switching AKTIF in CIHAZ_TETKIK_ALT_GRUP. The
 * caller sets m_nHizmetId and m_nCihazId before the dialog opens; together with ALT_GRUP_ID they
 * identify a stored row. Edits stay in the active list's cells until SaveActive writes them, so
 * the move, renumber and activation handlers call it before they change the table. The order is
 * held in SIRA, which SetOrder changes in the database and SortBySira applies to the list.
 */
#include "LabCihazTetkikAltGrup.h"
#include "LabSql.h"

using lab_sql::AndEquals;
using lab_sql::SetTyped;

namespace {
const char kSubGroupMakePassive[] = "Seçili Alt Grup Pasif Yapılacak.Devam Etmek İstiyor musunuz";

// One column of either list. The field names a result column of the statement in LoadActive or
// LoadPassive.
struct AnalyserSubGroupColumn {
    const char* field;
    const char* heading;
    int format;
    int width;
    int type;
    int kind;
    int color;
    bool edited;
};
// AKTIF works as a button: the statement returns it as 0, and OnClickAktif acts on a click in this
// column. ALT_GRUP_ID is hidden and serves as the row's key. SIRA has no editor, because its value
// comes from the move and renumber buttons and from activation.
const AnalyserSubGroupColumn kSubGroupActiveColumns[] = {
    {"SIRA", "Sıra", LVCFMT_RIGHT, 60, VT_I4, 0, 0, false},
    {"ADI", "Adı", LVCFMT_LEFT, 120, VT_BSTR, 0, 4, false},
    {"CIHAZ_KOD", "Cihaz Kodu", LVCFMT_LEFT, 80, VT_BSTR, 0, 0, true},
    {"AA", "", LVCFMT_LEFT, 0, VT_BSTR, 0, 0, false},
    {"MIN", "Min Erkek", LVCFMT_RIGHT, 70, VT_BSTR, 0, 0, true},
    {"MAX", "Max Erkek", LVCFMT_RIGHT, 70, VT_BSTR, 0, 0, true},
    {"MIN_BAYAN", "Min Bayan", LVCFMT_RIGHT, 70, VT_BSTR, 0, 0, true},
    {"MAX_BAYAN", "Max Bayan", LVCFMT_RIGHT, 70, VT_BSTR, 0, 0, true},
    {"AA", "", LVCFMT_LEFT, 0, VT_BSTR, 0, 0, false},
    {"PANIK_MIN", "Panik Min", LVCFMT_RIGHT, 70, VT_BSTR, 0, 0, true},
    {"PANIK_MAX", "Panik Max", LVCFMT_RIGHT, 70, VT_BSTR, 0, 0, true},
    {"AA", "", LVCFMT_LEFT, 0, VT_BSTR, 0, 0, false},
    {"BIRIM", "Birim", LVCFMT_LEFT, 50, VT_BSTR, 0, 0, true},
    {"AKTIF", "Pasif Yap", LVCFMT_CENTER, 60, VT_I4, 1, 0, false},
    {"SISTEM_ADI", "Sistem Adı", LVCFMT_LEFT, 80, VT_BSTR, 0, 0, false},
    {"IPTAL", "İptal", LVCFMT_CENTER, 60, VT_BSTR, 0, 0, false},
    {"ALT_GRUP_ID", "", LVCFMT_LEFT, 0, VT_I4, 0, 0, false},
    {"RENK", "", LVCFMT_LEFT, 0, VT_I4, 0, 0, false},
};
// Nothing can be typed here; codes and limits are entered once the sub-group is in the active
// list.
const AnalyserSubGroupColumn kSubGroupPassiveColumns[] = {
    {"ADI", "Adı", LVCFMT_LEFT, 120, VT_BSTR, 0, 12, false},
    {"AKTIF", "Aktif Yap", LVCFMT_CENTER, 60, VT_I4, 1, 0, false},
    {"ALT_GRUP_ID", "", LVCFMT_LEFT, 0, VT_I4, 0, 0, false},
    {"SISTEM_ADI", "Sistem Adı", LVCFMT_LEFT, 100, VT_BSTR, 0, 0, false},
};
// Written only when their cell holds something.
const char* const kSubGroupLimitColumns[] = {"MIN", "MAX", "MIN_BAYAN", "MAX_BAYAN", "PANIK_MIN", "PANIK_MAX", "BIRIM"};

// Taking the array by reference keeps its length in N, 18 entries for the active list and 4 for
// the passive one, so the loop below can run over either. A plain pointer would lose the length.
template <size_t N>
void AddAnalyserSubGroupColumns(CFListCtrl& list, const AnalyserSubGroupColumn (&columns)[N]) {
    int index = 0;
    for (const AnalyserSubGroupColumn& c : columns) {
        list.AddColumn(index, c.field, c.heading, c.format, c.width, c.type, c.kind, c.color);
        if (c.edited) list.AddSubControl(index, "EditText", "");
        ++index;
    }
    list.SetRowSpacing(4);
    list.m_AltRowColors.RemoveAll();
    list.m_AltRowColors.Add(9);
}
}  // namespace

BEGIN_MESSAGE_MAP(CLabCihazTetkikAltGrup, CFDialog)
ON_BN_CLICKED(IDC_LCTA_YUKARI, OnYukari)
ON_BN_CLICKED(IDC_LCTA_ASAGI, OnAsagi)
ON_BN_CLICKED(IDC_LCTA_SIRALAMA, OnSiralamaDuzelt)
ON_NOTIFY(NM_CLICK, IDC_LCTA_AKTIF_LISTE, OnClickAktif)
ON_NOTIFY(NM_CLICK, IDC_LCTA_PASIF_LISTE, OnClickPasif)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CLabCihazTetkikAltGrup::CLabCihazTetkikAltGrup(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CLabCihazTetkikAltGrup::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LCTA_AKTIF_LISTE, m_Aktif);
    DDX_Control(pDX, IDC_LCTA_PASIF_LISTE, m_Pasif);
}

BOOL CLabCihazTetkikAltGrup::OnInitDialog() {
    CFDialog::OnInitDialog();
    // 1.
    AddAnalyserSubGroupColumns(m_Aktif, kSubGroupActiveColumns);
    AddAnalyserSubGroupColumns(m_Pasif, kSubGroupPassiveColumns);
    // 2. and 3.
    LoadActive();
    LoadPassive();
    return TRUE;
}

// The statement has no ORDER BY because SaveActive re-reads single rows through RefreshItem with a
// further condition; SortBySira orders the rows afterwards. Sub-groups with IPTAL_FLG = 1 are
// still listed if they are active, with 'Evet' under IPTAL and 2 in RENK.
void CLabCihazTetkikAltGrup::LoadActive() {
    CString sql;
    // The arguments follow the order of the text: the analyser stands in the join and comes first,
    // the test in the WHERE comes second. In LoadPassive it is the other way round.
    sql.Format("SELECT LA.ALT_GRUP_ID, LA.ADI, LA.SISTEM_ADI, C.CIHAZ_KOD, AA = '', C.MIN, C.MAX, C.MIN_BAYAN, "
               "C.MAX_BAYAN, C.PANIK_MIN, C.PANIK_MAX, C.BIRIM, C.SIRA, AKTIF = 0, "
               "IPTAL = CASE WHEN LA.IPTAL_FLG = 1 THEN 'Evet' ELSE 'Hayır' END, "
               "RENK = CASE WHEN LA.IPTAL_FLG = 1 THEN 2 ELSE 0 END "
               "FROM LAB_HASHIZ_ALTGRUP LA (NOLOCK) INNER JOIN CIHAZ_TETKIK_ALT_GRUP C (NOLOCK) "
               "ON C.ALT_GRUP_ID = LA.ALT_GRUP_ID AND C.HIZMET_ID = LA.HIZMET_KOD_ID AND C.CIHAZ_ID = %s "
               "WHERE LA.HIZMET_KOD_ID = %s AND C.AKTIF = 'E' ",
               SqlInt(m_nCihazId).GetString(), SqlInt(m_nHizmetId).GetString());
    m_Aktif.Refresh(sql, &m_Ado, TRUE);
    SortBySira();
}

// NOT EXISTS covers two cases at once: a sub-group that has no row for this analyser, and one
// whose row is not marked 'E'. Cancelled sub-groups are left out, so one that is made passive
// appears in neither list. An ORDER BY is possible here because no single row of this list is read
// again.
void CLabCihazTetkikAltGrup::LoadPassive() {
    CString sql;
    sql.Format("SELECT LA.ALT_GRUP_ID, LA.ADI, LA.SISTEM_ADI, AKTIF = 0 FROM LAB_HASHIZ_ALTGRUP LA (NOLOCK) "
               "WHERE LA.HIZMET_KOD_ID = %s AND ISNULL(LA.IPTAL_FLG, 0) <> 1 AND NOT EXISTS (SELECT 1 "
               "FROM CIHAZ_TETKIK_ALT_GRUP C (NOLOCK) WHERE C.ALT_GRUP_ID = LA.ALT_GRUP_ID "
               "AND C.HIZMET_ID = LA.HIZMET_KOD_ID AND C.CIHAZ_ID = %s AND C.AKTIF = 'E') ORDER BY LA.SIRA, LA.ADI",
               SqlInt(m_nHizmetId).GetString(), SqlInt(m_nCihazId).GetString());
    m_Pasif.Refresh(sql, &m_Ado, TRUE);
}

// Looks the column up by its field name, so SIRA can change place in the column table without a
// change here.
void CLabCihazTetkikAltGrup::SortBySira() { m_Aktif.SortColumn(m_Aktif.FindColumn("SIRA"), 1, FALSE); }

// Goes through the rows marked as changed and replaces each by a DELETE and an INSERT. A column
// that the INSERT does not set falls back to its default, so a column added to the table must be
// set here too, or an edit in this dialog will lose its value.
bool CLabCihazTetkikAltGrup::SaveActive() {
    for (int row = 0; row < m_Aktif.GetItemCount(); ++row) {
        if (!m_Aktif.IsItemChanged(row)) continue;
        int subGroup = 0, order = 0;
        m_Aktif.GetItemValue(row, CString("ALT_GRUP_ID"), subGroup);
        // The DELETE takes the stored SIRA with it, so the number is carried over from the cell.
        m_Aktif.GetItemValue(row, CString("SIRA"), order);
        CString code;
        m_Aktif.GetItemValue(row, CString("CIHAZ_KOD"), code);
        CString where;
        where.Format("HIZMET_ID = %s AND ALT_GRUP_ID = %s AND CIHAZ_ID = %s", SqlInt(m_nHizmetId).GetString(),
                     SqlInt(subGroup).GetString(), SqlInt(m_nCihazId).GetString());
        CExecSql exec(&m_Ado);
        // the row is replaced whole or not at all: a failed insert leaves the old one
        if (!exec.BeginTrans()) return false;
        // 1.
        if (!exec.Execute("DELETE FROM CIHAZ_TETKIK_ALT_GRUP WHERE " + where)) return false;
        // 2.
        SetTyped(exec, "CIHAZ_KOD", code);
        exec.SetValue("SIRA", order);
        for (const char* column : kSubGroupLimitColumns) {
            CString value;
            m_Aktif.GetItemValue(row, CString(column), value);
            // An emptied cell is simply not named in the INSERT. If MIN was 5 and the user clears
            // it, the old row goes with its 5 and the new one is written without MIN.
            if (!value.IsEmpty()) SetTyped(exec, column, value);
        }
        exec.SetValue("AKTIF", "E");
        exec.SetValue("ALT_GRUP_ID", subGroup);
        exec.SetValue("HIZMET_ID", m_nHizmetId);
        exec.SetValue("CIHAZ_ID", m_nCihazId);
        // 3.
        if (!exec.ExecuteInsert("CIHAZ_TETKIK_ALT_GRUP")) return false;
        if (!exec.CommitTrans()) return false;
        // Reached only after the commit, so a row whose transaction failed keeps its mark and is
        // tried again by the next save.
        m_Aktif.RefreshItem(row, AndEquals("LA.ALT_GRUP_ID", subGroup));
        m_Aktif.ClearItemChanged(row);
    }
    // 4.
    SortBySira();
    return true;
}

void CLabCihazTetkikAltGrup::OnOK() { SaveActive(); }

// The expression goes into the statement as SQL, not as quoted text, so "SIRA - 1" is worked out
// by the database from the stored value. Callers must therefore pass only fixed text or a
// formatted number, as the three handlers below do.
bool CLabCihazTetkikAltGrup::SetOrder(int altGrupId, const char* expression) {
    CExecSql exec(&m_Ado);
    exec.SetValue("SIRA", expression, TRUE);
    exec.SetWhere("HIZMET_ID", m_nHizmetId);
    exec.SetWhere("ALT_GRUP_ID", altGrupId);
    exec.SetWhere("CIHAZ_ID", m_nCihazId);
    return exec.ExecuteUpdate("CIHAZ_TETKIK_ALT_GRUP") != FALSE;
}

// Exchanges the selected row with the one above by two separate updates, the second only if the
// first succeeded. With neighbours stored as 2 and 3, the selected one goes from 3 to 2 and the
// other from 2 to 3.
void CLabCihazTetkikAltGrup::OnYukari() {
    // Must come before the selection is read: SaveActive ends with a sort, which can move rows and
    // so change what an index points to.
    SaveActive();
    const int i = m_Aktif.GetSelectedItem();
    // Covers both no selection (negative) and the top row, which has nothing above it.
    if (i <= 0) return;
    int subGroup = 0, above = 0;
    m_Aktif.GetItemValue(i, CString("ALT_GRUP_ID"), subGroup);
    m_Aktif.GetItemValue(i - 1, CString("ALT_GRUP_ID"), above);
    if (subGroup <= 0 || !SetOrder(subGroup, "SIRA - 1")) return;
    const int column = m_Aktif.FindColumn("SIRA");
    m_Aktif.SetItemText(i, column, i - 1);
    m_Aktif.EnsureVisible(i - 1, FALSE);
    if (!SetOrder(above, "SIRA + 1")) return;
    m_Aktif.SetItemText(i - 1, column, i);
    SortBySira();
}

// The mirror of OnYukari: the selected row gets SIRA + 1 and the one below it SIRA - 1.
void CLabCihazTetkikAltGrup::OnAsagi() {
    SaveActive();
    const int i = m_Aktif.GetSelectedItem();
    // The last row cannot go down: with four rows, index 3 is refused.
    if (i < 0 || i >= m_Aktif.GetItemCount() - 1) return;
    int subGroup = 0, below = 0;
    m_Aktif.GetItemValue(i, CString("ALT_GRUP_ID"), subGroup);
    m_Aktif.GetItemValue(i + 1, CString("ALT_GRUP_ID"), below);
    if (!SetOrder(subGroup, "SIRA + 1")) return;
    const int column = m_Aktif.FindColumn("SIRA");
    m_Aktif.SetItemText(i, column, i + 1);
    m_Aktif.EnsureVisible(i + 1, FALSE);
    if (!SetOrder(below, "SIRA - 1")) return;
    m_Aktif.SetItemText(i + 1, column, i);
    SortBySira();
}

// Numbers the rows 1, 2, 3 and so on in the order now shown, so stored values 2, 5, 9 become 1, 2,
// 3. The move buttons rely on neighbours being one apart: with 2 and 5, moving up gives 3 and 4,
// and the order stays as it was.
void CLabCihazTetkikAltGrup::OnSiralamaDuzelt() {
    SaveActive();
    for (int i = 0; i < m_Aktif.GetItemCount(); ++i) {
        int subGroup = 0;
        m_Aktif.GetItemValue(i, CString("ALT_GRUP_ID"), subGroup);
        CString position;
        position.Format("%d", i + 1);
        // A failure stops here with the earlier rows already renumbered, as each update stands
        // alone.
        if (!SetOrder(subGroup, position)) return;
    }
    LoadActive();
}

// Acts only on a click in the AKTIF column, so clicks that select a row or edit a cell pass by.
// The stored row is kept with AKTIF = 'H', and its code and limits are there again when
// OnClickPasif sets it back to 'E'.
void CLabCihazTetkikAltGrup::OnClickAktif(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const int row = m_Aktif.GetSelectedItem();
    if (row < 0 || m_Aktif.GetClickedColumn(reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)) != m_Aktif.FindColumn("AKTIF"))
        return;
    if (AfxMessageBox(kSubGroupMakePassive, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    int subGroup = 0;
    m_Aktif.GetItemValue(row, CString("ALT_GRUP_ID"), subGroup);
    CExecSql exec(&m_Ado);
    exec.SetValue("AKTIF", "H");
    exec.SetWhere("HIZMET_ID", m_nHizmetId);
    exec.SetWhere("ALT_GRUP_ID", subGroup);
    exec.SetWhere("CIHAZ_ID", m_nCihazId);
    if (!exec.ExecuteUpdate("CIHAZ_TETKIK_ALT_GRUP")) return;
    // Only this row is taken out instead of loading the active list again, which would throw away
    // unsaved edits in the other rows.
    m_Aktif.DeleteItem(row);
    LoadPassive();
}

// Makes a sub-group active without asking. Edits in the active list are saved first, and a failed
// save ends the action, because LoadActive at the end replaces what is in the cells.
void CLabCihazTetkikAltGrup::OnClickPasif(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const int row = m_Pasif.GetSelectedItem();
    if (row < 0 || m_Pasif.GetClickedColumn(reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)) != m_Pasif.FindColumn("AKTIF"))
        return;
    int subGroup = 0;
    m_Pasif.GetItemValue(row, CString("ALT_GRUP_ID"), subGroup);
    // 1.
    if (!SaveActive()) return;
    // 2.
    CString sql;
    // Counts the sub-group's row whatever its AKTIF says, since one made passive earlier still has
    // its row and must be updated, not inserted a second time.
    sql.Format("SELECT COUNT(*) FROM CIHAZ_TETKIK_ALT_GRUP (NOLOCK) WHERE HIZMET_ID = %s AND ALT_GRUP_ID = %s "
               "AND CIHAZ_ID = %s",
               SqlInt(m_nHizmetId).GetString(), SqlInt(subGroup).GetString(), SqlInt(m_nCihazId).GetString());
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh()) return;
    int found = 0;
    m_Ado.GetValue(0, found);
    // 3.
    CExecSql exec(&m_Ado);
    exec.SetValue("AKTIF", "E");
    // With three active rows the new one gets SIRA 4.
    exec.SetValue("SIRA", m_Aktif.GetItemCount() + 1);
    BOOL ok;
    // The keys go into the WHERE for an update but among the values for an insert; AKTIF and SIRA
    // are set the same way for both.
    if (found > 0) {
        exec.SetWhere("HIZMET_ID", m_nHizmetId);
        exec.SetWhere("ALT_GRUP_ID", subGroup);
        exec.SetWhere("CIHAZ_ID", m_nCihazId);
        ok = exec.ExecuteUpdate("CIHAZ_TETKIK_ALT_GRUP");
    } else {
        exec.SetValue("ALT_GRUP_ID", subGroup);
        exec.SetValue("HIZMET_ID", m_nHizmetId);
        exec.SetValue("CIHAZ_ID", m_nCihazId);
        ok = exec.ExecuteInsert("CIHAZ_TETKIK_ALT_GRUP");
    }
    if (!ok) return;
    // 4.
    m_Pasif.DeleteItem(row);
    SaveActive();
    LoadActive();
}

// Both lists are owner-drawn, so each one's items are passed on by control id.
void CLabCihazTetkikAltGrup::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LCTA_AKTIF_LISTE) return m_Aktif.OnDrawItem(nIDCtl, lpDrawItemStruct);
    if (nIDCtl == IDC_LCTA_PASIF_LISTE) return m_Pasif.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
