/*
 * Edits user groups, the screens granted to them and the users in them. The selected group and
 * unit together key what LoadSelection shows, and a change of either reloads it. Handlers that
 * write run their SQL first and touch the lists only once it succeeded. The view's queries share
 * m_Ado, so values must be copied out before the next query replaces the result. A GRUP_ID of -1
 * means no group, and m_bFilling silences selection notices while rows of the group list are added
 * or removed.
 */
#include "KullaniciYetkiView.h"
#include "MEXORApp.h"
#include "MenuRights.h"
#include "SaglikOcaklariSec.h"
#include "data/ExecSql.h"
#include "data/InstallSettings.h"
#include "data/NextId.h"
#include "data/PasswordHash.h"
#include "data/SqlLiteral.h"

IMPLEMENT_DYNCREATE(CKullaniciYetkiView, CFormView)

namespace {
// GRUP_BIRIM_USER.USERNAME
const int kUserNameLength = 50;
// Text of the E/H cell for a granted screen. An empty cell means not granted, and OnScreenClick
// decides between insert and delete by that alone.
const char kGranted[] = "<>";
const char kSureToDelete[] = "Silmek İstediğinizden Emin misiniz";
const char kNoResetValue[] = "Şifre Sıfırlama Değeri Tanımlanmamış. Sistem Yöneticisine Haber Veriniz";
}  // namespace

BEGIN_MESSAGE_MAP(CKullaniciYetkiView, CFormView)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_YETKI_GRUPLAR, OnGroupChanged)
ON_CBN_SELCHANGE(IDC_YETKI_SAGLIK_OCAGI, OnUnitChanged)
ON_NOTIFY(NM_CLICK, IDC_YETKI_EKRANLAR, OnScreenClick)
ON_NOTIFY(NM_DBLCLK, IDC_YETKI_LAB, OnTubeDblClk)
ON_BN_CLICKED(IDC_YETKI_GRUP_EKLE, OnGrupEkle)
ON_BN_CLICKED(IDC_YETKI_GRUP_DEGISTIR, OnGrupDegistir)
ON_BN_CLICKED(IDC_YETKI_GRUP_SIL, OnGrupSil)
ON_BN_CLICKED(IDC_YETKI_GRUBA_KOY, OnGrubaKoy)
ON_BN_CLICKED(IDC_YETKI_GRUPTAN_AL, OnGruptanAl)
ON_BN_CLICKED(IDC_YETKI_YENI_KULLANICI, OnYeniKullanici)
ON_BN_CLICKED(IDC_YETKI_BUL, OnKullaniciBul)
ON_BN_CLICKED(IDC_YETKI_KULLANICI_SIL, OnKullaniciSil)
ON_BN_CLICKED(IDC_YETKI_SIFRE_SIFIRLA, OnSifreSifirla)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CKullaniciYetkiView::CKullaniciYetkiView() : CFormView(IDD) {}

// UpdateData moves all the text fields at once. The group and search handlers read just their own
// field with GetDlgItemText instead.
void CKullaniciYetkiView::DoDataExchange(CDataExchange* pDX) {
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_YETKI_SAGLIK_OCAGI, m_cmbSaglikOcagi);
    DDX_Control(pDX, IDC_YETKI_GRUPLAR, m_lstGruplar);
    DDX_Control(pDX, IDC_YETKI_EKRANLAR, m_lstEkranlar);
    DDX_Control(pDX, IDC_YETKI_GRUPSUZ, m_lstGrupsuz);
    DDX_Control(pDX, IDC_YETKI_GRUBA_BAGLI, m_lstGrubaBagli);
    DDX_Control(pDX, IDC_YETKI_LAB, m_lstLab);
    DDX_Text(pDX, IDC_YETKI_GRUP_ADI, m_strGrupAdi);
    DDX_Text(pDX, IDC_YETKI_ADI, m_strAdi);
    DDX_Text(pDX, IDC_YETKI_SOYADI, m_strSoyadi);
    DDX_Text(pDX, IDC_YETKI_BUL_ADI, m_strBulAdi);
}

