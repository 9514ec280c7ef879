// The administrator's statement screen and the duty-roster notice through
// FormCagir from the host, with the library loaded by the binder's dlopen;
// and the rights the parameters' and health centres' forms ask of any
// caller that opens them by name.
#include "MexorSite.h"
#include "data/CommandRights.h"
#include "data/InstallSettings.h"
#include "platform/system/Paths.h"
#include "registration/resource.h"
#include <functional>
#include <vector>

using mexor_site::ComboChosen;
using mexor_site::ComboItems;
using mexor_test::TestHost;
using velkor_site::Site;

namespace {
const char kNoRight[] = "Bu Ekranı Kullanma Yetkiniz Yok";
const char kUpdate[] = "UPDATE SAGLIK_OCAKLARI SET BIRIM_ADI = 'Merkez ''Yeni''' WHERE BIRIM_KOD = '012'";
CString CentreName() {
    std::vector<CString> v = Site::Column("SELECT BIRIM_ADI FROM SAGLIK_OCAKLARI WHERE BIRIM_KOD = '012'", "BIRIM_ADI");
    return v.empty() ? CString("(none)") : v[0];
}

class ExecuteSql : public MexorSite {
protected:
    void SetUp() override {
        MexorSite::SetUp();
        if (HasFatalFailure()) return;
        Run({"INSERT INTO SAGLIK_OCAKLARI (BIRIM_KOD, BIRIM_ADI) VALUES ('012', 'Merkez')",
             "INSERT INTO SAGLIK_OCAKLARI (BIRIM_KOD, BIRIM_ADI) VALUES ('013', 'Moda')"});
    }
};
}  // namespace

// Anyone but the administrator user of a finished login is told so and sees
// no screen: another user, the administrator's name in another case, the
// name before the login granted it, an empty setting with an empty name, no
// session at all.
TEST_F(ExecuteSql, OnlyTheLoggedInAdministratorGetsTheScreen) {
    struct Case {
        const char* what;
        const char* user;
        int all;
        bool session;
        const char* setting;
    } cases[] = {
        {"another user with every right", "ALI", 1, true, "ADMIN"},
        {"the name in other case", "admin", 1, true, "ADMIN"},
        {"the login not finished", "ADMIN", 0, true, "ADMIN"},
        {"no administrator set", "", 1, true, ""},
        {"no session", "ADMIN", 1, false, "ADMIN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(CInstallSettings::Set(CInstallSettings::kAdminUserName, c.setting));
        m_session.UserName = c.user;
        m_session.AllCommands = c.all;
        CFnkDll::SetMember("MEXORAPP", c.session ? &m_session : nullptr);
        TestHost host;
        bool seen = false;
        host.OnModal(IDD_EXECUTE_SQL, [&](CDialog& d) {
            seen = true;
            TestHost::Press(d, IDCANCEL);
        });
        EXPECT_EQ(CFnkDll::FormCagir("ExecuteSql", nullptr), IDCANCEL);
        EXPECT_FALSE(seen);
        EXPECT_EQ(host.ModalCount(), 0);
        EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{kNoRight}));
    }
}

