// mexor-setup: creates the embedded database of a new site under the
// installation root (MEXOR_ROOT), the settings-file entry of its data source,
// the database login setting, the installation settings and the first
// operator account, whose password is stored as a salted hash only; with
// --demo, the reference rows a new user needs to try the screens.
#include "data/InstallSettings.h"
#include "data/PasswordHash.h"
#include "data/SettingsFile.h"
#include "data/SqlLiteral.h"
#include "platform/system/System.h"
#include "db/Schema.h"
#include "platform/ado/Ado.h"
#include "session/VelkorDllApp.h"
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iostream>
#include <map>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {
const char kUsage[] =
    "usage: mexor-setup [--database NAME] [--dsn NAME] [--site-name TEXT] [--unit CODE]\n"
    "                   [--user NAME] [--db-login NAME] [--directorate TEXT]\n"
    "  --database     embedded database name, <root>/data/NAME.db (default MEXOR)\n"
    "  --dsn          data-source name chosen at login (default: the database name)\n"
    "  --site-name    the site's name in PARAMETRELER.HASTANE_ADI (default MEXOR)\n"
    "  --unit         the site's three-digit unit code; 000 is the directorate (default 000)\n"
    "  --user         the first operator's user name, the installation's administrator\n"
    "                 unless one is set already (default ADMIN)\n"
    "  --db-login     the database login every connection uses (default VELKOR_USER)\n"
    "  --directorate  the directorate's name printed in headings (default, unless one is\n"
    "                 set already: DORLAK HALK SAĞLIĞI MÜDÜRLÜĞÜ)\n"
    "  --demo         the demo site of a new installation: provinces and districts,\n"
    "                 services, departments and institutions with their contracts\n"
    "                 (demo data), and the installation settings that go with them\n"
    "Secrets are never taken from the command line. At a terminal they are asked;\n"
    "otherwise standard input gives one line each, in this order:\n"
    "  1. the first operator's password (empty: a random one is made and shown once)\n"
    "  2. the database login's password, for a site whose database runs on a server\n"
    "     (empty: none)\n"
    "  3. the password-reset value of the user screen (empty: resetting is refused)\n";

// The first operator's group: the widest built-in role ("ŞEF").
const int kOperatorGroup = 4;
// Only the hash is stored, so a password may be long; the reset value is
// stored as it is and is given to the password column of older databases.
const size_t kMaxPasswordLength = 256;
const size_t kMaxResetLength = 50;
const char kDefaultDirectorate[] = "DORLAK HALK SAĞLIĞI MÜDÜRLÜĞÜ";
const char kDefaultLabReportTitle[] = "DORLAK HALK SAĞLIĞI LABORATUVARI";

struct Options {
    std::string database = "MEXOR";
    std::string dsn;
    std::string siteName = "MEXOR";
    std::string unit = "000";
    std::string user = "ADMIN";
    std::string password;
    bool passwordGiven = false;
    std::string dbLogin = VELKOR_DB_DEFAULT_LOGIN;
    std::string directorate;
    std::string dbPassword;
    std::string resetValue;
    bool demo = false;
};

// The tool's texts are cp1254, as every text of the system; the terminal
// gets them in its own encoding. A path is printed as the file system has it.
void Say(std::ostream& to, const std::string& cp1254Text, const std::string& path = std::string()) {
    to << cp1254::ToLocale(cp1254Text) << path;
}

int Fail(const std::string& message, const std::string& path = std::string()) {
    Say(std::cerr, "mexor-setup: " + message, path);
    std::cerr << "\n";
    return 1;
}

bool PlainName(const std::string& s, size_t maxLength) {
    if (s.empty() || s.size() > maxLength) return false;
    for (unsigned char c : s)
        if (!(isalnum(c) || c == '_' || c == '-')) return false;
    return true;
}

bool AllDigits(const std::string& s) {
    for (unsigned char c : s)
        if (!isdigit(c)) return false;
    return !s.empty();
}

// The system's texts are cp1254; the command line is UTF-8.
CString Cp(const std::string& utf8) { return CString(cp1254::FromUtf8(utf8)); }

std::string RandomPassword() {
    static const char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    unsigned char bytes[14];
    std::ifstream random("/dev/urandom", std::ios::binary);
    if (!random.read(reinterpret_cast<char*>(bytes), sizeof bytes)) return std::string();
    std::string out;
    // 56 letters: a byte modulo 56 keeps the bias below one in four.
    for (unsigned char b : bytes) out += kAlphabet[b % (sizeof kAlphabet - 1)];
    return out;
}

