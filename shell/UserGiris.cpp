/*
 * Logs a user in and fills the application's session, on which the rest of the program runs.
 * OnInitDialog offers the remembered name and the data sources; OnOK then loads the two libraries,
 * connects, checks the password and loads the session, the linked staff member and the command
 * rights, in that order. Each step relies on the one before, and m_Query serves the reads one
 * after another. A wrong name, password or unit leaves the dialog open for another try, while a
 * session that cannot be loaded closes it with IDCANCEL.
 */
#include "UserGiris.h"
#include "MEXORApp.h"
#include "MenuRights.h"
#include "data/CommandRights.h"
#include "data/DllVelkor.h"
#include "data/ExecSql.h"
#include "data/FnkDll.h"
#include "data/InstallSettings.h"
#include "data/PasswordHash.h"
#include "data/SettingsFile.h"
#include "data/SqlLiteral.h"
#include "data/Table.h"
#include "data/GlobalHelpers.h"
#include "platform/system/System.h"

namespace {
const char kSection[] = "USERGIRIS";
const char kUserEntry[] = "USERNAME";
const char kSourceEntry[] = "ODBCNAME";

const char kNoDataSource[] = "Velkor.XML Okunamadı. Bilgiişleme Haber Veriniz";
const char kWrongLogin[] = "Kullanıcı Adı Veya Şifre Hatalı";
const char kNoParameters[] = "Parametre Bilgileri Alınamadı";
const char kNoUserGroup[] = "Grup Yetkileriniz Alınamadı";
const char kNoGroupRights[] = "Grup Yetkileri Alınamadı";
// Takes the user name first and then the name of the unit the user belongs to.
const char kOtherUnit[] = "<%s> Kullanıcı Adı %s 'da Geçerli";

// The user whose examination is booked as service 33093 in department 21.
const char kEmergencyUser[] = "112";
}  // namespace

const char CUserGiris::kBuild[] = "2202201801";
// One row per table and column, for int columns of user tables whose status has bit 128 set. OnOK
// loads the result into MexorDLL's AktarTableFiled table.
const char CUserGiris::kIdentityColumnsSql[] =
    "SELECT tablAdi = CONVERT(VARCHAR(100), O.name), fieldAdi = CONVERT(VARCHAR(100), C.name) "
    "FROM sysobjects O (NOLOCK), syscolumns C (NOLOCK), systypes T (NOLOCK) "
    "WHERE O.id = C.id AND C.xusertype = T.xusertype AND T.name = 'int' AND O.xtype = 'U' "
    "AND O.status >= 0 AND (C.status & 128) = 128 ORDER BY O.name, C.name";

BEGIN_MESSAGE_MAP(CUserGiris, CDialog)
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_EN_KILLFOCUS(IDC_USERNAME, OnKillFocusUserName)
END_MESSAGE_MAP()

CUserGiris::CUserGiris(CWnd* pParent) : CDialog(IDD, pParent) {}

void CUserGiris::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ODBCNAME, m_cmbOdbcName);
    DDX_Text(pDX, IDC_USERNAME, m_strUserName);
    DDX_Text(pDX, IDC_PASSWORD, m_strPassword);
}

BOOL CUserGiris::OnInitDialog() {
    // Attaches the combo box that FillDataSources fills, so it has to run first.
    CDialog::OnInitDialog();
    // 1. The picture is drawn stretched over whatever size the dialog has.
    m_Bitmap.LoadBitmap(IDB_USERGIRIS);
    MoveWindow(0, 0, 745, 487);
    CenterWindow();
    // 2, 3.
    FillDataSources();
    // 4.
    m_strUserName = AfxGetApp()->GetProfileString(kSection, kUserEntry, "");
    // The base call has already copied the members to the controls, so the remembered name is
    // written to its field separately.
    SetDlgItemText(IDC_USERNAME, m_strUserName);
    auto* user = static_cast<CEdit*>(GetDlgItem(IDC_USERNAME));
    user->SetSel(0, -1);
    if (m_strUserName.IsEmpty()) GotoDlgCtrl(user);
    // 5.
    CString version;
    version.Format("Version:%s", kBuild);
    SetDlgItemText(IDC_VERSION, version);
    // FALSE tells Windows that the focus was set here, as it is for an empty name; with TRUE
    // Windows sets the focus itself.
    return m_strUserName.IsEmpty() ? FALSE : TRUE;
}