// The base call comes first because its data exchange attaches the list and combo members to their
// controls. Columns must exist before rows are filled in, and the units are filled before
// LoadSelection reads the selected one.
void CKullaniciYetkiView::OnInitialUpdate() {
    CFormView::OnInitialUpdate();
    // Columns of width 0 are hidden from the user but carry the keys (GRUP_ID, MENU_ID, TUP_ID)
    // that the handlers read back from a row.
    m_lstGruplar.AddColumn("GRUP_ID", "GRUP_ID", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_lstGruplar.AddColumn("GRUP_ADI", "Grup Adı", "", LVCFMT_LEFT, 250, VT_BSTR, 0);
    m_lstEkranlar.AddColumn("EKRAN", "Ekranlar", "", LVCFMT_LEFT, 200, VT_BSTR, 0);
    m_lstEkranlar.AddColumn("EH", "E/H", "", LVCFMT_CENTER, 50, VT_BSTR, 0);
    m_lstEkranlar.AddColumn("MENU_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_lstGrupsuz.AddColumn("USERNAME", "System Kullanıcı", "", LVCFMT_LEFT, 150, VT_BSTR, 0);
    m_lstGrubaBagli.AddColumn("USERNAME", "Kullanıcı Adı", "", LVCFMT_LEFT, 200, VT_BSTR, 0);
    m_lstLab.AddColumn("TUP_ID", "TupID", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_lstLab.AddColumn("ADI", "Adı", "", LVCFMT_LEFT, 200, VT_BSTR, 0);
    FillGroups();
    FillTubes();
    FillScreens();
    FillUngrouped();
    FillUnits();
    LoadSelection();
}

// --- filling

void CKullaniciYetkiView::FillGroups() {
    // Deleting and inserting rows can raise item-changed notices; the flag keeps OnGroupChanged
    // from querying through m_Ado while its result is still being read here.
    m_bFilling = TRUE;
    m_lstGruplar.DeleteAllItems();
    int row = 0;
    // A built-in role's id is its index in kRoleNames, so these rows come first and need no
    // database row. The defined groups continue at the next row and are still added to the roles
    // if nothing else is; a failed query leaves the roles alone in the list.
    for (int id = 0; id < (int)(sizeof kRoleNames / sizeof kRoleNames[0]); ++id, ++row) {
        m_lstGruplar.InsertItem(row, id);
        m_lstGruplar.SetItemText(row, 1, kRoleNames[id]);
        m_lstGruplar.SetItemColor(row, 11);
    }
    m_Ado.SetSQL("SELECT GRUP_ID, GRUP_ADI FROM GRUP_BIRIM (NOLOCK) ORDER BY GRUP_ADI");
    if (m_Ado.Refresh()) {
        for (long r = 0; r < m_Ado.RowCount(); ++r, m_Ado.MoveNext(), ++row) {
            int id = 0;
            CString name;
            m_Ado.GetValue("GRUP_ID", id);
            m_Ado.GetValue("GRUP_ADI", name);
            m_lstGruplar.InsertItem(row, id);
            m_lstGruplar.SetItemText(row, 1, name);
        }
    }
    m_bFilling = FALSE;
}

// Puts a caption row before each run of screens with the same m_strGrup: groups A, A, B give five
// rows, caption A, two screens, caption B, one screen. Only neighbours are compared, so a group
// whose screens are not adjacent in m_MenuList gets a caption for each run.
void CKullaniciYetkiView::FillScreens() {
    m_lstEkranlar.DeleteAllItems();
    const auto& screens = TheMexorApp().m_MenuList;
    CString caption;
    int row = 0;
    for (INT_PTR i = 0; i < screens.GetSize(); ++i) {
        const CMEXORApp::CMenuMexor* s = screens[i];
        // The test for the first entry gives it a caption even when its group name is empty and so
        // equals the initial caption.
        if (i == 0 || s->m_strGrup != caption) {
            caption = s->m_strGrup;
            m_lstEkranlar.InsertItem(row, caption);
            // Menu id 0 marks a caption row; LoadSelection and OnScreenClick skip ids that are not
            // positive.
            m_lstEkranlar.SetItemText(row, 2, 0);
            m_lstEkranlar.SetCellColor(row, 0, 12);
            ++row;
        }
        CString text;
        text.Format("     %s", s->m_strEkran.GetString());
        m_lstEkranlar.InsertItem(row, text);
        m_lstEkranlar.SetItemText(row, 2, s->m_nMenuId);
        ++row;
    }
}

// Shows the rows that OnGrubaKoy can assign and OnKullaniciSil can delete; both repeat the GRUP_ID
// = -1 condition in their SQL.
void CKullaniciYetkiView::FillUngrouped() {
    m_lstGrupsuz.Refresh("SELECT USERNAME FROM GRUP_BIRIM_USER (NOLOCK) WHERE GRUP_ID = -1 ORDER BY USERNAME", &m_Ado,
                         TRUE);
}

void CKullaniciYetkiView::FillTubes() {
    m_lstLab.Refresh("SELECT TUP_ID, ADI FROM LAB_TUPLERI (NOLOCK)", &m_Ado, TRUE);
}

// Fills the combo and m_Units together, since each item's data points into that array. The
// session's own unit is preselected if it is in the table; otherwise no unit is selected here.
void CKullaniciYetkiView::FillUnits() {
    m_cmbSaglikOcagi.ResetContent();
    m_Units.RemoveAll();
    m_Ado.SetSQL("SELECT BIRIM_KOD, BIRIM_ADI FROM SAGLIK_OCAKLARI (NOLOCK) ORDER BY BIRIM_ADI");
    const CString& own = TheMexorApp().m_Session.BIRIM_KOD;
    if (!m_Ado.Refresh()) return;
    for (long r = 0; r < m_Ado.RowCount(); ++r, m_Ado.MoveNext()) {
        CString code, name;
        m_Ado.GetValue("BIRIM_KOD", code);
        m_Ado.GetValue("BIRIM_ADI", name);
        const int at = m_cmbSaglikOcagi.AddString(code + " " + name);
        // the item data is the code's index (a code is no number that fits a slot)
        m_cmbSaglikOcagi.SetItemData(at, (DWORD_PTR)m_Units.Add(code));
        if (code == own) m_cmbSaglikOcagi.SetCurSel(at);
    }
}

// Returns -1 when no row is selected. Id 0 is a real group, the first built-in role, so callers
// test for a negative value and not for zero.
int CKullaniciYetkiView::SelectedGroup() {
    const int row = m_lstGruplar.GetSelectedItem();
    if (row < 0) return -1;
    int id = -1;
    m_lstGruplar.GetItemValue(row, CString("GRUP_ID"), id);
    return id;
}

// Gives an empty string when nothing is selected. The range check also covers the -1 that
// GetItemData returns on error.
CString CKullaniciYetkiView::SelectedUnit() {
    const int at = m_cmbSaglikOcagi.GetCurSel();
    if (at < 0) return CString();
    const INT_PTR i = (INT_PTR)m_cmbSaglikOcagi.GetItemData(at);
    return i >= 0 && i < m_Units.GetSize() ? m_Units[i] : CString();
}

void CKullaniciYetkiView::FillGroupUsers(int grupId, const CString& unit) {
    CString sql;
    sql.Format("SELECT USERNAME FROM GRUP_BIRIM_USER (NOLOCK) WHERE GRUP_ID = %s AND BIRIM_KOD = %s ORDER BY USERNAME",
               SqlInt(grupId).GetString(), SqlText(unit).GetString());
    m_lstGrubaBagli.Refresh(sql, &m_Ado, TRUE);
}

// Reloads the users and the grants for the current group and unit. Without a group the user list
// is emptied and no query is run.
void CKullaniciYetkiView::LoadSelection() {
    const int grupId = SelectedGroup();
    if (grupId < 0) {
        m_lstGrubaBagli.DeleteAllItems();
        return;
    }
    const CString unit = SelectedUnit();
    // Must finish before the grants query below, because both use m_Ado.
    FillGroupUsers(grupId, unit);
    const int eh = m_lstEkranlar.FindColumn("EH");
    // Old marks are cleared before the query, so if it fails the grants of the previous selection
    // do not stay on screen.
    for (int row = 0; row < m_lstEkranlar.GetItemCount(); ++row) m_lstEkranlar.SetItemText(row, eh, "");
    CString sql;
    sql.Format("SELECT MENU_ID FROM GRUP_BIRIM_MENU (NOLOCK) WHERE GRUP_ID = %s AND BIRIM_KOD = %s",
               SqlInt(grupId).GetString(), SqlText(unit).GetString());
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh()) return;
    for (long r = 0; r < m_Ado.RowCount(); ++r, m_Ado.MoveNext()) {
        int menuId = 0;
        m_Ado.GetValue("MENU_ID", menuId);
        // Each granted id is compared with all rows and the scan does not stop at a match, so a
        // screen listed under two captions is marked in both places.
        for (int row = 0; row < m_lstEkranlar.GetItemCount(); ++row) {
            int id = 0;
            m_lstEkranlar.GetItemValue(row, CString("MENU_ID"), id);
            if (id > 0 && id == menuId) m_lstEkranlar.SetItemText(row, eh, kGranted);
        }
    }
}

// Moving the selection raises one notice for the row that loses it and one for the row that gains
// it. The XOR keeps only changes of the selected bit: focused (1) to focused and selected (3)
// differs by 2 and loads, while a change of focus alone does not.
void CKullaniciYetkiView::OnGroupChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    if (m_bFilling || change->iItem < 0 || ((change->uNewState ^ change->uOldState) & LVIS_SELECTED) == 0) return;
    LoadSelection();
}

void CKullaniciYetkiView::OnUnitChanged() { LoadSelection(); }

// --- helpers

BOOL CKullaniciYetkiView::Run(const CString& sql) {
    CExecSql exec(&m_Ado);
    return exec.Execute(sql);
}

// The affected count belongs to the last statement on m_Ado, so it is read straight after Run.
BOOL CKullaniciYetkiView::RunOnRows(const CString& sql) {
    // Another operator may have changed the rows since the lists were filled:
    // an update that found none did nothing, and nothing is shown as done.
    return Run(sql) && m_Ado.GetRecordsAffected() > 0;
}

// Replaces the result held by the query object passed in; a caller must have finished reading its
// earlier rows.
BOOL CKullaniciYetkiView::UserExists(CAdoCtrl& query, const CString& name) {
    CString sql;
    sql.Format("SELECT COUNT(*) AS SAYI FROM GRUP_BIRIM_USER (NOLOCK) WHERE USERNAME = %s", SqlText(name).GetString());
    query.SetSQL(sql);
    // a count that cannot be read takes no name
    if (!query.Refresh() || query.RowCount() < 1) return TRUE;
    int count = 0;
    query.GetValue("SAYI", count);
    return count > 0;
}

// Ignores a negative row, so the result of FindRow can be passed in unchecked. On the group list
// the new state also raises OnGroupChanged, which loads that group.
void CKullaniciYetkiView::Select(CFListCtrl& list, int row) {
    if (row < 0) return;
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.EnsureVisible(row, FALSE);
}

int CKullaniciYetkiView::FindRow(CFListCtrl& list, LPCTSTR field, const CString& text) {
    for (int row = 0; row < list.GetItemCount(); ++row) {
        CString value;
        list.GetItemValue(row, CString(field), value);
        if (value == text) return row;
    }
    return -1;
}

// --- grants

void CKullaniciYetkiView::OnScreenClick(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* notice = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR);
    const int row = notice->iItem;
    const int eh = m_lstEkranlar.FindColumn("EH");
    // Only a click in the E/H column toggles a grant; one on the screen's name changes nothing.
    if (row < 0 || m_lstEkranlar.GetClickedColumn(notice) != eh) return;
    int menuId = 0;
    m_lstEkranlar.GetItemValue(row, CString("MENU_ID"), menuId);
    const int grupId = SelectedGroup();
    if (menuId <= 0 || grupId < 0) return;
    const CString unit = SelectedUnit();
    CString mark, sql;
    m_lstEkranlar.GetItemValue(row, CString("EH"), mark);
    // The shown mark picks the statement: an empty cell inserts the grant, a marked one deletes it
    // for this group, screen and unit.
    if (mark.IsEmpty())
        sql.Format("INSERT INTO GRUP_BIRIM_MENU (GRUP_ID, MENU_ID, BIRIM_KOD) VALUES (%s, %s, %s)",
                   SqlInt(grupId).GetString(), SqlInt(menuId).GetString(), SqlText(unit).GetString());
    else
        sql.Format("DELETE FROM GRUP_BIRIM_MENU WHERE GRUP_ID = %s AND MENU_ID = %s AND BIRIM_KOD = %s",
                   SqlInt(grupId).GetString(), SqlInt(menuId).GetString(), SqlText(unit).GetString());
    // Stops before the mark changes if the statement failed. Run is enough here: a delete that
    // finds no row still leaves the screen without a grant, as the cleared mark then shows.
    if (!Run(sql)) return;
    m_lstEkranlar.SetItemText(row, eh, mark.IsEmpty() ? kGranted : "");
}