std::string ReadHidden(const char* prompt) {
    Say(std::cerr, prompt);
    std::cerr << std::flush;
    termios old;
    bool tty = tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        termios quiet = old;
        quiet.c_lflag &= ~(tcflag_t)ECHO;
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (tty) tcsetattr(STDIN_FILENO, TCSANOW, &old);
    std::cerr << "\n";
    return line;
}

// One secret: asked at the terminal, else the next line of standard input.
std::string ReadSecret(const char* prompt, bool tty) {
    if (tty) return ReadHidden(prompt);
    std::string line;
    if (!std::getline(std::cin, line)) return std::string();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// The secrets of a new site, from the terminal or standard input.
bool ReadSecrets(Options& o, std::string& why) {
    bool tty = isatty(STDIN_FILENO);
    std::string first = ReadSecret("Password of the first operator (empty: make one): ", tty);
    if (!first.empty()) {
        if (tty && ReadHidden("Once more: ") != first) {
            why = "the two passwords differ";
            return false;
        }
        if (first.size() > kMaxPasswordLength) {
            why = "the password is at most 256 characters";
            return false;
        }
        o.password = first;
        o.passwordGiven = true;
    }
    o.dbPassword = ReadSecret("Password of the database login (empty: none): ", tty);
    o.resetValue = ReadSecret("Password-reset value of the user screen (empty: none): ", tty);
    if (o.resetValue.size() > kMaxResetLength) {
        why = "the password-reset value is at most 50 characters";
        return false;
    }
    return true;
}

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return !in.bad();
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::string tmp = path + ".new";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!(out << text)) return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

// The settings file with the new data source added; false with the reason
// when the file cannot take it.
bool SettingsWithEntry(const std::string& path, const Options& o, std::string& out, std::string& why) {
    std::string entry = "  <DNS>\r\n    <DnsName>" + o.dsn + "</DnsName>\r\n    <DatabaseName>" + o.database +
                        "</DatabaseName>\r\n    <ServerName>(embedded)</ServerName>\r\n  </DNS>\r\n";
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        out = "<?xml version=\"1.0\" encoding=\"windows-1254\"?>\r\n<SystemDns>\r\n" + entry + "</SystemDns>\r\n";
        return true;
    }
    std::string text;
    if (!ReadFile(path, text)) {
        why = "cannot read " + cp1254::FromUtf8(path);
        return false;
    }
    size_t end = text.find("</SystemDns>");
    if (text.find("<SystemDns") == std::string::npos || end == std::string::npos) {
        why = cp1254::FromUtf8(path) + " has no SystemDns list to add the data source to";
        return false;
    }
    if (text.find("<DnsName>" + o.dsn + "</DnsName>") != std::string::npos) {
        why = "the data source " + o.dsn + " is already listed in " + cp1254::FromUtf8(path);
        return false;
    }
    out = text.substr(0, end) + entry + text.substr(end);
    return true;
}

void RemoveDatabase(const CString& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) unlink((path + suffix).GetString());
}

bool ApplySchemaTo(const CString& path, std::string& why) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              mexor_db::ApplySchema(db, why);
    if (db && why.empty() && !ok) why = cp1254::FromUtf8(sqlite3_errmsg(db));
    sqlite3_close_v2(db);
    return ok;
}

bool ApplyDemoDataTo(const CString& path, std::string& why) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              mexor_db::ApplyDemoData(db, why);
    if (db && why.empty() && !ok) why = cp1254::FromUtf8(sqlite3_errmsg(db));
    sqlite3_close_v2(db);
    return ok;
}

// A site of the installation already there: the data source the settings
// file lists first, else a database file under data/; empty for none.
std::string ExistingSite(const std::string& settingsPath) {
    std::string text;
    if (ReadFile(settingsPath, text)) {
        size_t at = text.find("<DnsName>");
        if (at != std::string::npos) {
            at += strlen("<DnsName>");
            return "data source " + text.substr(at, text.find('<', at) - at);
        }
    }
    std::string folder = (mexor_paths::Root() + "/data").str();
    std::string found;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name.size() > 3 && name.compare(name.size() - 3, 3, ".db") == 0) {
                found = "database " + cp1254::FromUtf8(folder + "/" + name);
                break;
            }
        }
        closedir(d);
    }
    return found;
}

// A connection to the new site's embedded database; throws _com_error.
_ConnectionPtr OpenSite(const Options& o) {
    CString cs;
    cs.Format("Provider=SQLOLEDB;Server=(embedded);Database=%s;", o.database.c_str());
    _ConnectionPtr c;
    c.CreateInstance();
    c->Open(cs);
    return c;
}

