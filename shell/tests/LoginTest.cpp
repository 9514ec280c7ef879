// The login on a site made by the setup tool: what each kind of user and row
// leads to, with the libraries loaded by dlopen as the program loads them.
#include "ShellSite.h"
#include "shell/MEXORApp.h"
#include "shell/UserGiris.h"
#include "data/FnkDll.h"
#include "data/InstallSettings.h"
#include "data/PasswordHash.h"
#include "platform/afx/TestHost.h"
#include <gtest/gtest.h>

using mexor_test::TestHost;
using shell_site::CheapHash;
using shell_site::Site;

namespace {
const char kWrong[] = "Kullanıcı Adı Veya Şifre Hatalı";

enum Outcome { kOk, kStays, kEnds };

struct Attempt {
    std::string user, password;
};

// What one run of the dialog did.
struct LoginRun {
    Outcome outcome = kEnds;
    std::vector<CString> boxes;
    std::vector<CString> unexpected;  // dialogs nobody expected (an error dialog)
    CString role;                     // the role name the menu is pruned by
};

// Runs the dialog; each attempt types its name and password and presses OK;
// a dialog still open after the last one is cancelled.
LoginRun RunLogin(const std::vector<Attempt>& attempts) {
    TestHost host;
    LoginRun run;
    bool stayed = false;
    host.OnModal(IDD_USERGIRIS, [&](CDialog& d) {
        for (const Attempt& a : attempts) {
            if (!d.IsModalRunning()) break;
            TestHost::SetText(d, IDC_USERNAME, a.user.c_str());
            TestHost::SetText(d, IDC_PASSWORD, a.password.c_str());
            TestHost::Press(d, IDOK);
        }
        stayed = d.IsModalRunning();
        if (stayed) TestHost::Press(d, IDCANCEL);
    });
    CUserGiris dlg;
    INT_PTR result = dlg.DoModal();
    run.outcome = result == IDOK ? kOk : stayed ? kStays : kEnds;
    run.boxes = host.BoxTexts();
    run.unexpected = host.Unexpected();
    run.role = dlg.m_strGrupAdi;
    return run;
}

class Login : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.Make());
        mexor_msgbox::SetScripted(true);
        ASSERT_TRUE(CFnkDll::LoadMexorDll());
    }
    void TearDown() override { mexor_msgbox::SetScripted(false); }

    // The site as each case starts it: the directorate's database, or the
    // health centre 012's; the units 000, 012 and 034; the operator ADMIN.
    void Reset(const char* siteUnit) {
        for (const char* table : {"GRUP_BIRIM_USER", "SAGLIK_OCAKLARI", "GRUP_BIRIM"})
            ASSERT_TRUE(Site::Run(std::string("DELETE FROM ") + table));
        ASSERT_TRUE(Site::Run("DELETE FROM PARAMETRELER"));
        ASSERT_TRUE(Site::Run(std::string("INSERT INTO PARAMETRELER (HASTANE_ADI, BIRIM_KOD, MUAYENE_KODID, "
                                          "MUAYENE_SERVISID, SOCKETSERVER, KADIN_IZLEM_ZORUNLU) VALUES ('Site', '") +
                              siteUnit + "', 7, 3, '10.0.0.5', 1)"));
        ASSERT_TRUE(Site::Run("INSERT INTO SAGLIK_OCAKLARI (BIRIM_KOD, BIRIM_ADI, ILCE_ID, MAHALLE_ID) VALUES "
                              "('000', 'İl Müdürlüğü', 1, 2), ('012', 'Merkez Sağlık Ocağı', 5, 9), "
                              "('034', 'Yenimahalle SO', 6, 11)"));
        ASSERT_TRUE(User("ADMIN", CheapHash(shell_site::kOperatorPassword), "000", 4));
    }
    static ::testing::AssertionResult User(const char* name, const CString& password, const char* unit, int group) {
        CString sql;
        sql.Format("INSERT INTO GRUP_BIRIM_USER (USERNAME, PASSWORD, BIRIM_KOD, GRUP_ID) VALUES (%s, %s, %s, %d)",
                   SqlText(name), password.IsEmpty() ? "NULL" : SqlText(password).GetString(), SqlText(unit), group);
        return Site::Run(sql.GetString());
    }
    static std::vector<CString> StoredPasswords(const char* user) {
        return Site::Column(std::string("SELECT ISNULL(PASSWORD, '<NULL>') FROM GRUP_BIRIM_USER WHERE USERNAME = ") +
                            SqlText(user).GetString() + " ORDER BY BIRIM_KOD");
    }

    Site site;
};
}  // namespace

