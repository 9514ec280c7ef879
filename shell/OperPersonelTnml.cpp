/*
 * Keeps a staff list, the edit fields under it and two tables, PERSONEL and GRUP_BIRIM_USER, in
 * step. A search fills the list and ends it with a blank row; selecting a row copies its cells
 * into the fields, and saving reads the fields back. The selected row's PERSONEL_ID decides
 * between update and insert: above 0 it is an existing member, otherwise a new one. After a save
 * the row is read again from the database, because user creation and the next save take their
 * values from the list's cells. m_bFilling mutes selection notices while the list is being
 * refilled.
 */
#include "OperPersonelTnml.h"
#include "KullaniciYetkiView.h"
#include "data/LikePattern.h"
#include "data/ExecSql.h"
#include "data/GlobalHelpers.h"
#include "data/NextId.h"
#include "data/PasswordHash.h"
#include "data/SqlLiteral.h"

namespace {
// The web-service password never lands in the list: a set one shows as this.
const char kMaskedPassword[] = "******";

// Shared by the search and the single-row reread, so both give the same columns. The closing 1 = 1
// lets every further condition start with AND. The inner join drops a member whose BIRIM_KOD has
// no health centre, while the outer join keeps one without a matching SUBE_ID. A null flag reads
// as 'Hayır', and a null GOREV_DISINDA gives RENK 0.
const char kRowSql[] =
    "SELECT P.PERSONEL_ID, P.ADI, P.SOYADI, P.TC_NO, P.DIPLOMA_NO, "
    "SIFRE = CASE WHEN ISNULL(P.SIFRE, '') = '' THEN '' ELSE '******' END, "
    "DIS_DOKTORU = CASE WHEN P.DIS_DOKTORU = 'E' THEN 'Evet' ELSE 'Hayır' END, "
    "PRATISYEN_HEKIM = CASE WHEN P.PRATISYEN_HEKIM = 'E' THEN 'Evet' ELSE 'Hayır' END, "
    "S.BIRIM_ADI, B.StBirimAdi, P.GOREVI, P.USERNAME, P.GOREV_DISINDA, "
    "RENK = CASE WHEN P.GOREV_DISINDA = 'E' THEN 1 ELSE 0 END, P.BIRIM_KOD "
    "FROM PERSONEL P (NOLOCK) INNER JOIN SAGLIK_OCAKLARI S (NOLOCK) ON S.BIRIM_KOD = P.BIRIM_KOD "
    "LEFT OUTER JOIN QTL_Birimler B (NOLOCK) ON B.InBirimID = P.SUBE_ID WHERE 1 = 1";

// A typed name's condition; none when nothing is left of it.
CString NameCondition(const char* column, CString text) {
    ToSqlLikeText(text);
    if (text.IsEmpty()) return CString();
    // The column goes into the statement as it stands; the callers pass fixed names only.
    return CString(" AND ") + column + " LIKE " + LikePattern(text);
}

// The tables keep these flags as 'E' or 'H'; any nonzero value counts as ticked.
const char* Flag(int ticked) { return ticked ? "E" : "H"; }
}  // namespace

BEGIN_MESSAGE_MAP(COperPersonelTnml, CFDialog)
ON_BN_CLICKED(IDC_PERS_KAYDET, OnKaydet)
ON_BN_CLICKED(IDC_PERS_KULLANICI_OLUSTUR, OnKullaniciOlustur)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_PERS_LIST, OnItemChanged)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

COperPersonelTnml::COperPersonelTnml(CWnd* pParent) : CFDialog(IDD, pParent) {}

