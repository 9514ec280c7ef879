/*
 * Maintains quick test groups and the services in them, writing each change to the database at
 * once. Selecting a group in the left list fills the right one, and the add and delete handlers
 * work on those selections. OnHizmetSec leaves its choice in m_nHizmetId and m_nServisId, which
 * OnItemEkle needs before it can add anything. The lists, the counts and the write statements
 * share the one m_Ado. A list row is added or removed only after its statement has succeeded.
 */
#include "OperPratikTetkikGrup.h"
#include "MEXORApp.h"
#include "PratikTetkikGruplari.h"
#include "data/ExecSql.h"
#include "data/Hizmet.h"
#include "data/SqlLiteral.h"

namespace {
const char kGroups[] = "SELECT GRUP_ID, GRUP_ADI FROM HIZLI_TETKIKSEC_GRUP (NOLOCK) ORDER BY GRUP_ADI";
// The text must end inside its WHERE clause, with no ORDER BY, because OnItemEkle gives
// AppendQuery a further "AND I.ITEM_ID = ..." condition that uses the alias I.
const char kItems[] =
    "SELECT I.ITEM_ID, H.KOD_TEXT, H.ADI, S.SERVIS_ADI, I.KISA_ADI FROM HIZLI_TETKIKSEC_ITEM I (NOLOCK) "
    "INNER JOIN HIZMETLER H (NOLOCK) ON H.KOD_ID = I.HIZMET_ID "
    "INNER JOIN SERVIS S (NOLOCK) ON S.SERVIS_ID = I.SERVIS_ID WHERE I.GRUP_ID = %d ";
const char kHasItems[] = "Grubu Hizmetler Var. Silemezsiniz";
const char kNoService[] = "Hizmet Seçiniz";
const char kNoShortName[] = "Kısa Adını Belirtiniz";
const char kNoGroup[] = "Grup Seçiniz";
const char kAdded[] = "Zaten Eklenmiş";

// The first column of a one-row count, or -1 when it could not be read.
int Count(CAdoCtrl& ado, const CString& sql) {
    ado.SetSQL(sql);
    if (!ado.Refresh()) return -1;
    int n = 0;
    ado.GetValue(0, n);
    return n;
}
}  // namespace

BEGIN_MESSAGE_MAP(COperPratikTetkikGrup, CFDialog)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_PTG_GRUPLAR, OnGroupChanged)
ON_BN_CLICKED(IDC_PTG_GRUP_EKLE, OnGrupEkle)
ON_BN_CLICKED(IDC_PTG_GRUP_SIL, OnGrupSil)
ON_BN_CLICKED(IDC_PTG_HIZMET_SEC, OnHizmetSec)
ON_BN_CLICKED(IDC_PTG_ITEM_EKLE, OnItemEkle)
ON_BN_CLICKED(IDC_PTG_ITEM_SIL, OnItemSil)
ON_BN_CLICKED(IDC_PTG_ONIZLEME, OnOnizleme)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

COperPratikTetkikGrup::COperPratikTetkikGrup(CWnd* pParent) : CFDialog(IDD, pParent) {}

void COperPratikTetkikGrup::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PTG_GRUPLAR, m_Gruplar);
    DDX_Control(pDX, IDC_PTG_ITEMLER, m_Itemler);
}

