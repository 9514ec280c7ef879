/*
 * Maintains the analysers in CIHAZLAR and opens the test and connection screens of the selected
 * one. The two radio buttons choose between active and passive analysers, and LoadList rebuilds
 * the list for that choice at the start, on each filter click and after each successful save.
 * Selecting a row fills the fields; OnOK writes them to the selected row, as an update when its
 * CIHAZ_ID is positive and as a new record otherwise. The sub-screens get the id alone and open
 * only for a stored analyser.
 */
#include "LabCihazTanimlama.h"
#include "LabCihazTetkik.h"
#include "LabSql.h"
#include "LabSystemHost.h"

namespace {
// The statement ends in an open comparison, and LoadList has to append the value. WHERE sees the
// table's column, not the alias of the same name, so the value is 'A' or 'P' although the list
// shows 'Aktif' or 'Pasif'. RENK is 12 for passive rows and 0 for the others.
const char kAnalyserRowsSql[] =
    "SELECT CIHAZ_ID, CIHAZ_ADI, ORNEKBASLAMANUMARASI, CIHAZ_TIP_ADI, CIHAZ_TIP, "
    "RENK = CASE WHEN AKTIF_PASIF = 'P' THEN 12 ELSE 0 END, "
    "AKTIF_PASIF = CASE WHEN AKTIF_PASIF = 'P' THEN 'Pasif' ELSE 'Aktif' END "
    "FROM CIHAZLAR (NOLOCK) WHERE AKTIF_PASIF = ";
const char kAnalyserSelectRow[] = "Satır Seçiniz";
const char kAnalyserNoName[] = "Cihaz Adını Giriniz";
}  // namespace

// The text is both shown and saved as CIHAZ_TIP_ADI, so a changed wording reaches a stored
// analyser only when that one is saved again. The code travels as the combo row's item data,
// attached at the index AddString returns, which stays right even if the combo sorts its rows.
const CLabCihazTanimlama::DeviceType CLabCihazTanimlama::kDeviceTypes[17] = {
    {"************BİYOKİMYA CİHAZLARI************", 0},
    {"BECKMAN COULTER BİYOKİMYA", 1000},
    {"COBAS INTEGRA 800 BİYOKİMYA", 1010},
    {"COBAS 6000", 1013},
    {"ADVIA CENTUAR", 1015},
    {"**************HEMOGRAM CİHAZLARI***************", 0},
    {"SWELAB HEMOGRAM", 1008},
    {"MEDONİC İNTEGRA HEMOGRAM", 1011},
    {"BCC300 HEMOGRAM", 1005},
    {"**************HORMON CİHAZLARI***************", 0},
    {"AXSYM HORMON", 1003},
    {"COBAS E411", 1012},
    {"ART HORMON", 1004},
    {"Diğer", 1},
    {"TOSOH HEMOGLOBIN", 1002},
    {"TALESEMI KISENO", 1009},
    {"TALESEMI ADAMS A1C", 1014},
};

BEGIN_MESSAGE_MAP(CLabCihazTanimlama, CFDialog)
ON_BN_CLICKED(IDC_LCT_SADECE_AKTIF, OnFilter)
ON_BN_CLICKED(IDC_LCT_SADECE_PASIF, OnFilter)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_LCT_LISTE, OnItemChanged)
ON_NOTIFY(NM_DBLCLK, IDC_LCT_LISTE, OnDblclkList)
ON_BN_CLICKED(IDC_LCT_TETKIKLER, OnCihazTetkikleri)
ON_BN_CLICKED(IDC_LCT_HOST, OnHostAyarlari)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CLabCihazTanimlama::CLabCihazTanimlama(CWnd* pParent) : CFDialog(IDD, pParent) {}

void CLabCihazTanimlama::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LCT_LISTE, m_List);
    DDX_Control(pDX, IDC_LCT_CIHAZ_ADI, m_edCihazAdi);
    DDX_Control(pDX, IDC_LCT_CIHAZ_TIPI, m_cmbCihazTipi);
    DDX_Control(pDX, IDC_LCT_BASLAMA_NO, m_edBaslamaNo);
    DDX_Control(pDX, IDC_LCT_PASIF, m_chkPasif);
}

