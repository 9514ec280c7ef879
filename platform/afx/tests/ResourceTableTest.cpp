/*
 * Checks the registry of resource tables that a running program looks up by module. TwoModules
 * registers two small tables under made-up handles, next to the program's own script, and the
 * lookups must answer from the right one, with the module given or taken from the current resource
 * handle. The last test checks what the build itself registered, so its numbers follow the fixture
 * script.
 */
#include "platform/afx/Resources.h"
#include "platform/afx/Styles.h"
#include "ResourceFixture.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {
// Two stand-in modules, each with its own dialog 100 and string 1.
HINSTANCE ModuleA() { static char a; return reinterpret_cast<HINSTANCE>(&a); }
// The address of a static char serves as a handle: unique, and the same on every call.
HINSTANCE ModuleB() { static char b; return reinterpret_cast<HINSTANCE>(&b); }

// Both modules use the same ids and name, so only the texts can tell which table answered.
ResourceTable Table(const char* caption, const char* text) {
    ResourceTable t;
    DialogTemplate d;
    d.id = 100;
    d.name = "IDD_SHARED";
    d.caption = caption;
    t.dialogs.push_back(d);
    t.strings[1] = text;
    return t;
}

struct TwoModules : ::testing::Test {
    void SetUp() override {
        AfxRegisterResources(ModuleA(), "A", Table("Birinci", "bir"));
        AfxRegisterResources(ModuleB(), "B", Table("İkinci", "iki"));
    }
    // The first test has already unregistered module A, so doing it twice has to be accepted.
    void TearDown() override {
        AfxUnregisterResources(ModuleA());
        AfxUnregisterResources(ModuleB());
    }
};
}  // namespace

TEST_F(TwoModules, LookupsStayInTheirModule) {
    ASSERT_NE(AfxFindDialogTemplate(100, ModuleA()), nullptr);
    EXPECT_EQ(AfxFindDialogTemplate(100, ModuleA())->caption, "Birinci");
    EXPECT_EQ(AfxFindDialogTemplate("IDD_SHARED", ModuleB())->caption, "İkinci");
    CString s;
    ASSERT_TRUE(AfxLoadString(1, s, ModuleB()));
    EXPECT_EQ(s, "iki");
    // A lookup that finds nothing gives FALSE or a null pointer, even though other modules are
    // registered.
    EXPECT_FALSE(AfxLoadString(2, s, ModuleA()));
    EXPECT_EQ(AfxFindDialogTemplate(101, ModuleA()), nullptr);
    // the test program's own script has its own dialog 100
    EXPECT_EQ(AfxFindDialogTemplate(100, MexorThisModule())->caption, "Hasta Kabul Girişi");

    AfxUnregisterResources(ModuleA());
    EXPECT_EQ(AfxFindDialogTemplate(100, ModuleA()), nullptr);
    EXPECT_NE(AfxFindDialogTemplate(100, ModuleB()), nullptr);
}

TEST_F(TwoModules, TheModuleStateChoosesWhoseResources) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    EXPECT_EQ(AfxFindDialogTemplate(IDD_FIXTURE)->caption, "Hasta Kabul Girişi");
    // Kept to be put back below; the later lookups without a module depend on it.
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(ModuleB());
    EXPECT_EQ(AfxFindDialogTemplate(IDD_FIXTURE)->caption, "İkinci");
    CString s;
    // Module B has only string 1, so string 200 must not be fetched from the program's own table.
    EXPECT_FALSE(AfxLoadString(IDS_GREETING, s));
    AfxSetResourceHandle(previous);
    ASSERT_TRUE(AfxLoadString(IDS_GREETING, s));
    EXPECT_EQ(s, "Hoş geldiniz, \"%s\"");
}

// What the build compiled into this program: the whole script, texts as cp1254.
TEST(ResourceTable, TheBuildRegistersTheProgramsScript) {
    HINSTANCE self = MexorThisModule();
    bool listed = false;
    for (const AfxResourceModule& m : AfxResourceModules())
        if (m.module == self) listed = m.name == "afx_tests";
    EXPECT_TRUE(listed);
    std::vector<const DialogTemplate*> dialogs = AfxDialogTemplates(self);
    // Both are in the order of the script; the indexes below rely on it.
    ASSERT_EQ(dialogs.size(), 2u);
    const DialogTemplate& d = *dialogs[0];
    EXPECT_EQ(d.name, "IDD_FIXTURE");
    EXPECT_EQ(d.fontCharset, 0xA2);
    ASSERT_EQ(d.controls.size(), 7u);
    EXPECT_EQ(d.controls[0].text, "Adı Soyadı:");
    EXPECT_EQ(d.controls[3].className, "SysListView32");
    EXPECT_EQ(d.controls[3].style, (DWORD)(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP));
    EXPECT_EQ(d.controls[2].initItems, (std::vector<CString>{"A:Alpha", "B:Beta"}));
    EXPECT_EQ(d.controls[6].text, "İptal");
    EXPECT_EQ(AfxFindDialogTemplate(IDD_FIXTURE_SMALL, self)->controls[1].id, IDC_NEXT);

    const MenuTemplate* m = AfxFindMenuTemplate(IDR_FIXTURE_MENU, self);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->items[0].items[0].text, "&Yazdır\tCtrl+P");
    EXPECT_TRUE(m->items[0].items[0].grayed);
    EXPECT_TRUE(m->items[0].items[1].separator);
    // The type is found whatever its case: the script reader stores it as "BITMAP".
    const FileResourceTemplate* logo = AfxFindFileResource("Bitmap", IDB_LOGO, self);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->file, "res\\logo.bmp");
    // the build embedded the file itself
    ASSERT_NE(logo->data, nullptr);
    // The exact size of logo.bmp in bytes; it has to change together with the picture.
    EXPECT_EQ(logo->size, 78u);
    EXPECT_EQ(memcmp(logo->data, "BM", 2), 0);
}
