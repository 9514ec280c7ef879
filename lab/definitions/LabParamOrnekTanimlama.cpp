/*
 * Edits the tubes of LAB_TUPLERI in a list that ends in a blank row for a new one. Selecting a row
 * fills the fields and remembers its working group; saving inserts or updates according to the
 * row's TUP_ID and reads that row back. Cancelling sets a flag, after two queries have shown that
 * no test is tied to the tube. The queries and updates share the one connection m_Ado, and a
 * double click opens the tests of the selected tube.
 */
#include "LabParamOrnekTanimlama.h"
#include "LabCalismaGrubu.h"
#include "LabFields.h"
#include "LabSql.h"
#include "LabTupHizmet.h"

using lab_sql::AndEquals;
using lab_sql::SetTyped;

namespace {
const char kTubeNoName[] = "Adını Belirtiniz";
const char kTubeSelectRow[] = "Satır Seçiniz";
const char kTubeCancelQuestion[] = "Silmek İstediğinizden Emin misiniz";
const char kTubeHoldsTests[] = "Tüpün İçinde Testler Var.Silemezsiniz";
const char kTubeNamedByService[] = "Hizmet Tanımlama da %s  Hizmeti Bu Tüpe Bağlanmış.İptal Edemezsiniz";

// The outer join keeps tubes without a working group, or with one that is gone, in the list with
// an empty group name. A NULL flag counts as not cancelled. The text ends inside the WHERE clause,
// so RefreshItem can narrow it to one tube.
const char kTubeRowsSql[] =
    "SELECT LT.TUP_ID, LT.SIRA, LT.ADI, LT.ORNEK_TIPI, LT.METERYAL, LT.SONUC_SURESI, CALISMA_GRUBU = CG.ADI, "
    "LT.CALISMA_GRUBU_ID, LT.ETIKET FROM LAB_TUPLERI LT (NOLOCK) LEFT OUTER JOIN LAB_TUP_CALISMA_GRUBU CG (NOLOCK) "
    "ON CG.ID = LT.CALISMA_GRUBU_ID WHERE ISNULL(LT.IPTAL_FLG, 'H') <> 'E' ";

// The four text fields and their columns.
struct TubeText {
    int id;
    const char* column;
};
// One table for clearing, filling and saving: an entry added here takes part in all three,
// provided kTubeRowsSql and the list have its column.
const TubeText kTubeTexts[] = {
    {IDC_LPO_ADI, "ADI"},
    {IDC_LPO_ORNEK_TIPI, "ORNEK_TIPI"},
    {IDC_LPO_METERYAL, "METERYAL"},
    {IDC_LPO_ETIKET, "ETIKET"},
};
}  // namespace

BEGIN_MESSAGE_MAP(CLabParamOrnekTanimlama, CDialogEx)
ON_BN_CLICKED(IDC_LPO_KAYDET, OnKaydet)
ON_BN_CLICKED(IDC_LPO_IPTAL_ET, OnIptalEt)
ON_BN_CLICKED(IDC_LPO_CALISMA_GRUBU, OnCalismaGrubu)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LPO_LISTE, OnItemChanged)
ON_NOTIFY(NM_DBLCLK, IDC_LPO_LISTE, OnDblclkList)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CLabParamOrnekTanimlama::CLabParamOrnekTanimlama(CWnd* pParent) : CDialogEx(IDD, pParent) {}

// The base OnInitDialog runs this exchange, so m_List is attached to its window before
// OnInitDialog adds columns to it.
void CLabParamOrnekTanimlama::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LPO_LISTE, m_List);
}

