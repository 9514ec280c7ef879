/*
 * Holds one login session for the process and answers requests from it through a single static
 * application object. SetUserInfo stores the user and data source, then finds server and database
 * through the settings file or, when there is none, through ODBC. The names it leaves are what
 * GetConnectionString puts together with the login from the profile, so it has to succeed before
 * queries can reach the right database. The same object owns the registered screen tables, the
 * choice tables and the named values, and frees the tables when it is destroyed.
 */
#include "VelkorDllApp.h"
#include "data/MyDocManager.h"
#include "PrintPreview.h"
#include "PrintPreviewFrm.h"
#include "BalyaDocument.h"
#include "ChartView.h"
#include "GrafikView.h"
#include "platform/system/System.h"
#include "data/AdoCtrl.h"
#include "data/GlobalHelpers.h"
#include "data/LogSqlError.h"
#include "data/SettingsFile.h"
#include "platform/afx/Resources.h"
#include "TarihSecim.h"
#include "resource.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {
// Part of the profile's path through ProfileFile, so another value here would make the stored
// database login unfindable.
const char kRegistryKey[] = "VELKOR";

// The texts down to kServerUnreachable are formats for ShowFormatted and must hold exactly one %s.
const char kDsnNotListed[] = "[ %s ] Dns si Velkor.XML Dosyasında Kayıtlı Değil";
const char kSettingsUnreadable[] = "Velkor.XML Dosyası Okunamadı. Bilgi İşleme Haber Veriniz\n%s";
const char kSettingsMalformed[] = "Velkor.XML Dosyası Bozuk. Bilgi İşleme Haber Veriniz\n%s";
const char kBadDsnName[] = "[ %s ] Geçersiz Veri Kaynağı Adı";
const char kLoginFailed[] = "Kullanıcı Adı veya Şifreniz Doğru Değil\n%s";
const char kServerUnreachable[] = "Ana Makinaya Erişilemedi. Ana Makinayı Kontrol Ediniz\n%s";

void ShowFormatted(const char* format, const CString& arg) {
    CString msg;
    msg.Format(format, arg);
    AfxMessageBox(msg);
}

// Column 0 of the current row as text, or empty when the value does not convert, as with NULL. The
// caller must have checked that there is a row.
CString FirstText(const _RecordsetPtr& rs) {
    COleVariant v = rs->GetCollect(COleVariant(0));
    if (v.ChangeType(VT_BSTR) != S_OK) return CString();
    return v.strVal;
}

// The database the data source put the connection in. The connection object
// has no property for it, so the server is asked.
CString CurrentDatabase(const _ConnectionPtr& connection) {
    _RecordsetPtr rs = connection->Execute("SELECT DB_NAME() ");
    if (!rs || rs->GetadoEOF()) return CString();
    return FirstText(rs);
}

// Values that go into the connection string must not add keys of their own.
BOOL AddsConnectionKeys(const CString& value) { return value.FindOneOf(";={}") >= 0; }

}

namespace {
// The one application object of the library, made while the library loads.
CVelkorDllApp theApp;

// The time query's connection goes back to the database layer's pool, which is
// made after this object and so goes before it at exit. An exit handler
// registered once the pool is in use runs before the pool goes, frees the
// query and closes what the pool holds.
void ReleaseTimeQueryAtExit() {
    // The static's initializer runs on the first call alone, so repeated calls still leave one
    // exit handler registered.
    static const bool registered = (std::atexit([] {
        theApp.ReleaseTimeQuery();
        // nothing opens a connection any more: the pooled ones close too
        mexor_ado::ClearConnectionPool();
    }), true);
    (void)registered;
}
}  // namespace

// Leaves the pointer null, so the destructor afterwards has no query left to let go of.
void CVelkorDllApp::ReleaseTimeQuery() { m_pTimeQuery.reset(); }

CVelkorDllApp& theVelkorApp() { return theApp; }

CVelkorDllApp::CVelkorDllApp() : m_strRegistryKey(kRegistryKey) {}