TEST_F(Login, CasesOfUsersAndRows) {
    const std::string longName(200, 'Ş');
    struct Case {
        const char* what;
        const char* siteUnit;
        std::vector<std::string> rows;  // besides the operator's
        std::vector<Attempt> attempts;
        Outcome outcome;
        std::vector<const char*> boxes;
        // On OK: the session's unit, group and unit name.
        const char* unit;
        int group;
        const char* unitName;
        const char* role;
    };
    const CString hashA = CheapHash("a"), hashB = CheapHash("b"), hashX = CheapHash("x");
    auto row = [](const char* user, const CString& password, const char* unit, int group) {
        CString sql;
        sql.Format("INSERT INTO GRUP_BIRIM_USER (USERNAME, PASSWORD, BIRIM_KOD, GRUP_ID) VALUES (%s, %s, %s, %d)",
                   SqlText(user), password.IsEmpty() ? "NULL" : SqlText(password).GetString(), SqlText(unit), group);
        return std::string(sql.GetString());
    };
    const Case cases[] = {
        {"wrong password", "012", {row("AYSE", hashA, "012", 0)}, {{"AYSE", "b"}}, kStays, {kWrong}},
        {"unknown user", "012", {}, {{"YOK", "a"}}, kStays, {kWrong}},
        {"empty user name: nothing said", "012", {}, {{"", "a"}}, kStays, {}},
        {"a user without a group", "012", {row("AYSE", "a", "012", -1)}, {{"AYSE", "a"}}, kStays, {kWrong}},
        {"group 15 has no name", "012", {row("AYSE", hashX, "012", 15)}, {{"AYSE", "x"}}, kEnds,
         {"Grup Yetkileri Alınamadı"}},
        {"a defined group", "012",
         {row("AYSE", hashX, "012", 25), "INSERT INTO GRUP_BIRIM (GRUP_ID, GRUP_ADI) VALUES (25, 'DOKTOR')"},
         {{"AYSE", "x"}}, kOk, {}, "012", 25, "Merkez Sağlık Ocağı", "DOKTOR"},
        {"a defined group missing from GRUP_BIRIM", "012", {row("AYSE", hashX, "012", 26)}, {{"AYSE", "x"}}, kEnds,
         {"Grup Yetkileri Alınamadı"}},
        {"NULL password, empty field", "012", {row("AYSE", "", "012", 1)}, {{"AYSE", ""}}, kOk, {}, "012", 1,
         "Merkez Sağlık Ocağı", "HASTAKABUL"},
        {"legacy clear text", "012", {row("AYSE", "Eski Şifre", "012", 9)}, {{"AYSE", "Eski Şifre"}}, kOk, {}, "012", 9,
         "Merkez Sağlık Ocağı", "LABORATUAR"},
        {"another unit on a health centre's database", "012", {row("AYSE", hashX, "034", 0)}, {{"AYSE", "x"}}, kStays,
         {"<AYSE> Kullanıcı Adı Yenimahalle SO 'da Geçerli"}},
        {"the same user on the directorate's database", "000", {row("AYSE", hashX, "034", 0)}, {{"AYSE", "x"}}, kOk, {},
         "034", 0, "Yenimahalle SO", "DOKTOR"},
        {"refused, then another user: the session is made again", "012", {row("AYSE", hashX, "034", 0)},
         {{"AYSE", "x"}, {"ADMIN", shell_site::kOperatorPassword}}, kOk,
         {"<AYSE> Kullanıcı Adı Yenimahalle SO 'da Geçerli"}, "000", 4, "İl Müdürlüğü", "ŞEF"},
        {"the administrator of another unit", "012", {}, {{"ADMIN", shell_site::kOperatorPassword}}, kOk, {}, "000", 4,
         "İl Müdürlüğü", "ŞEF"},
        {"the administrator's name in another case is another user", "012", {row("admin", hashX, "034", 0)},
         {{"admin", "x"}}, kStays, {"<admin> Kullanıcı Adı Yenimahalle SO 'da Geçerli"}},
        {"112", "012", {row("112", hashX, "012", 2)}, {{"112", "x"}}, kOk, {}, "012", 2, "Merkez Sağlık Ocağı", "ACİL"},
        {"no PARAMETRELER row", "012", {row("AYSE", hashX, "012", 0), "DELETE FROM PARAMETRELER"}, {{"AYSE", "x"}},
         kEnds, {"Parametre Bilgileri Alınamadı"}},
        {"no SAGLIK_OCAKLARI row", "012", {row("AYSE", hashX, "099", 0)}, {{"AYSE", "x"}}, kEnds,
         {"Grup Yetkileriniz Alınamadı"}},
        {"rows of two units: the first the password opens, by unit", "000",
         {row("AYSE", hashB, "034", 0), row("AYSE", hashA, "012", 1), row("AYSE", hashB, "099", 3)},
         {{"AYSE", "b"}}, kOk, {}, "034", 0, "Yenimahalle SO", "DOKTOR"},
        {"apostrophes and Turkish letters are plain text", "012", {row("O'Neil Şükrü", CheapHash("Gül'ün 'x"), "012", 5)},
         {{"O'Neil Şükrü", "Gül'ün 'x"}}, kOk, {}, "012", 5, "Merkez Sağlık Ocağı", "SAĞLIK MEMURU"},
        {"a statement in the name is a name", "012", {row("AYSE", hashX, "012", 0)}, {{"x' OR '1'='1", "x"}}, kStays,
         {kWrong}},
        {"200 characters", "012", {row("AYSE", hashX, "012", 0)}, {{longName, longName}}, kStays, {kWrong}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset(c.siteUnit);
        for (const std::string& sql : c.rows) ASSERT_TRUE(Site::Run(sql));
        CSessionContext& session = TheMexorApp().m_Session;
        session = CSessionContext();
        session.BIRIM_ADI = "önceki";
        LoginRun run = RunLogin(c.attempts);
        EXPECT_EQ(run.outcome, c.outcome);
        std::vector<CString> boxes(c.boxes.begin(), c.boxes.end());
        EXPECT_EQ(run.boxes, boxes);
        EXPECT_TRUE(run.unexpected.empty()) << run.unexpected[0].GetString();
        if (c.outcome != kOk) continue;
        const Attempt& last = c.attempts.back();
        EXPECT_STREQ(session.UserName, last.user.c_str());
        EXPECT_STREQ(session.Password, last.password.c_str());
        EXPECT_STREQ(session.DataSourceName, "MERKEZ");
        EXPECT_STREQ(session.BIRIM_KOD, c.unit);
        EXPECT_EQ(session.GRUP_ID, c.group);
        EXPECT_STREQ(session.BIRIM_ADI, c.unitName);
        EXPECT_STREQ(run.role, c.role);
        EXPECT_STREQ(session.ServerBirimKod, c.siteUnit);
        EXPECT_EQ(session.MUAYENE_KODID, last.user == "112" ? 33093 : 7);
        EXPECT_EQ(session.MUAYENE_SERVISID, last.user == "112" ? 21 : 3);
        EXPECT_STREQ(session.SOCKETSERVER, "10.0.0.5");
        EXPECT_EQ(session.KADIN_IZLEM_ZORUNLU, 1);
        EXPECT_EQ(session.DIS_KODID, 0);  // NULL in the parameters
        EXPECT_EQ(session.Reserved, 0);
        EXPECT_NE(session.ILCE_ID, 0);
        EXPECT_STREQ(CDllVelkor::GetGlobalValue("HASTANE_ADI"), CInstallSettings::DirectorateName());
        EXPECT_STREQ(CDllVelkor::GetGlobalValue("LIST_OZERINDEN_CIKTI_ALAMAZSIN"), "H");
        EXPECT_STREQ(AfxGetApp()->GetProfileString("USERGIRIS", "USERNAME"), last.user.c_str());
        EXPECT_STREQ(AfxGetApp()->GetProfileString("USERGIRIS", "ODBCNAME"), "MERKEZ");
        // the user's rows hold hashes only
        for (const CString& stored : StoredPasswords(last.user.c_str()))
            EXPECT_TRUE(CPasswordHash::IsHash(stored)) << stored.GetString();
    }
}

// A clear-text password is replaced by its hash at the first good login, and
// the hash opens the next one; the password itself is written nowhere.
TEST_F(Login, ClearTextIsHashedOnceAndTheHashOpensTheNextLogin) {
    Reset("012");
    ASSERT_TRUE(User("AYSE", "Eski Şifre", "012", 0));
    ASSERT_TRUE(User("AYSE", "", "034", -1));  // the user's other row, also in clear text
    ASSERT_EQ(RunLogin({{"AYSE", "Eski Şifre"}}).outcome, kOk);
    std::vector<CString> stored = StoredPasswords("AYSE");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0], stored[1]);
    EXPECT_EQ(CPasswordHash::Check("Eski Şifre", stored[0]), CPasswordHash::kMatch);
    EXPECT_EQ(stored[0].Find("j9T$"), 3);  // at the default cost

    LoginRun again = RunLogin({{"AYSE", "Eski Şifre"}});
    EXPECT_EQ(again.outcome, kOk);
    EXPECT_EQ(StoredPasswords("AYSE"), stored);  // found hashed, left as it is
    EXPECT_EQ(RunLogin({{"AYSE", ""}}).outcome, kStays);

    // the files the login writes, and the failure records, hold neither
    const std::string secret = cp1254::ToUtf8("Eski Şifre");
    for (const char* file : {"/installation.ini", "/profile/MEXOR.ini"})
        EXPECT_EQ(shell_site::ReadAll(site.Root() + file).find(secret), std::string::npos) << file;
    EXPECT_TRUE(Site::Column("SELECT SQL FROM SQL_HATA_LOGLARI").empty());
}

