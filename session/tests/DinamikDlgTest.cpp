// The described dialog "DinamikDlg" of the real library, reached through the
// binder's dlopen: without a description every opening ends with its
// message; on descriptions the test hands VelkorDll's application object it
// builds its controls, loads, edits and saves a row on the site's database.
#include "VelkorSite.h"
#include "platform/afx/TestHost.h"
#include "session/VelkorDllApp.h"
#include "data/Dinamik.h"
#include <gtest/gtest.h>
#include <map>
#include <string>

using mexor_test::TestHost;

namespace {
enum { IDD_DINAMIK = 9138, IDD_ACIKLAMA = 9091, IDC_BANNER = 65520, kFirstId = 10000 };

const DWORD kStatic = WS_CHILD | WS_VISIBLE;
const DWORD kEdit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
const DWORD kCombo = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
const DWORD kDate = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
const DWORD kPush = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
const DWORD kCheck = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;

// The dialog stands at (100, 100); controls are placed on the same footing.
const int kDialogLeft = 100, kDialogTop = 100;

// One Control element; every one carries the same child elements.
struct Control {
    Control(const char* kind, const char* type, const char* field, int x, int y, int cx, int cy, DWORD style) {
        const char* names[] = {"m_ControlTip", "m_DataType", "m_FieldName", "m_DefaultValue", "m_AllowNull",
                               "m_Caption", "Top", "Bottom", "Left", "Right", "Style", "ExStyle",
                               "m_KusuratHassasiyet", "m_ComboData", "m_ComboSql", "m_ButtonGorevi", "m_ToolTip",
                               "m_SecimEkrani", "m_BosHataMesaji", "m_KisaYolTusu"};
        for (const char* n : names) e[n] = "";
        e["m_ControlTip"] = kind;
        e["m_DataType"] = type;
        e["m_FieldName"] = field;
        e["Left"] = std::to_string(kDialogLeft + x);
        e["Top"] = std::to_string(kDialogTop + y);
        e["Right"] = std::to_string(kDialogLeft + x + cx);
        e["Bottom"] = std::to_string(kDialogTop + y + cy);
        e["Style"] = std::to_string(style);
        e["ExStyle"] = "0";
        order.assign(std::begin(names), std::end(names));
    }
    Control& Set(const char* element, const char* text) {
        e[element] = text;
        return *this;
    }
    std::map<std::string, std::string> e;
    std::vector<std::string> order;
};

Control Static(const char* caption, int x, int y) {
    return Control("Static", "", "", x, y, 90, 20, kStatic).Set("m_Caption", caption);
}
Control Edit(const char* type, const char* field, int x, int y) {
    return Control("Edit", type, field, x, y, 180, 22, kEdit);
}
Control Combo(const char* type, const char* field, int x, int y, const char* data) {
    return Control("ComboBox", type, field, x, y, 180, 200, kCombo).Set("m_ComboData", data);
}
Control Date(const char* field, int x, int y, const char* def) {
    return Control("DateTime", "", field, x, y, 120, 48, kDate).Set("m_DefaultValue", def);
}
Control Check(const char* type, const char* field, int x, int y, const char* caption) {
    return Control("CheckBox", type, field, x, y, 120, 20, kCheck).Set("m_Caption", caption);
}
Control Button(const char* role, int x, int y) {
    return Control("PushButton", "", "", x, y, 80, 26, kPush).Set("m_Caption", role).Set("m_ButtonGorevi", role);
}

CString Description(const char* table, const char* idField, const char* caption, const std::vector<Control>& controls,
                    int width = 560, int height = 360) {
    std::string xml = "<Dialog><m_TableName>" + std::string(table) + "</m_TableName><m_IDFieldName>" + idField +
                      "</m_IDFieldName><m_Caption>" + caption + "</m_Caption>";
    xml += "<Top>" + std::to_string(kDialogTop) + "</Top><Right>" + std::to_string(kDialogLeft + width) +
           "</Right><Bottom>" + std::to_string(kDialogTop + height) + "</Bottom><Left>" + std::to_string(kDialogLeft) +
           "</Left><Style>0</Style><ExStyle>0</ExStyle><Controls>";
    for (const Control& c : controls) {
        xml += "<Control>";
        for (const std::string& n : c.order) xml += "<" + n + ">" + c.e.at(n) + "</" + n + ">";
        xml += "</Control>";
    }
    xml += "</Controls></Dialog>";
    return CString(xml.c_str());
}

class DinamikDlg : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_site.Open("AYSE"));
        m_app = VelkorApp();
        ASSERT_NE(m_app, nullptr);
    }
    void TearDown() override {
        if (!m_app) return;
        m_app->m_DialogResourceNames.RemoveAll();
        m_app->m_DialogResources.RemoveAll();
    }
    // VelkorDll's application object, as one of its own screens finds it.
    CVelkorDllApp* VelkorApp() {
        CWinApp* app = nullptr;
        m_host.OnModal(IDD_ACIKLAMA, [&](CDialog& d) {
            app = AfxGetApp();
            d.EndDialog(IDCANCEL);
        });
        CString text;
        CDllVelkor::FormCagir("Aciklama", &text);
        return static_cast<CVelkorDllApp*>(app);
    }
    void Describe(const char* name, const CString& xml) {
        m_app->m_DialogResourceNames.Add(name);
        m_app->m_DialogResources.Add(xml);
    }
    static CWnd& Item(CDialog& d, int index) { return *d.GetDlgItem(kFirstId + index); }
    static CString TextOf(CDialog& d, int index) {
        CString text;
        Item(d, index).GetWindowText(text);
        return text;
    }
    static CString ComboText(CDialog& d, int index) {
        auto& combo = static_cast<CComboBox&>(Item(d, index));
        CString text;
        if (combo.GetCurSel() >= 0) combo.GetLBText(combo.GetCurSel(), text);
        return text;
    }
    static bool Checked(CDialog& d, int index) { return static_cast<CButton&>(Item(d, index)).GetCheck() == BST_CHECKED; }
    static void SetDate(CDialog& d, int index, const COleDateTime& date) {
        static_cast<CDateTimeCtrl&>(Item(d, index)).SetTime(date);
    }

    velkor_site::Site m_site;
    TestHost m_host;
    CVelkorDllApp* m_app = nullptr;
};

// No description for the name: its message, no screen, and TRUE, through the
// record's Show and through the form name alike.
TEST_F(DinamikDlg, WithoutADescriptionEveryOpeningEndsWithItsMessage) {
    CDinamik record;
    record.Set("UNVAN", nullptr);
    EXPECT_TRUE(record.Show());
    record.Set("SATINALMA_FIRMA", nullptr);
    EXPECT_TRUE(CDllVelkor::FormCagir("DinamikDlg", &record));
    EXPECT_EQ(m_host.BoxTexts(),
              (std::vector<CString>{"UNVAN Resource Bulunamadı", "SATINALMA_FIRMA Resource Bulunamadı"}));
    EXPECT_EQ(m_host.ModalCount(), 1);  // the screen that found VelkorDll's application object
    EXPECT_TRUE(m_host.Unexpected().empty());
}
}  // namespace