BOOL COperPratikTetkikGrup::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches both list members to their windows;
    // AddColumn needs that done first.
    CFDialog::OnInitDialog();
    // Width 0 hides the key from the user, yet GetItemValue can still read it by column name. The
    // names match the columns the queries return.
    m_Gruplar.AddColumn("GRUP_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_Gruplar.AddColumn("GRUP_ADI", "Grup Adi", "", LVCFMT_LEFT, 200, VT_BSTR, 0);
    m_Itemler.AddColumn("ITEM_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_Itemler.AddColumn("KOD_TEXT", "Kodu", "", LVCFMT_LEFT, 80, VT_BSTR, 0);
    m_Itemler.AddColumn("ADI", "Hizmet Adı", "", LVCFMT_LEFT, 200, VT_BSTR, 0);
    m_Itemler.AddColumn("SERVIS_ADI", "Servisi", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    m_Itemler.AddColumn("KISA_ADI", "Kısa Adı", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    LoadGroups();
    return TRUE;
}

void COperPratikTetkikGrup::LoadGroups() {
    // The services shown belong to a group row that is about to be replaced, so they go first.
    m_Itemler.DeleteAllItems();
    m_Gruplar.Refresh(kGroups, &m_Ado, TRUE);
}

// Returns 0 when no row is selected; callers take 0 or less as no group.
int COperPratikTetkikGrup::SelectedGroupId() {
    const int row = m_Gruplar.GetSelectedItem();
    int id = 0;
    if (row >= 0) m_Gruplar.GetItemValue(row, CString("GRUP_ID"), id);
    return id;
}

void COperPratikTetkikGrup::OnGroupChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // The notification comes for every kind of item change, so only the step from unselected to
    // selected passes. Old state 0 with new state selected and focused loads the items; a change
    // of focus alone, or the row losing its selection, does not.
    if (change->iItem < 0 || !(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
    int group = 0;
    m_Gruplar.GetItemValue(change->iItem, CString("GRUP_ID"), group);
    CString sql;
    sql.Format(kItems, group);
    m_Itemler.Refresh(sql, &m_Ado, TRUE);
}

void COperPratikTetkikGrup::OnGrupEkle() {
    CString name;
    GetDlgItemText(IDC_PTG_GRUP_ADI, name);
    name.Trim();
    // A name of nothing but blanks is empty after Trim and is dropped without a message.
    if (name.IsEmpty()) return;
    CExecSql exec(&m_Ado);
    exec.SetValue("GRUP_ADI", name);
    if (!exec.ExecuteInsert("HIZLI_TETKIKSEC_GRUP")) return;
    // The insert does not hand back the new key, so the whole list is read again; this also puts
    // the group in its place by name.
    LoadGroups();
}

void COperPratikTetkikGrup::OnGrupSil() {
    // The row number is kept beside the key because DeleteItem needs it after the statement has
    // run.
    const int row = m_Gruplar.GetSelectedItem();
    const int group = SelectedGroupId();
    if (row < 0 || group <= 0) return;
    CString sql;
    sql.Format("SELECT COUNT(*) FROM HIZLI_TETKIKSEC_ITEM (NOLOCK) WHERE GRUP_ID = %d", group);
    const int items = Count(m_Ado, sql);
    // A count that could not be read is -1 and must stop here, or a group that still has services
    // could be deleted.
    if (items < 0) return;
    if (items > 0) {
        AfxMessageBox(kHasItems);
        return;
    }
    sql.Format("DELETE FROM HIZLI_TETKIKSEC_GRUP WHERE GRUP_ID = %d", group);
    CExecSql exec(&m_Ado);
    if (!exec.Execute(sql)) return;
    m_Gruplar.DeleteItem(row);
    // The deleted group had no services by the count, but the list is emptied so that nothing on
    // screen stays tied to the old selection.
    m_Itemler.DeleteAllItems();
}

void COperPratikTetkikGrup::OnHizmetSec() {
    // the service choice of the service lines: MexorDLL's service and department forms
    CHizmet choice(&m_Ado);
    // Cancelling keeps an earlier choice. Adding an item does not reset the choice either, so the
    // same service can go into several groups in turn.
    if (!choice.SelectService()) return;
    m_nHizmetId = choice.HIZMET_ID;
    m_nServisId = choice.SERVIS_ID;
    SetDlgItemText(IDC_PTG_HIZMET_ADI, choice.ADI);
    SetDlgItemText(IDC_PTG_SERVIS_ADI, choice.SERVIS_ADI);
}

// Checks service, short name, group and duplicate in that order, and the first that fails ends the
// attempt.
void COperPratikTetkikGrup::OnItemEkle() {
    if (m_nHizmetId <= 0 || m_nServisId <= 0) {
        AfxMessageBox(kNoService);
        return;
    }
    CString shortName;
    GetDlgItemText(IDC_PTG_KISA_ADI, shortName);
    shortName.Trim();
    if (shortName.IsEmpty()) {
        AfxMessageBox(kNoShortName);
        return;
    }
    const int group = SelectedGroupId();
    if (group <= 0) {
        AfxMessageBox(kNoGroup);
        return;
    }
    CString sql;
    // The department takes no part in the duplicate test. If group 3 holds service 500 for
    // department 7, adding 500 for department 9 counts 1 and is refused.
    sql.Format("SELECT COUNT(*) FROM HIZLI_TETKIKSEC_ITEM (NOLOCK) WHERE GRUP_ID = %d AND HIZMET_ID = %d", group,
               m_nHizmetId);
    const int present = Count(m_Ado, sql);
    if (present < 0) return;
    if (present > 0) {
        AfxMessageBox(kAdded);
        return;
    }
    CExecSql exec(&m_Ado);
    exec.SetValue("GRUP_ID", group);
    exec.SetValue("SERVIS_ID", m_nServisId);
    exec.SetValue("HIZMET_ID", m_nHizmetId);
    exec.SetValue("KISA_ADI", shortName);
    // ExecuteAddNew returns the new row's key here; without a key above 0 the row could not be
    // fetched for the list.
    int item = 0;
    if (!exec.ExecuteAddNew("HIZLI_TETKIKSEC_ITEM", &item) || item <= 0) return;
    CString condition;
    // Only the new row is fetched: key 42 gives " AND I.ITEM_ID = 42 ", so the rows already shown
    // need no reload.
    condition.Format(" AND I.ITEM_ID = %d ", item);
    m_Itemler.AppendQuery(condition);
}

void COperPratikTetkikGrup::OnItemSil() {
    const int row = m_Itemler.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox(kNoService);
        return;
    }
    int item = 0;
    m_Itemler.GetItemValue(row, CString("ITEM_ID"), item);
    CString sql;
    sql.Format("DELETE FROM HIZLI_TETKIKSEC_ITEM WHERE ITEM_ID = %d", item);
    CExecSql exec(&m_Ado);
    if (!exec.Execute(sql)) return;
    m_Itemler.DeleteItem(row);
}

void COperPratikTetkikGrup::OnOnizleme() {
    // the picker reads both shared tables again, so it shows the changes made here
    TheMexorApp().m_HizliTetkikGrupTable.m_bLoaded = FALSE;
    TheMexorApp().m_HizliTetkikItemTable.m_bLoaded = FALSE;
    // The result is not read, since this is only a look at the picker; ticks left in the shared
    // table are cleared when the picker next opens.
    CPratikTetkikGruplari preview;
    preview.DoModal();
}

void COperPratikTetkikGrup::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // Windows sends the drawing request of an owner-drawn control to its parent, so the dialog
    // passes it on to the list it came from.
    if (nIDCtl == IDC_PTG_GRUPLAR) return m_Gruplar.OnDrawItem(nIDCtl, lpDrawItemStruct);
    if (nIDCtl == IDC_PTG_ITEMLER) return m_Itemler.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