// A missing file is passed over in silence, but a file that cannot be read or lists no source
// brings the message. Names are collected first, so the combo box is filled only when there is
// something to offer.
void CUserGiris::FillDataSources() {
    CString path = mexor_paths::Map(CSettingsFile::kPath);
    if (!mexor_paths::FileExists(path)) return;  // no settings file: nothing to say
    CString text, why;
    std::vector<CString> names;
    if (CSettingsFile::Read(path, text, why) == CSettingsFile::kRead) {
        CSettingsFile::ForEachDns(CSettingsFile::DnsList(text), [&](const CString& entry) {
            if (entry.IsEmpty()) return TRUE;  // the list ends at the first empty entry
            names.push_back(GetXmlElementText(entry, "DnsName"));
            // FALSE asks for the next entry, as TRUE above ends the walk.
            return FALSE;
        });
    }
    if (names.empty()) {
        AfxMessageBox(kNoDataSource);
        return;
    }
    for (const CString& name : names) m_cmbOdbcName.AddString(name);
    // A single source leaves nothing to choose, so the box is not brought up; OnOK selects that
    // entry itself.
    if (names.size() < 2) return;
    m_cmbOdbcName.ShowWindow(SW_SHOW);
    GetDlgItem(IDC_BAGLANTI)->ShowWindow(SW_SHOW);
    CString last = AfxGetApp()->GetProfileString(kSection, kSourceEntry, "");
    int at = -1;
    // The remembered name is searched in the box rather than in "names", since a sorting box may
    // hold them in another order. A name no longer listed falls back to the first entry.
    for (int i = 0; i < m_cmbOdbcName.GetCount() && at < 0; ++i) {
        CString name;
        m_cmbOdbcName.GetLBText(i, name);
        if (name == last) at = i;
    }
    m_cmbOdbcName.SetCurSel(at >= 0 ? at : 0);
}

BOOL CUserGiris::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    BITMAP bm;
    // Without a loaded picture the normal background is drawn.
    if (!m_Bitmap.GetSafeHandle() || !m_Bitmap.GetBitmap(&bm)) return CDialog::OnEraseBkgnd(pDC);
    CDC memory;
    memory.CreateCompatibleDC(pDC);
    CBitmap* old = memory.SelectObject(&m_Bitmap);
    pDC->StretchBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    // The picture must be taken out of the memory context before that is destroyed, so that it can
    // be selected again at the next repaint.
    memory.SelectObject(old);
    return TRUE;
}

HBRUSH CUserGiris::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    int id = pWnd ? pWnd->GetDlgCtrlID() : 0;
    if (id != IDC_KULLANICI_ADI && id != IDC_KULLANICI_SIFRESI) return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    // These two labels lie on the picture: no text background and an empty brush let it show
    // through. The brush is a stock object and must not be deleted.
    pDC->SetBkMode(TRANSPARENT);
    return (HBRUSH)GetStockObject(NULL_BRUSH);
}

void CUserGiris::OnKillFocusUserName() {
    if (CWnd* password = GetDlgItem(IDC_PASSWORD)) password->SetFocus();
}