// The administrator's statement runs as typed, apostrophes and all, once a
// table name is given (blanks are none); the centre and "Sadece Gönder" take
// no part. The right is asked again at each run: a session that lost it
// closes the screen without running.
TEST_F(ExecuteSql, TheAdministratorRunsAnUpdate) {
    SetCommandRights(m_session, TRUE, {});
    TestHost host;
    CString caption, chosen, statementAfter;
    std::vector<CString> centres, names;
    bool openAfterRun = false;
    host.OnModal(IDD_EXECUTE_SQL, [&](CDialog& d) {
        d.GetWindowText(caption);
        centres = ComboItems(d, IDC_SQL_SAGLIK_OCAGI);
        chosen = ComboChosen(d, IDC_SQL_SAGLIK_OCAGI);
        TestHost::SetText(d, IDC_SQL_METIN, kUpdate);
        TestHost::Press(d, IDC_SQL_EXECUTE);
        names.push_back(CentreName());
        TestHost::SetText(d, IDC_SQL_TABLO_ADI, "   ");
        TestHost::Press(d, IDC_SQL_EXECUTE);
        names.push_back(CentreName());
        TestHost::SetText(d, IDC_SQL_TABLO_ADI, "SAGLIK_OCAKLARI");
        TestHost::Choose(d, IDC_SQL_SAGLIK_OCAGI, 1);
        TestHost::Check(d, IDC_SQL_SADECE_GONDER, true);
        EXPECT_TRUE(TestHost::SavePng(d, mexor_paths::ProgramFolder() + "/ExecuteSql.png"));
        TestHost::Press(d, IDC_SQL_EXECUTE);
        names.push_back(CentreName());
        openAfterRun = d.IsModalRunning();
        d.GetDlgItemText(IDC_SQL_METIN, statementAfter);
        TestHost::SetText(d, IDC_SQL_METIN, "UPDATE SAGLIK_OCAKLARI SET BIRIM_ADI = 'Sonra' WHERE BIRIM_KOD = '012'");
        m_session.AllCommands = 0;
        TestHost::Press(d, IDC_SQL_EXECUTE);
        names.push_back(CentreName());
    });
    EXPECT_EQ(CFnkDll::FormCagir("ExecuteSql", nullptr), IDCANCEL);
    EXPECT_TRUE(host.LeftOpen().empty());
    EXPECT_EQ(caption, "Sql Execute");
    EXPECT_EQ(centres, (std::vector<CString>{"Merkez", "MEXOR", "Moda"}));
    EXPECT_EQ(chosen, "");
    EXPECT_EQ(names, (std::vector<CString>{"Merkez", "Merkez", "Merkez 'Yeni'", "Merkez 'Yeni'"}));
    EXPECT_TRUE(openAfterRun);
    EXPECT_EQ(statementAfter, kUpdate);
    EXPECT_EQ(host.BoxTexts(),
              (std::vector<CString>{"Tablo ismini boş geçemezsiniz", "Tablo ismini boş geçemezsiniz", kNoRight}));
}

// The duty roster is no longer kept by hand: the notice, and 2.
TEST_F(ExecuteSql, TheDutyRosterOnlyTellsWhy) {
    TestHost host;
    EXPECT_EQ(CFnkDll::FormCagir("DoktorAcilNobetCizelgesi", nullptr), IDCANCEL);
    EXPECT_EQ(host.BoxTexts(),
              (std::vector<CString>{"Bu Ekranı Kullanmanıza Gerek Kalmadı. Acil Otomatik İşlem Yapıyor"}));
    EXPECT_EQ(host.ModalCount(), 0);
}

// The parameters (32794) and the health centres (32795) open by name only
// for a session whose login granted their command, whoever calls.
TEST_F(ExecuteSql, TheDefinitionFormsAskTheirCommandsRight) {
    struct Case {
        const char* what;
        bool session;
        BOOL all;
        std::vector<int32_t> allowed;
        bool parameters;
        bool centres;
    } cases[] = {
        {"no rights", true, FALSE, {32771}, false, false},
        {"the parameters' right", true, FALSE, {32794}, true, false},
        {"the centres' right", true, FALSE, {32795}, false, true},
        {"the administrator", true, TRUE, {}, true, true},
        {"no session", false, TRUE, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetCommandRights(m_session, c.all, c.allowed);
        CFnkDll::SetMember("MEXORAPP", c.session ? &m_session : nullptr);
        for (const auto& form : {std::make_pair("GenelParametreler", c.parameters),
                                 std::make_pair("SaglikOcaklari", c.centres)}) {
            SCOPED_TRACE(form.first);
            TestHost host;
            host.OnModal(form.first[0] == 'G' ? IDD_GENEL_PARAMETRELER : IDD_SAGLIK_OCAKLARI,
                         [](CDialog& d) { TestHost::Press(d, IDCANCEL); });
            EXPECT_EQ(CFnkDll::FormCagir(form.first, nullptr), IDCANCEL);
            EXPECT_EQ(host.ModalCount(), form.second ? 1 : 0);
            EXPECT_EQ(host.BoxTexts(), form.second ? std::vector<CString>{} : std::vector<CString>{kNoRight});
        }
    }
}
