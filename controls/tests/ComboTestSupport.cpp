#include "ComboTestSupport.h"
#include "data/AdoCtrl.h"

namespace {
CString g_groupId;
CString g_mexorUser;
bool g_mexorAnswers = true;
CImageList* g_checkImages = nullptr;
}

MEXOR_EXPORT void GetGlobalValue(const char* name, CString& out) {
    out = CString(name) == "GRUP_ID" ? g_groupId : CString();
}

// Both libraries' GetMember: this program stands in for each.
MEXOR_EXPORT void* GetMember(const char* name) {
    CString n = name;
    if (n == "UserName") return g_mexorAnswers ? &g_mexorUser : nullptr;
    if (n == "CheckImageList") return g_checkImages;
    return nullptr;
}

namespace combo_test {
void SetGroupId(const char* id) { g_groupId = id; }
void SetMexorUser(const char* user, bool answers) {
    g_mexorUser = user;
    g_mexorAnswers = answers;
}
void SetCheckImages(CImageList* images) { g_checkImages = images; }
}

void ComboSiteTest::SetUp() {
    SiteTest::SetUp();
    // every test has a database of its own: no rows of an earlier one stay cached
    for (INT_PTR i = 0; i < g_SqlLists.GetSize(); ++i) delete g_SqlLists[i];
    g_SqlLists.RemoveAll();
    combo_test::SetGroupId("");
    combo_test::SetMexorUser("");
    combo_test::SetCheckImages(nullptr);
    ASSERT_TRUE(m_window.CreateEx(0, "#32770", "Kombolar", WS_POPUP | WS_VISIBLE | WS_CAPTION, CRect(0, 0, 360, 260),
                                  nullptr, 0));
}

void ComboSiteTest::TearDown() {
    if (m_window.m_hWnd) m_window.DestroyWindow();
    mexor_test::TestHost::Pump();
    SiteTest::TearDown();
}

void ComboSiteTest::Place(CComboBox& combo, DWORD style, int id, int top) {
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, CRect(10, top, 210, top + 150), &m_window, id));
}

std::vector<CString> ComboSiteTest::Items(CComboBox& combo) {
    std::vector<CString> out;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString s;
        combo.GetLBText(i, s);
        out.push_back(s);
    }
    return out;
}