void CUserGiris::OnOK() {
    CMEXORApp& app = TheMexorApp();
    CSessionContext& session = app.m_Session;
    // 1.
    if (!UpdateData(TRUE) || m_strUserName.IsEmpty()) return;
    // 2.
    if (m_cmbOdbcName.GetCurSel() < 0 && m_cmbOdbcName.GetCount() > 0) m_cmbOdbcName.SetCurSel(0);
    CString dataSource;
    // Without any listed source the name stays empty and is passed on as such.
    if (m_cmbOdbcName.GetCurSel() >= 0) m_cmbOdbcName.GetLBText(m_cmbOdbcName.GetCurSel(), dataSource);
    // 3. The libraries read the session through its address.
    if (!CFnkDll::LoadMexorDll()) {
        AfxMessageBox("MexorDLL.dll Yüklenemedi");
        return;
    }
    // The library gets a pointer, not a copy, so the session object must stay where it is; step 8
    // therefore overwrites its content in place.
    CFnkDll::SetMember("MEXORAPP", &session);
    if (!CFnkDll::LoadZezaDll()) {
        AfxMessageBox("ZEZA.dll Yüklenemedi");
        return;
    }
    CFnkDll::ZezaSetMember("MEXORAPP", &session);
    // 4.
    app.WriteProfileString(kSection, kUserEntry, m_strUserName);
    // Written before the password is checked, so the name and source are offered again even after
    // a refused login.
    app.WriteProfileString(kSection, kSourceEntry, dataSource);
    // 5. A refusal has shown VelkorDll's own message.
    if (!CDllVelkor::SetUserInfo(m_strUserName, m_strPassword, dataSource)) {
        UpdateData(FALSE);
        return;
    }
    // 6.
    CDllVelkor::SetGlobalValue("LIST_OZERINDEN_CIKTI_ALAMAZSIN", "H");
    CDllVelkor::SetGlobalValue("HASTANE_ADI", CInstallSettings::DirectorateName());
    // 7.
    CString birimKod;
    int grupId = -1;
    // The unit and group are set only when a row matches. A query that fails also ends here, with
    // the same message as a wrong password.
    if (!CheckPassword(birimKod, grupId)) {
        AfxMessageBox(kWrongLogin);
        return;
    }
    // 8. An earlier attempt leaves nothing behind.
    session = CSessionContext();
    app.m_nPersonelId = 0;
    app.m_strPersonelAdi.Empty();
    // Must follow the reset, which would wipe it, and precede LoadSession, which compares UserName
    // with kEmergencyUser.
    session.UserName = m_strUserName;
    session.Password = m_strPassword;
    session.DataSourceName = dataSource;
    // 9.
    if (!LoadSession(session, birimKod, grupId)) {
        // Another password would not help here, so the dialog closes instead of waiting for a new
        // try.
        EndDialog(IDCANCEL);
        return;
    }
    // Optional: a user without a staff record goes on with the 0 and empty name set above.
    LoadLinkedStaff();
    // 10. The list lives in MexorDLL; it is loaded once per process.
    if (auto* identities = static_cast<CTable*>(CFnkDll::GetMember("AktarTableFiled")))
        identities->Load(kIdentityColumnsSql, &m_Query);
    // 11.
    const BOOL admin = CInstallSettings::IsAdminUser(m_strUserName);
    // A server of unit "000" takes users of every unit. On a server of unit "034" a user of "012"
    // is refused and told the own unit's name, unless an administrator. The session filled so far
    // is reset by the next attempt.
    if (session.ServerBirimKod != "000" && session.BIRIM_KOD != session.ServerBirimKod && !admin) {
        CString msg;
        msg.Format(kOtherUnit, m_strUserName, session.BIRIM_ADI);
        AfxMessageBox(msg);
        return;
    }
    // 12. The rights stay in the session: every command is checked against
    // them, not only the menu's items.
    if (admin) {
        // An administrator's menu is left whole, and the empty list goes with TRUE.
        SetCommandRights(session, TRUE, {});
    } else {
        // m_strGrupAdi was set by LoadRoleName during LoadSession.
        std::vector<int32_t> allowed = AllowedCommands(&m_Query, m_strGrupAdi, session.GRUP_ID, session.BIRIM_KOD);
        // Comes before SetCommandRights, because the move there takes the list's content away.
        PruneMainMenu(app.m_pMainWnd, allowed);
        SetCommandRights(session, FALSE, std::move(allowed));
    }
    // 13.
    EndDialog(IDOK);
}

