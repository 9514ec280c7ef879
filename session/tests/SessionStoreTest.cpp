// The session store as the login meets it: a site made by the setup tool,
// SetUserInfo through the binder's dlopen of libVelkor.so, then query objects
// of this program taking their connection from VelkorDll.
#include "platform/system/TempRoot.h"
#include "platform/system/System.h"
#include "data/AdoCtrl.h"
#include "data/DllVelkor.h"
#include "data/Table.h"
#include "data/GlobalHelpers.h"
#include "data/InstallSettings.h"
#include "data/PasswordHash.h"
#include "tools/setup/RunSetup.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {
// The apostrophe would end an SQL literal if it were not escaped, and the Turkish letters change
// their bytes between cp1254 and UTF-8. A login with this password therefore covers quoting and
// conversion along the whole way from standard input to the stored hash.
const char kPassword[] = "Gül'ün 7 Şifresi";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so a list of files to search may name one that exists only at times, such as the
// database's -wal file.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Counts boxes whose whole text equals the argument; a box that merely contains it does not count.
int BoxesShowing(const char* text) {
    int n = 0;
    for (const CString& t : mexor_msgbox::Texts()) n += t == text;
    return n;
}

// Each test gets its own root folder, while the loaded library, the message box script, the clock
// and the connection pool are shared by the process. SetUp and TearDown put the shared parts back
// in order. m_temp is a member, so its folder outlives TearDown and the pool is emptied before the
// folder goes.
class SessionStore : public ::testing::Test {
protected:
    // Boxes are scripted and cleared before the library is loaded, so the texts a test sees are
    // its own. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_FALSE(m_temp.Path().empty());
        m_root = m_temp.Path();
        mexor_msgbox::SetScripted(true);
        mexor_msgbox::Clear();
        ASSERT_TRUE(CDllVelkor::LoadVelkorDll()) << GetModuleLoadError().GetString();
    }
    void TearDown() override {
        mexor_ado::ClearConnectionPool();
        mexor_clock::ResetClock();
        mexor_msgbox::SetScripted(false);
    }

    // Runs the setup program of the program folder with the secrets on its
    // standard input (one line each); its exit code.
    int Setup(const std::string& args, const std::string& secrets = "", std::string* output = nullptr) {
        return mexor_setup_tool::Run(m_root, args, secrets, output);
    }
    std::string SettingsPath() const { return m_root + "/c/Windows/Velkor.xml"; }
    // Replaces the whole file, so one test can write many settings in turn. Binary mode matters
    // for the case with NUL bytes, which must reach the parser unchanged.
    void WriteSettings(const std::string& text) {
        std::filesystem::create_directories(m_root + "/c/Windows");
        std::ofstream(SettingsPath(), std::ios::binary) << text;
    }
    // The values go in without escaping, so a case can place text such as "SITEA;Password=x" in an
    // element exactly as written.
    static std::string Entry(const char* dsn, const char* database, const char* server = "(embedded)") {
        return std::string("<DNS><DnsName>") + dsn + "</DnsName><DatabaseName>" + database +
               "</DatabaseName><ServerName>" + server + "</ServerName></DNS>";
    }

    mexor_test::TempRoot m_temp{"mexor-session"};
    std::string m_root;
};
}