// Opens the unit dialog for the selected tube and group. Both must be selected; the unit chosen in
// the combo plays no part.
void CKullaniciYetkiView::OnTubeDblClk(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const int row = m_lstLab.GetSelectedItem();
    const int grupId = SelectedGroup();
    if (row < 0 || grupId < 0) return;
    int tupId = 0;
    m_lstLab.GetItemValue(row, CString("TUP_ID"), tupId);
    CSaglikOcaklariSec dlg(grupId, tupId);
    dlg.DoModal();
}

// --- groups

void CKullaniciYetkiView::OnGrupEkle() {
    GetDlgItemText(IDC_YETKI_GRUP_ADI, m_strGrupAdi);
    CString name = m_strGrupAdi;
    name.Trim();
    if (name.IsEmpty()) return;
    // An id of 0 or less is taken as failure, and no group is written.
    const int id = GetNextId("GRUP_BIRIM");
    if (id <= 0) return;
    CString sql;
    sql.Format("INSERT INTO GRUP_BIRIM (GRUP_ADI, GRUP_ID) VALUES (%s, %s)", SqlText(name).GetString(),
               SqlInt(id).GetString());
    if (!Run(sql)) return;
    // The new group goes to the end of the list and takes its place by name only at the next
    // FillGroups.
    const int row = m_lstGruplar.GetItemCount();
    m_bFilling = TRUE;
    m_lstGruplar.InsertItem(row, id);
    m_lstGruplar.SetItemText(row, 1, name);
    m_bFilling = FALSE;
}