BOOL CUserGiris::CheckPassword(CString& birimKod, int& grupId) {
    // The typed password is in no statement: the rows are read by name and
    // the password is checked here, in the same time whichever row opens.
    CString sql;
    sql.Format("SELECT PASSWORD, BIRIM_KOD, GRUP_ID FROM GRUP_BIRIM_USER (NOLOCK) WHERE USERNAME = %s AND GRUP_ID >= 0 "
               "ORDER BY BIRIM_KOD, GRUP_ID",
               SqlText(m_strUserName));
    // The sort order decides which row logs the user in when the password fits several.
    m_Query.SetSQL(sql);
    if (!m_Query.Refresh()) return FALSE;
    BOOL found = FALSE, clearText = FALSE;
    for (long row = 0; row < m_Query.RowCount(); ++row, m_Query.MoveNext()) {
        CString stored, unit;
        int group = -1;
        // Each row starts from fresh variables, so nothing carries over from the row before.
        m_Query.GetValue("PASSWORD", stored);  // NULL reads as the empty password
        m_Query.GetValue("BIRIM_KOD", unit);
        m_Query.GetValue("GRUP_ID", group);
        CPasswordHash::Result r = CPasswordHash::Check(m_strPassword, stored);
        if (r == CPasswordHash::kNoMatch) continue;
        clearText = clearText || r == CPasswordHash::kMatchClearText;
        // The first match wins, but later rows are still checked. If the password fits unit 001
        // group 5 and unit 002 group 3, the login gets 001 and 5, and a clear text match in the
        // second still sets clearText.
        if (found) continue;
        found = TRUE;
        birimKod = unit;
        grupId = group;
    }
    // Runs after the loop, once the rows of m_Query are no longer needed.
    if (found && clearText) StoreHash();
    return found;
}

void CUserGiris::StoreHash() {
    CString hash = CPasswordHash::Make(m_strPassword);
    // Without a hash the rows stay as they are, so an empty value is never written over a
    // password.
    if (hash.IsEmpty()) return;
    // The user's rows still in clear text take the hash; a failed write is
    // recorded without it, and the login stands.
    CAdoCtrl query;
    // A control of its own keeps this setting away from m_Query.
    query.m_bDebugDisplay = FALSE;
    CExecSql exec(&query);
    exec.SetValue("PASSWORD", hash);
    // Format turns the doubled percent sign into one, the LIKE wildcard, so rows already starting
    // with "$y$" keep their hash. NULL is tested apart because NOT LIKE does not hold for it.
    CString where;
    where.Format("WHERE USERNAME = %s AND (PASSWORD IS NULL OR PASSWORD NOT LIKE '$y$%%')", SqlText(m_strUserName));
    exec.ExecuteUpdate("GRUP_BIRIM_USER", where);
}