TEST_F(SessionStore, SiteFromTheSetupToolServesEveryQueryObject) {
    std::string out;
    ASSERT_EQ(Setup("--database SITEDB --dsn MERKEZ --site-name 'DORLAK HALK SAĞLIĞI' --unit 000 --user AYSE",
                    std::string(kPassword) + "\n", &out), 0) << out;
    // never over an existing database
    EXPECT_NE(Setup("--database SITEDB --dsn BASKA", "x\n"), 0);

    ASSERT_TRUE(CDllVelkor::SetUserInfo("AYSE", kPassword, "MERKEZ"));
    EXPECT_TRUE(mexor_msgbox::Texts().empty());
    EXPECT_STREQ(CDllVelkor::GetDatabaseName(), "SITEDB");
    EXPECT_STREQ(CDllVelkor::GetServerName(), "(embedded)");
    EXPECT_STREQ(CDllVelkor::GetDsnName(), "MERKEZ");
    EXPECT_STREQ(CDllVelkor::GetPassWord(), kPassword);

    CAdoCtrl query;
    // The two tables are joined without a condition, so the row count is the product of their
    // sizes. The single row expected below thus means one parameter row and one operator, 1 x 1.
    query.SetSQL("SELECT P.HASTANE_ADI, U.USERNAME, U.PASSWORD, U.GRUP_ID FROM PARAMETRELER P, GRUP_BIRIM_USER U");
    ASSERT_TRUE(query.Refresh());
    ASSERT_EQ(query.RowCount(), 1);
    CString site, user, password;
    // Starts below the valid range, so the later check for at least 0 fails if no group was read.
    int group = -1;
    query.GetValue("HASTANE_ADI", site);
    query.GetValue("USERNAME", user);
    query.GetValue("PASSWORD", password);
    query.GetValue("GRUP_ID", group);
    EXPECT_STREQ(site, "DORLAK HALK SAĞLIĞI");
    EXPECT_STREQ(user, "AYSE");
    // only a salted hash of the password is stored
    EXPECT_EQ(CPasswordHash::Check(kPassword, password), CPasswordHash::kMatch) << password.GetString();
    EXPECT_GE(group, 0);

    // the server's time is the platform clock the engine reads
    COleDateTime now(2016, 3, 1, 10, 20, 30);
    // With the clock held at a fixed second the two times can be compared for equality. TearDown
    // resets it for the next test.
    mexor_clock::SetClock(now);
    EXPECT_EQ(CDllVelkor::GetCurrentDateTime(), now);

    // the database login lives in a file only its owner reads; the operator's password in no file
    struct stat st;
    std::string profile = m_root + "/profile/VELKOR/Velkor.ini";
    ASSERT_EQ(stat(profile.c_str(), &st), 0);
    // The mask drops the file type bits of st_mode. 0600 leaves reading and writing to the owner
    // and nothing to group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Only the last word of the password is searched for. It has no apostrophe, so it would be
    // found even where the quote had been doubled or escaped.
    const std::string secret = cp1254::ToUtf8("Şifresi");
    EXPECT_EQ(ReadAll(profile).find(secret), std::string::npos);
    EXPECT_EQ(ReadAll(SettingsPath()).find(secret), std::string::npos);
    EXPECT_EQ(out.find(secret), std::string::npos);
    // The -wal file is searched as well, because freshly written rows can still be there and not
    // yet in the main database file.
    for (const char* file : {"/data/SITEDB.db", "/data/SITEDB.db-wal", "/installation.ini"})
        EXPECT_EQ(ReadAll(m_root + file).find(secret), std::string::npos) << file;
}

TEST_F(SessionStore, SetupWithoutAPasswordShowsARandomOneOnce) {
    std::string out;
    ASSERT_EQ(Setup("--database SITEDB --dsn MERKEZ", "", &out), 0) << out;
    const std::string marker = "Password of operator ADMIN: ";
    size_t at = out.find(marker);
    ASSERT_NE(at, std::string::npos) << out;
    // The password runs from the end of the marker to the end of its line. The marker has 28
    // characters, so if it starts at 100 and the newline is at 140, the password starts at 128 and
    // has 140 - 100 - 28 = 12 characters, the least accepted below.
    std::string password = out.substr(at + marker.size(), out.find('\n', at) - at - marker.size());
    EXPECT_GE(password.size(), 12u);

    ASSERT_TRUE(CDllVelkor::SetUserInfo("ADMIN", password.c_str(), "MERKEZ"));
    CAdoCtrl query;
    // A successful SetUserInfo does not show that the password is the operator's:
    // SettingsFileCases gets TRUE for "U" with "P". Checking the printed password against the hash
    // in ADMIN's row does.
    query.SetSQL("SELECT PASSWORD FROM GRUP_BIRIM_USER WHERE USERNAME = 'ADMIN'");
    ASSERT_TRUE(query.Refresh());
    CString stored;
    query.GetValue("PASSWORD", stored);
    EXPECT_EQ(CPasswordHash::Check(password.c_str(), stored), CPasswordHash::kMatch);
    EXPECT_EQ(ReadAll(SettingsPath()).find(password), std::string::npos);
}

