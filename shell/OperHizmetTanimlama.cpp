/*
 * Maintains the services in HIZMETLER and their links to departments in SERVIS_HIZMET. A search
 * fills the main list; selecting a row copies it into the edit fields and loads its links into the
 * second list. Saving writes the fields to the selected row's record, or inserts one when that row
 * has no id yet, and then reads the row again. Services and links are not deleted here: their
 * IPTAL_FLG is switched between 'E' and 'H'. The selected row ties the steps together, as the
 * handlers take the service's id from it.
 */
#include "OperHizmetTanimlama.h"
#include "data/LikePattern.h"
#include "MEXORApp.h"
#include "data/ExecSql.h"
#include "data/GlobalHelpers.h"
#include "data/SqlLiteral.h"

namespace {
// The column names must match those given to AddColumn, since values are fetched from the rows by
// name. WHERE 1 = 1 lets SearchSql and RowCondition append any number of " AND ..." parts. The
// inner join leaves out a service whose TUR_ID has no row in HIZMET_TURU, while the outer join
// keeps one without an income code.
const char kSelectServices[] =
    "SELECT H.KOD_ID, H.TUR_ID, H.KOD_TEXT, H.ADI, TURU = HT.ADI, H.IPTAL_FLG, H.FIYATI, H.PUAN, "
    "DOKTORA_FATURA_EDILSINSTR = CASE WHEN H.DOKTORA_FATURA_EDILSIN = 1 THEN 'Evet' ELSE 'Hayır' END, "
    "PUAN_ICIN_ONAY_GEREKLI = CASE WHEN ISNULL(H.PUAN_ICIN_ONAY_GEREKLI, 0) = 0 THEN 'Hayır' ELSE 'Evet' END, "
    "GELIR_KOD = G.KOD + ' ' + G.ACIKLAMA, H.LAB_LISTE, "
    "RENK = CASE WHEN H.IPTAL_FLG = 'E' THEN 1 ELSE 0 END, H.ACIKLAMA, H.GELIR_KOD_ID, "
    "H.DOKTORA_FATURA_EDILSIN, H.EK_ODEME_TUTAR, H.GSS_ISLEM_TIPI "
    "FROM HIZMETLER H (NOLOCK) INNER JOIN HIZMET_TURU HT (NOLOCK) ON HT.KOD_ID = H.TUR_ID "
    "LEFT OUTER JOIN GELIR_KODLARI G (NOLOCK) ON G.ID = H.GELIR_KOD_ID WHERE 1 = 1 ";
// Used as a format string, so a literal percent sign would have to be doubled. It ends inside the
// WHERE clause so that a department's condition can follow.
const char kSelectLinks[] =
    "SELECT SH.SERVIS_ID, S.SERVIS_ADI, SH.IPTAL_FLG, RENK = CASE WHEN SH.IPTAL_FLG = 'E' THEN 1 ELSE 0 END "
    "FROM SERVIS_HIZMET SH (NOLOCK) INNER JOIN SERVIS S (NOLOCK) ON S.SERVIS_ID = SH.SERVIS_ID "
    "WHERE SH.HIZMET_ID = %d ";
const char kIncomeCodes[] =
    "SELECT ID, KOD + ' ' + ACIKLAMA FROM GELIR_KODLARI (NOLOCK) WHERE TIP = 'H' ORDER BY KOD";
// ISNULL turns null into an empty text, so one comparison leaves out both.
const char kLabLists[] =
    "SELECT DISTINCT LAB_LISTE FROM HIZMETLER (NOLOCK) WHERE ISNULL(LAB_LISTE, '') <> '' ORDER BY LAB_LISTE";
const char kServiceTypes[] = "SELECT ADI, KOD_ID FROM HIZMET_TURU (NOLOCK) ORDER BY ADI";

const char kSelectRow[] = "Satır Seçiniz";
const char kNoName[] = "Adını Belirtiniz";
const char kNoCode[] = "Kodunu Belirtiniz";
const char kNoType[] = "Hizmet Türünü Belirtiniz";
const char kNoDepartment[] = "Servis Seçiniz";
const char kNoServiceChosen[] = "Hizmet Seçiniz";
const char kLinked[] = "Seçtiğiniz Servis Zaten Seçilmiş";

CString RowCondition(const char* column, int id) {
    CString condition;
    condition.Format(" AND %s = %d ", column, id);
    return condition;
}
}  // namespace