// The directorate's name the site's settings will hold.
CString DirectorateOf(const Options& o) {
    if (!o.directorate.empty()) return Cp(o.directorate);
    CString kept = CInstallSettings::DirectorateName();
    return kept.IsEmpty() ? CString(kDefaultDirectorate) : kept;
}

// The printed invoice's form of a new site: a plain A4 page in cells of the
// invoice's font (about 100 columns and 68 rows), the customer and numbers at
// the top, 30 lines a page, the totals and the amount in words below them;
// the preprinted forms' second part is switched off (-1).
const char kPlainInvoiceLayout[] =
    "INSERT INTO FATURA_DIZAYN (KURUMADIX, KURUMADIY, FATURANOX, FATURANOY, FATURATARIHX, FATURATARIHY, "
    "TAHAKKUKMEMURUX, TAHAKKUKMEMURUY, VERGINOX, VERGINOY, SATIRY, SATIRX, KODX, ADIX, MIKTARX, FIYATX, TUTARX, "
    "BIRSAYFADAKI_TOPLAM_SATIR_SAYISI, GENELTOPLAMX, GENELTOPLAMY, KURUMADI2X, KURUMADI2Y, FATURANO2X, FATURANO2Y, "
    "FATURATARIH2X, FATURATARIH2Y, GENELTOPLAM2X, GENELTOPLAM2Y, HAZIRLAYANX, HAZIRLAYANY, YAZIILEX, YAZIILEY) "
    "VALUES (5, 8, 72, 4, 72, 5, 62, 60, 82, 10, 16, 4, 6, 16, 62, 76, 90, 29, 90, 51, "
    "-1, -1, -1, -1, -1, -1, -1, -1, 5, 64, 5, 53)";

// The reference rows of a new site, in one transaction.
bool InsertSiteRows(const Options& o, std::string& why) {
    // The system's texts are cp1254: the login hashes the cp1254 bytes it is typed.
    CString hash = CPasswordHash::Make(Cp(o.password));
    if (hash.IsEmpty()) {
        why = "no password hash could be made";
        return false;
    }
    try {
        _ConnectionPtr c = OpenSite(o);
        c->BeginTrans();
        CString sql;
        sql.Format("INSERT INTO PARAMETRELER (HASTANE_ADI, BIRIM_KOD) VALUES (%s, %s)", SqlText(Cp(o.siteName)),
                   SqlText(o.unit.c_str()));
        c->Execute(sql);
        sql.Format("INSERT INTO GRUP_BIRIM_USER (USERNAME, PASSWORD, BIRIM_KOD, GRUP_ID) VALUES (%s, %s, %s, %s)",
                   SqlText(Cp(o.user)), SqlText(hash), SqlText(o.unit.c_str()), SqlInt(kOperatorGroup));
        c->Execute(sql);
        // The login looks the user's unit up among the health centres.
        sql.Format("INSERT INTO SAGLIK_OCAKLARI (BIRIM_KOD, BIRIM_ADI) VALUES (%s, %s)", SqlText(o.unit.c_str()),
                   SqlText(Cp(o.siteName)));
        c->Execute(sql);
        // invoices are issued by the directorate and printed on a plain form
        sql.Format("INSERT INTO MUDURLUK (ADI) VALUES (%s)", SqlText(DirectorateOf(o)));
        c->Execute(sql);
        c->Execute(kPlainInvoiceLayout);
        c->CommitTrans();
        c->Close();
    } catch (const _com_error& e) {
        why = e.Description().str();
        return false;
    }
    return true;
}

// The database login, in VelkorDll's profile, readable by the owner only.
bool WriteLoginSetting(const Options& o) {
    CString file = mexor_profile::AppProfileFile("VELKOR", "Velkor");
    if (!mexor_paths::EnsureParent(file)) return false;
    mode_t old = umask(077);
    bool ok = mexor_profile::WriteString(file, VELKOR_DB_SECTION, VELKOR_DB_LOGIN_ENTRY, Cp(o.dbLogin)) &&
              (o.dbPassword.empty() ||
               mexor_profile::WriteString(file, VELKOR_DB_SECTION, VELKOR_DB_PASSWORD_ENTRY, Cp(o.dbPassword)));
    umask(old);
    return ok && chmod(file, 0600) == 0;
}