// Fills the session from the parameters, the unit and the role name, and stops with a message at
// the first that is missing. Each SetSQL replaces the previous query, so the values are copied out
// before the next one.
BOOL CUserGiris::LoadSession(CSessionContext& session, const CString& birimKod, int grupId) {
    // 1.
    m_Query.SetSQL("SELECT MUAYENE_KODID, MUAYENE_SERVISID, DIS_KODID, DIS_SERVISID, SEVK_KODID, SEVK_SERVISID, MEXOR, "
                   "SOCKETSERVER, SERVER, BIRIM_KOD, SIRALAMA_SEKLI, ASI_YAPILMADAN_MUAYENE_OLAMASIN, "
                   "BEBEK_IZLEM_ZORUNLU, KADIN_IZLEM_ZORUNLU FROM PARAMETRELER (NOLOCK)");
    if (!m_Query.Refresh() || m_Query.RowCount() < 1) {
        AfxMessageBox(kNoParameters);
        return FALSE;
    }
    m_Query.GetValue("MUAYENE_KODID", session.MUAYENE_KODID);
    m_Query.GetValue("MUAYENE_SERVISID", session.MUAYENE_SERVISID);
    m_Query.GetValue("DIS_KODID", session.DIS_KODID);
    m_Query.GetValue("DIS_SERVISID", session.DIS_SERVISID);
    m_Query.GetValue("SEVK_KODID", session.SEVK_KODID);
    m_Query.GetValue("SEVK_SERVISID", session.SEVK_SERVISID);
    m_Query.GetValue("MEXOR", session.MEXOR);
    m_Query.GetValue("SOCKETSERVER", session.SOCKETSERVER);
    m_Query.GetValue("SERVER", session.SERVER);
    // The parameters' BIRIM_KOD is the server's unit. The user's own unit comes from the login row
    // below, and OnOK compares the two.
    m_Query.GetValue("BIRIM_KOD", session.ServerBirimKod);
    m_Query.GetValue("SIRALAMA_SEKLI", session.SIRALAMA_SEKLI);
    m_Query.GetValue("ASI_YAPILMADAN_MUAYENE_OLAMASIN", session.ASI_YAPILMADAN_MUAYENE_OLAMASIN);
    m_Query.GetValue("BEBEK_IZLEM_ZORUNLU", session.BEBEK_IZLEM_ZORUNLU);
    m_Query.GetValue("KADIN_IZLEM_ZORUNLU", session.KADIN_IZLEM_ZORUNLU);
    // Has to follow the reads above, which would otherwise put the general examination service
    // back.
    if (session.UserName == kEmergencyUser) {
        session.MUAYENE_KODID = 33093;
        session.MUAYENE_SERVISID = 21;
    }
    // 2. The row the password opened.
    session.GRUP_ID = grupId;
    session.BIRIM_KOD = birimKod;
    // 3.
    CString sql;
    sql.Format("SELECT BIRIM_ADI, ILCE_ID, MAHALLE_ID FROM SAGLIK_OCAKLARI (NOLOCK) WHERE BIRIM_KOD = %s",
               SqlText(birimKod));
    m_Query.SetSQL(sql);
    if (!m_Query.Refresh() || m_Query.RowCount() < 1) {
        AfxMessageBox(kNoUserGroup);
        return FALSE;
    }
    // This name appears in the other-unit message of OnOK.
    m_Query.GetValue("BIRIM_ADI", session.BIRIM_ADI);
    m_Query.GetValue("ILCE_ID", session.ILCE_ID);
    m_Query.GetValue("MAHALLE_ID", session.MAHALLE_ID);
    // 4.
    if (!LoadRoleName(grupId)) {
        AfxMessageBox(kNoGroupRights);
        return FALSE;
    }
    // 5.
    AfxGetApp()->WriteProfileString(kSection, kUserEntry, m_strUserName);
    return TRUE;
}

void CUserGiris::LoadLinkedStaff() {
    CMEXORApp& app = TheMexorApp();
    CString sql;
    // If several staff records carry the user name, the one with the lowest PERSONEL_ID is taken.
    sql.Format("SELECT TOP 1 PERSONEL_ID, ADI, SOYADI FROM PERSONEL (NOLOCK) WHERE USERNAME = %s ORDER BY PERSONEL_ID",
               SqlText(m_strUserName).GetString());
    m_Query.SetSQL(sql);
    if (!m_Query.Refresh() || m_Query.RowCount() < 1) return;
    CString adi, soyadi;
    m_Query.GetValue("PERSONEL_ID", app.m_nPersonelId);
    m_Query.GetValue("ADI", adi);
    m_Query.GetValue("SOYADI", soyadi);
    app.m_strPersonelAdi = adi + " " + soyadi;
}

// Built-in groups get their name from kRoleNames and defined ones from GRUP_BIRIM: 5 is looked up
// in the array, 15 fails, and a number from kFirstDefinedGroup up is read from the database.
// Negative numbers fail as well.
BOOL CUserGiris::LoadRoleName(int grupId) {
    // Emptied first, so that a failure does not leave the role of an earlier attempt behind.
    m_strGrupAdi.Empty();
    if (grupId >= 0 && grupId < (int)(sizeof kRoleNames / sizeof kRoleNames[0])) {
        m_strGrupAdi = kRoleNames[grupId];
        return TRUE;
    }
    // 12 to 20 are no group the system makes.
    if (grupId < kFirstDefinedGroup) return FALSE;
    CString sql;
    sql.Format("SELECT GRUP_ADI FROM GRUP_BIRIM (NOLOCK) WHERE GRUP_ID = %s", SqlInt(grupId));
    m_Query.SetSQL(sql);
    if (!m_Query.Refresh() || m_Query.RowCount() < 1) return FALSE;
    m_Query.GetValue("GRUP_ADI", m_strGrupAdi);
    return TRUE;
}