BEGIN_MESSAGE_MAP(COperHizmetTanimlama, CFDialog)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_HIZMET_LIST, OnServiceChanged)
ON_BN_CLICKED(IDC_HIZMET_KAYDET, OnKaydet)
ON_BN_CLICKED(IDC_HIZMET_IPTAL_ET, OnIptalEt)
ON_BN_CLICKED(IDC_HIZMET_AKTIF_YAP, OnAktifYap)
ON_BN_CLICKED(IDC_HIZMET_SERVIS_EKLE, OnServisEkle)
ON_BN_CLICKED(IDC_HIZMET_SERVIS_IPTAL, OnServisIptal)
ON_BN_CLICKED(IDC_HIZMET_SERVIS_AKTIF, OnServisAktif)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

COperHizmetTanimlama::COperHizmetTanimlama(CWnd* pParent) : CFDialog(IDD, pParent) {}

void COperHizmetTanimlama::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HIZMET_ARA_ADI, m_edAraAdi);
    DDX_Control(pDX, IDC_HIZMET_ARA_KODU, m_edAraKodu);
    DDX_Control(pDX, IDC_HIZMET_ARA_TURU, m_cmbAraTuru);
    DDX_Control(pDX, IDC_HIZMET_ARA_FIYAT, m_edAraFiyat);
    DDX_Control(pDX, IDC_HIZMET_ARA_IPTAL, m_chkAraIptal);
    DDX_Control(pDX, IDC_HIZMET_ARA_AKTIF, m_chkAraAktif);
    DDX_Control(pDX, IDC_HIZMET_LIST, m_List);
    DDX_Control(pDX, IDC_HIZMET_SERVIS_LIST, m_ServisList);
    DDX_Control(pDX, IDC_HIZMET_KODU, m_edKodu);
    DDX_Control(pDX, IDC_HIZMET_ADI, m_edAdi);
    DDX_Control(pDX, IDC_HIZMET_TURU, m_cmbTuru);
    DDX_Control(pDX, IDC_HIZMET_FIYAT, m_edFiyat);
    DDX_Control(pDX, IDC_HIZMET_PUAN, m_edPuan);
    DDX_Control(pDX, IDC_HIZMET_GELIR_KODU, m_cmbGelirKodu);
    DDX_Control(pDX, IDC_HIZMET_LAB_LISTE, m_cmbLabListe);
    DDX_Control(pDX, IDC_HIZMET_PUAN_ONAY, m_chkPuanOnay);
    DDX_Control(pDX, IDC_HIZMET_DOKTORA_FATURA, m_chkDoktoraFatura);
    DDX_Control(pDX, IDC_HIZMET_EK_ODEME, m_edEkOdeme);
    DDX_Control(pDX, IDC_HIZMET_ACIKLAMA, m_edAciklama);
    DDX_Control(pDX, IDC_HIZMET_IPTAL_DURUMU, m_chkIptal);
    DDX_Control(pDX, IDC_HIZMET_GSS_TIPI, m_edGssTipi);
    DDX_Control(pDX, IDC_HIZMET_SERVIS, m_cmbServis);
}