void CKullaniciYetkiView::OnGrupDegistir() {
    GetDlgItemText(IDC_YETKI_GRUP_ADI, m_strGrupAdi);
    CString name = m_strGrupAdi;
    name.Trim();
    const int grupId = SelectedGroup();
    // the built-in roles keep their names
    if (name.IsEmpty() || grupId < kFirstDefinedGroup) return;
    CString sql;
    sql.Format("UPDATE GRUP_BIRIM SET GRUP_ADI = %s WHERE GRUP_ID = %s", SqlText(name).GetString(),
               SqlInt(grupId).GetString());
    if (!RunOnRows(sql)) return;
    // Rebuilding puts the new name in its sorted place but drops the selection, so LoadSelection
    // then empties the user list.
    FillGroups();
    LoadSelection();
}

void CKullaniciYetkiView::OnGrupSil() {
    const int row = m_lstGruplar.GetSelectedItem();
    const int grupId = SelectedGroup();
    if (row < 0) return;
    if (AfxMessageBox(kSureToDelete, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    CString sql;
    // No unit is named in the condition, so a user of this group in any unit blocks the deletion,
    // even one not in the list now shown.
    sql.Format("SELECT COUNT(*) AS SAYI FROM GRUP_BIRIM_USER (NOLOCK) WHERE GRUP_ID = %s", SqlInt(grupId).GetString());
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh() || m_Ado.RowCount() < 1) return;
    int users = 0;
    m_Ado.GetValue("SAYI", users);
    if (users > 0) {
        AfxMessageBox("Grubu Bağlı Kullanıcılar Var. Silemezsiniz");
        return;
    }
    // A built-in role has no row to delete and stays in the list.
    if (grupId < kFirstDefinedGroup) return;
    // its grants of screens and tubes stay
    sql.Format("DELETE FROM GRUP_BIRIM WHERE GRUP_ID = %s", SqlInt(grupId).GetString());
    if (!Run(sql)) return;
    // The flag holds back the notice for the removed row; LoadSelection then runs once, after the
    // list has settled.
    m_bFilling = TRUE;
    m_lstGruplar.DeleteItem(row);
    m_bFilling = FALSE;
    LoadSelection();
}

// --- users

void CKullaniciYetkiView::OnGrubaKoy() {
    const int grupId = SelectedGroup();
    if (grupId < 0) {
        AfxMessageBox("Grup Seçiniz");
        return;
    }
    const int row = m_lstGrupsuz.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox("Kullanıcı Seçiniz");
        return;
    }
    CString user;
    m_lstGrupsuz.GetItemValue(row, CString("USERNAME"), user);
    const CString unit = SelectedUnit();
    CString sql;
    // The condition on GRUP_ID = -1 guards against a stale list: if another operator has already
    // placed the user, no row matches, RunOnRows returns FALSE and both lists stay as they are.
    sql.Format("UPDATE GRUP_BIRIM_USER SET GRUP_ID = %s, BIRIM_KOD = %s WHERE USERNAME = %s AND GRUP_ID = -1",
               SqlInt(grupId).GetString(), SqlText(unit).GetString(), SqlText(user).GetString());
    if (!RunOnRows(sql)) return;
    FillGroupUsers(grupId, unit);
    m_lstGrupsuz.DeleteItem(row);
}