BOOL CLabParamOrnekTanimlama::OnInitDialog() {
    CDialogEx::OnInitDialog();
    // 1.
    m_List.AddColumn(0, "SIRA", "Sıra", LVCFMT_RIGHT, 50, VT_I4, 0, 0);
    // Width 0 hides the key from the user, while the handlers still read it from the row to tell a
    // stored tube from the blank row.
    m_List.AddColumn(1, "TUP_ID", "", LVCFMT_LEFT, 0, VT_I4, 0, 0);
    m_List.AddColumn(2, "ADI", "Örnek Adı", LVCFMT_LEFT, 200, VT_BSTR, 0, 0);
    m_List.AddColumn(3, "CALISMA_GRUBU", "Çalışma Grubu", LVCFMT_LEFT, 100, VT_BSTR, 0, 0);
    m_List.AddColumn(4, "ORNEK_TIPI", "Örnek Tipi", LVCFMT_LEFT, 120, VT_BSTR, 0, 0);
    m_List.AddColumn(5, "SONUC_SURESI", "Sonuc Süresi", LVCFMT_RIGHT, 100, VT_I4, 0, 0);
    // Hidden too; OnItemChanged takes the group's id from here, while the visible column shows
    // only its name.
    m_List.AddColumn(6, "CALISMA_GRUBU_ID", "", LVCFMT_LEFT, 0, VT_I4, 0, 0);
    m_List.AddColumn(7, "METERYAL", "Meteryal", LVCFMT_LEFT, 120, VT_BSTR, 0, 0);
    m_List.AddColumn(8, "ETIKET", "Etiket", LVCFMT_LEFT, 120, VT_BSTR, 0, 0);
    // 2.
    m_List.Refresh(kTubeRowsSql, &m_Ado, TRUE);
    // 3.
    m_List.AddSummaryRow(FALSE, FALSE);
    // 4.
    m_List.SortColumn(m_List.FindColumn("SIRA"), 1, FALSE);
    return TRUE;
}

void CLabParamOrnekTanimlama::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // Passes only the change from unselected to selected; the notification for the row that loses
    // the selection is ignored.
    if (change->iItem < 0 || !(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
    const int row = change->iItem;
    // 1.
    for (const TubeText& t : kTubeTexts) SetDlgItemText(t.id, "");
    // A proposal for a new tube. With three tubes and the blank row the count is 4, the next
    // number if the tubes are numbered 1 to 3. For a stored tube its own SIRA replaces it below.
    lab_fields::SetInt(*this, IDC_LPO_SIRA, m_List.GetItemCount());
    lab_fields::SetInt(*this, IDC_LPO_SONUC_SURESI, 0);
    // Reset before the early return, so the group of the tube selected earlier isn't kept for the
    // blank row.
    m_nCalismaGrubuId = 0;
    // 2. and 3.
    int id = 0;
    m_List.GetItemValue(row, CString("TUP_ID"), id);
    if (id <= 0) return;
    for (const TubeText& t : kTubeTexts) {
        CString value;
        m_List.GetItemValue(row, CString(t.column), value);
        SetDlgItemText(t.id, value);
    }
    int order = 0, minutes = 0;
    m_List.GetItemValue(row, CString("SIRA"), order);
    m_List.GetItemValue(row, CString("SONUC_SURESI"), minutes);
    // Goes straight into the member, because OnKaydet has no field to take the group from and
    // would otherwise write 0 over it.
    m_List.GetItemValue(row, CString("CALISMA_GRUBU_ID"), m_nCalismaGrubuId);
    lab_fields::SetInt(*this, IDC_LPO_SIRA, order);
    lab_fields::SetInt(*this, IDC_LPO_SONUC_SURESI, minutes);
}

// Runs on the shared m_Ado, so the result of an earlier query there is replaced. A query that
// fails also gives false, and value then stays as it was.
bool CLabParamOrnekTanimlama::FirstValue(const CString& sql, CString& value) {
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh() || m_Ado.RowCount() < 1) return false;
    m_Ado.GetValue(0, value);
    return true;
}