BOOL CVelkorDllApp::InitInstance() {
    // ActiveX hosting and the document templates come with the screens that use them.
    m_CheckImageList.Create(IDB_CHECK_IMAGES, 16, 1, RGB(255, 0, 0));
    // Both lists cut the same bitmap into images 16 pixels wide, with pure red as the transparent
    // colour.
    m_CheckImageListOnay.Create(IDB_CHECK_IMAGES, 16, 1, RGB(255, 0, 0));
    CString caption;
    if (AfxLoadString(IDS_VELKOR_CAPTION, caption, m_hInstance)) m_strAppName = caption;
    // This points into m_strAppName's own buffer, so it must be set again whenever that string
    // changes. Without a caption the name is null.
    m_pszAppName = m_strAppName.IsEmpty() ? nullptr : m_strAppName.GetString();
    SetRegistryKey(m_strRegistryKey);
    // The application takes ownership of the templates. The two graph templates share document and
    // frame classes and differ in their resource, which supplies the name OpenTemplate looks for,
    // and in their view.
    AddDocTemplate(new CMultiDocTemplate(IDR_ONIZLEME, RUNTIME_CLASS(CPrintPreviewDoc), RUNTIME_CLASS(CPrintPreviewFrm),
                                         RUNTIME_CLASS(CPrintPreview)));
    AddDocTemplate(new CMultiDocTemplate(IDR_GRAFIK, RUNTIME_CLASS(CBalyaDocument), RUNTIME_CLASS(CBalyaChildWnd),
                                         RUNTIME_CLASS(CGrafikView)));
    AddDocTemplate(new CMultiDocTemplate(IDR_GRAFIK_EKRANI, RUNTIME_CLASS(CBalyaDocument), RUNTIME_CLASS(CBalyaChildWnd),
                                         RUNTIME_CLASS(CChartView)));
    return CWinApp::InitInstance();
}

// These return references so that whoever takes the data can also clear the slot. That is
// required: after opening the template, OpenWithData deletes data that is still in its slot.
CPrinterDC*& PendingPreviewData() { return theVelkorApp().m_pPreviewData; }
CGrafik*& PendingGrafikData() { return theVelkorApp().m_pGrafikData; }
CChart*& PendingChartData() { return theVelkorApp().m_pChartData; }

void CVelkorDllApp::OpenTemplate(const char* docName) {
    OpenTemplateInOwnFrame(*this, docName, IDR_VELKOR_MAINFRAME);
}

void* CVelkorDllApp::GetMember(const char* name) {
    // A null name becomes the empty one, which matches no member and ends in the message.
    CString wanted = name ? name : "";
    if (wanted == "CheckImageList") return &m_CheckImageList;
    if (wanted == "CheckImageListOnay") return &m_CheckImageListOnay;
    if (wanted == "TarihSec") {
        // Made before the dialog opens, so the caller receives a date to delete after a cancel
        // too. The image lists above, in contrast, stay the application's own.
        COleDateTime* date = new COleDateTime(1900, 1, 1, 0, 0, 0);
        CTarihSecim dlg;  // no starting date: the server's time
        if (dlg.DoModal() == IDOK) *date = dlg.m_Tarih;
        return date;
    }
    ShowFormatted("GetMember(%s) Bulunamadı", wanted);
    return nullptr;
}

CVelkorDllApp::~CVelkorDllApp() {
    while (!m_EkranTables.IsEmpty()) delete m_EkranTables.RemoveHead();
    while (!m_SecimTables.IsEmpty()) delete m_SecimTables.RemoveHead();
    // The exit handler has freed the time query while the database layer was
    // there; one made without it is left to the end of the process.
    m_pTimeQuery.release();
}

// Worked out on each call from both names, so a read made before InitInstance has loaded the
// caption looks for a different file.
CString CVelkorDllApp::ProfileFile() const { return mexor_profile::AppProfileFile(m_strRegistryKey, m_strAppName); }

CString CVelkorDllApp::GetProfileString(const char* section, const char* entry, const char* def) const {
    return mexor_profile::GetString(ProfileFile(), section, entry, def);
}

void CVelkorDllApp::GetConnectionString(CString& out) const {
    // Read on every call so a changed setting takes effect with the next connection.
    CString login = GetProfileString(VELKOR_DB_SECTION, VELKOR_DB_LOGIN_ENTRY, VELKOR_DB_DEFAULT_LOGIN);
    CString password = GetProfileString(VELKOR_DB_SECTION, VELKOR_DB_PASSWORD_ENTRY, "");
    using mexor_ado::ConnectionValue;
    out.Format("Provider=SQLOLEDB;Server=%s;Database=%s;User Id=%s;Password=%s;", ConnectionValue(m_strServerName),
               ConnectionValue(m_strDatabaseName), ConnectionValue(login), ConnectionValue(password));
}

