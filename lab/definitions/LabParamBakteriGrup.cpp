/*
 * Maintains bacteria groups on a settings tab: each group's microorganisms, and the antibiotics
 * linked to it. Selecting a group drives the rest: OnGrupChanged empties the dependent controls,
 * then fills the name field, both lists and the choice of antibiotics not yet linked. The save and
 * delete handlers take their target from the selected row through SelectedId, write through
 * CExecSql, and then patch the affected row or reload the list. All queries share m_pAdo, which
 * OnInitDialog must set before anything is loaded. The antibiotic list and the choice complement
 * each other, so a change to the links refreshes both.
 */
#include "LabParamBakteriGrup.h"
#include "LabFields.h"
#include "LabParametre.h"
#include "LabSql.h"
#include "data/DllVelkor.h"
#include "data/WindowHelpers.h"

using lab_sql::SetTyped;

namespace {
const char kBacteriaDeleteQuestion[] = "Silmek İstediğinizden Emin misiniz";
const char kBacteriaAntibioticDeleteQuestion[] = "Silmek İstediğinzden Emin misiniz";
const char kBacteriaGroupHasAntibiotics[] = "Gruba Bağlı Antibiyotikler Var";
const char kBacteriaGroupHasOrganisms[] = "Gruba Bağlı Mikroorganizmalar Var";
const char kBacteriaChooseAntibiotic[] = "Antibiyotik Seçiniz";
const char kBacteriaAlreadyAdded[] = "Zaten Eklenmiş";
}  // namespace

BEGIN_MESSAGE_MAP(CLabParamBakteriGrup, CFTabPageDlg)
ON_BN_CLICKED(IDC_LPB_GRUP_KAYDET, OnGrupKaydet)
ON_BN_CLICKED(IDC_LPB_GRUP_SIL, OnGrupSil)
ON_BN_CLICKED(IDC_LPB_MIKRO_KAYDET, OnMikroKaydet)
ON_BN_CLICKED(IDC_LPB_MIKRO_SIL, OnMikroSil)
ON_BN_CLICKED(IDC_LPB_ANTI_EKLE, OnAntibiyotikEkle)
ON_BN_CLICKED(IDC_LPB_ANTI_SIL, OnAntibiyotikSil)
ON_BN_CLICKED(IDC_LPB_ANTI_TANIM, OnAntibiyotikTanim)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LPB_GRUP_LISTE, OnGrupChanged)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LPB_MIKRO_LISTE, OnMikroChanged)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CLabParamBakteriGrup::CLabParamBakteriGrup() : CFTabPageDlg(IDD) {}

void CLabParamBakteriGrup::DoDataExchange(CDataExchange* pDX) {
    CFTabPageDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LPB_GRUP_LISTE, m_Gruplar);
    DDX_Control(pDX, IDC_LPB_MIKRO_LISTE, m_Mikroorganizmalar);
    DDX_Control(pDX, IDC_LPB_ANTI_LISTE, m_Antibiyotikler);
    DDX_Control(pDX, IDC_LPB_ANTI_SECIM, m_cmbAntibiyotik);
}

// The base call comes first because it runs DoDataExchange, which binds the list members to their
// controls; columns can't be added before that.
BOOL CLabParamBakteriGrup::OnInitDialog() {
    CFTabPageDlg::OnInitDialog();
    m_pAdo = CLabParametre::ConnectionOf(this);
    // The page works on the connection ConnectionOf finds, and on its own one when there is none.
    if (!m_pAdo) m_pAdo = &m_OwnAdo;
    EnableThemeDialogTexture(this);
    // The id columns have zero width: the user doesn't see them, but the handlers read ids back
    // from them by column name. Renaming a column here means changing those lookups too.
    m_Gruplar.AddColumn(0, "GRUP_ID", "", LVCFMT_LEFT, 0, VT_I4, 0, 0);
    m_Gruplar.AddColumn(1, "GRUP_ADI", "Adı", LVCFMT_LEFT, 200, VT_BSTR, 0, 0);
    m_Mikroorganizmalar.AddColumn(0, "MIKROORGANIZMA_ID", "", LVCFMT_LEFT, 0, VT_I4, 0, 0);
    m_Mikroorganizmalar.AddColumn(1, "GRUP_ID", "", LVCFMT_LEFT, 0, VT_I4, 0, 0);
    m_Mikroorganizmalar.AddColumn(2, "MIKROORGANIZMA_ADI", "Adı", LVCFMT_LEFT, 200, VT_BSTR, 0, 0);
    m_Antibiyotikler.AddColumn(0, "ANTIBIYOTIK_ID", "", LVCFMT_LEFT, 0, VT_I4, 0, 0);
    m_Antibiyotikler.AddColumn(1, "GRUP_ID", "", LVCFMT_LEFT, 0, VT_I4, 0, 0);
    m_Antibiyotikler.AddColumn(2, "ANTIBIYOTIK_ADI", "Adı", LVCFMT_LEFT, 200, VT_BSTR, 0, 0);
    LoadGroups();
    return TRUE;
}