BOOL CLabCihazTanimlama::OnInitDialog() {
    // Attaches the controls through DoDataExchange; the columns, the combo rows and the first load
    // below all rely on it.
    CFDialog::OnInitDialog();
    // 1.
    m_List.AddColumn("CIHAZ_ID", "Cihaz No", "", LVCFMT_RIGHT, 0, VT_I4, 0);
    m_List.AddColumn("CIHAZ_ADI", "Cihaz Adı", "", LVCFMT_LEFT, 250, VT_BSTR, 0);
    // The type code is hidden with width 0 and picks the combo row on selection; the name column
    // beside it is for the reader.
    m_List.AddColumn("CIHAZ_TIP", "Cihaz Tip", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("CIHAZ_TIP_ADI", "Cihaz Tip Adı", "", LVCFMT_LEFT, 200, VT_BSTR, 0);
    m_List.AddColumn("ORNEKBASLAMANUMARASI", "Örnek Başlama Numarası", "", LVCFMT_LEFT, 200, VT_I4, 0);
    m_List.AddColumn("AKTIF_PASIF", "Aktif", "", LVCFMT_LEFT, 80, VT_BSTR, 0);
    m_List.AddColumn("RENK", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    // The radio is set before LoadList reads it; with neither one checked the passive analysers
    // would be listed.
    CheckRadioButton(IDC_LCT_SADECE_AKTIF, IDC_LCT_SADECE_PASIF, IDC_LCT_SADECE_AKTIF);
    // 2.
    for (const DeviceType& t : kDeviceTypes) m_cmbCihazTipi.SetItemData(m_cmbCihazTipi.AddString(t.text), (DWORD_PTR)t.code);
    // 3.
    LoadList();
    return TRUE;
}

void CLabCihazTanimlama::LoadList() {
    CString sql = kAnalyserRowsSql;
    sql += IsDlgButtonChecked(IDC_LCT_SADECE_AKTIF) ? SqlText("A") : SqlText("P");
    m_List.Refresh(sql, &m_Ado, TRUE);
    // Added again after every refresh. It is a row without a CIHAZ_ID, and selecting it is how a
    // new analyser is entered.
    m_List.AddSummaryRow(FALSE, FALSE);
}

// Both radio buttons lead here, and LoadList finds out itself which one is checked.
void CLabCihazTanimlama::OnFilter() { LoadList(); }

void CLabCihazTanimlama::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // Besides gaining the selection, the row must be the one the list reports as selected, because
    // OnOK will later save to that row. Notices of a row losing the selection end here.
    if (change->iItem < 0 || change->iItem != m_List.GetSelectedItem() || change->uNewState == change->uOldState ||
        !(change->uNewState & LVIS_SELECTED))
        return;
    // 1.
    m_edCihazAdi.SetWindowText("");
    m_cmbCihazTipi.SetCurSel(-1);
    m_chkPasif.SetCheck(BST_UNCHECKED);
    m_edBaslamaNo.SetWindowText("");
    // 2. and 3.
    const int row = change->iItem;
    int id = 0;
    m_List.GetItemValue(row, CString("CIHAZ_ID"), id);
    if (id <= 0) return;
    int number = 0, type = 0;
    CString name, state;
    m_List.GetItemValue(row, CString("ORNEKBASLAMANUMARASI"), number);
    m_List.GetItemValue(row, CString("CIHAZ_ADI"), name);
    m_List.GetItemValue(row, CString("CIHAZ_TIP"), type);
    m_List.GetItemValue(row, CString("AKTIF_PASIF"), state);
    SetDlgItemInt(IDC_LCT_BASLAMA_NO, (UINT)number, TRUE);
    m_edCihazAdi.SetWindowText(name);
    // Compares with the wording made by the CASE in kAnalyserRowsSql, not with the stored 'P'; the
    // two texts have to be changed together.
    m_chkPasif.SetCheck(state == "Pasif" ? BST_CHECKED : BST_UNCHECKED);
    // a type the combo does not offer (1001, 1006, 1007) selects nothing
    m_cmbCihazTipi.SelectById(type);
}

void CLabCihazTanimlama::OnOK() {
    // 1.
    CString name;
    m_edCihazAdi.GetWindowText(name);
    name.Trim();
    BOOL numberRead = FALSE;
    // The last argument allows a minus sign. numberRead stays FALSE for an empty or non-numeric
    // field, and 0 is then saved.
    const int startNumber = (int)GetDlgItemInt(IDC_LCT_BASLAMA_NO, &numberRead, TRUE);
    const int typeRow = m_cmbCihazTipi.GetCurSel();
    // 2.
    const int row = m_List.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox(kAnalyserSelectRow);
        return;
    }
    // 3.
    int id = 0;
    m_List.GetItemValue(row, CString("CIHAZ_ID"), id);
    // 4.
    const int type = typeRow >= 0 ? (int)m_cmbCihazTipi.GetItemData(typeRow) : 0;
    // Headings are refused by their code: the row "COBAS 6000" gives 1013 and passes, while a
    // heading gives 0. An analyser whose stored type is not in the combo has no row selected, so
    // it cannot be saved until a type is chosen.
    if (name.IsEmpty() || typeRow < 0 || type == 0) {
        AfxMessageBox(kAnalyserNoName);
        return;
    }
    CString typeText;
    // The index is known to be valid here, since the check above has turned away a missing choice.
    m_cmbCihazTipi.GetLBText(typeRow, typeText);
    // 5.
    CExecSql exec(&m_Ado);
    exec.SetValue("CIHAZ_ADI", name);
    exec.SetValue("CIHAZ_TIP", type);
    exec.SetValue("CIHAZ_TIP_ADI", typeText);
    exec.SetValue("ORNEKBASLAMANUMARASI", numberRead ? startNumber : 0);
    // Changing this flag moves the analyser to the other filter: ticked while the active ones are
    // listed, it is gone from the list after the reload.
    exec.SetValue("AKTIF_PASIF", m_chkPasif.GetCheck() == BST_CHECKED ? "P" : "A");
    // 6.
    BOOL ok;
    if (id > 0) {
        exec.SetWhere("CIHAZ_ID", id);
        ok = exec.ExecuteUpdate("CIHAZLAR");
    } else {
        int newId = 0;
        // A new record counts as saved only with a positive id; otherwise the list is not reloaded
        // and the typed values stay.
        ok = exec.ExecuteAddNew("CIHAZLAR", &newId) && newId > 0;
    }
    // 7.
    if (ok) LoadList();
}

int CLabCihazTanimlama::SelectedId() {
    const int row = m_List.GetSelectedItem();
    int id = 0;
    // Without a selection id stays 0, so callers need only the one test for a positive id.
    if (row >= 0) m_List.GetItemValue(row, CString("CIHAZ_ID"), id);
    return id;
}

void CLabCihazTanimlama::OnDblclkList(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    // The double click works on the list's selection, not on the item in the notification, so it
    // behaves exactly like the button.
    OnCihazTetkikleri();
}

void CLabCihazTanimlama::OnCihazTetkikleri() {
    const int id = SelectedId();
    if (id <= 0) return;
    CLabCihazTetkik dlg(this);
    // The id is handed over before DoModal, which returns only when the screen has been closed.
    dlg.m_nCihazId = id;
    dlg.DoModal();
}

void CLabCihazTanimlama::OnHostAyarlari() {
    const int id = SelectedId();
    if (id <= 0) return;
    CLabSystemHost dlg(this);
    dlg.m_nCihazId = id;
    dlg.DoModal();
}

void CLabCihazTanimlama::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // Drawing requests of owner-drawn controls arrive at the dialog; those of the list are passed
    // on to it and the rest to the base class.
    if (nIDCtl == IDC_LCT_LISTE) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