void CKullaniciYetkiView::OnGruptanAl() {
    const int grupId = SelectedGroup();
    if (grupId < 0) {
        AfxMessageBox("Grup Seçiniz");
        return;
    }
    const int row = m_lstGrubaBagli.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox("Kullanıcı Seçiniz");
        return;
    }
    CString user;
    m_lstGrubaBagli.GetItemValue(row, CString("USERNAME"), user);
    CString sql;
    // the unit stays
    sql.Format("UPDATE GRUP_BIRIM_USER SET GRUP_ID = -1 WHERE USERNAME = %s AND GRUP_ID = %s AND BIRIM_KOD = %s",
               SqlText(user).GetString(), SqlInt(grupId).GetString(), SqlText(SelectedUnit()).GetString());
    if (!RunOnRows(sql)) return;
    m_lstGrubaBagli.DeleteItem(row);
    // Read again instead of adding one row, which keeps the list sorted by name.
    FillUngrouped();
}

// Lists names from the shortest to the numbered ones. For "AB" and "CD" they are AB, ABC, ABCD,
// then ABCD1 to ABCD99, 102 in all. A name over kUserNameLength is left out rather than cut, so a
// very long first name gives an empty list.
std::vector<CString> CKullaniciYetkiView::UserNameCandidates(const CString& adi, const CString& soyadi) {
    std::vector<CString> out;
    auto add = [&out](const CString& name) {
        if (name.GetLength() <= kUserNameLength) out.push_back(name);
    };
    add(adi);
    for (int n = 1; n <= soyadi.GetLength(); ++n) add(adi + soyadi.Left(n));
    for (int i = 1; i <= 99; ++i) {
        CString name;
        name.Format("%s%s%d", adi.GetString(), soyadi.GetString(), i);
        add(name);
    }
    return out;
}