// Returns -1 when no row is selected, otherwise the row's id, which stays 0 if the row supplies
// none. Callers rely on the difference: below 0 there is nothing to act on, 0 is a row without a
// record yet, and above 0 is a stored record. The row index, also -1 without a selection, is
// handed out when asked for.
int CLabParamBakteriGrup::SelectedId(CFListCtrl& list, const char* column, int* row) {
    const int selected = list.GetSelectedItem();
    if (row) *row = selected;
    if (selected < 0) return -1;
    int id = 0;
    list.GetItemValue(selected, CString(column), id);
    return id;
}

// Expects a statement whose first column is a number. The result stays 0 when the query fails or
// returns no row.
int CLabParamBakteriGrup::Count(const CString& sql) {
    m_pAdo->SetSQL(sql);
    int count = 0;
    if (m_pAdo->Refresh() && m_pAdo->RowCount() > 0) m_pAdo->GetValue(0, count);
    return count;
}

void CLabParamBakteriGrup::LoadGroups() {
    m_Gruplar.Refresh("SELECT GRUP_ID, GRUP_ADI FROM LAB_BAKTERI_GRUPLARI (NOLOCK) ", m_pAdo, TRUE);
    // The extra row at the end has no stored record behind it; saving while a selected row's id
    // reads 0 inserts a new group.
    m_Gruplar.AddSummaryRow(FALSE, FALSE);
}

void CLabParamBakteriGrup::LoadMicroorganisms(int group) {
    m_Mikroorganizmalar.Refresh("SELECT MIKROORGANIZMA_ID, GRUP_ID, MIKROORGANIZMA_ADI FROM LAB_MIKROORGANIZMALAR "
                                "(NOLOCK) WHERE GRUP_ID = " + SqlInt(group),
                                m_pAdo, TRUE);
    m_Mikroorganizmalar.AddSummaryRow(FALSE, FALSE);
}

// Unlike the other two lists, this one gets no extra row, because links are added from the combo
// and not by typing a name.
void CLabParamBakteriGrup::LoadAntibiotics(int group) {
    m_Antibiyotikler.Refresh("SELECT BA.ANTIBIYOTIK_ID, BA.GRUP_ID, A.ANTIBIYOTIK_ADI FROM LAB_BAKTERI_ANTIBIYOTIK BA "
                             "(NOLOCK) INNER JOIN LAB_ANTIBIYOTIK A (NOLOCK) ON A.ANTIBIYOTIK_ID = BA.ANTIBIYOTIK_ID "
                             "WHERE BA.GRUP_ID = " + SqlInt(group) + " ORDER BY A.ANTIBIYOTIK_ADI",
                             m_pAdo, TRUE);
}

// Offers just the antibiotics not linked to the group. The combo is emptied before the query, so a
// failed query leaves it empty instead of showing another group's choice.
void CLabParamBakteriGrup::FillChoice(int group) {
    // not through the combo's cache: the panel changes under it
    m_cmbAntibiyotik.ClearAll();
    m_pAdo->SetSQL("SELECT ANTIBIYOTIK_ID, ANTIBIYOTIK_ADI FROM LAB_ANTIBIYOTIK (NOLOCK) WHERE ANTIBIYOTIK_ID NOT IN "
                   "(SELECT ANTIBIYOTIK_ID FROM LAB_BAKTERI_ANTIBIYOTIK (NOLOCK) WHERE GRUP_ID = " + SqlInt(group) + ")");
    if (!m_pAdo->Refresh()) return;
    for (long r = 0; r < m_pAdo->RowCount(); ++r, m_pAdo->MoveNext()) {
        int id = 0;
        CString name;
        m_pAdo->GetValue(0, id);
        m_pAdo->GetValue(1, name);
        // AddString returns the position where the name landed, which in a sorted combo need not
        // be the last, so the id is attached to that index.
        m_cmbAntibiyotik.SetItemData(m_cmbAntibiyotik.AddString(name), (DWORD_PTR)(unsigned)id);
    }
}