// Replaces the value of a known name in place, otherwise appends a new pair. The search is linear
// and stops at the first match.
void CVelkorDllApp::SetGlobalValue(const char* name, const char* value) {
    for (INT_PTR i = 0; i < m_GlobalNames.GetSize(); ++i) {
        if (m_GlobalNames[i] == name) {
            m_GlobalValues[i] = value;
            return;
        }
    }
    // Both adds belong together: a name without its value would shift all later pairs against each
    // other.
    m_GlobalNames.Add(name);
    m_GlobalValues.Add(value);
}

void CVelkorDllApp::GetGlobalValue(const char* name, CString& value) {
    for (INT_PTR i = 0; i < m_GlobalNames.GetSize(); ++i) {
        if (m_GlobalNames[i] == name) {
            value = m_GlobalValues[i];
            return;
        }
    }
    // An unknown name is logged, shown to the user and answered with an empty value, so old
    // content of the caller's string is not mistaken for a result. A name set to empty text gives
    // the same value without a message.
    CString msg;
    msg.Format("%s Field Bilgisine Ulaşılamadı.Velkora Haber Veriniz", name);
    LogSqlError(msg, "GetGlobalValue");
    AfxMessageBox(msg);
    value.Empty();
}

// User name and password are just stored here; the database is opened with the profile's login.
// The three fields keep the new values even when the result is FALSE.
BOOL CVelkorDllApp::SetUserInfo(const char* user, const char* password, const char* dsnName) {
    m_strUserName = user;
    m_strPassword = password;
    m_strDsnName = dsnName;

    CString settings = mexor_paths::Map(CSettingsFile::kPath);
    struct stat st;
    // Whether the file exists decides the route. A settings file that cannot be read, or does not
    // list the source, ends in failure without a second try through ODBC.
    BOOL found = stat(settings, &st) == 0 ? FindInSettingsFile(settings) : FindOdbcDataSource();
    if (found) {
        m_pTimeQuery.reset(new CAdoCtrl);
        ReleaseTimeQueryAtExit();
    }
    return found;
}

BOOL CVelkorDllApp::FindInSettingsFile(const CString& settingsPath) {
    CString text, reason;
    switch (CSettingsFile::Read(settingsPath, text, reason)) {
    case CSettingsFile::kRead: break;
    case CSettingsFile::kBinary: ShowFormatted(kSettingsMalformed, reason); return FALSE;
    default: ShowFormatted(kSettingsUnreadable, reason); return FALSE;
    }
    CString list = CSettingsFile::DnsList(text);
    CString database, server;
    // The callback answers TRUE at the entry whose name equals the data source exactly, having put
    // its database and server into the outer variables.
    BOOL listed = CSettingsFile::ForEachDns(list, [&](const CString& entry) {
        if (GetXmlElementText(entry, "DnsName") != m_strDsnName) return FALSE;
        database = GetXmlElementText(entry, "DatabaseName");
        server = GetXmlElementText(entry, "ServerName");
        return TRUE;
    });
    if (!listed) {
        ShowFormatted(kDsnNotListed, m_strDsnName);
        return FALSE;
    }
    // Checked before the session fields change: a server entry such as "A;Database=B" is refused
    // for its semicolon, and the former names stay.
    if (AddsConnectionKeys(database) || AddsConnectionKeys(server)) {
        ShowFormatted(kSettingsMalformed, "DatabaseName / ServerName");
        return FALSE;
    }
    m_strDatabaseName = database;
    m_strServerName = server;
    // The names are stored before this query because GetConnectionString reads them. Its success
    // is the result of the whole search.
    CAdoCtrl probe;
    probe.SetSQL("SELECT HASTANE_ADI FROM PARAMETRELER");
    return probe.Refresh();
}