// Returns the first candidate not in the table, with up to one query for each. UserExists reports
// a failed query as taken, so an unreachable database ends in an empty string just as a full set
// of taken names does.
CString CKullaniciYetkiView::FreeUserName(CAdoCtrl& query, const CString& adi, const CString& soyadi) {
    for (const CString& candidate : UserNameCandidates(adi, soyadi))
        if (!UserExists(query, candidate)) return candidate;
    return CString();
}

void CKullaniciYetkiView::OnYeniKullanici() {
    UpdateData(TRUE);
    CString adi = m_strAdi, soyadi = m_strSoyadi;
    adi.Trim();
    soyadi.Trim();
    if (adi.IsEmpty()) {
        AfxMessageBox("Adını Giriniz");
        return;
    }
    if (soyadi.IsEmpty()) {
        AfxMessageBox("Soyadını Giriniz");
        return;
    }
    const CString name = FreeUserName(m_Ado, adi, soyadi);
    if (name.IsEmpty()) {
        AfxMessageBox("Kullanıcı İsmi Oluşturulamadı");
        return;
    }
    // the first password is the user name, stored as its hash
    const CString hash = CPasswordHash::Make(name);
    // Without a hash no user is inserted, so no account is stored with an empty password.
    if (hash.IsEmpty()) return;
    CString sql;
    // A new user starts with no unit and GRUP_ID -1, which is why refilling the ungrouped list is
    // enough to show it.
    sql.Format("INSERT INTO GRUP_BIRIM_USER (USERNAME, PASSWORD, BIRIM_KOD, GRUP_ID) VALUES (%s, %s, '', -1)",
               SqlText(name).GetString(), SqlText(hash).GetString());
    if (!Run(sql)) return;
    FillUngrouped();
    UpdateData(FALSE);
}

