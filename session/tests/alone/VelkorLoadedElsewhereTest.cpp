// VelkorDll loaded from outside this program's folder, as a host may load it
// by its path: this program's binder and VelkorDll's own binder (VelkorDll
// calls itself by ".\Velkor.dll" too) find that copy and never load another.
#include "platform/afx/TestHost.h"
#include "platform/system/Paths.h"
#include "session/tests/VelkorDescriptions.h"
#include "data/Dinamik.h"
#include "data/DllVelkor.h"
#include <gtest/gtest.h>
#include <dlfcn.h>

using mexor_test::TestHost;

namespace {
enum { IDD_DINAMIK = 9138 };

// A one-field description with a selection edit: preparing the edit asks
// VelkorDll's screen tables through VelkorDll's own binder.
const char kDescription[] =
    "<m_TableName>UNVAN</m_TableName><m_IDFieldName>UNVAN_ID</m_IDFieldName><m_Caption>Unvan</m_Caption>"
    "<Top>100</Top><Right>400</Right><Bottom>200</Bottom><Left>100</Left><Controls><Control>"
    "<m_ControlTip>Edit</m_ControlTip><m_DataType>VT_I4</m_DataType><m_FieldName>PERSONEL_ID</m_FieldName>"
    "<m_SecimEkrani>PERSONEL</m_SecimEkrani><Left>150</Left><Top>130</Top><Right>300</Right><Bottom>152</Bottom>"
    "<Style>1350631552</Style><ExStyle>0</ExStyle></Control></Controls>";
}  // namespace

TEST(VelkorLoadedElsewhere, CDinamikShowOpensTheDialogOfTheCopyAlreadyLoaded) {
    TestHost host;
    ASSERT_EQ(g_hVelkorDll.load(), nullptr);
    void* loaded = dlopen(mexor_paths::ProgramFolder() + "/../libVelkor.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(loaded, nullptr) << dlerror();

    ASSERT_TRUE(CDllVelkor::LoadVelkorDll());
    EXPECT_EQ((void*)g_hVelkorDll.load(), loaded);

    CWinApp* app = velkor_descriptions::VelkorApp(host);
    ASSERT_NE(app, nullptr);
    velkor_descriptions::Describe(app, "UNVAN", kDescription);

    CWinApp* dialogsApp = nullptr;
    CString caption;
    host.OnModal(IDD_DINAMIK, [&](CDialog& d) {
        dialogsApp = AfxGetApp();
        d.GetWindowText(caption);
        d.EndDialog(IDCANCEL);
    });
    CDinamik record;
    record.Set("UNVAN", nullptr);
    EXPECT_TRUE(record.Show());

    EXPECT_EQ(caption, "Unvan");
    EXPECT_EQ(dialogsApp, app);
    EXPECT_TRUE(host.BoxTexts().empty());  // no "Velkor.dll Yüklenemedi" from either binder
    EXPECT_TRUE(host.Unexpected().empty());
    velkor_descriptions::Forget(app);
}