// The strings and check values are copies that move only on UpdateData, and then all together in
// one direction. The combos and the list are live controls, so their selection is not touched by
// it.
void COperPersonelTnml::DoDataExchange(CDataExchange* pDX) {
    CFDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PERS_BUL_ADI, m_strBulAdi);
    DDX_Text(pDX, IDC_PERS_BUL_SOYADI, m_strBulSoyadi);
    DDX_Control(pDX, IDC_PERS_BUL_SAGLIK_OCAGI, m_cmbBulSaglikOcagi);
    DDX_Check(pDX, IDC_PERS_SADECE_AKTIF, m_bSadeceAktif);
    DDX_Control(pDX, IDC_PERS_LIST, m_List);
    DDX_Text(pDX, IDC_PERS_ADI, m_strAdi);
    DDX_Text(pDX, IDC_PERS_SOYADI, m_strSoyadi);
    DDX_Text(pDX, IDC_PERS_TC_NO, m_strTcNo);
    DDX_Text(pDX, IDC_PERS_DIPLOMA_NO, m_strDiplomaNo);
    DDX_Control(pDX, IDC_PERS_SAGLIK_OCAGI, m_cmbSaglikOcagi);
    DDX_Check(pDX, IDC_PERS_GOREV_DISINDA, m_bGorevDisinda);
    DDX_Check(pDX, IDC_PERS_DIS_DOKTORU, m_bDisDoktoru);
    DDX_Check(pDX, IDC_PERS_PRATISYEN, m_bPratisyen);
    DDX_Text(pDX, IDC_PERS_WEB_SIFRE, m_strSifre);
    DDX_Text(pDX, IDC_PERS_KULLANICI_ADI, m_strKullaniciAdi);
}