BOOL CVelkorDllApp::FindOdbcDataSource() {
    // The source name goes into the text as it is, whereas login and password pass through
    // ConnectionValue, so it is checked here.
    if (AddsConnectionKeys(m_strDsnName)) {
        ShowFormatted(kBadDsnName, m_strDsnName);
        return FALSE;
    }
    CString login = GetProfileString(VELKOR_DB_SECTION, VELKOR_DB_LOGIN_ENTRY, VELKOR_DB_DEFAULT_LOGIN);
    CString loginPassword = GetProfileString(VELKOR_DB_SECTION, VELKOR_DB_PASSWORD_ENTRY, "");
    CString text;
    text.Format("DSN=%s;UID=%s;PWD=%s", m_strDsnName, mexor_ado::ConnectionValue(login),
                mexor_ado::ConnectionValue(loginPassword));

    _ConnectionPtr connection;
    try {
        connection.CreateInstance();
        // Has to be set before Open to count. It limits the wait for an unreachable server to 5
        // seconds.
        connection->PutConnectionTimeout(5);
        connection->Open(text, "", "", adConnectUnspecified);
    } catch (const _com_error& e) {
        CString error = e.Description().Left(999);
        // The driver's text never carries the login's password to the screen.
        if (!loginPassword.IsEmpty()) error.Replace(loginPassword, "********");
        // The kind of failure is recognised by the driver's English wording. A message in another
        // language matches none of these and is shown as it came.
        if (error.Find("Login failed") >= 0)
            ShowFormatted(kLoginFailed, error);
        else if (error.Find("Cannot open database") >= 0 || error.Find("ConnectionOpen") >= 0)
            ShowFormatted(kServerUnreachable, error);
        else
            AfxMessageBox(error);
        return FALSE;
    }
    try {
        // With a data source name the server and database are not known in advance, so the open
        // connection is asked for both. It is closed afterwards, and GetConnectionString uses the
        // names found.
        m_strDatabaseName = CurrentDatabase(connection);
        _RecordsetPtr rs;
        rs.CreateInstance();
        rs->Open("SELECT servername = SERVERPROPERTY('servername') ", connection, adOpenStatic, adLockReadOnly,
                 adCmdText);
        if (!rs->GetadoEOF()) m_strServerName = FirstText(rs);
        rs->Close();
        connection->Close();
    } catch (const _com_error& e) {
        // Reached the server but could not ask it its name: no usable session.
        CString error = e.Description().Left(999);
        if (!loginPassword.IsEmpty()) error.Replace(loginPassword, "********");
        AfxMessageBox(error);
        return FALSE;
    }
    return TRUE;
}

void CVelkorDllApp::GetServerDateTime(COleDateTime& out) {
    out = COleDateTime(0.0);
    // Set after the assignment, which brings a valid status with it. A failed query then leaves
    // this null date as the answer.
    out.SetStatus(COleDateTime::null);
    // The time may be asked for before any login has made the query.
    if (!m_pTimeQuery) m_pTimeQuery.reset(new CAdoCtrl);
    m_pTimeQuery->SetSQL("SELECT TARIH = GETDATE()");
    if (m_pTimeQuery->Refresh()) m_pTimeQuery->GetValue("TARIH", out);
    // Called after the query, since exit handlers run in reverse order of registration and the
    // pool must exist first.
    ReleaseTimeQueryAtExit();
}

// Duplicates are not refused: a second entry under the same name is appended, but FindEkran keeps
// returning the first.
int CVelkorDllApp::SecimEkraniEkle(const char* name, const char* sql) {
    m_EkranTables.AddTail(new CGenelEkran(name, sql));
    return 1;
}

CString CVelkorDllApp::GetDialogResource(const char* name) const {
    // Bounded by the shorter array, so a name without a text at its index is not read.
    for (INT_PTR i = 0; i < m_DialogResourceNames.GetSize() && i < m_DialogResources.GetSize(); ++i)
        if (m_DialogResourceNames[i] == name) return m_DialogResources[i];
    return CString();
}

CGenelEkran* CVelkorDllApp::FindEkran(const char* name) {
    for (POSITION pos = m_EkranTables.GetHeadPosition(); pos;) {
        CGenelEkran* entry = m_EkranTables.GetNext(pos);
        if (entry->m_strName == name) return entry;
    }
    return nullptr;
}

// The query lives for this call alone, while the returned table is part of the registered entry
// and stays the application's. The caller must not delete it.
CTable* CVelkorDllApp::GetEkranTable(const char* name) {
    CGenelEkran* entry = FindEkran(name);
    if (!entry) return nullptr;
    CAdoCtrl query;
    entry->m_Table.Load(entry->m_strSql, &query);
    return &entry->m_Table;
}

// The SQL text itself is the key, so two texts that differ by one space get two tables. On a match
// the rows are returned as loaded earlier and query is not used.
CTable* CVelkorDllApp::GetSecimTable(const CString& sql, CAdoCtrl* query) {
    for (POSITION pos = m_SecimTables.GetHeadPosition(); pos;) {
        CTable* table = m_SecimTables.GetNext(pos);
        if (table->m_strSql == sql) return table;
    }
    CTable* table = new CTable;
    table->m_strSql = sql;
    // Refresh receives no SQL, so the text must already be in the table.
    table->Refresh(query);
    m_SecimTables.AddTail(table);
    return table;
}