void CKullaniciYetkiView::OnKullaniciBul() {
    GetDlgItemText(IDC_YETKI_BUL_ADI, m_strBulAdi);
    if (m_strBulAdi.IsEmpty()) {
        AfxMessageBox("Kullanıcı Adını Giriniz");
        return;
    }
    CString sql;
    sql.Format("SELECT USERNAME, BIRIM_KOD, GRUP_ID FROM GRUP_BIRIM_USER (NOLOCK) WHERE USERNAME = %s",
               SqlText(m_strBulAdi).GetString());
    m_Ado.SetSQL(sql);
    if (!m_Ado.Refresh() || m_Ado.RowCount() < 1) {
        AfxMessageBox("Kullanıcı Bulunamadı");
        return;
    }
    // Copied out now, because LoadSelection below runs its own queries on m_Ado and replaces this
    // result.
    CString user, unit;
    int grupId = -1;
    m_Ado.GetValue("USERNAME", user);
    m_Ado.GetValue("BIRIM_KOD", unit);
    m_Ado.GetValue("GRUP_ID", grupId);
    if (unit.IsEmpty()) {
        Select(m_lstGrupsuz, FindRow(m_lstGrupsuz, "USERNAME", user));
        return;
    }
    // The unit is matched by its code in m_Units, not by the combo's text, which also contains the
    // name. It is set before the group, since both key the user list.
    for (int at = 0; at < m_cmbSaglikOcagi.GetCount(); ++at) {
        const INT_PTR i = (INT_PTR)m_cmbSaglikOcagi.GetItemData(at);
        if (i >= 0 && i < m_Units.GetSize() && m_Units[i] == unit) m_cmbSaglikOcagi.SetCurSel(at);
    }
    LoadSelection();
    for (int row = 0; row < m_lstGruplar.GetItemCount(); ++row) {
        int id = -1;
        m_lstGruplar.GetItemValue(row, CString("GRUP_ID"), id);
        if (id == grupId) {
            Select(m_lstGruplar, row);
            break;
        }
    }
    // Selecting a group that was already selected raises no notice, so the load is called
    // outright. It refills the user list and therefore has to come before the user's row is looked
    // up and selected.
    LoadSelection();
    Select(m_lstGrubaBagli, FindRow(m_lstGrubaBagli, "USERNAME", user));
}