BOOL COperPersonelTnml::OnInitDialog() {
    CFDialog::OnInitDialog();
    // every centre, none chosen
    m_cmbBulSaglikOcagi.FillHealthCentres(&m_Ado, "");
    m_cmbSaglikOcagi.FillHealthCentres(&m_Ado, "");
    // Column names must match the names kRowSql returns, since the cells are later looked up by
    // them. The columns of width 0 (PERSONEL_ID, RENK, BIRIM_KOD) carry data for the code and are
    // not seen by the user.
    m_List.AddColumn("PERSONEL_ID", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("ADI", "Adı", "", LVCFMT_LEFT, 120, VT_BSTR, 0);
    m_List.AddColumn("SOYADI", "Soyadı", "", LVCFMT_LEFT, 120, VT_BSTR, 0);
    m_List.AddColumn("TC_NO", "Tc No", "", LVCFMT_LEFT, 80, VT_BSTR, 0);
    m_List.AddColumn("DIPLOMA_NO", "Diploma No", "", LVCFMT_LEFT, 80, VT_BSTR, 0);
    m_List.AddColumn("SIFRE", "Web Şifre", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    m_List.AddColumn("DIS_DOKTORU", "Diş Doktoru", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    m_List.AddColumn("PRATISYEN_HEKIM", "Pratisyen Hekim", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    m_List.AddColumn("BIRIM_ADI", "Sağlık Ocağı", "", LVCFMT_LEFT, 140, VT_BSTR, 0);
    m_List.AddColumn("StBirimAdi", "Şube", "", LVCFMT_LEFT, 140, VT_BSTR, 0);
    m_List.AddColumn("GOREVI", "Görevi", "", LVCFMT_LEFT, 140, VT_BSTR, 0);
    m_List.AddColumn("USERNAME", "Kullanıcı Adı", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    m_List.AddColumn("GOREV_DISINDA", "Görev Dışında", "", LVCFMT_LEFT, 100, VT_BSTR, 0);
    m_List.AddColumn("RENK", "", "", LVCFMT_LEFT, 0, VT_I4, 0);
    m_List.AddColumn("BIRIM_KOD", "", "", LVCFMT_LEFT, 0, VT_BSTR, 0);
    return TRUE;
}

// Each condition is added only when its criterion is given: two empty names, a ticked duty box and
// no centre leave kRowSql plus the GOREV_DISINDA condition alone. A null GOREV_DISINDA counts as
// on duty.
CString COperPersonelTnml::SearchSql(CString adi, CString soyadi, BOOL sadeceAktif, const CString& birimKod) {
    CString sql = kRowSql;
    sql += NameCondition("P.ADI", adi);
    sql += NameCondition("P.SOYADI", soyadi);
    if (sadeceAktif) sql += " AND ISNULL(P.GOREV_DISINDA, 'H') = 'H'";
    if (!birimKod.IsEmpty()) sql += " AND P.BIRIM_KOD = " + SqlText(birimKod);
    return sql;
}

// The base class's OnOK is not called, since it would close the dialog. The flag is cleared before
// the new-record row is added, so that row's selection reaches OnItemChanged and empties the
// fields.
void COperPersonelTnml::OnOK() {
    UpdateData(TRUE);
    const CString birimKod = m_cmbBulSaglikOcagi.GetSelectedDataText();
    m_bFilling = TRUE;
    // no staff found still gives the new-record row
    m_List.Refresh(SearchSql(m_strBulAdi, m_strBulSoyadi, m_bSadeceAktif, birimKod), &m_Ado, TRUE);
    m_bFilling = FALSE;
    AppendNewRecordRow();
}

void COperPersonelTnml::AppendNewRecordRow() {
    // the marker row comes selected: its empty fields are a new member's
    m_List.AddSummaryRow(FALSE, FALSE);
}

BOOL COperPersonelTnml::ReadRow(int row, int personelId) {
    // By the id alone: a member saved with other fields than the search's
    // (another centre, off duty) stays in his row.
    CString sql;
    sql.Format("%s AND P.PERSONEL_ID = %s", kRowSql, SqlInt(personelId).GetString());
    // Notices are muted here too, so a reread does not run ShowRow, and the edit fields keep what
    // they show.
    m_bFilling = TRUE;
    const BOOL done = m_List.Refresh(sql, &m_Ado, FALSE, row, 0);
    m_bFilling = FALSE;
    return done;
}

void COperPersonelTnml::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // Only a change from unselected to selected loads the fields. Going from row 2 to row 5 sends
    // a notice for row 2 losing the selection, which is ignored, and one for row 5 gaining it,
    // which calls ShowRow(5).
    if (m_bFilling || change->iItem < 0 || !(change->uNewState & LVIS_SELECTED) ||
        (change->uOldState & LVIS_SELECTED))
        return;
    ShowRow(change->iItem);
}

// Resets the copies and the centre combo; the edits and boxes change on screen only with the next
// UpdateData(FALSE). The search criteria are left alone.
void COperPersonelTnml::ClearFields() {
    m_strAdi.Empty();
    m_strSoyadi.Empty();
    m_strTcNo.Empty();
    m_strDiplomaNo.Empty();
    m_strSifre.Empty();
    m_strKullaniciAdi.Empty();
    m_bGorevDisinda = m_bDisDoktoru = m_bPratisyen = 0;
    m_cmbSaglikOcagi.SetCurSel(-1);
}

void COperPersonelTnml::ShowRow(int row) {
    // The later UpdateData(FALSE) rewrites every field, the search criteria included, so what was
    // typed there is fetched first.
    UpdateData(TRUE);
    ClearFields();
    CString text, birimAdi;
    int personelId = 0;
    m_List.GetItemValue(row, CString("PERSONEL_ID"), personelId);
    m_List.GetItemValue(row, CString("ADI"), m_strAdi);
    m_List.GetItemValue(row, CString("SOYADI"), m_strSoyadi);
    m_List.GetItemValue(row, CString("TC_NO"), m_strTcNo);
    m_List.GetItemValue(row, CString("DIPLOMA_NO"), m_strDiplomaNo);
    m_List.GetItemValue(row, CString("USERNAME"), m_strKullaniciAdi);
    m_List.GetItemValue(row, CString("DIS_DOKTORU"), text);
    // These two columns hold the display words from kRowSql, whereas GOREV_DISINDA below is the
    // raw 'E' or 'H'.
    m_bDisDoktoru = text == "Evet";
    m_List.GetItemValue(row, CString("PRATISYEN_HEKIM"), text);
    m_bPratisyen = text == "Evet";
    m_List.GetItemValue(row, CString("GOREV_DISINDA"), text);
    m_bGorevDisinda = text == "E";
    m_List.GetItemValue(row, CString("BIRIM_ADI"), birimAdi);
    // the password is read for the edit that hides it, never for the list
    if (personelId > 0) {
        CString sql;
        // OnKaydet writes this field back to SIFRE, so it must hold the stored value and not the
        // list's asterisks.
        sql.Format("SELECT SIFRE FROM PERSONEL (NOLOCK) WHERE PERSONEL_ID = %s", SqlInt(personelId).GetString());
        m_Ado.SetSQL(sql);
        if (m_Ado.Refresh() && m_Ado.RowCount() > 0) m_Ado.GetValue("SIFRE", m_strSifre);
    }
    UpdateData(FALSE);
    // The centre is chosen by its name; on the new-record row the name is empty and the combo
    // stays at no selection, as ClearFields left it.
    if (!birimAdi.IsEmpty()) m_cmbSaglikOcagi.SelectByText(birimAdi);
}

CString COperPersonelTnml::CheckFields(const CString& adi, const CString& soyadi, const CString& tcNo,
                                       const CString& birimKod, BOOL pratisyen, BOOL disDoktoru) {
    // Trimming works on copies, so a name of spaces alone fails while the caller's text stays
    // unchanged.
    CString a = adi, s = soyadi;
    a.Trim();
    s.Trim();
    if (a.IsEmpty()) return "Adını Belirtiniz";
    if (s.IsEmpty()) return "Soyadını Giriniz";
    // An empty number is accepted. "1234567890" has 10 characters and fails here; "1234567890A"
    // has 11 and fails the digit check that follows.
    if (!tcNo.IsEmpty() && tcNo.GetLength() != 11) return "Tc Numarasını 11 karakter olması gerekir ";
    if (!tcNo.IsEmpty() && !IsDigits(tcNo)) return "Tc Numarasını Sadece Sayılardan Oluşur";
    if (birimKod.IsEmpty()) return "Sağlık Ocağını Belirtiniz";
    if (pratisyen && disDoktoru) return "Pratisyen Hekim ve Diş Doktorunu Aynı Anda Seçemezsiniz";
    return CString();
}

void COperPersonelTnml::OnKaydet() {
    UpdateData(TRUE);
    // 1.
    const int row = m_List.GetSelectedItem();
    if (row < 0) {
        AfxMessageBox("Satır Seçiniz");
        return;
    }
    // 2-7.
    const CString birimKod = m_cmbSaglikOcagi.GetSelectedDataText();
    const CString failed = CheckFields(m_strAdi, m_strSoyadi, m_strTcNo, birimKod, m_bPratisyen, m_bDisDoktoru);
    if (!failed.IsEmpty()) {
        AfxMessageBox(failed);
        return;
    }
    // CheckFields trimmed only its own copies, so the names are trimmed again before they are
    // stored.
    CString adi = m_strAdi, soyadi = m_strSoyadi;
    adi.Trim();
    soyadi.Trim();
    CExecSql exec(&m_Ado);
    // Shared by the update and the insert, so both write the same columns; the insert adds
    // PERSONEL_ID.
    auto setFields = [&] {
        exec.SetValue("ADI", adi);
        exec.SetValue("SOYADI", soyadi);
        exec.SetValue("SIFRE", m_strSifre);
        exec.SetValue("TC_NO", m_strTcNo);
        exec.SetValue("DIPLOMA_NO", m_strDiplomaNo);
        exec.SetValue("BIRIM_KOD", birimKod);
        exec.SetValue("GOREV_DISINDA", Flag(m_bGorevDisinda));
        exec.SetValue("DIS_DOKTORU", Flag(m_bDisDoktoru));
        exec.SetValue("PRATISYEN_HEKIM", Flag(m_bPratisyen));
    };
    int personelId = 0;
    m_List.GetItemValue(row, CString("PERSONEL_ID"), personelId);
    if (personelId > 0) {
        CString userName, oldBirimKod;
        m_List.GetItemValue(row, CString("USERNAME"), userName);
        m_List.GetItemValue(row, CString("BIRIM_KOD"), oldBirimKod);
        // Compares the centre last read into the row with the one chosen now. A member without a
        // user name needs no transaction, as only PERSONEL changes.
        const bool moves = !userName.IsEmpty() && oldBirimKod != birimKod;
        // the member and his user move together or not at all
        if (moves && !exec.BeginTrans()) return;
        setFields();
        CString where;
        where.Format("WHERE PERSONEL_ID = %s", SqlInt(personelId).GetString());
        if (!exec.ExecuteUpdate("PERSONEL", where)) return;
        // The order matters: the commit is tried only after MoveUser has succeeded.
        if (moves && (!MoveUser(exec, userName, birimKod) || !exec.CommitTrans())) return;
        // Brings the new BIRIM_KOD into the row, so the next save does not take the same centre
        // for another move.
        ReadRow(row, personelId);
        return;
    }
    // the new-record row
    personelId = GetNextId("PERSONEL");
    if (personelId <= 0) return;
    setFields();
    exec.SetValue("PERSONEL_ID", personelId);
    if (!exec.ExecuteInsert("PERSONEL")) return;
    // Must come before CreateUser, which takes the id, names and centre from the row's cells. The
    // member is already stored by then: if no user can be made he remains, and OnKullaniciOlustur
    // can try again for his row.
    ReadRow(row, personelId);
    CreateUser(row);
    AppendNewRecordRow();
}

// Expects the transaction opened by OnKaydet and leaves the commit to it.
BOOL COperPersonelTnml::MoveUser(CExecSql& exec, const CString& userName, const CString& birimKod) {
    CString sql;
    sql.Format("SELECT COUNT(*) AS SAYI FROM GRUP_BIRIM_USER WHERE USERNAME = %s", SqlText(userName).GetString());
    m_Ado.SetSQL(sql);
    // COUNT(*) returns one row even when nothing matches, so no row means the read failed. The
    // PERSONEL update made just before is then undone.
    if (!m_Ado.RefreshKeepingTransaction() || m_Ado.RowCount() < 1) {
        exec.RollbackIfOpen();
        return FALSE;
    }
    int users = 0;
    m_Ado.GetValue("SAYI", users);
    if (users > 0) {
        exec.SetValue("BIRIM_KOD", birimKod);
        CString where;
        where.Format("WHERE USERNAME = %s", SqlText(userName).GetString());
        return exec.ExecuteUpdate("GRUP_BIRIM_USER", where);
    }
    // A user row with no password would open to an empty one: it gets the
    // first password a new user gets, the user name.
    const CString hash = CPasswordHash::Make(userName);
    if (hash.IsEmpty()) {
        exec.RollbackIfOpen();
        return FALSE;
    }
    exec.SetValue("USERNAME", userName);
    exec.SetValue("PASSWORD", hash);
    exec.SetValue("GRUP_ID", 0);
    exec.SetValue("BIRIM_KOD", birimKod);
    return exec.ExecuteInsert("GRUP_BIRIM_USER");
}

void COperPersonelTnml::OnKullaniciOlustur() {
    const int row = m_List.GetSelectedItem();
    if (row < 0) return;
    CreateUser(row);
}

// Works from the row's cells, not the edit fields. The new-record row (id 0) and a member who
// already has a user name are turned away without a message.
BOOL COperPersonelTnml::CreateUser(int row) {
    int personelId = 0;
    CString userName, adi, soyadi, birimKod;
    m_List.GetItemValue(row, CString("PERSONEL_ID"), personelId);
    m_List.GetItemValue(row, CString("USERNAME"), userName);
    if (personelId <= 0 || !userName.IsEmpty()) return FALSE;
    m_List.GetItemValue(row, CString("ADI"), adi);
    m_List.GetItemValue(row, CString("SOYADI"), soyadi);
    m_List.GetItemValue(row, CString("BIRIM_KOD"), birimKod);
    adi.Trim();
    soyadi.Trim();
    const CString name = CKullaniciYetkiView::FreeUserName(m_Ado, adi, soyadi);
    if (name.IsEmpty()) {
        AfxMessageBox("Kullanıcı İsmi Oluşturulamadı");
        return FALSE;
    }
    // the first password is the user name, stored as its hash
    const CString hash = CPasswordHash::Make(name);
    // The name and hash are settled before the transaction opens, so a failure up to here leaves
    // nothing to undo.
    if (hash.IsEmpty()) return FALSE;
    CExecSql exec(&m_Ado);
    // The name in PERSONEL and the account in GRUP_BIRIM_USER are committed together.
    if (!exec.BeginTrans()) return FALSE;
    exec.SetValue("USERNAME", name);
    CString where;
    where.Format("WHERE PERSONEL_ID = %s", SqlInt(personelId).GetString());
    if (!exec.ExecuteUpdate("PERSONEL", where)) return FALSE;
    exec.SetValue("USERNAME", name);
    exec.SetValue("PASSWORD", hash);
    exec.SetValue("GRUP_ID", 0);
    exec.SetValue("BIRIM_KOD", birimKod);
    if (!exec.ExecuteInsert("GRUP_BIRIM_USER") || !exec.CommitTrans()) return FALSE;
    // Done only after the commit. The filled cell also stops a second user from being created for
    // this row.
    m_List.SetItemText(row, m_List.FindColumn("USERNAME"), name);
    // Dropping the selection means the row has to be selected again before it can be saved, which
    // reloads the fields through ShowRow.
    m_List.SetItemState(row, 0, LVIS_SELECTED);
    m_strKullaniciAdi = name;
    // Writes this one edit only; UpdateData(FALSE) would also overwrite whatever has been typed in
    // the other fields since the last read.
    SetDlgItemText(IDC_PERS_KULLANICI_ADI, name);
    return TRUE;
}

void COperPersonelTnml::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // The list paints its own rows; other owner-drawn controls go to the base class.
    if (nIDCtl == IDC_PERS_LIST) return m_List.OnDrawItem(nIDCtl, lpDrawItemStruct);
    CFDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
}