// The login links the user to the staff member of his user name; a user
// without one leaves no earlier user's member behind.
TEST_F(Login, TheUsersStaffMemberIsLinked) {
    Reset("012");
    ASSERT_TRUE(User("AYSE", CheapHash("x"), "012", 0));
    ASSERT_TRUE(User("O'NEIL", CheapHash("y"), "012", 0));
    ASSERT_TRUE(Site::Run("INSERT INTO PERSONEL (PERSONEL_ID, ADI, SOYADI, USERNAME) VALUES "
                          "(701, 'AYŞE', 'KAYA', 'AYSE'), (702, 'ALİ', 'VELİ', 'AYSE2'), (703, 'SEAN', 'O''NEIL', "
                          "'O''NEIL')"));
    CMEXORApp& app = TheMexorApp();
    const struct {
        const char* user;
        const char* password;
        int id;
        const char* name;
    } cases[] = {{"AYSE", "x", 701, "AYŞE KAYA"}, {"ADMIN", shell_site::kOperatorPassword, 0, ""},
                 {"O'NEIL", "y", 703, "SEAN O'NEIL"}};
    for (const auto& c : cases) {
        ASSERT_EQ(RunLogin({{c.user, c.password}}).outcome, kOk) << c.user;
        EXPECT_EQ(app.m_nPersonelId, c.id) << c.user;
        EXPECT_STREQ(app.m_strPersonelAdi, c.name) << c.user;
    }
    app.m_nPersonelId = 0;
    app.m_strPersonelAdi.Empty();
}