void CKullaniciYetkiView::OnKullaniciSil() {
    const int row = m_lstGrupsuz.GetSelectedItem();
    if (row < 0) return;
    if (AfxMessageBox(kSureToDelete, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    CString user;
    m_lstGrupsuz.GetItemValue(row, CString("USERNAME"), user);
    CString sql;
    // Only ungrouped rows are deleted; a row of the same name that belongs to a group survives.
    sql.Format("DELETE FROM GRUP_BIRIM_USER WHERE USERNAME = %s AND GRUP_ID = -1", SqlText(user).GetString());
    if (!Run(sql)) return;
    m_lstGrupsuz.DeleteItem(row);
}

// Works on the user selected in the group's list. The hash is made before any SQL runs, so a
// failure there leaves the old password in place.
void CKullaniciYetkiView::OnSifreSifirla() {
    const int row = m_lstGrubaBagli.GetSelectedItem();
    if (row < 0) return;
    if (AfxMessageBox("Şifresi Sıfırlanacak Devam Etmek İstiyor musunuz", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // no value is built in: without the setting nothing is reset
    const CString value = CInstallSettings::Get(CInstallSettings::kPasswordResetValue);
    if (value.IsEmpty()) {
        AfxMessageBox(kNoResetValue);
        return;
    }
    const CString hash = CPasswordHash::Make(value);
    if (hash.IsEmpty()) return;
    CString user;
    m_lstGrubaBagli.GetItemValue(row, CString("USERNAME"), user);
    CString sql;
    // every row of the name: the login tries them all
    sql.Format("UPDATE GRUP_BIRIM_USER SET PASSWORD = %s WHERE USERNAME = %s", SqlText(hash).GetString(),
               SqlText(user).GetString());
    // The message with the new value appears only if at least one row was changed; a user deleted
    // in the meantime gives no message.
    if (!RunOnRows(sql)) return;
    AfxMessageBox("Kullanıcının Yeni Şifresi " + value + " Yapıldı");
}

// Windows sends the draw request of an owner-drawn list to its parent, so the view passes each one
// on to the list with that id. A further owner-drawn list needs its own case here, or it falls to
// the base class.
void CKullaniciYetkiView::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    switch (nIDCtl) {
    case IDC_YETKI_GRUPLAR: return m_lstGruplar.OnDrawItem(nIDCtl, lpDrawItemStruct);
    case IDC_YETKI_EKRANLAR: return m_lstEkranlar.OnDrawItem(nIDCtl, lpDrawItemStruct);
    case IDC_YETKI_GRUPSUZ: return m_lstGrupsuz.OnDrawItem(nIDCtl, lpDrawItemStruct);
    case IDC_YETKI_GRUBA_BAGLI: return m_lstGrubaBagli.OnDrawItem(nIDCtl, lpDrawItemStruct);
    case IDC_YETKI_LAB: return m_lstLab.OnDrawItem(nIDCtl, lpDrawItemStruct);
    default: CFormView::OnDrawItem(nIDCtl, lpDrawItemStruct);
    }
}