void CLabParamBakteriGrup::OnGrupChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // A selection move sends several notifications. Going from row 2 to row 5, the one for row 2
    // lacks LVIS_SELECTED in its new state and is dropped; the one for row 5 gains it and passes.
    // Focus changes on an already selected row are dropped too.
    if (change->iItem < 0 || !(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
    // 1.
    SetDlgItemText(IDC_LPB_GRUP_ADI, "");
    SetDlgItemText(IDC_LPB_MIKRO_ADI, "");
    m_Mikroorganizmalar.DeleteAllItems();
    m_Antibiyotikler.DeleteAllItems();
    m_cmbAntibiyotik.ClearAll();
    // 2.
    int group = 0;
    m_Gruplar.GetItemValue(change->iItem, CString("GRUP_ID"), group);
    // A row without an id stops here with everything cleared, leaving an empty name field ready
    // for a new group.
    if (group <= 0) return;
    FillChoice(group);
    CString name;
    m_Gruplar.GetItemValue(change->iItem, CString("GRUP_ADI"), name);
    SetDlgItemText(IDC_LPB_GRUP_ADI, name);
    LoadAntibiotics(group);
    LoadMicroorganisms(group);
}

void CLabParamBakteriGrup::OnMikroChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    if (change->iItem < 0 || !(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
    SetDlgItemText(IDC_LPB_MIKRO_ADI, "");
    int id = 0;
    m_Mikroorganizmalar.GetItemValue(change->iItem, CString("MIKROORGANIZMA_ID"), id);
    if (id <= 0) return;
    CString name;
    m_Mikroorganizmalar.GetItemValue(change->iItem, CString("MIKROORGANIZMA_ADI"), name);
    SetDlgItemText(IDC_LPB_MIKRO_ADI, name);
}

void CLabParamBakteriGrup::OnGrupKaydet() {
    CString name = lab_fields::Text(*this, IDC_LPB_GRUP_ADI);
    name.Trim();
    int row = -1;
    const int group = SelectedId(m_Gruplar, "GRUP_ID", &row);
    // A blank name, or one of spaces only after the trim, is ignored silently, as is a missing
    // selection.
    if (name.IsEmpty() || group < 0) return;
    CExecSql exec(m_pAdo);
    SetTyped(exec, "GRUP_ADI", name);
    // With id 7 the record is updated and just its cell rewritten, so the selection stays. With id
    // 0 a record is inserted; no id is passed in, so the list is read again to obtain it.
    if (group > 0) {
        exec.SetWhere("GRUP_ID", group);
        if (exec.ExecuteUpdate("LAB_BAKTERI_GRUPLARI")) m_Gruplar.SetItemText(row, CString("GRUP_ADI"), name);
        return;
    }
    if (exec.ExecuteInsert("LAB_BAKTERI_GRUPLARI")) LoadGroups();
}

void CLabParamBakteriGrup::OnGrupSil() {
    int row = -1;
    const int group = SelectedId(m_Gruplar, "GRUP_ID", &row);
    if (group <= 0) return;
    if (AfxMessageBox(kBacteriaDeleteQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // A group can be deleted only once both its antibiotic links and its microorganisms are gone;
    // either count above 0 ends the handler with its own message.
    if (Count("SELECT COUNT(*) FROM LAB_BAKTERI_ANTIBIYOTIK (NOLOCK) WHERE GRUP_ID = " + SqlInt(group)) > 0) {
        AfxMessageBox(kBacteriaGroupHasAntibiotics);
        return;
    }
    if (Count("SELECT COUNT(*) FROM LAB_MIKROORGANIZMALAR (NOLOCK) WHERE GRUP_ID = " + SqlInt(group)) > 0) {
        AfxMessageBox(kBacteriaGroupHasOrganisms);
        return;
    }
    CExecSql exec(m_pAdo);
    if (exec.Execute("DELETE FROM LAB_BAKTERI_GRUPLARI WHERE GRUP_ID = " + SqlInt(group))) m_Gruplar.DeleteItem(row);
}

void CLabParamBakteriGrup::OnMikroKaydet() {
    CString name = lab_fields::Text(*this, IDC_LPB_MIKRO_ADI);
    name.Trim();
    int row = -1;
    const int group = SelectedId(m_Gruplar, "GRUP_ID", nullptr);
    const int id = SelectedId(m_Mikroorganizmalar, "MIKROORGANIZMA_ID", &row);
    // Both lists need a selected row. For a group not yet saved the microorganism list is empty,
    // so id is -1 and nothing is written.
    if (name.IsEmpty() || group < 0 || id < 0) return;
    CExecSql exec(m_pAdo);
    SetTyped(exec, "MIKROORGANIZMA_ADI", name);
    if (id > 0) {
        exec.SetWhere("MIKROORGANIZMA_ID", id);
        if (exec.ExecuteUpdate("LAB_MIKROORGANIZMALAR"))
            m_Mikroorganizmalar.SetItemText(row, CString("MIKROORGANIZMA_ADI"), name);
        return;
    }
    // The group is set on insert alone; renaming an existing microorganism never moves it to
    // another group.
    exec.SetValue("GRUP_ID", group);
    if (exec.ExecuteInsert("LAB_MIKROORGANIZMALAR")) LoadMicroorganisms(group);
}

void CLabParamBakteriGrup::OnMikroSil() {
    int row = -1;
    const int id = SelectedId(m_Mikroorganizmalar, "MIKROORGANIZMA_ID", &row);
    if (id <= 0) return;
    if (AfxMessageBox(kBacteriaDeleteQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    CExecSql exec(m_pAdo);
    if (exec.Execute("DELETE FROM LAB_MIKROORGANIZMALAR WHERE MIKROORGANIZMA_ID = " + SqlInt(id)))
        m_Mikroorganizmalar.DeleteItem(row);
}

void CLabParamBakteriGrup::OnAntibiyotikEkle() {
    // 1.
    const int group = SelectedId(m_Gruplar, "GRUP_ID");
    // A group row with id 0 gets past this test, but OnGrupChanged has emptied the combo for it,
    // so the handler ends at the message below.
    if (group < 0) return;
    // 2.
    const int antibiotic = m_cmbAntibiyotik.GetCurSel() >= 0 ? m_cmbAntibiyotik.GetSelectedId() : 0;
    if (antibiotic <= 0) {
        AfxMessageBox(kBacteriaChooseAntibiotic);
        return;
    }
    // 3.
    CString pair;
    pair.Format("WHERE GRUP_ID = %s AND ANTIBIYOTIK_ID = %s", SqlInt(group).GetString(), SqlInt(antibiotic).GetString());
    // The combo was filled earlier and another workstation may have linked the same antibiotic
    // since, so the pair is looked up again before the insert.
    if (Count("SELECT COUNT(*) FROM LAB_BAKTERI_ANTIBIYOTIK (NOLOCK) " + pair) > 0) {
        AfxMessageBox(kBacteriaAlreadyAdded);
        return;
    }
    // 4.
    CExecSql exec(m_pAdo);
    exec.SetValue("GRUP_ID", group);
    exec.SetValue("ANTIBIYOTIK_ID", antibiotic);
    if (!exec.ExecuteInsert("LAB_BAKTERI_ANTIBIYOTIK")) return;
    // The added antibiotic has to appear in the list and vanish from the choice, hence both
    // reloads.
    LoadAntibiotics(group);
    FillChoice(group);
}

void CLabParamBakteriGrup::OnAntibiyotikSil() {
    int row = -1;
    const int antibiotic = SelectedId(m_Antibiyotikler, "ANTIBIYOTIK_ID", &row);
    if (row < 0) return;
    if (AfxMessageBox(kBacteriaAntibioticDeleteQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    int group = 0;
    // The group comes from the link's own row, so the delete matches exactly the pair shown there.
    m_Antibiyotikler.GetItemValue(row, CString("GRUP_ID"), group);
    CString sql;
    sql.Format("DELETE FROM LAB_BAKTERI_ANTIBIYOTIK WHERE GRUP_ID = %s AND ANTIBIYOTIK_ID = %s",
               SqlInt(group).GetString(), SqlInt(antibiotic).GetString());
    CExecSql exec(m_pAdo);
    if (!exec.Execute(sql)) return;
    m_Antibiyotikler.DeleteItem(row);
    FillChoice(group);
}

// Opens the general definition form with the table, its name column and its id column, in that
// order. The choice is filled again afterwards for a stored group, since the antibiotics may have
// changed.
void CLabParamBakteriGrup::OnAntibiyotikTanim() {
    CStringArray texts;
    texts.Add("LAB_ANTIBIYOTIK");
    texts.Add("ANTIBIYOTIK_ADI");
    texts.Add("ANTIBIYOTIK_ID");
    CDllVelkor::FormCagir("GenelTanimlama", &texts);
    const int group = SelectedId(m_Gruplar, "GRUP_ID");
    if (group > 0) FillChoice(group);
}

// Passes each list's drawing request to the list itself; other controls go to the base class.
void CLabParamBakteriGrup::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl == IDC_LPB_GRUP_LISTE) return m_Gruplar.OnDrawItem(nIDCtl, lpDrawItemStruct);
    if (nIDCtl == IDC_LPB_MIKRO_LISTE) return m_Mikroorganizmalar.OnDrawItem(nIDCtl, lpDrawItemStruct);
    if (nIDCtl == IDC_LPB_ANTI_LISTE) return m_Antibiyotikler.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFTabPageDlg::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