// A damaged hash opens nothing, whatever is typed.
TEST_F(Login, ADamagedHashNeverMatches) {
    Reset("012");
    CString good = CheapHash("x");
    for (const CString& damaged : {good.Left(good.GetLength() - 3), CString("$y$"), CString("$y$j75$")}) {
        ASSERT_TRUE(Site::Run("DELETE FROM GRUP_BIRIM_USER WHERE USERNAME = 'AYSE'"));
        ASSERT_TRUE(User("AYSE", damaged, "012", 0));
        for (const char* typed : {"x", "", "*0"}) {
            LoginRun run = RunLogin({{"AYSE", typed}});
            EXPECT_EQ(run.outcome, kStays) << damaged.GetString() << " / " << typed;
            EXPECT_EQ(run.boxes, std::vector<CString>{kWrong});
        }
    }
}

// The data-source list, from what the settings file says.
TEST_F(Login, DataSourceListFromTheSettingsFile) {
    Reset("000");
    auto entry = [](const char* dsn) {
        return std::string("<DNS><DnsName>") + dsn + "</DnsName><DatabaseName>SHELLDB</DatabaseName>"
               "<ServerName>(embedded)</ServerName></DNS>";
    };
    struct Case {
        const char* what;
        std::string file;         // empty: no file at all
        const char* last;         // the profile's ODBCNAME
        std::vector<CString> names;
        bool shown;
        const char* selected;     // null: none
        std::vector<CString> boxes;
    };
    const std::vector<CString> noName{"Velkor.XML Okunamadı. Bilgiişleme Haber Veriniz"};
    const Case cases[] = {
        {"no settings file: silence", "", "", {}, false, nullptr, {}},
        {"one source: hidden, used", "<SystemDns>" + entry("MERKEZ") + "</SystemDns>", "", {"MERKEZ"}, false, nullptr, {}},
        {"two sources: the last one chosen", "<SystemDns>" + entry("MERKEZ") + entry("İKİNCİ") + "</SystemDns>",
         "İKİNCİ", {CString("MERKEZ"), CString("İKİNCİ")}, true, "İKİNCİ", {}},
        {"the last one must match exactly", "<SystemDns>" + entry("MERKEZ") + entry("İKİNCİ") + "</SystemDns>",
         "ikinci", {CString("MERKEZ"), CString("İKİNCİ")}, true, "MERKEZ", {}},
        {"the list ends at the first empty entry", "<SystemDns>" + entry("A") + entry("B") + "<DNS></DNS>" + entry("C") +
         "</SystemDns>", "", {CString("A"), CString("B")}, true, "A", {}},
        {"a commented entry is none", "<SystemDns><!--" + entry("A") + "-->" + entry("B") + "</SystemDns>", "", {"B"},
         false, nullptr, {}},
        {"no SystemDns", entry("A"), "", {}, false, nullptr, noName},
        {"only an empty entry", "<SystemDns><DNS></DNS>" + entry("A") + "</SystemDns>", "", {}, false, nullptr, noName},
        {"binary content", std::string("<SystemDns>\0", 12) + entry("A") + "</SystemDns>", "", {}, false, nullptr, noName},
        {"larger than a settings file", "<SystemDns>" + entry("A") + std::string(1 << 20, ' ') + "</SystemDns>", "", {},
         false, nullptr, noName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(site.SettingsPath().c_str());
        // the file is in the installation's code page
        if (!c.file.empty()) std::ofstream(site.SettingsPath(), std::ios::binary) << c.file;
        AfxGetApp()->WriteProfileString("USERGIRIS", "ODBCNAME", c.last);
        TestHost host;
        std::vector<CString> names;
        bool shown = false, labelShown = false;
        CString selected;
        host.OnModal(IDD_USERGIRIS, [&](CDialog& d) {
            auto* combo = static_cast<CComboBox*>(d.GetDlgItem(IDC_ODBCNAME));
            for (int i = 0; i < combo->GetCount(); ++i) {
                CString n;
                combo->GetLBText(i, n);
                names.push_back(n);
            }
            shown = combo->IsWindowVisible();
            labelShown = d.GetDlgItem(IDC_BAGLANTI)->IsWindowVisible();
            if (combo->GetCurSel() >= 0) combo->GetLBText(combo->GetCurSel(), selected);
            TestHost::Press(d, IDCANCEL);
        });
        CUserGiris dlg;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(labelShown, c.shown);
        EXPECT_STREQ(selected, c.selected ? c.selected : "");
        EXPECT_EQ(host.BoxTexts(), c.boxes);
    }
    // with two sources the one chosen is the session's
    std::ofstream(site.SettingsPath(), std::ios::binary)
        << "<SystemDns>" + entry("MERKEZ") + entry("İKİNCİ") + "</SystemDns>";
    TestHost host;
    host.OnModal(IDD_USERGIRIS, [&](CDialog& d) {
        TestHost::Choose(d, IDC_ODBCNAME, 1);
        TestHost::SetText(d, IDC_USERNAME, "ADMIN");
        TestHost::SetText(d, IDC_PASSWORD, shell_site::kOperatorPassword);
        TestHost::Press(d, IDOK);
    });
    CUserGiris dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(TheMexorApp().m_Session.DataSourceName, "İKİNCİ");
    EXPECT_STREQ(AfxGetApp()->GetProfileString("USERGIRIS", "ODBCNAME"), "İKİNCİ");
}

// The dialog as the user sees it: the picture over the whole area, the
// labels drawn over it, the last user's name selected, the build's version.
TEST_F(Login, TheDialogAsTheUserSeesIt) {
    Reset("000");
    AfxGetApp()->WriteProfileString("USERGIRIS", "USERNAME", "AYŞE");
    TestHost host;
    host.OnModal(IDD_USERGIRIS, [&](CDialog& d) {
        CRect r;
        d.GetWindowRect(&r);
        EXPECT_NEAR(r.Width(), 745, 6);
        EXPECT_NEAR(r.Height(), 487, 6);
        CString version, user;
        d.GetDlgItemText(IDC_VERSION, version);
        d.GetDlgItemText(IDC_USERNAME, user);
        EXPECT_STREQ(version, "Version:2202201801");
        EXPECT_STREQ(user, "AYŞE");
        int start = -1, end = -1;
        static_cast<CEdit*>(d.GetDlgItem(IDC_USERNAME))->GetSel(start, end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 4);
        // the ground's colour at the top, the panel's behind the labels' free ends
        CRect client;
        d.GetClientRect(&client);
        COLORREF top = TestHost::PixelAt(d, client.Width() - 5, 5);
        EXPECT_LT(GetRValue(top), 60);
        EXPECT_GT(GetBValue(top), 70);
        for (int id : {IDC_KULLANICI_ADI, IDC_KULLANICI_SIFRESI}) {
            CRect label;
            d.GetDlgItem(id)->GetWindowRect(&label);
            CPoint free(label.right - 2, label.top + 1);
            d.ScreenToClient(&free);
            EXPECT_EQ(TestHost::PixelAt(d, free.x, free.y), RGB(240, 240, 240)) << id;
        }
        std::string png = ::testing::TempDir() + "mexor-login.png";
        EXPECT_TRUE(TestHost::SavePng(d, png.c_str()));
        // leaving the user's name goes to the password
        d.GetDlgItem(IDC_USERNAME)->SetFocus();
        TestHost::KeyPress(VK_TAB);
        EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(IDC_PASSWORD));
        TestHost::KeyPress(VK_ESCAPE);
    });
    CUserGiris dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}