// Numbers, name and selection are checked first, so a refused save leaves the table untouched.
void CLabParamOrnekTanimlama::OnKaydet() {
    // 1.
    int order = 0, minutes = 0;
    if (!lab_fields::TypedInt(*this, IDC_LPO_SIRA, order) || !lab_fields::TypedInt(*this, IDC_LPO_SONUC_SURESI, minutes))
        return;
    // 2. a name of blanks only is no name either
    CString name = lab_fields::Text(*this, IDC_LPO_ADI);
    // Trims a copy for the test only; the loop below reads the field again, so blanks around a
    // name are passed on.
    if (CString(name).Trim().IsEmpty()) {
        AfxMessageBox(kTubeNoName);
        return;
    }
    // 3.
    const int row = m_List.GetSelectedItem();
    // A new tube needs a selected row too: the blank one, which then takes the stored record.
    if (row < 0) {
        AfxMessageBox(kTubeSelectRow);
        return;
    }
    int id = 0;
    m_List.GetItemValue(row, CString("TUP_ID"), id);
    // 4. the row's group only while it still exists
    int group = 0;
    CString found;
    // The query runs only for a stored tube that has a group. If group 5 was deleted in the
    // meantime, nothing is found and the tube is saved with group 0 instead of an id that leads
    // nowhere.
    if (id > 0 && m_nCalismaGrubuId > 0 &&
        FirstValue("SELECT ID FROM LAB_TUP_CALISMA_GRUBU (NOLOCK) WHERE ID = " + SqlInt(m_nCalismaGrubuId), found))
        group = m_nCalismaGrubuId;
    CExecSql exec(&m_Ado);
    // The values are gathered once for both ways; the insert and the update differ only in the
    // key.
    for (const TubeText& t : kTubeTexts) SetTyped(exec, t.column, lab_fields::Text(*this, t.id));
    exec.SetValue("SERVIS_ID", 0);
    exec.SetValue("SIRA", order);
    exec.SetValue("SONUC_SURESI", minutes);
    exec.SetValue("CALISMA_GRUBU_ID", group);
    // 5.
    if (id <= 0) {
        int newId = 0;
        if (!exec.ExecuteAddNew("LAB_TUPLERI", &newId) || newId <= 0) return;
        // The condition needs the alias LT because it joins the list's statement; the re-read also
        // brings the new TUP_ID into the row.
        m_List.RefreshItem(row, AndEquals("LT.TUP_ID", newId));
        // The blank row has become the stored tube, so another is appended.
        m_List.AddSummaryRow(FALSE, FALSE);
        return;
    }
    // 6. the row shows what the database keeps, saved or not
    exec.SetWhere("TUP_ID", id);
    // Here the key stands without an alias, since the update names the table itself.
    exec.ExecuteUpdate("LAB_TUPLERI");
    m_List.RefreshItem(row, AndEquals("LT.TUP_ID", id));
}

// No selection and the blank row both give 0, so callers test the id alone. With no selection *row
// becomes -1, which is why it may be used only after that test.
int CLabParamOrnekTanimlama::SelectedTube(int* row) {
    const int selected = m_List.GetSelectedItem();
    if (row) *row = selected;
    int id = 0;
    if (selected >= 0) m_List.GetItemValue(selected, CString("TUP_ID"), id);
    return id;
}

void CLabParamOrnekTanimlama::OnIptalEt() {
    // 1.
    int row = -1;
    const int id = SelectedTube(&row);
    if (id <= 0) return;
    // 2.
    if (AfxMessageBox(kTubeCancelQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // 3.
    CString found;
    // A tube can be tied to tests in two places, in LAB_TUP_HIZMET and by TUP_ID in HIZMETLER.
    // Either one stops the cancelling, so both are asked before anything is written.
    if (FirstValue("SELECT TOP 1 HIZMET_ID FROM LAB_TUP_HIZMET (NOLOCK) WHERE TUP_ID = " + SqlInt(id), found)) {
        AfxMessageBox(kTubeHoldsTests);
        return;
    }
    // 4.
    if (FirstValue("SELECT TOP 1 ADI FROM HIZMETLER (NOLOCK) WHERE TUP_ID = " + SqlInt(id) + " ORDER BY KOD_ID", found)) {
        CString message;
        // Names only the service with the lowest KOD_ID. If two services point to the tube, the
        // second is named at the next try, after the first has been moved.
        message.Format(kTubeNamedByService, found.GetString());
        AfxMessageBox(message);
        return;
    }
    // 5.
    CExecSql exec(&m_Ado);
    // Writes just the flag; kTubeRowsSql leaves the tube out from the next read on.
    exec.SetValue("IPTAL_FLG", "E");
    exec.SetWhere("TUP_ID", id);
    // A failed update keeps the row, so the list goes on matching the table.
    if (exec.ExecuteUpdate("LAB_TUPLERI")) m_List.DeleteItem(row);
}

void CLabParamOrnekTanimlama::OnDblclkList(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    const int id = SelectedTube();
    // A double click on the blank row or on empty space gives no id, and there would be no tube to
    // show tests for.
    if (id <= 0) return;
    CLabTupHizmet dlg(this);
    dlg.m_nTupId = id;
    dlg.DoModal();
}

// Behind a button that is never shown.
void CLabParamOrnekTanimlama::OnCalismaGrubu() {
    CLabCalismaGrubu dlg(this);
    dlg.DoModal();
}

// Owner-drawn rows are painted by the list itself; requests of other controls go on to the base
// class.
void CLabParamOrnekTanimlama::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LPO_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CDialogEx::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
