/*
 * Records and approves a culture's result for one tube of a sample. OnInitDialog fills the
 * organism list first, because LoadSusceptibilityGrid builds its columns from it, one result
 * column and one hide box per organism, and m_ColumnOrganism tells later code which organism a
 * grid column belongs to. Adding or removing an organism writes to the database at once and
 * reloads both lists, while texts, status and grid cells wait in the controls until SaveResults
 * writes them in one transaction. Approve saves first and then dates the tube's tests and the
 * visit's lines.
 */
#include "LabOrnekTakipMikrobiyoloji.h"
#include "controls/SablonSec.h"
#include "data/ExecSql.h"
#include "data/SqlLiteral.h"
#include "shell/MEXORApp.h"

BEGIN_MESSAGE_MAP(CLabOrnekTakipMikrobiyoloji, CFDialog)
ON_BN_CLICKED(IDC_LOM_EKLE, AddOrganism)
ON_BN_CLICKED(IDC_LOM_SIL, RemoveOrganism)
ON_BN_CLICKED(IDC_LOM_ONAYLA, Approve)
ON_BN_CLICKED(IDC_LOM_ONAY_KALDIR, RemoveApproval)
ON_BN_CLICKED(IDC_LOM_ESBL_POZITIF, OnEsblPozitif)
ON_BN_CLICKED(IDC_LOM_ESBL_NEGATIF, OnEsblNegatif)
ON_BN_CLICKED(IDC_LOM_MIKROSKOBI_KAYDET, OnSaveMicroscopy)
ON_BN_CLICKED(IDC_LOM_MIKROSKOBI_SEC, OnTakeMicroscopy)
ON_BN_CLICKED(IDC_LOM_ACIKLAMA_KAYDET, OnSaveDescription)
ON_BN_CLICKED(IDC_LOM_ACIKLAMA_SEC, OnTakeDescription)
ON_MESSAGE(WM_FLIST_CHANGED, OnListChanged)
ON_MESSAGE(WM_FLIST_CELLCHANGED, OnCellChanged)
ON_NOTIFY(NM_CLICK, IDC_LOM_ANTIBIYOTIKLER, OnGridClick)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LOM_ORGANIZMALAR, OnOrganismsChanged)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

namespace {
const char kLomConfirm[] = "Silmek İstediğinizden Emin misiniz";
const char kLomNoGrowth[] = "Üreme Sonucunu Giriniz";
// Template keys for CSablonSec. The save handler and the select handler of a text have to pass the
// same key, or a saved template would not be offered again.
const char kLomMicroscopy[] = "LABMIKROMIKROSKOBI";
const char kLomDescription[] = "LABMIKROACKLM";
// Colour codes for SetCellColor and SetCellColors, used alongside the result colours in CodeText's
// table.
const int kLomNameColor = 21, kLomUntestedBk = 12, kLomUntestedText = 9;

// v starts at 0, so a cell that supplies no value reads as 0; SaveResults skips an organism whose
// MIKRO_IDENTYID is 0 or less when it writes the grid.
int LomInt(CFListCtrl& list, int row, const char* field) {
    int v = 0;
    list.GetItemValue(row, CString(field), v);
    return v;
}
CString LomText(CFListCtrl& list, int row, const char* field) {
    CString v;
    list.GetItemValue(row, CString(field), v);
    return v;
}
}  // namespace

CLabOrnekTakipMikrobiyoloji::CLabOrnekTakipMikrobiyoloji(CWnd* pOwner)
    : CFDialog(IDD, pOwner), m_pOwner(pOwner) {}

void CLabOrnekTakipMikrobiyoloji::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LOM_UREME, m_cmbUreme);
    DDX_Control(pDX, IDC_LOM_ORGANIZMALAR, m_lstOrganizma);
    DDX_Control(pDX, IDC_LOM_ORGANIZMA_SEC, m_cmbOrganizma);
    DDX_Control(pDX, IDC_LOM_ANTIBIYOTIKLER, m_Grid);
    // From here on the values travel with UpdateData: FALSE in OnInitDialog shows what was loaded,
    // TRUE in SaveResults reads what was typed. In between, the handlers work on the controls
    // directly and the members may be out of date.
    DDX_Text(pDX, IDC_LOM_MIKROSKOBI, m_strMikroskobi);
    DDX_Text(pDX, IDC_LOM_ACIKLAMA, m_strAciklama);
    DDX_Check(pDX, IDC_LOM_ESBL_POZITIF, m_bEsblPozitif);
    DDX_Check(pDX, IDC_LOM_ESBL_NEGATIF, m_bEsblNegatif);
}

// The condition names LAB_ORNEKLERI_ITEM in full, so it fits an UPDATE, a SELECT or an EXISTS
// subquery as long as the caller gives that table no alias. Example for TUP_ID 7: an item with its
// own tube 7 matches; an item with a null tube matches if the highest tube of its sample within
// the same BIRIM_KOD is 7; an item with its own tube 4 does not match, whatever its sample says.
CString CLabOrnekTakipMikrobiyoloji::TubeItems() const {
    CString sql;
    sql.Format("LAB_ORNEKLERI_ITEM.ORNEK_ID = %s AND ISNULL(LAB_ORNEKLERI_ITEM.TUP_ID, (SELECT MAX(LO.TUP_ID) "
               "FROM LAB_ORNEKLERI LO WHERE LO.ORNEK_ID = LAB_ORNEKLERI_ITEM.ORNEK_ID "
               "AND LO.BIRIM_KOD = LAB_ORNEKLERI_ITEM.BIRIM_KOD)) = %s",
               SqlInt(ORNEK_ID).GetString(), SqlInt(TUP_ID).GetString());
    return sql;
}

