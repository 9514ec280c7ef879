#include "SiteFixture.h"
#include "platform/system/System.h"
#include "BinderFake.h"
#include <cstdlib>
#include <filesystem>

namespace {
CString g_user;
std::vector<site_fixture::ErrorDialog> g_dialogs;
const char kDatabase[] = "SITE";
}

// VelkorDll's answers, from this program.
MEXOR_EXPORT void GetUsername(CString& out) { out = g_user; }
MEXOR_EXPORT int HataGoster(const char* message, const char* detail) {
    g_dialogs.push_back({message, detail});
    return 1;
}

namespace site_fixture {
void SetUser(const char* user) { g_user = user; }
const std::vector<ErrorDialog>& ErrorDialogs() { return g_dialogs; }
const char* ConnectionString() { return "Provider=SQLOLEDB;Server=;Database=SITE;User Id=VELKOR_USER;Password=;"; }
int BoxesShowing(const char* text) {
    int n = 0;
    for (const CString& t : mexor_msgbox::Texts()) n += t == text;
    return n;
}
}

void SiteTest::SetUp() {
    ASSERT_FALSE(m_temp.Path().empty());
    m_root = m_temp.Path();
    mexor_msgbox::SetScripted(true);
    mexor_msgbox::Clear();
    binder_fake::UseThisProgram();
    g_user.Empty();
    g_dialogs.clear();

    ASSERT_TRUE(mexor_ado::CreateEmbeddedDatabase(kDatabase));
    mexor_adoctrl::SessionSource source;
    source.connectionString = [] { return CString(site_fixture::ConnectionString()); };
    mexor_adoctrl::SetSessionSourceForTest(source);
}

void SiteTest::TearDown() {
    m_query.m_Recordset.Close();
    m_query.m_Database.Close();
    mexor_adoctrl::ResetSessionSource();
    mexor_ado::ClearConnectionPool();
    binder_fake::Release();
    g_user.Empty();
    mexor_msgbox::SetScripted(false);
}

void SiteTest::Run(const char* sql) {
    CAdoCtrl q;
    ASSERT_TRUE(q.Execute(sql)) << sql << ": " << q.GetLastErrorText().GetString();
}

int SiteTest::IntOf(const char* sql) {
    CAdoCtrl q;
    q.SetSQL(sql);
    int v = -1;
    if (q.Refresh() && q.RowCount() > 0) q.GetValue(0, v);
    return v;
}

CString SiteTest::TextOf(const char* sql) {
    CAdoCtrl q;
    q.SetSQL(sql);
    CString v;
    if (q.Refresh() && q.RowCount() > 0) q.GetValue(0, v);
    return v;
}