// The installation's settings: the administrator, the directorate's name, the
// laboratory's report title and the default province and district stay as an
// earlier site of the same root set them; a reset value given replaces one.
bool WriteInstallSettings(const Options& o) {
    bool ok = true;
    if (CInstallSettings::Get(CInstallSettings::kAdminUserName).IsEmpty())
        ok = CInstallSettings::Set(CInstallSettings::kAdminUserName, Cp(o.user));
    if (!o.directorate.empty())
        ok = ok && CInstallSettings::Set(CInstallSettings::kDirectorateName, Cp(o.directorate));
    else if (CInstallSettings::DirectorateName().IsEmpty())
        ok = ok && CInstallSettings::Set(CInstallSettings::kDirectorateName, kDefaultDirectorate);
    if (!o.resetValue.empty())
        ok = ok && CInstallSettings::Set(CInstallSettings::kPasswordResetValue, Cp(o.resetValue));
    // no province or district is preselected until the site sets its own
    for (const char* entry : {CInstallSettings::kDefaultProvince, CInstallSettings::kDefaultDistrict})
        if (CInstallSettings::Get(entry).IsEmpty()) ok = ok && CInstallSettings::Set(entry, "0");
    if (CInstallSettings::Get(CInstallSettings::kLabReportTitle).IsEmpty())
        ok = ok && CInstallSettings::Set(CInstallSettings::kLabReportTitle, kDefaultLabReportTitle);
    // a site names its emergency stations and carrier-screening doctor itself
    for (const char* entry : {CInstallSettings::kEmergencyStations, CInstallSettings::kCarrierScreeningDoctor})
        if (CInstallSettings::Get(entry).IsEmpty()) ok = ok && CInstallSettings::Set(entry, "");
    return ok && chmod(CInstallSettings::File(), 0600) == 0;
}

// The demo site's institutions by their codes (demo/demo-site.sql), for the
// settings that name them by KURUM_ID; false when one is missing.
bool DemoInstitutionIds(const Options& o, std::map<std::string, CString>& ids, std::string& why) {
    try {
        _ConnectionPtr c = OpenSite(o);
        for (auto& [code, id] : ids) {
            CString sql;
            sql.Format("SELECT KURUM_ID FROM ANLASMALI_KURUM WHERE KURUM_KOD = %s", SqlText(code.c_str()));
            _RecordsetPtr r = c->Execute(sql);
            if (r->GetadoEOF()) {
                why = "the demo rows hold no institution " + code;
                return false;
            }
            COleVariant value = r->GetCollect(COleVariant(0L));
            value.ChangeType(VT_I4);
            id.Format("%d", (int)value.lVal);
        }
        c->Close();
    } catch (const _com_error& e) {
        why = e.Description().str();
        return false;
    }
    return true;
}

// What the demo site's rows need of the installation: the province and
// district the national-ID form preselects, the institutions whose patients
// may be an insured person's relatives, and the registration's institution
// buttons. The installation is new, so nothing of another site is replaced.
bool WriteDemoSettings(const Options& o, std::string& why) {
    std::map<std::string, CString> ids = {{"DEMO-SGK", ""},     {"DEMO-EMEKLI", ""},   {"DEMO-OZEL", ""},
                                          {"DEMO-YURTDISI", ""}, {"DEMO-GKORUMA", ""}};
    if (!DemoInstitutionIds(o, ids, why)) return false;
    const std::pair<const char*, CString> settings[] = {
        {CInstallSettings::kDefaultProvince, "14"},  // Bolu
        {CInstallSettings::kDefaultDistrict, "1401"},  // its Merkez district
        {CInstallSettings::kRelationInstitutions, ids["DEMO-SGK"] + "," + ids["DEMO-EMEKLI"]},
        {CInstallSettings::kShortcutSgk, ids["DEMO-SGK"]},
        {CInstallSettings::kShortcutDiger, ids["DEMO-OZEL"]},
        {CInstallSettings::kShortcutDisKurum, ids["DEMO-YURTDISI"]},
        {CInstallSettings::kShortcutSuriye, ids["DEMO-GKORUMA"]},
        {CInstallSettings::kShortcutEmekliMemur, ids["DEMO-EMEKLI"]},
    };
    for (const auto& [entry, value] : settings)
        if (!CInstallSettings::Set(entry, value)) {
            why = "cannot write the installation settings";
            return false;
        }
    return true;
}