BOOL COperHizmetTanimlama::OnInitDialog() {
    CFDialog::OnInitDialog();
    // Columns of width 0 are not shown but carry values that ShowDetails and OnKaydet read by
    // name, so they cannot be dropped as unused.
    m_List.AddColumn("KOD_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("TUR_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("KOD_TEXT", "Kodu", "", LVCFMT_LEFT, 80, VT_BSTR, 0);
    m_List.AddColumn("ADI", "Adı", "", LVCFMT_LEFT, 200, VT_BSTR, 0);
    m_List.AddColumn("TURU", "Hizmet Türü", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    m_List.AddColumn("IPTAL_FLG", "İptal", "", LVCFMT_LEFT, 60, VT_BSTR, 0);
    m_List.AddColumn("FIYATI", "Fiyat", "", LVCFMT_RIGHT, 80, VT_CY, 0);
    m_List.AddColumn("PUAN", "Puan", "", LVCFMT_RIGHT, 80, VT_I4, 0);
    m_List.AddColumn("DOKTORA_FATURA_EDILSINSTR", "Doktora Fatura Edilsin", "", LVCFMT_LEFT, 200, VT_BSTR, 0);
    m_List.AddColumn("PUAN_ICIN_ONAY_GEREKLI", "Performans İçin Onay Gerekli", "", LVCFMT_LEFT, 120, VT_BSTR, 0);
    m_List.AddColumn("GELIR_KOD", "Gelir Kodu", "", LVCFMT_LEFT, 200, VT_BSTR, 0);
    m_List.AddColumn("LAB_LISTE", "Lab List", "", LVCFMT_LEFT, 80, VT_BSTR, 0);
    m_List.AddColumn("RENK", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("ACIKLAMA", "Açıklama", "", LVCFMT_LEFT, 200, VT_BSTR, 0);
    m_List.AddColumn("GELIR_KOD_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("DOKTORA_FATURA_EDILSIN", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("EK_ODEME_TUTAR", "Ek Ödeme", "", LVCFMT_RIGHT, 0, VT_CY, 0);
    m_List.AddColumn("GSS_ISLEM_TIPI", "GSS İşlem Tipi", "", LVCFMT_LEFT, 0, VT_BSTR, 0);
    m_ServisList.AddColumn("SERVIS_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_ServisList.AddColumn("SERVIS_ADI", "Servis", "", LVCFMT_LEFT, 150, VT_BSTR, 0);
    m_ServisList.AddColumn("IPTAL_FLG", "İptal", "", LVCFMT_LEFT, 60, VT_BSTR, 0);
    m_ServisList.AddColumn("RENK", "", "", LVCFMT_LEFT, 0, VT_I4, 0);

    // The table belongs to the application object; loading it here brings it up to date before
    // both combo boxes are filled from it.
    CTable& types = TheMexorApp().m_HizmetTuruTable;
    types.Load(kServiceTypes, &m_Ado);
    types.FillComboBox(&m_cmbTuru, -1);
    types.FillComboBox(&m_cmbAraTuru, -1);
    // the search's "any type"
    m_cmbAraTuru.SetItemData(m_cmbAraTuru.InsertString(0, ""), 0);
    // SearchSql adds a type condition only for an id above 0, so the blank entry with its 0 leaves
    // the type open.
    m_cmbAraTuru.SetCurSel(0);
    m_cmbGelirKodu.FillFromSql(&m_Ado, kIncomeCodes);
    m_cmbServis.FillLookupSet(&m_Ado, "SERVIS");
    m_Ado.SetSQL(kLabLists);
    if (m_Ado.Refresh())
        for (long r = 0, n = m_Ado.RowCount(); r < n; ++r, m_Ado.MoveNext()) {
            CString entry;
            m_Ado.GetValue(0, entry);
            m_cmbLabListe.AddString(entry);
        }
    return TRUE;
}

// An empty or zero argument adds no condition. With only the active box checked and type 3, the
// statement ends in " AND H.IPTAL_FLG = 'H'  AND H.TUR_ID = 3"; with nothing given it takes the
// services of every type and state.
CString COperHizmetTanimlama::SearchSql(CString name, CString code, BOOL cancelled, BOOL active,
                                        const COleCurrency& price, int typeId) {
    CString sql = kSelectServices;
    if (!name.IsEmpty()) sql += " AND H.ADI LIKE " + LikePattern(name);
    if (!code.IsEmpty()) sql += " AND H.KOD_TEXT LIKE " + LikePattern(code);
    // Both boxes checked, or neither, means either state, so a condition is needed only when they
    // differ. The comparison relies on the caller passing plain TRUE or FALSE.
    if (cancelled != active) sql += cancelled ? " AND H.IPTAL_FLG = 'E' " : " AND H.IPTAL_FLG = 'H' ";
    // Zero stands for "no price given", so it cannot be searched for as a price.
    if (price != COleCurrency()) sql += " AND H.FIYATI = " + SqlMoney(price);
    if (typeId > 0) sql += " AND H.TUR_ID = " + SqlInt(typeId);
    return sql;
}

// The dialog's default command runs the search; the base OnOK is not called, as it would close the
// dialog.
void COperHizmetTanimlama::OnOK() {
    CString name, code;
    m_edAraAdi.GetWindowText(name);
    m_edAraKodu.GetWindowText(code);
    const CString sql = SearchSql(name, code, m_chkAraIptal.GetCheck() == BST_CHECKED,
                                  m_chkAraAktif.GetCheck() == BST_CHECKED, m_edAraFiyat.GetCurrency(),
                                  m_cmbAraTuru.GetSelectedId());
    // The fields and links belong to a row of the old list, so they are emptied before that list
    // is replaced.
    ClearDetails();
    m_List.Refresh(sql, &m_Ado, TRUE);
    // Rows are read again by their id alone: a row the search's conditions
    // no longer take (just cancelled, or just inserted) still comes back.
    m_List.SetSql(kSelectServices, &m_Ado);
    // Puts back the row for entering a new service. It has no KOD_ID, which is how OnKaydet tells
    // an insert from an update.
    m_List.AddSummaryRow(FALSE, FALSE);
}

void COperHizmetTanimlama::OnServiceChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // The list reports other state changes too. Going from row 2 to row 5 also brings a notice
    // that row 2 lost its selection; only a row that has just become selected passes here, so the
    // details are filled once.
    if (change->iItem < 0 || !(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
    ClearDetails();
    int id = 0;
    m_List.GetItemValue(change->iItem, CString("KOD_ID"), id);
    // The new-record row has id 0: its fields stay empty, ready for input.
    if (id > 0) ShowDetails(change->iItem);
}

void COperHizmetTanimlama::ClearDetails() {
    m_edKodu.SetWindowText("");
    m_edAdi.SetWindowText("");
    // With no type selected, OnKaydet refuses to save until one is chosen.
    m_cmbTuru.SetCurSel(-1);
    m_edFiyat.SetCurrency(COleCurrency());
    m_edPuan.SetWindowText("");
    m_cmbGelirKodu.SetCurSel(-1);
    m_cmbLabListe.SetCurSel(-1);
    m_chkPuanOnay.SetCheck(BST_UNCHECKED);
    m_chkDoktoraFatura.SetCheck(BST_UNCHECKED);
    m_edEkOdeme.SetCurrency(COleCurrency());
    m_edAciklama.SetWindowText("");
    m_chkIptal.SetCheck(BST_UNCHECKED);
    m_edGssTipi.SetWindowText("");
    // The links are cleared as well, or those of the previous service would stay beside a new one.
    m_ServisList.DeleteAllItems();
}

// Fills the fields from the list row's own values; only the department links need a query. The
// same few variables are reused from field to field, so each read must stay directly before the
// line that shows it.
void COperHizmetTanimlama::ShowDetails(int row) {
    CString text;
    int number = 0;
    COleCurrency amount;
    m_List.GetItemValue(row, CString("KOD_TEXT"), text);
    m_edKodu.SetWindowText(text);
    m_List.GetItemValue(row, CString("ADI"), text);
    m_edAdi.SetWindowText(text);
    m_List.GetItemValue(row, CString("TUR_ID"), number);
    m_cmbTuru.SelectById(number);
    m_List.GetItemValue(row, CString("FIYATI"), amount);
    m_edFiyat.SetCurrency(amount);
    m_List.GetItemValue(row, CString("PUAN"), number);
    text.Format("%d", number);
    m_edPuan.SetWindowText(text);
    m_List.GetItemValue(row, CString("GELIR_KOD_ID"), number);
    m_cmbGelirKodu.SelectById(number);
    m_List.GetItemValue(row, CString("LAB_LISTE"), text);
    // This combo box was filled with texts alone, so the entry is found by its exact text and not
    // by an id. An empty value selects nothing.
    m_cmbLabListe.SetCurSel(text.IsEmpty() ? -1 : m_cmbLabListe.FindStringExact(-1, text));
    m_List.GetItemValue(row, CString("PUAN_ICIN_ONAY_GEREKLI"), text);
    // The statement returns this flag as the text "Evet" or "Hayır" under the column's own name,
    // so the text is compared; the next flag comes as a number in a hidden column of its own.
    m_chkPuanOnay.SetCheck(text == "Evet" ? BST_CHECKED : BST_UNCHECKED);
    m_List.GetItemValue(row, CString("DOKTORA_FATURA_EDILSIN"), number);
    m_chkDoktoraFatura.SetCheck(number == 1 ? BST_CHECKED : BST_UNCHECKED);
    m_List.GetItemValue(row, CString("EK_ODEME_TUTAR"), amount);
    m_edEkOdeme.SetCurrency(amount);
    m_List.GetItemValue(row, CString("ACIKLAMA"), text);
    m_edAciklama.SetWindowText(text);
    m_List.GetItemValue(row, CString("IPTAL_FLG"), text);
    m_chkIptal.SetCheck(text == "E" ? BST_CHECKED : BST_UNCHECKED);
    m_List.GetItemValue(row, CString("GSS_ISLEM_TIPI"), text);
    m_edGssTipi.SetWindowText(text);

    int id = 0;
    m_List.GetItemValue(row, CString("KOD_ID"), id);
    CString sql;
    sql.Format(kSelectLinks, id);
    m_ServisList.Refresh(sql, &m_Ado, TRUE);
}

// Gives 0 both when no row is selected and when the new-record row is, so callers need one test,
// id <= 0, for "no stored service".
int COperHizmetTanimlama::SelectedServiceId() {
    const int row = m_List.GetSelectedItem();
    int id = 0;
    if (row >= 0) m_List.GetItemValue(row, CString("KOD_ID"), id);
    return id;
}

void COperHizmetTanimlama::RereadService(int row, int id) {
    // Reading through the list's statement also renews the joined and computed columns, such as
    // the type's name and RENK, which the edit fields could not supply.
    m_List.RefreshItem(row, RowCondition("H.KOD_ID", id));
    // The row now stands for a stored service, so after an insert it must no longer count as the
    // new-record row.
    if (CFListCtrl::CItem* item = m_List.GetRowItem(row)) item->m_bNewRecord = 0;
}

// Saves the fields to the selected row's service. The checks come before anything is written, and
// each one that fails shows its message and leaves the input as it is.
void COperHizmetTanimlama::OnKaydet() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox(kSelectRow);
        return;
    }
    CString name, code;
    m_edAdi.GetWindowText(name);
    m_edKodu.GetWindowText(code);
    // Trimmed before the checks, so a name or code of spaces alone is refused and none is stored
    // with outer spaces.
    name.Trim();
    code.Trim();
    if (name.IsEmpty()) {
        AfxMessageBox(kNoName);
        return;
    }
    if (code.IsEmpty()) {
        AfxMessageBox(kNoCode);
        return;
    }
    if (m_cmbTuru.GetCurSel() < 0) {
        AfxMessageBox(kNoType);
        return;
    }
    // The hidden fields go back as the row holds them (an amount in the edit
    // would keep two of money's four decimals).
    CString note, labList;
    COleCurrency extra;
    m_List.GetItemValue(row, CString("ACIKLAMA"), note);
    m_List.GetItemValue(row, CString("EK_ODEME_TUTAR"), extra);
    // With no entry selected labList stays empty, a value kLabLists leaves out of the choices.
    if (m_cmbLabListe.GetCurSel() >= 0) m_cmbLabListe.GetLBText(m_cmbLabListe.GetCurSel(), labList);

    CExecSql exec(&m_Ado);
    exec.SetValue("KOD_TEXT", code);
    exec.SetValue("ADI", name);
    exec.SetValue("IPTAL_FLG", m_chkIptal.GetCheck() == BST_CHECKED ? "E" : "H");
    exec.SetValue("PUAN_ICIN_ONAY_GEREKLI", m_chkPuanOnay.GetCheck() == BST_CHECKED ? 1 : 0);
    exec.SetValue("TUR_ID", m_cmbTuru.GetSelectedId());
    exec.SetValue("FIYATI", &m_edFiyat);
    exec.SetValue("EK_ODEME_TUTAR", extra);
    // GetDlgItemInt returns 0 for an empty or unreadable text, so such a field is saved as 0
    // points.
    exec.SetValue("PUAN", (int)GetDlgItemInt(IDC_HIZMET_PUAN));
    exec.SetValue("ACIKLAMA", note);
    exec.SetValue("USERNAME", TheMexorApp().m_Session.UserName);
    // GETDATE() runs in the database, so the time of the change does not depend on this computer's
    // clock.
    exec.SetValue("UPDATE_TARIH", "GETDATE()", TRUE);
    exec.SetValue("GELIR_KOD_ID", m_cmbGelirKodu.GetSelectedId());
    exec.SetValue("LAB_LISTE", labList);
    exec.SetValue("DOKTORA_FATURA_EDILSIN", m_chkDoktoraFatura.GetCheck() == BST_CHECKED ? 1 : 0);

    int id = 0;
    m_List.GetItemValue(row, CString("KOD_ID"), id);
    // An id above 0 means a stored service and so an update; the new-record row gives 0 and goes
    // on to the insert.
    if (id > 0) {
        exec.SetWhere("KOD_ID", id);
        exec.ExecuteUpdate("HIZMETLER");
        RereadService(row, id);
        return;
    }
    int newId = 0;
    // On failure the row keeps its new-record state and the fields their input, so the save can be
    // repeated.
    if (!exec.ExecuteAddNew("HIZMETLER", &newId) || newId <= 0) return;
    RereadService(row, newId);
    // The insert has used up the new-record row, so another is added for the next service.
    m_List.AddSummaryRow(FALSE, FALSE);
}

// Writes IPTAL_FLG alone: other edits in the fields are neither saved nor cleared.
void COperHizmetTanimlama::SetServiceFlag(const char* flag) {
    const int row = m_List.GetSelectedItem();
    const int id = SelectedServiceId();
    // the new-record row has nothing to cancel
    if (row < 0 || id <= 0) {
        AfxMessageBox(kSelectRow);
        return;
    }
    CExecSql exec(&m_Ado);
    exec.SetValue("IPTAL_FLG", flag);
    exec.SetWhere("KOD_ID", id);
    exec.ExecuteUpdate("HIZMETLER");
    RereadService(row, id);
    // The check box has to follow the flag, because OnKaydet writes IPTAL_FLG from it and would
    // otherwise undo this change.
    m_chkIptal.SetCheck(CString(flag) == "E" ? BST_CHECKED : BST_UNCHECKED);
}

void COperHizmetTanimlama::OnIptalEt() { SetServiceFlag("E"); }
void COperHizmetTanimlama::OnAktifYap() { SetServiceFlag("H"); }

void COperHizmetTanimlama::OnServisEkle() {
    const int department = m_cmbServis.GetSelectedId();
    if (m_cmbServis.GetCurSel() < 0 || department <= 0) {
        AfxMessageBox(kNoDepartment);
        return;
    }
    const int service = SelectedServiceId();
    if (service <= 0) {
        AfxMessageBox(kNoServiceChosen);
        return;
    }
    CString sql;
    // Cancelled links count too, so a department is linked to a service once; a cancelled link is
    // brought back with OnServisAktif, not added again.
    sql.Format("SELECT COUNT(*) FROM SERVIS_HIZMET (NOLOCK) WHERE SERVIS_ID = %d AND HIZMET_ID = %d", department,
               service);
    m_Ado.SetSQL(sql);
    // If the count cannot be read nothing is inserted, since the link might already exist.
    if (!m_Ado.Refresh()) return;
    int links = 0;
    m_Ado.GetValue(0, links);
    if (links > 0) {
        AfxMessageBox(kLinked);
        return;
    }
    CExecSql exec(&m_Ado);
    exec.SetValue("SERVIS_ID", department);
    exec.SetValue("HIZMET_ID", service);
    exec.SetValue("IPTAL_FLG", "H");
    if (!exec.ExecuteInsert("SERVIS_HIZMET")) return;
    // Adds just the new link's row to the list; the list's statement is already tied to the
    // selected service.
    m_ServisList.AppendQuery(RowCondition("SH.SERVIS_ID", department));
}

// Switches the flag of one link, which takes a selected row in both lists: the service from the
// main one, the department from the second.
void COperHizmetTanimlama::SetLinkFlag(const char* flag) {
    const int service = SelectedServiceId();
    if (service <= 0) {
        AfxMessageBox(kNoServiceChosen);
        return;
    }
    const int row = m_ServisList.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox(kNoDepartment);
        return;
    }
    int department = 0;
    m_ServisList.GetItemValue(row, CString("SERVIS_ID"), department);
    CExecSql exec(&m_Ado);
    exec.SetValue("IPTAL_FLG", flag);
    exec.SetWhere("SERVIS_ID", department);
    // Both ids are needed to name the link, as a department can be linked to many services.
    exec.SetWhere("HIZMET_ID", service);
    exec.ExecuteUpdate("SERVIS_HIZMET");
    // The department alone is enough here, because the list's statement already holds the
    // service's id.
    m_ServisList.RefreshItem(row, RowCondition("SH.SERVIS_ID", department));
}

void COperHizmetTanimlama::OnServisIptal() { SetLinkFlag("E"); }
void COperHizmetTanimlama::OnServisAktif() { SetLinkFlag("H"); }

void COperHizmetTanimlama::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // Both lists have their rows drawn through their parent, so the request goes to the list it
    // names; other controls fall to the base class.
    if (nIDCtl == IDC_HIZMET_LIST) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    if (nIDCtl == IDC_HIZMET_SERVIS_LIST) return m_ServisList.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