// What the settings file can say, and what SetUserInfo makes of it.
TEST_F(SessionStore, SettingsFileCases) {
    // Two real sites are needed so that the database name tells which entry was chosen, for
    // example when "X" is listed twice.
    ASSERT_EQ(Setup("--database SITEA --dsn A", "x\n"), 0);
    ASSERT_EQ(Setup("--database SITEB --dsn B", "x\n"), 0);
    // The expectation has three forms. With ok set, the database must match and no box may appear.
    // With a message, that text must be the only box. With neither, at least one box of whatever
    // text is required.
    struct Case {
        const char* what;
        std::string file;
        const char* dsn;
        BOOL ok;
        const char* database;  // expected when ok
        const char* message;   // the one box shown when refused; null: none checked
    };
    // The binary case gives the string length itself: "<SystemDns>" is 11 characters and the two
    // NULs make 13. Without the length the string would end at the first NUL and the case would
    // test an ordinary file.
    const Case cases[] = {
        {"listed", "<SystemDns>" + Entry("X", "SITEA") + "</SystemDns>", "X", TRUE, "SITEA", nullptr},
        {"first match wins", "<SystemDns>" + Entry("X", "SITEB") + Entry("X", "SITEA") + "</SystemDns>", "X", TRUE,
         "SITEB", nullptr},
        {"later entries are reached", "<SystemDns>" + Entry("Y", "SITEA") + Entry("X", "SITEB") + "</SystemDns>", "X",
         TRUE, "SITEB", nullptr},
        {"attributes on the start tags", "<SystemDns a=\"1\"><DNS id=\"7\"><DnsName>X</DnsName><DatabaseName>SITEA"
         "</DatabaseName><ServerName></ServerName></DNS></SystemDns>", "X", TRUE, "SITEA", nullptr},
        {"empty name matches an empty DnsName", "<SystemDns>" + Entry("", "SITEB") + "</SystemDns>", "", TRUE, "SITEB",
         nullptr},
        {"not listed", "<SystemDns>" + Entry("X", "SITEA") + "</SystemDns>", "YOK", FALSE, nullptr,
         "[ YOK ] Dns si Velkor.XML Dosyasında Kayıtlı Değil"},
        {"names are case-sensitive", "<SystemDns>" + Entry("Merkez", "SITEA") + "</SystemDns>", "MERKEZ", FALSE, nullptr,
         "[ MERKEZ ] Dns si Velkor.XML Dosyasında Kayıtlı Değil"},
        {"no SystemDns", Entry("X", "SITEA"), "X", FALSE, nullptr, "[ X ] Dns si Velkor.XML Dosyasında Kayıtlı Değil"},
        {"empty file", "", "X", FALSE, nullptr, "[ X ] Dns si Velkor.XML Dosyasında Kayıtlı Değil"},
        {"binary content", std::string("<SystemDns>\0\0", 13) + Entry("X", "SITEA") + "</SystemDns>", "X", FALSE,
         nullptr, "Velkor.XML Dosyası Bozuk. Bilgi İşleme Haber Veriniz\nDosyada ikili veri var"},
        {"keys smuggled into the connection", "<SystemDns>" + Entry("X", "SITEA;Password=x") + "</SystemDns>", "X",
         FALSE, nullptr, "Velkor.XML Dosyası Bozuk. Bilgi İşleme Haber Veriniz\nDatabaseName / ServerName"},
        {"database missing", "<SystemDns>" + Entry("X", "YOKDB") + "</SystemDns>", "X", FALSE, nullptr, nullptr},
        {"an entry in a comment is no entry",
         "<SystemDns><!-- " + Entry("X", "SITEB") + " -->" + Entry("X", "SITEA") + "</SystemDns>", "X", TRUE, "SITEA",
         nullptr},
        {"only commented out", "<SystemDns><!--" + Entry("X", "SITEA") + "--></SystemDns>", "X", FALSE, nullptr,
         "[ X ] Dns si Velkor.XML Dosyasında Kayıtlı Değil"},
        {"the last of 20,000 entries", [] {
             // The names run from D0 to D19999 and none equals X, so the search has to pass them
             // all. Each entry takes 31 characters plus its digits; 20,000 x 31 + 88,890 digits is
             // about 709,000 bytes.
             std::string all = "<SystemDns>";
             // short entries: the file stays under the 1 MB a settings file may have
             for (int i = 0; i < 20000; ++i) all += "<DNS><DnsName>D" + std::to_string(i) + "</DnsName></DNS>";
             return all + Entry("X", "SITEB") + "</SystemDns>";
         }(), "X", TRUE, "SITEB", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSettings(c.file);
        // Boxes add up over the process, so they are cleared for each case; otherwise an earlier
        // refusal would count against the next one.
        mexor_msgbox::Clear();
        EXPECT_EQ(CDllVelkor::SetUserInfo("U", "P", c.dsn), c.ok);
        // Checked for refused logins too: the data source name is the one last asked for, even
        // when no connection came of it.
        EXPECT_STREQ(CDllVelkor::GetDsnName(), c.dsn);
        if (c.ok) {
            EXPECT_STREQ(CDllVelkor::GetDatabaseName(), c.database);
            EXPECT_TRUE(mexor_msgbox::Texts().empty());
        } else if (c.message) {
            EXPECT_EQ(mexor_msgbox::Texts(), (std::vector<CString>{c.message}));
        } else {
            EXPECT_FALSE(mexor_msgbox::Texts().empty());
        }
    }
}

// As a new user runs it: secrets only from the terminal or standard input, and
// nothing of the site readable by other users.
TEST_F(SessionStore, SetupKeepsSecretsOffTheCommandLineAndFilesToTheOwner) {
    std::string out;
    for (const char* option : {"--password x", "--db-password x"}) {
        // Exit code 2 stands for a command line that is not accepted, as it also does for --help.
        // The refusal must come before anything is created, since the same database name is set up
        // successfully further down and an existing one would be refused.
        EXPECT_EQ(Setup(std::string("--database SITEDB ") + option, "", &out), 2) << option;
        EXPECT_NE(out.find("not taken from the command line"), std::string::npos) << out;
    }
    // The order of the input lines decides their use: the operator's password, the database
    // password, then the password reset value. The checks below find each one in its place.
    ASSERT_EQ(Setup("--database SITEDB --dsn MERKEZ", "op-secret\ndb-secret\nreset-secret\n", &out), 0) << out;
    // All three values contain "secret", so one search covers them.
    EXPECT_EQ(out.find("secret"), std::string::npos) << out;
    int seen = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(m_root)) {
        // These two hold the tool's input and output for the test and are not part of the site.
        // The input contains the secrets by design.
        if (e.path().filename() == "setup.in" || e.path().filename() == "setup.out") continue;
        struct stat st;
        ASSERT_EQ(lstat(e.path().c_str(), &st), 0);
        // 077 selects the group and other bits, so a file with 0600 and a folder with 0700 both
        // give 0. lstat looks at an entry itself and does not follow a link.
        EXPECT_EQ(st.st_mode & 077, 0u) << e.path();
        ++seen;
    }
    EXPECT_GE(seen, 5);  // data/, the database, the settings file, the profile and their folders
    struct stat st;
    // The recursive iterator yields what is inside the root but not the root, which therefore
    // needs its own check.
    ASSERT_EQ(stat(m_root.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
    std::string profile = ReadAll(m_root + "/profile/VELKOR/Velkor.ini");
    // The database password has to be readable for the program to connect, so it stands in the
    // profile as text. The reset value must stay out of that file and is reached through
    // CInstallSettings.
    EXPECT_NE(profile.find("LoginPassword=db-secret"), std::string::npos) << profile;
    EXPECT_EQ(profile.find("reset-secret"), std::string::npos) << profile;
    EXPECT_STREQ(CInstallSettings::Get(CInstallSettings::kPasswordResetValue), "reset-secret");
    EXPECT_TRUE(CInstallSettings::IsAdminUser("ADMIN"));
    ASSERT_TRUE(CDllVelkor::SetUserInfo("ADMIN", "op-secret", "MERKEZ"));
}

// A database password that looks like more keys stays one value.
TEST_F(SessionStore, LoginPasswordCannotChooseAnotherDatabase) {
    // The second input line is the database password, here with a semicolon and a Database key
    // inside. Pasted unquoted into a connection string, it would name SITEB after SITEA.
    ASSERT_EQ(Setup("--database SITEA --dsn A --site-name BIRINCI", "x\nx;Database=SITEB\n"), 0);
    // SITEB must really exist, so that a redirected connection would open and show IKINCI instead
    // of failing for another reason.
    ASSERT_EQ(Setup("--database SITEB --dsn B --site-name IKINCI", "x\n"), 0);
    ASSERT_TRUE(CDllVelkor::SetUserInfo("ADMIN", "x", "A"));
    CString connection = CDllVelkor::GetConnectionString();
    // The string is checked first and then the connection itself: the site name read back shows
    // which database was opened.
    EXPECT_NE(connection.Find("Database=SITEA;"), -1) << connection.GetString();
    CAdoCtrl query;
    query.SetSQL("SELECT HASTANE_ADI FROM PARAMETRELER");
    ASSERT_TRUE(query.Refresh());
    CString site;
    query.GetValue("HASTANE_ADI", site);
    EXPECT_STREQ(site, "BIRINCI");
}

TEST_F(SessionStore, UnreadableSettingsFileIsRefusedWithAMessage) {
    std::filesystem::create_directories(SettingsPath());  // a folder in the file's place
    EXPECT_FALSE(CDllVelkor::SetUserInfo("U", "P", "X"));
    ASSERT_EQ(mexor_msgbox::Texts().size(), 1u);
    // Position 0 means that the box begins with this text; what follows it is left open.
    EXPECT_EQ(CString(mexor_msgbox::Texts()[0]).Find("Velkor.XML Dosyası Okunamadı."), 0);
}

// Without a settings file the data source is an ODBC one of the workstation.
TEST_F(SessionStore, OdbcDataSourceThatCannotBeReached) {
    struct Case {
        const char* dsn;
        const char* message;  // the box, exactly; null: the driver's own text, whatever it is
    };
    // Semicolons and braces have a meaning in ODBC connection strings: "A;Driver=x" would add a
    // Driver key after the name. Such names get the program's own message, while a plain unknown
    // name goes as far as the driver.
    const Case cases[] = {
        {"MEXOR_YOK_DSN", nullptr},
        {"A;Driver=x", "[ A;Driver=x ] Geçersiz Veri Kaynağı Adı"},
        {"{A}", "[ {A} ] Geçersiz Veri Kaynağı Adı"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dsn);
        mexor_msgbox::Clear();
        EXPECT_FALSE(CDllVelkor::SetUserInfo("U", "P", c.dsn));
        ASSERT_EQ(mexor_msgbox::Texts().size(), 1u);
        if (c.message) EXPECT_STREQ(mexor_msgbox::Texts()[0], c.message);
        else EXPECT_FALSE(mexor_msgbox::Texts()[0].IsEmpty());
    }
}

TEST_F(SessionStore, ScreenTablesLoadOnceAndTheFirstRegistrationWins) {
    ASSERT_EQ(Setup("--database SITEDB --dsn MERKEZ", "x\n"), 0);
    ASSERT_TRUE(CDllVelkor::SetUserInfo("ADMIN", "x", "MERKEZ"));
    EXPECT_EQ(CDllVelkor::SecimEkraniEkle("KULLANICILAR", "SELECT USERNAME FROM GRUP_BIRIM_USER"), 1);
    // The second registration also returns 1 although its SQL is not taken up. The USERNAME column
    // found below shows that the first text is still in force, so the return value cannot be used
    // to detect a duplicate.
    EXPECT_EQ(CDllVelkor::SecimEkraniEkle("KULLANICILAR", "SELECT HASTANE_ADI FROM PARAMETRELER"), 1);

    CTable* table = CDllVelkor::GetEkranTable("KULLANICILAR");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetCount(), 1);
    EXPECT_TRUE(table->HasColumn("USERNAME"));

    CAdoCtrl query;
    ASSERT_TRUE(query.Execute("INSERT INTO GRUP_BIRIM_USER (USERNAME, GRUP_ID) VALUES ('YENI', 0)"));
    // The table now has two operators, but the call returns the same pointer and the count stays
    // at 1. The rows are kept from the first load, and the pointer obtained earlier remains
    // usable.
    EXPECT_EQ(CDllVelkor::GetEkranTable("KULLANICILAR"), table);
    EXPECT_EQ(table->GetCount(), 1);
    // Names are compared with case, so the lower-case spelling is an unknown screen and gives
    // null.
    EXPECT_EQ(CDllVelkor::GetEkranTable("kullanicilar"), nullptr);
    // the global helper registers through the same export
    EXPECT_EQ(RegisterScreenTable("BIRIMLER", "SELECT HASTANE_ADI FROM PARAMETRELER"), 1);
    ASSERT_NE(CDllVelkor::GetEkranTable("BIRIMLER"), nullptr);
    EXPECT_TRUE(CDllVelkor::GetEkranTable("BIRIMLER")->HasColumn("HASTANE_ADI"));
    EXPECT_TRUE(mexor_msgbox::Texts().empty());
}

TEST_F(SessionStore, UnknownGlobalNameIsRecordedAndShown) {
    CDllVelkor::SetGlobalValue("GRUP_ID", "4");
    EXPECT_STREQ(CDllVelkor::GetGlobalValue("GRUP_ID"), "4");
    // A name without a value returns an empty string and also shows one box that names it, so a
    // caller cannot ask for an optional value silently.
    EXPECT_TRUE(CDllVelkor::GetGlobalValue("MAILSERVER").IsEmpty());
    EXPECT_EQ(BoxesShowing("MAILSERVER Field Bilgisine Ulaşılamadı.Velkora Haber Veriniz"), 1);
}

namespace {
// Every file under the root with its content, but the tool's own input and output.
std::map<std::string, std::string> Snapshot(const std::string& root) {
    // Keyed by path, so two snapshots compare equal whatever order the folder is walked in. Only
    // regular files count: folders and permissions are not compared.
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = e.path().filename();
        if (name == "setup.in" || name == "setup.out" || !e.is_regular_file()) continue;
        files[e.path()] = ReadAll(e.path());
    }
    return files;
}

// An environment variable set for a while, restored afterwards.
class ScopedEnv {
public:
    // A null value removes the variable for the lifetime of the object. The name is kept as a
    // pointer and must outlive the object, which string literals do.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        const char* old = getenv(name);
        m_had = old != nullptr;
        // The old value is copied because the setenv below may invalidate the pointer that getenv
        // returned.
        if (old) m_old = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        // m_had separates a variable that was set but empty from one that was not set; an empty
        // m_old alone could not tell them apart.
        if (m_had) setenv(m_name, m_old.c_str(), 1);
        else unsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had = false;
    std::string m_old;
};
}  // namespace