BOOL CLabOrnekTakipMikrobiyoloji::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the lists and combos; no column or row can
    // be added before it.
    CFDialog::OnInitDialog();
    // both lists
    m_lstOrganizma.AddColumn("MIKROORGANIZMA_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    // The zero-width columns carry ids the user doesn't see. The column names equal the field
    // names in LoadOrganisms's query, and SaveResults and RemoveOrganism read the ids back by
    // these names.
    m_lstOrganizma.AddColumn("MIKRO_IDENTYID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_lstOrganizma.AddColumn("GRUP_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_lstOrganizma.AddColumn("MIKROORGANIZMA_ADI", "Adı", "", LVCFMT_LEFT, 200, VT_BSTR, 0);
    m_lstOrganizma.AddColumn("KOLONI", "Koloni Sayısı", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    m_lstOrganizma.AddColumn("ACIKLAMA", "Açıklama", "", LVCFMT_LEFT, 600, VT_BSTR, 0);
    // Only the colony count and the description can be edited in the list; they are the two fields
    // SaveResults writes back for an organism.
    m_lstOrganizma.AddSubControl(CString("KOLONI"), "EditText", "");
    m_lstOrganizma.AddSubControl(CString("ACIKLAMA"), "EditText", "");
    m_lstOrganizma.SetRowSpacing(4);
    m_Grid.SetRowSpacing(4);
    // the tube's name as the caption
    m_Ado.SetSQL("SELECT ADI FROM LAB_TUPLERI (NOLOCK) WHERE TUP_ID = " + SqlInt(TUP_ID));
    if (m_Ado.Refresh() && m_Ado.RowCount() > 0) m_Ado.GetValue(0, m_strTupAdi);
    SetWindowText(m_strTupAdi);
    // every growth status, in the table's order: the first means growth;
    // read again, so a status removed since is not offered
    m_cmbUreme.FillFromSql(&m_Ado, "SELECT SONUC_ID, SONUC_ADI FROM LAB_MIKRO_SONUC (NOLOCK)", TRUE);
    // Has to come before LoadOrganismChoices and LoadSusceptibilityGrid below, as both walk
    // through the rows of m_lstOrganizma.
    LoadOrganisms();
    // the summary
    CString sql;
    sql.Format("SELECT SONUC_ID, MIKROSKOBISI, ACIKLAMA, ESBL FROM LAB_ORNEKLERI_MIKRO_ACIKLAMA (NOLOCK) "
               "WHERE ORNEK_ID = %s AND TUP_ID = %s",
               SqlInt(ORNEK_ID).GetString(), SqlInt(TUP_ID).GetString());
    m_Ado.SetSQL(sql);
    // A tube without a stored summary keeps empty texts, no ESBL tick and whatever status the
    // combo shows after filling.
    if (m_Ado.Refresh() && m_Ado.RowCount() > 0) {
        int sonucId = 0;
        CString esbl;
        m_Ado.GetValue("SONUC_ID", sonucId);
        m_Ado.GetValue("MIKROSKOBISI", m_strMikroskobi);
        m_Ado.GetValue("ACIKLAMA", m_strAciklama);
        m_Ado.GetValue("ESBL", esbl);
        // Any stored value other than these two leaves both boxes clear, which SaveResults writes
        // back as an empty text.
        m_bEsblPozitif = esbl == "POZ";
        m_bEsblNegatif = esbl == "NEG";
        // Cleared first, so a stored status that is no longer offered leaves nothing selected.
        // With 5 stored and 1, 2 and 3 offered, the selection stays at -1 and SaveResults asks for
        // a status.
        m_cmbUreme.SetCurSel(-1);
        for (int i = 0; i < m_cmbUreme.GetCount(); ++i)
            if (m_cmbUreme.GetItemId(i) == sonucId) m_cmbUreme.SetCurSel(i);
    }
    UpdateData(FALSE);
    // no unapproved test (or none at all): the tube is approved
    m_Ado.SetSQL("SELECT COUNT(*) FROM LAB_ORNEKLERI_ITEM WHERE " + TubeItems() + " AND ONAY_TARIHI IS NULL");
    // Stays 0 if the count can't be read, so the dialog then opens locked as approved and not open
    // for changes.
    int open = 0;
    if (m_Ado.Refresh() && m_Ado.RowCount() > 0) m_Ado.GetValue(0, open);
    if (open == 0) ShowApproved(TRUE);
    // Approval needs the owner's visit: without an owner neither is offered.
    if (!m_pOwner) {
        GetDlgItem(IDC_LOM_ONAYLA)->EnableWindow(FALSE);
        GetDlgItem(IDC_LOM_ONAY_KALDIR)->EnableWindow(FALSE);
    }
    // These run after the approval check because they touch only the organism combo and the two
    // lists, not the buttons.
    LoadOrganismChoices();
    LoadSusceptibilityGrid();
    return TRUE;
}

// Removing the approval is the mirror image of the other controls: it is enabled only while they
// are disabled. Both approval buttons also need m_pOwner, so a dialog opened without an owner can
// be locked or unlocked here without offering either.
void CLabOrnekTakipMikrobiyoloji::ShowApproved(BOOL approved) {
    for (int id : {IDOK, IDC_LOM_ONAYLA, IDC_LOM_EKLE, IDC_LOM_SIL, IDC_LOM_MIKROSKOBI, IDC_LOM_ACIKLAMA})
        GetDlgItem(id)->EnableWindow(!approved && (id != IDC_LOM_ONAYLA || m_pOwner));
    GetDlgItem(IDC_LOM_ONAY_KALDIR)->EnableWindow(approved && m_pOwner);
}

// The two lists draw their own items, so their requests are handed to them by control id; other
// owner-drawn controls stay with the base class.
void CLabOrnekTakipMikrobiyoloji::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LOM_ORGANIZMALAR) return m_lstOrganizma.OnDrawItem(nIDCtl, lpDrawItemStruct);
    if (nIDCtl == IDC_LOM_ANTIBIYOTIKLER) return m_Grid.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

void CLabOrnekTakipMikrobiyoloji::LoadOrganisms() {
    CString sql;
    // The inner join supplies the name and group, which the tube's own record doesn't hold. The
    // order by name also decides the order of the organism columns in the grid, since
    // LoadSusceptibilityGrid adds them row by row.
    sql.Format("SELECT M.MIKROORGANIZMA_ID, M.MIKRO_IDENTYID, O.GRUP_ID, O.MIKROORGANIZMA_ADI, M.KOLONI, M.ACIKLAMA "
               "FROM LAB_ORNEKLERI_MIKROORGANIZMA M (NOLOCK) "
               "INNER JOIN LAB_MIKROORGANIZMALAR O (NOLOCK) ON O.MIKROORGANIZMA_ID = M.MIKROORGANIZMA_ID "
               "WHERE M.ORNEK_ID = %s AND M.TUP_ID = %s ORDER BY O.MIKROORGANIZMA_ADI",
               SqlInt(ORNEK_ID).GetString(), SqlInt(TUP_ID).GetString());
    m_lstOrganizma.Refresh(sql, &m_Ado, TRUE);
}

// Offers the organisms not yet recorded for this tube. It also colours the name cells of the
// organism list, so after a change it has to be called once LoadOrganisms has refilled that list.
void CLabOrnekTakipMikrobiyoloji::LoadOrganismChoices() {
    CString sql;
    sql.Format("SELECT MIKROORGANIZMA_ID, MIKROORGANIZMA_ADI FROM LAB_MIKROORGANIZMALAR (NOLOCK) "
               "WHERE MIKROORGANIZMA_ID NOT IN (SELECT MIKROORGANIZMA_ID FROM LAB_ORNEKLERI_MIKROORGANIZMA (NOLOCK) "
               "WHERE ORNEK_ID = %s AND TUP_ID = %s) ORDER BY MIKROORGANIZMA_ADI",
               SqlInt(ORNEK_ID).GetString(), SqlInt(TUP_ID).GetString());
    m_cmbOrganizma.FillFromSql(&m_Ado, sql, TRUE);
    const int name = m_lstOrganizma.FindColumn("MIKROORGANIZMA_ADI");
    for (int row = 0; row < m_lstOrganizma.GetItemCount(); ++row) m_lstOrganizma.SetCellColor(row, name, kLomNameColor);
}

// Looks the code up in a small table; color may be null when only the text is wanted. "B" gives
// "Az Duyarlı" with colour 3. A code outside the table, the empty one included, gives "X" with
// colour 0, and LoadSusceptibilityGrid uses that "X" to tell a record without a result from a pair
// without a record.
CString CLabOrnekTakipMikrobiyoloji::CodeText(const CString& code, int* color) {
    static const struct {
        const char* code;
        const char* text;
        int color;
    } kCodes[] = {{"A", "Duyarlı", 5}, {"B", "Az Duyarlı", 3}, {"C", "Dirençli", 1}};
    for (const auto& c : kCodes)
        if (code == c.code) {
            if (color) *color = c.color;
            return c.text;
        }
    if (color) *color = 0;
    return "X";
}

// The reverse of CodeText. The words have to match that table letter for letter: a word changed in
// one place only would come back as an empty code and be saved over the stored result.
CString CLabOrnekTakipMikrobiyoloji::TextCode(const CString& text) {
    if (text == "Duyarlı") return "A";
    if (text == "Az Duyarlı") return "B";
    if (text == "Dirençli") return "C";
    return "";
}

// Rebuilds the grid from the database: columns from the organism list, rows from the recorded
// antibiotics, then codes, cell states and hide ticks. It has to run again whenever the organism
// list changes, because columns and m_ColumnOrganism are fixed here.
void CLabOrnekTakipMikrobiyoloji::LoadSusceptibilityGrid() {
    // 1. (the organisms' columns are made before the rows are filled: the
    // same grid, and the rows find their cells already there)
    m_Grid.ResetColumns();
    m_Grid.RemoveSubControls();
    // Emptied together with the columns, as its indexes have to stay equal to the grid's column
    // numbers. Organisms 12 and 40 give 0, 0, 12, 0, 40, 0: two antibiotic columns, then a result
    // column and a hide box for each.
    m_ColumnOrganism.RemoveAll();
    m_Grid.AddColumn("ANTIBIYOTIK_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_Grid.AddColumn("ANTIBIYOTIK_ADI", "Antibiyotik Adı", "", LVCFMT_LEFT, 170, VT_BSTR, 0);
    m_ColumnOrganism.Add(0);
    m_ColumnOrganism.Add(0);
    // 3.
    for (int row = 0; row < m_lstOrganizma.GetItemCount(); ++row) {
        CString field;
        const int organism = LomInt(m_lstOrganizma, row, "MIKROORGANIZMA_ID");
        field.Format("M%d", organism);
        const int col = m_Grid.AddColumn(field, LomText(m_lstOrganizma, row, "MIKROORGANIZMA_ADI"), "", LVCFMT_LEFT, 120,
                                         VT_BSTR, 0);
        m_Grid.AddSubControl(col, "EditText", "");
        m_ColumnOrganism.Add(organism);
        // The hide boxes share one field name, so code that reads or sets them has to use the
        // column number and not the name.
        m_Grid.AddColumn("AKTIF", "Görünmesin", "", LVCFMT_CENTER, 80, VT_I4, 1);
        m_ColumnOrganism.Add(0);
    }
    // 2.
    CString sql;
    // DISTINCT because several organisms can have the same antibiotic in their panels; it still
    // gets one row, with a cell under each organism.
    sql.Format("SELECT DISTINCT A.ANTIBIYOTIK_ID, A.ANTIBIYOTIK_ADI FROM LAB_ORNEKLERI_MIKRO_ANTI MA (NOLOCK) "
               "INNER JOIN LAB_ORNEKLERI_MIKROORGANIZMA M (NOLOCK) ON M.MIKRO_IDENTYID = MA.MIKRO_IDENTYID "
               "INNER JOIN LAB_ANTIBIYOTIK A (NOLOCK) ON A.ANTIBIYOTIK_ID = MA.ANTIBIYOTIK_ID "
               "WHERE M.ORNEK_ID = %s AND M.TUP_ID = %s ORDER BY A.ANTIBIYOTIK_ADI",
               SqlInt(ORNEK_ID).GetString(), SqlInt(TUP_ID).GetString());
    m_Ado.SetSQL(sql);
    // Without the antibiotics there are no rows to fill, so the grid is left with its columns
    // only.
    if (!m_Ado.Refresh()) return;
    CMap<int, int, int, int> rowOf;
    for (long i = 0; i < m_Ado.RowCount(); ++i, m_Ado.MoveNext()) {
        int id = 0;
        CString name;
        m_Ado.GetValue("ANTIBIYOTIK_ID", id);
        m_Ado.GetValue("ANTIBIYOTIK_ADI", name);
        // The antibiotic's id is given to the new row here and read back from column 0 when
        // SaveResults writes the cells.
        const int row = m_Grid.InsertItem(m_Grid.GetItemCount(), id);
        m_Grid.SetItemText(row, 1, name);
        m_Grid.SetCellColor(row, 1, kLomNameColor);
        // Starts the hide boxes at 0. The result cells stay empty on purpose: a cell still empty
        // after the codes are filled in marks a pair without a record.
        for (int col = 2; col < m_Grid.GetColumnCount(); ++col)
            if (m_ColumnOrganism[col] == 0) m_Grid.SetItemText(row, col, 0);
        rowOf[id] = row;
    }
    // Finds an organism's result column; its hide box is the next column. -1 means the organism
    // has no column. The search starts at 2 because the first two columns belong to the
    // antibiotic.
    auto firstColumnOf = [&](int organism) {
        for (int col = 2; col < m_ColumnOrganism.GetSize(); ++col)
            if (m_ColumnOrganism[col] == organism) return col;
        return -1;
    };
    // 4.
    sql.Format("SELECT M.MIKROORGANIZMA_ID, MA.ANTIBIYOTIK_ID, MA.DURUM FROM LAB_ORNEKLERI_MIKRO_ANTI MA (NOLOCK) "
               "INNER JOIN LAB_ORNEKLERI_MIKROORGANIZMA M (NOLOCK) ON M.MIKRO_IDENTYID = MA.MIKRO_IDENTYID "
               "WHERE M.ORNEK_ID = %s AND M.TUP_ID = %s",
               SqlInt(ORNEK_ID).GetString(), SqlInt(TUP_ID).GetString());
    m_Ado.SetSQL(sql);
    if (m_Ado.Refresh()) {
        for (long i = 0; i < m_Ado.RowCount(); ++i, m_Ado.MoveNext()) {
            int organism = 0, antibiotic = 0, row = -1;
            CString code;
            m_Ado.GetValue("MIKROORGANIZMA_ID", organism);
            m_Ado.GetValue("ANTIBIYOTIK_ID", antibiotic);
            m_Ado.GetValue("DURUM", code);
            const int col = firstColumnOf(organism);
            // A record whose organism or antibiotic isn't shown in the grid is passed over, so row
            // and col below are valid.
            if (col < 0 || !rowOf.Lookup(antibiotic, row)) continue;
            int color = 0;
            m_Grid.SetItemText(row, col, CodeText(code, &color));
            if (color) m_Grid.SetCellColor(row, col, color);
        }
    }
    // 5.
    for (int row = 0; row < m_Grid.GetItemCount(); ++row)
        for (int col = 2; col < m_Grid.GetColumnCount(); ++col) {
            // Hide boxes are left out here; only result columns can be untested.
            if (m_ColumnOrganism[col] == 0) continue;
            const CString text = m_Grid.GetItemText(row, col);
            if (text.IsEmpty()) {
                // colours first: they give the cell its own record, so only the cell is disabled
                m_Grid.SetCellColors(row, col, kLomUntestedBk, kLomUntestedText);
                m_Grid.DisableCell(row, col);
            } else if (text == "X") {
                m_Grid.SetItemText(row, col, "");
            }
        }
    // 6.
    sql.Format("SELECT MIKROORGANIZMA_ID, ANTIBIYOTIK_ID FROM LAB_MIKRO_ANTI_GOSTERME (NOLOCK) "
               "WHERE ORNEK_ID = %s AND TUP_ID = %s",
               SqlInt(ORNEK_ID).GetString(), SqlInt(TUP_ID).GetString());
    m_Ado.SetSQL(sql);
    if (m_Ado.Refresh()) {
        for (long i = 0; i < m_Ado.RowCount(); ++i, m_Ado.MoveNext()) {
            int organism = 0, antibiotic = 0, row = -1;
            m_Ado.GetValue("MIKROORGANIZMA_ID", organism);
            m_Ado.GetValue("ANTIBIYOTIK_ID", antibiotic);
            const int col = firstColumnOf(organism);
            // col + 1 is the organism's hide box. With organism 40 in column 4, the tick goes into
            // column 5.
            if (col >= 0 && col + 1 < m_Grid.GetColumnCount() && rowOf.Lookup(antibiotic, row))
                m_Grid.SetItemText(row, col + 1, 1);
        }
    }
    // 7.
    m_Grid.SetRowSpacing(4);
}

// Remembers which list reported a change. The cell message carries only row and column, so
// OnCellChanged depends on this pointer to know whether they refer to the grid.
LRESULT CLabOrnekTakipMikrobiyoloji::OnListChanged(WPARAM wParam, LPARAM) {
    m_pChangedList = reinterpret_cast<CFListCtrl*>(wParam);
    return 0;
}

// Turns a typed letter into a result: "s" becomes code "A", which CodeText shows as "Duyarlı" in
// colour 5. Edits in the organism list and in the first two grid columns are ignored. Nothing is
// stored here; SaveResults reads the cell's text later.
LRESULT CLabOrnekTakipMikrobiyoloji::OnCellChanged(WPARAM wParam, LPARAM lParam) {
    const int row = (int)wParam, col = (int)lParam;
    if (m_pChangedList != &m_Grid || col <= 1) return 0;
    CString text = m_Grid.GetItemText(row, col);
    text.Trim();
    int color = 0;
    CString shown;
    if (text == "S" || text == "s") shown = CodeText("A", &color);
    else if (text == "I" || text == "ı" || text == "i") shown = CodeText("B", &color);
    else if (text == "D" || text == "d") shown = CodeText("C", &color);
    // Anything else, an empty cell included, brings up the key hint and leaves the cell empty and
    // uncoloured, so TextCode finds only its three words or nothing.
    if (shown.IsEmpty()) {
        AfxMessageBox("Duyarlı İçin [S]\nAz Duyarlı İçin [I]\nDirençli için [D] tuşuna basınız.");
        m_Grid.SetItemText(row, col, "");
        m_Grid.SetCellColor(row, col, 0);
        return 0;
    }
    m_Grid.SetItemText(row, col, shown);
    m_Grid.SetCellColor(row, col, color);
    return 0;
}

// Flips the hide box that was clicked. A nonzero entry in m_ColumnOrganism is a result column and
// is left to its editor; the size check keeps a click outside the known columns from indexing past
// the array.
void CLabOrnekTakipMikrobiyoloji::OnGridClick(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const int row = m_Grid.GetSelectedItem();
    const int col = m_Grid.GetClickedColumn(reinterpret_cast<NMITEMACTIVATE*>(pNMHDR));
    if (row < 0 || col <= 1 || col >= m_ColumnOrganism.GetSize() || m_ColumnOrganism[col] != 0) return;
    int ticked = 0;
    m_Grid.GetItemValue(row, col, ticked);
    m_Grid.SetItemText(row, col, ticked ? 0 : 1);
}

void CLabOrnekTakipMikrobiyoloji::OnOrganismsChanged(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    // With no organism left there is nothing to show susceptibility for. The window check is
    // needed because DoDataExchange attaches the organism list before m_Grid, so a notification
    // could come in between.
    if (m_lstOrganizma.GetItemCount() == 0 && m_Grid.GetSafeHwnd()) m_Grid.DeleteAllItems();
}

// At most one ESBL box stays ticked. Clearing a box doesn't tick the other, so both can be empty.
void CLabOrnekTakipMikrobiyoloji::OnEsblPozitif() {
    if (IsDlgButtonChecked(IDC_LOM_ESBL_POZITIF)) CheckDlgButton(IDC_LOM_ESBL_NEGATIF, BST_UNCHECKED);
}

void CLabOrnekTakipMikrobiyoloji::OnEsblNegatif() {
    if (IsDlgButtonChecked(IDC_LOM_ESBL_NEGATIF)) CheckDlgButton(IDC_LOM_ESBL_POZITIF, BST_UNCHECKED);
}

void CLabOrnekTakipMikrobiyoloji::OnSaveMicroscopy() {
    CString text;
    // Read from the control, so the template gets the text as typed, even before SaveResults has
    // moved it into m_strMikroskobi.
    GetDlgItemText(IDC_LOM_MIKROSKOBI, text);
    CSablonSec(&m_Ado).SaveTemplate(kLomMicroscopy, text);
}

void CLabOrnekTakipMikrobiyoloji::OnTakeMicroscopy() {
    CString text;
    // A cancelled choice leaves the present text alone. A chosen one goes to the control only and
    // reaches the database with the next SaveResults.
    if (CSablonSec(&m_Ado).SelectTemplate(kLomMicroscopy, &text)) SetDlgItemText(IDC_LOM_MIKROSKOBI, text);
}

void CLabOrnekTakipMikrobiyoloji::OnSaveDescription() {
    CString text;
    GetDlgItemText(IDC_LOM_ACIKLAMA, text);
    CSablonSec(&m_Ado).SaveTemplate(kLomDescription, text);
}

void CLabOrnekTakipMikrobiyoloji::OnTakeDescription() {
    CString text;
    if (CSablonSec(&m_Ado).SelectTemplate(kLomDescription, &text)) SetDlgItemText(IDC_LOM_ACIKLAMA, text);
}

// Records the chosen organism together with its group's antibiotics, then reloads. The list, the
// choices and the grid are refreshed in that order because the last two depend on the first.
void CLabOrnekTakipMikrobiyoloji::AddOrganism() {
    // 1.
    if (m_cmbOrganizma.GetCurSel() < 0) {
        AfxMessageBox("Mikroorganizma Seçiniz");
        return;
    }
    const int organism = m_cmbOrganizma.GetSelectedId();
    // 2.
    int group = 0, recorded = 0;
    // An organism without a group counts as group 0, and the panel below is then taken from the
    // entries with GRUP_ID 0, if there are any.
    m_Ado.SetSQL("SELECT ISNULL(GRUP_ID, 0) FROM LAB_MIKROORGANIZMALAR (NOLOCK) WHERE MIKROORGANIZMA_ID = " +
                 SqlInt(organism));
    if (!m_Ado.Refresh()) return;
    if (m_Ado.RowCount() > 0) m_Ado.GetValue(0, group);
    // 3.
    CString sql;
    // The combo already leaves out recorded organisms, but it shows the state of its last filling;
    // this asks the database again in case the organism was added elsewhere since.
    sql.Format("SELECT COUNT(*) FROM LAB_ORNEKLERI_MIKROORGANIZMA (NOLOCK) WHERE ORNEK_ID = %s AND TUP_ID = %s "
               "AND MIKROORGANIZMA_ID = %s",
               SqlInt(ORNEK_ID).GetString(), SqlInt(TUP_ID).GetString(), SqlInt(organism).GetString());
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh()) return;
    if (m_Ado.RowCount() > 0) m_Ado.GetValue(0, recorded);
    if (recorded > 0) {
        AfxMessageBox("Zaten Eklenmiş");
        return;
    }
    // 4. and 5. together: an organism is never left without its panel
    CExecSql exec(&m_Ado);
    if (!exec.BeginTrans()) return;
    exec.SetValue("ORNEK_ID", ORNEK_ID);
    exec.SetValue("TUP_ID", TUP_ID);
    exec.SetValue("MIKROORGANIZMA_ID", organism);
    int id = 0;
    // The new record's key is needed for the panel rows, so an insert that returns no positive key
    // counts as failed.
    if (!exec.ExecuteAddNew("LAB_ORNEKLERI_MIKROORGANIZMA", &id) || id <= 0) {
        exec.RollbackIfOpen();
        return;
    }
    // The panel rows start with code C. A group with 8 antibiotics gives 8 rows, which the grid
    // shows as "Dirençli" until the user changes them. A group without antibiotics inserts none,
    // and the organism's column then has only disabled cells.
    sql.Format("INSERT INTO LAB_ORNEKLERI_MIKRO_ANTI (MIKRO_IDENTYID, ANTIBIYOTIK_ID, DURUM) "
               "SELECT %s, ANTIBIYOTIK_ID, 'C' FROM LAB_BAKTERI_ANTIBIYOTIK WHERE GRUP_ID = %s ORDER BY ID",
               SqlInt(id).GetString(), SqlInt(group).GetString());
    if (!exec.Execute(sql) || !exec.CommitTrans()) return;
    // 6.
    LoadOrganisms();
    LoadOrganismChoices();
    LoadSusceptibilityGrid();
}

void CLabOrnekTakipMikrobiyoloji::RemoveOrganism() {
    const int row = m_lstOrganizma.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox("Satır Seçiniz");
        return;
    }
    if (AfxMessageBox(kLomConfirm, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    const int id = LomInt(m_lstOrganizma, row, "MIKRO_IDENTYID");
    // one transaction: the organism never stays without its panel
    CExecSql exec(&m_Ado);
    if (!exec.BeginTrans()) return;
    // The panel rows go first: they refer to the organism's record by MIKRO_IDENTYID.
    if (!exec.Execute("DELETE FROM LAB_ORNEKLERI_MIKRO_ANTI WHERE MIKRO_IDENTYID = " + SqlInt(id))) return;
    CString sql;
    sql.Format("DELETE FROM LAB_ORNEKLERI_MIKROORGANIZMA WHERE ORNEK_ID = %s AND MIKRO_IDENTYID = %s",
               SqlInt(ORNEK_ID).GetString(), SqlInt(id).GetString());
    if (!exec.Execute(sql) || !exec.CommitTrans()) return;
    LoadOrganisms();
    LoadOrganismChoices();
    LoadSusceptibilityGrid();
}

// Writes the whole dialog and returns TRUE only after the commit, which Approve relies on. The OK
// button calls it too and leaves the dialog open.
BOOL CLabOrnekTakipMikrobiyoloji::SaveResults() {
    // 1.
    if (!UpdateData(TRUE)) return FALSE;
    if (m_cmbUreme.GetCurSel() < 0) {
        AfxMessageBox(kLomNoGrowth);
        return FALSE;
    }
    CString sample;
    sample.Format(" WHERE ORNEK_ID = %s AND TUP_ID = %s", SqlInt(ORNEK_ID).GetString(), SqlInt(TUP_ID).GetString());
    int existed = 0;
    // Decides between update and insert further down: a count of 0 means the tube has no summary
    // record yet.
    m_Ado.SetSQL("SELECT COUNT(*) FROM LAB_ORNEKLERI_MIKRO_ACIKLAMA" + sample);
    if (!m_Ado.Refresh()) return FALSE;
    if (m_Ado.RowCount() > 0) m_Ado.GetValue(0, existed);
    // Every step in one transaction: a failed step leaves the stored result,
    // the hidden pairs among it, as it was.
    CExecSql exec(&m_Ado);
    if (!exec.BeginTrans()) return FALSE;
    // 2.
    if (!exec.Execute("DELETE FROM LAB_MIKRO_ANTI_GOSTERME" + sample)) return FALSE;
    // 3.
    exec.SetValue("ACIKLAMA", m_strAciklama);
    exec.SetValue("MIKROSKOBISI", m_strMikroskobi);
    exec.SetValue("SONUC_ID", m_cmbUreme.GetSelectedId());
    // The positive box wins if both were ticked; the click handlers prevent that.
    exec.SetValue("ESBL", m_bEsblPozitif ? "POZ" : m_bEsblNegatif ? "NEG" : "");
    if (existed > 0) {
        if (!exec.ExecuteUpdate("LAB_ORNEKLERI_MIKRO_ACIKLAMA", sample)) return FALSE;
    } else {
        exec.SetValue("ORNEK_ID", ORNEK_ID);
        exec.SetValue("TUP_ID", TUP_ID);
        if (!exec.ExecuteInsert("LAB_ORNEKLERI_MIKRO_ACIKLAMA")) return FALSE;
    }
    // 4.
    CMap<int, int, int, int> identOf;
    for (int row = 0; row < m_lstOrganizma.GetItemCount(); ++row) {
        const int organism = LomInt(m_lstOrganizma, row, "MIKROORGANIZMA_ID");
        // Kept for the grid below, whose columns know the organism but not the key of its record
        // for this tube.
        identOf[organism] = LomInt(m_lstOrganizma, row, "MIKRO_IDENTYID");
        exec.SetValue("KOLONI", LomText(m_lstOrganizma, row, "KOLONI"));
        exec.SetValue("ACIKLAMA", LomText(m_lstOrganizma, row, "ACIKLAMA"));
        if (!exec.ExecuteUpdate("LAB_ORNEKLERI_MIKROORGANIZMA", sample + " AND MIKROORGANIZMA_ID = " + SqlInt(organism)))
            return FALSE;
    }
    // 5.
    for (int row = 0; row < m_Grid.GetItemCount(); ++row) {
        int antibiotic = 0;
        m_Grid.GetItemValue(row, 0, antibiotic);
        for (int col = 2; col < m_ColumnOrganism.GetSize(); ++col) {
            int ident = 0;
            // Skips the hide boxes and any column whose organism is not in the list with a valid
            // key.
            if (m_ColumnOrganism[col] == 0 || !identOf.Lookup(m_ColumnOrganism[col], ident) || ident <= 0) continue;
            CString sql;
            // An update only, so a disabled cell does no harm: its pair has no record and no row
            // matches. An emptied cell of a recorded pair stores an empty code, which the next
            // load shows as an empty but editable cell.
            sql.Format("UPDATE LAB_ORNEKLERI_MIKRO_ANTI SET DURUM = %s WHERE MIKRO_IDENTYID = %s AND ANTIBIYOTIK_ID = %s",
                       SqlText(TextCode(m_Grid.GetItemText(row, col))).GetString(), SqlInt(ident).GetString(),
                       SqlInt(antibiotic).GetString());
            if (!exec.Execute(sql)) return FALSE;
        }
    }
    // 6.
    for (int col = 3; col < m_ColumnOrganism.GetSize(); ++col) {
        // A hide box is a 0 right after a result column. The loop starts at 3, the first place one
        // can be, and this test also rejects the result columns.
        if (m_ColumnOrganism[col] != 0 || m_ColumnOrganism[col - 1] == 0) continue;
        for (int row = 0; row < m_Grid.GetItemCount(); ++row) {
            int ticked = 0, antibiotic = 0;
            m_Grid.GetItemValue(row, col, ticked);
            // Only ticked pairs are stored, as the tube's earlier ones were deleted at the start
            // of the transaction. Unticking a box therefore takes effect by writing nothing.
            if (!ticked) continue;
            m_Grid.GetItemValue(row, 0, antibiotic);
            exec.SetValue("ORNEK_ID", ORNEK_ID);
            exec.SetValue("MIKROORGANIZMA_ID", m_ColumnOrganism[col - 1]);
            exec.SetValue("TUP_ID", TUP_ID);
            exec.SetValue("ANTIBIYOTIK_ID", antibiotic);
            if (!exec.ExecuteInsert("LAB_MIKRO_ANTI_GOSTERME")) return FALSE;
        }
    }
    return exec.CommitTrans();
}

// Stops at the first condition that fails. The save is a transaction of its own, so when the
// approval is refused or fails after it, the result stays stored and the tube stays open.
void CLabOrnekTakipMikrobiyoloji::Approve() {
    if (!m_pOwner) return;
    // 1.
    if (m_cmbUreme.GetCurSel() < 0) {
        AfxMessageBox(kLomNoGrowth);
        return;
    }
    // 2. what was not stored is not approved
    if (!SaveResults()) return;
    // 3.
    if (m_cmbUreme.GetCurSel() != 0) {
        int ordered = 0;
        m_Ado.SetSQL("SELECT COUNT(*) FROM LAB_ORNEKLERI_ITEM WHERE " + TubeItems() +
                     " AND HIZMET_ID IN (SELECT KOD_ID FROM HIZMETLER WHERE KOD_TEXT = '905610')");
        if (!m_Ado.Refresh()) return;
        if (m_Ado.RowCount() > 0) m_Ado.GetValue(0, ordered);
        if (ordered > 0) {
            AfxMessageBox("Mikroorganizma Üremediği İçin Antibiyotik Duyarlılık Testini Silmeniz Gerekir.\n"
                          "Lütfen Önce Silin Ondan Sonra Onaylayın");
            return;
        }
    }
    // 4. and 5. in one transaction: the items and the visit's lines together
    CExecSql exec(&m_Ado);
    if (!exec.BeginTrans()) return;
    CString sql;
    sql.Format("UPDATE LAB_ORNEKLERI_ITEM SET ONAY_TARIHI = GETDATE(), ONAY_USER = %s WHERE %s",
               SqlText(TheMexorApp().m_Session.UserName).GetString(), TubeItems().GetString());
    if (!exec.Execute(sql)) return;
    // A visit line is dated only if one of the tube's items has the same ITEM_ID and BIRIM_KOD, so
    // the visit's other lines keep their state.
    sql.Format("UPDATE HASTA_FORM_ITEM SET ONAY_TARIH = GETDATE() WHERE FORM_ID = %s AND EXISTS (SELECT 1 FROM "
               "LAB_ORNEKLERI_ITEM WHERE %s AND LAB_ORNEKLERI_ITEM.ITEM_ID = HASTA_FORM_ITEM.ITEM_ID "
               "AND LAB_ORNEKLERI_ITEM.BIRIM_KOD = HASTA_FORM_ITEM.BIRIM_KOD)",
               SqlInt(FORM_ID).GetString(), TubeItems().GetString());
    if (!exec.Execute(sql) || !exec.CommitTrans()) return;
    // 6.
    ShowApproved(TRUE);
}

// Undoes both updates of Approve with the same conditions, again in one transaction. The stored
// result isn't touched, and the controls are unlocked only after the commit.
void CLabOrnekTakipMikrobiyoloji::RemoveApproval() {
    if (!m_pOwner) return;
    CExecSql exec(&m_Ado);
    if (!exec.BeginTrans()) return;
    if (!exec.Execute("UPDATE LAB_ORNEKLERI_ITEM SET ONAY_TARIHI = NULL, ONAY_USER = NULL WHERE " + TubeItems()))
        return;
    CString sql;
    sql.Format("UPDATE HASTA_FORM_ITEM SET ONAY_TARIH = NULL WHERE FORM_ID = %s AND EXISTS (SELECT 1 FROM "
               "LAB_ORNEKLERI_ITEM WHERE %s AND LAB_ORNEKLERI_ITEM.ITEM_ID = HASTA_FORM_ITEM.ITEM_ID "
               "AND LAB_ORNEKLERI_ITEM.BIRIM_KOD = HASTA_FORM_ITEM.BIRIM_KOD)",
               SqlInt(FORM_ID).GetString(), TubeItems().GetString());
    if (!exec.Execute(sql) || !exec.CommitTrans()) return;
    ShowApproved(FALSE);
}