bool ParseArgs(int argc, char** argv, Options& o, std::string& why) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") return false;
        if (a == "--demo") {
            o.demo = true;
            continue;
        }
        if (a == "--password" || a == "--db-password") {
            why = a + ": secrets are not taken from the command line, where other users see them; "
                      "give them at the prompt or on standard input";
            return false;
        }
        if (i + 1 >= argc) {
            why = "missing value for " + cp1254::FromUtf8(a);
            return false;
        }
        std::string v = argv[++i];
        if (a == "--database") o.database = v;
        else if (a == "--dsn") o.dsn = v;
        else if (a == "--site-name") o.siteName = v;
        else if (a == "--unit") o.unit = v;
        else if (a == "--user") o.user = v;
        else if (a == "--db-login") o.dbLogin = v;
        else if (a == "--directorate") o.directorate = v;
        else {
            why = "unknown option " + cp1254::FromUtf8(a);
            return false;
        }
    }
    if (o.dsn.empty()) o.dsn = o.database;
    // The names end up in the settings file, the connection string and file names.
    if (!PlainName(o.database, 100)) why = "the database name may hold letters, digits, '_' and '-' only";
    else if (!PlainName(o.dsn, 100)) why = "the data-source name may hold letters, digits, '_' and '-' only";
    else if (!PlainName(o.user, 50)) why = "the user name may hold letters, digits, '_' and '-' only";
    else if (!PlainName(o.dbLogin, 100)) why = "the database login may hold letters, digits, '_' and '-' only";
    else if (o.unit.size() != 3 || !AllDigits(o.unit)) why = "the unit code is three digits";
    else if (o.siteName.empty() || o.siteName.size() > 200) why = "the site name is 1 to 200 characters";
    else if (o.directorate.size() > 200) why = "the directorate's name is at most 200 characters";
    return why.empty();
}
}  // namespace

int main(int argc, char** argv) {
    // Every file and folder of the site is its owner's only: the database and
    // the profile hold passwords.
    umask(077);
    Options o;
    std::string why;
    if (!ParseArgs(argc, argv, o, why)) {
        if (!why.empty()) Fail(why);
        Say(std::cerr, kUsage);
        return 2;
    }

    CString dbPath = mexor_ado::EmbeddedDatabasePath(o.database.c_str());
    std::string settingsPath = mexor_paths::Map(CSettingsFile::kPath).str();
    // The demo settings name the demo rows' institutions: another site of the
    // installation would get them too.
    if (o.demo && !mexor_paths::Root().IsEmpty()) {
        std::string site = ExistingSite(settingsPath);
        if (!site.empty())
            return Fail("--demo makes the first site of a new installation; this one has a site already (" + site +
                        "). Nothing was changed.");
    }
    struct stat st;
    if (stat(dbPath, &st) == 0) return Fail("the database already exists: ", dbPath.GetString());
    std::string settings;
    if (!SettingsWithEntry(settingsPath, o, settings, why)) return Fail(why);

    if (mexor_paths::Root().IsEmpty()) return Fail("MEXOR_ROOT must be an absolute path");
    if (!ReadSecrets(o, why)) return Fail(why);
    bool shown = false;
    if (!o.passwordGiven) {
        o.password = RandomPassword();
        if (o.password.empty()) return Fail("no random source for the password");
        shown = true;
    }

    if (!mexor_ado::CreateEmbeddedDatabase(o.database.c_str()))
        return Fail("cannot create ", dbPath.GetString());
    if (!ApplySchemaTo(dbPath, why) || (o.demo && !ApplyDemoDataTo(dbPath, why)) || !InsertSiteRows(o, why)) {
        mexor_ado::ClearConnectionPool();
        RemoveDatabase(dbPath);
        return Fail("the database could not be set up: " + why);
    }
    mexor_ado::ClearConnectionPool();
    // Folders made before the site (the root given by MEXOR_ROOT) are closed too.
    for (const CString& folder : {mexor_paths::Root(), mexor_paths::Root() + "/data"}) chmod(folder, 0700);

    if (!mexor_paths::EnsureParent(settingsPath.c_str()) || !WriteFile(settingsPath, settings)) {
        RemoveDatabase(dbPath);
        return Fail("cannot write ", settingsPath);
    }
    if (!WriteLoginSetting(o)) return Fail("cannot write the database login setting");
    if (!WriteInstallSettings(o)) return Fail("cannot write the installation settings");
    if (o.demo && !WriteDemoSettings(o, why)) return Fail(why);

    Say(std::cout, "Database ", dbPath.GetString());
    Say(std::cout, " created; data source " + o.dsn + (o.demo ? ", with the demo rows.\n" : ".\n"));
    // the password as typed or made (ASCII), never converted
    if (shown)
        std::cout << "Password of operator " << o.user << ": " << o.password
                  << "\n(shown this once: note it now and change it after the first login)\n";
    else
        std::cout << "Operator " << o.user << " created.\n";
    return 0;
}