// The help in a UTF-8 terminal: its Turkish letters as UTF-8, no cp1254 byte.
TEST_F(SessionStore, SetupHelpShowsItsTurkishLettersInAUtf8Terminal) {
    // LC_ALL and LC_CTYPE take precedence over LANG, so both must be absent for LANG to decide the
    // character set in the loop.
    ScopedEnv all("LC_ALL", nullptr), ctype("LC_CTYPE", nullptr);
    // The cast gives both list elements the same type, which the loop's initializer list needs.
    // Null runs the tool with no LANG at all, and UTF-8 is expected then too.
    for (const char* lang : {"C.UTF-8", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(lang ? lang : "(no LANG)");
        ScopedEnv env("LANG", lang);
        std::string out;
        EXPECT_EQ(Setup("--help", "", &out), 2);
        EXPECT_NE(out.find(cp1254::ToUtf8("DORLAK HALK SAĞLIĞI MÜDÜRLÜĞÜ")), std::string::npos) << out;
        // In UTF-8 the Turkish letters start with C3, C4 or C5 and continue with bytes below C0; Ğ
        // is C4 9E. A D0 byte in the help can therefore only be a letter left in cp1254.
        EXPECT_EQ(out.find("\xD0"), std::string::npos) << out;  // cp1254's Ğ
        EXPECT_NE(out.find("--demo"), std::string::npos) << out;
    }
}

// The demo site brings its reference rows and the installation settings that
// name them; a site made without the option stays empty.
TEST_F(SessionStore, TheDemoSiteHasItsRowsAndSettingsAndAPlainSiteNone) {
    std::string out;
    ASSERT_EQ(Setup("--database SITEDB --dsn MERKEZ --demo", "x\n", &out), 0) << out;
    ASSERT_TRUE(CDllVelkor::SetUserInfo("ADMIN", "x", "MERKEZ"));
    // Gives -1 when the query fails, so a missing table is not taken for an empty one. Each call
    // makes a new query object that uses the current login, so the same lambda counts in the
    // second site after the next SetUserInfo.
    auto count = [](const char* table) {
        CAdoCtrl q;
        q.SetSQL(CString("SELECT N = COUNT(*) FROM ") + table);
        int n = -1;
        if (q.Refresh()) q.GetValue("N", n);
        return n;
    };
    // Turkey has 81 provinces, so this table must be complete; the others need only have rows.
    EXPECT_EQ(count("ILLER"), 81);
    for (const char* table : {"ILCELER", "HIZMET_TURU", "SERVIS", "HIZMETLER", "ANLASMALI_ANA_KURUM",
                              "ANLASMALI_KURUM", "SOZLESME"})
        EXPECT_GT(count(table), 0) << table;
    CAdoCtrl q;
    // The institution's id is looked up by its code and then compared with the settings, which
    // must name the id the database actually gave it.
    q.SetSQL("SELECT KURUM_ID FROM ANLASMALI_KURUM WHERE KURUM_KOD = 'DEMO-SGK'");
    int sgk = 0;
    ASSERT_TRUE(q.Refresh());
    q.GetValue("KURUM_ID", sgk);
    EXPECT_TRUE(CInstallSettings::IsRelationInstitution(sgk));
    EXPECT_EQ(CInstallSettings::InstitutionShortcut(CInstallSettings::kShortcutSgk), sgk);
    EXPECT_EQ(CInstallSettings::DefaultProvince(), 14);
    EXPECT_EQ(CInstallSettings::DefaultDistrict(), 1401);
    // Both sites use the same database and data source names. Emptying the pool keeps a connection
    // to the first one from serving queries meant for the second.
    mexor_ado::ClearConnectionPool();

    // a site of another root (the one MEXOR_ROOT names now), without the option
    mexor_test::TempRoot other("mexor-session-plain");
    // Calls the tool directly because the fixture's Setup works on m_root.
    ASSERT_EQ(mexor_setup_tool::Run(other.Path(), "--database SITEDB --dsn MERKEZ", "x\n", &out), 0) << out;
    ASSERT_TRUE(CDllVelkor::SetUserInfo("ADMIN", "x", "MERKEZ"));
    for (const char* table : {"ILLER", "ILCELER", "HIZMET_TURU", "SERVIS", "HIZMETLER", "ANLASMALI_ANA_KURUM",
                              "ANLASMALI_KURUM", "SOZLESME"})
        EXPECT_EQ(count(table), 0) << table;
    EXPECT_EQ(CInstallSettings::DefaultProvince(), 0);
    EXPECT_FALSE(CInstallSettings::IsRelationInstitution(1));
    EXPECT_STREQ(CInstallSettings::LabReportTitle(), "DORLAK HALK SAĞLIĞI LABORATUVARI");
    // the emergency stations and the carrier-screening doctor are written empty
    const std::string settings = ReadAll(std::string(CInstallSettings::File().GetString()));
    for (const char* line : {"EmergencyStations=\n", "CarrierScreeningDoctorId=\n"})
        EXPECT_NE(settings.find(line), std::string::npos) << line;
    CStringArray stations;
    CInstallSettings::EmergencyStations(stations);
    EXPECT_EQ(stations.GetSize(), 0);
    EXPECT_EQ(CInstallSettings::CarrierScreeningDoctorId(), 0);
    // The second root is a local object and is removed when the test body ends, before TearDown
    // runs, so its connections are closed here.
    mexor_ado::ClearConnectionPool();
}

// The demo option on an installation that has a site is refused with a
// message, whatever names it is given, and nothing changes.
TEST_F(SessionStore, TheDemoOptionOnAnExistingSiteIsRefusedAndChangesNothing) {
    std::string out;
    ASSERT_EQ(Setup("--database SITEDB --dsn MERKEZ", "x\n", &out), 0) << out;
    // Gives the installation file a value that setup did not write, so a run that rewrote the file
    // would show up in the snapshot.
    ASSERT_TRUE(CInstallSettings::Set(CInstallSettings::kRelationInstitutions, "7"));
    const auto before = Snapshot(m_root);
    // The first run repeats the existing names, the second gives new ones, and the third puts the
    // option first and leaves out the data source. All must be refused with exit code 1.
    for (const char* args : {"--database SITEDB --dsn MERKEZ --demo", "--database OTHER --dsn OTHER --demo",
                             "--demo --database SITEDB"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(Setup(args, "x\n", &out), 1);
        EXPECT_NE(out.find("has a site already (data source MERKEZ). Nothing was changed."), std::string::npos)
            << out;
        EXPECT_EQ(Snapshot(m_root), before);
    }
    // a database file without a settings entry is a site too
    std::filesystem::remove(SettingsPath());
    // With the settings file gone there is no data source to name, so the message gives the path
    // of the database found. New names do not help, and OTHER.db must not be left behind by the
    // refused run.
    EXPECT_EQ(Setup("--database OTHER --dsn OTHER --demo", "x\n", &out), 1);
    EXPECT_NE(out.find("(database " + m_root + "/data/SITEDB.db)"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(m_root + "/data/OTHER.db"));
}
