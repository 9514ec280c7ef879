// The described dialog "DinamikDlg" of the real library, reached through the
// binder's dlopen: without a description every opening ends with its
// message; on descriptions the test hands VelkorDll's application object it
// builds its controls, loads, edits and saves a row on the site's database.
#include "VelkorSite.h"
#include "platform/afx/TestHost.h"
#include "VelkorDescriptions.h"
#include "data/Dinamik.h"
#include "controls/FListCtrl.h"
#include <gtest/gtest.h>
#include <map>
#include <string>

using mexor_test::TestHost;

namespace {
enum { IDD_DINAMIK = 9138, IDC_BANNER = 65520, kFirstId = 10000 };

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
    return Control("DateTime", "", field, x, y, 120, 30, kDate).Set("m_DefaultValue", def);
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
        m_app = velkor_descriptions::VelkorApp(m_host);
        ASSERT_NE(m_app, nullptr);
    }
    void TearDown() override {
        if (m_app) velkor_descriptions::Forget(m_app);
    }
    void Describe(const char* name, const CString& xml) { velkor_descriptions::Describe(m_app, name, xml); }
    void Forget() { velkor_descriptions::Forget(m_app); }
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
    CWinApp* m_app = nullptr;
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

// The row editor of the institution table: every kind of control, in this
// order of child ids (the selection edit's "..." and drop-down take the two
// ids after its own).
enum {
    IDC_ADI = kFirstId + 1, IDC_DURUM, IDC_TIP, IDC_BOLUM, IDC_AKTIF, IDC_BASLANGIC, IDC_BASLANGIC_AKTIF, IDC_TUTAR,
    IDC_ORAN, IDC_SIRA, IDC_UNVAN, IDC_KAYDET = IDC_UNVAN + 3, IDC_YENI, IDC_KAPAT
};

class DinamikKurum : public DinamikDlg {
protected:
    void SetUp() override {
        DinamikDlg::SetUp();
        ASSERT_TRUE(m_site.Run("CREATE TABLE UNVAN (UNVAN_ID INT IDENTITY(1,1) PRIMARY KEY, UNVAN_ADI VARCHAR(50))"));
        ASSERT_TRUE(m_site.Run("INSERT INTO UNVAN (UNVAN_ADI) VALUES ('Doktor')"));
        ASSERT_TRUE(m_site.Run("INSERT INTO UNVAN (UNVAN_ADI) VALUES ('Hemşire')"));
        ASSERT_TRUE(m_site.Run("CREATE TABLE BOLUM (BOLUM_ID INT PRIMARY KEY, BOLUM_ADI VARCHAR(50))"));
        ASSERT_TRUE(m_site.Run("INSERT INTO BOLUM VALUES (1, 'Dahiliye')"));
        ASSERT_TRUE(m_site.Run("INSERT INTO BOLUM VALUES (2, 'Cildiye')"));
        ASSERT_TRUE(m_site.Run("CREATE TABLE KURUM (KURUM_ID INT IDENTITY(1,1) PRIMARY KEY, ADI VARCHAR(50), "
                               "DURUM VARCHAR(5), TIP INT, BOLUM_ID INT, AKTIF VARCHAR(1), BASLANGIC DATETIME, "
                               "TUTAR MONEY, ORAN FLOAT, SIRA INT, UNVAN_ID INT, EKLEYEN VARCHAR(20))"));
        CDllVelkor::SecimEkraniEkle("UNVAN", "SELECT UNVAN_ID AS ID, UNVAN_ADI AS ACIKLAMA FROM UNVAN");
        Describe("KURUM", Description("KURUM", "KURUM_ID", "Kurum Tan&#305;mlama",
                                      {Static("Kurum Adı", 10, 10),
                                       Edit("VT_BSTR", "ADI", 110, 10).Set("m_ToolTip", "Kurumun açık adı"),
                                       Combo("VT_BSTR", "DURUM", 110, 40, "1:Evet;2:Hayır").Set("m_DefaultValue", "1"),
                                       Combo("VT_I4", "TIP", 110, 70, "1:Evet;2:Hayır"),
                                       Combo("VT_I4", "BOLUM_ID", 110, 100, "")
                                           .Set("m_ComboSql", "SELECT BOLUM_ID, BOLUM_ADI FROM BOLUM ORDER BY BOLUM_ID"),
                                       Check("VT_BSTR", "AKTIF", 110, 130, "Aktif").Set("m_DefaultValue", "True"),
                                       Date("BASLANGIC", 110, 180, "Enable"),
                                       Edit("VT_CY", "TUTAR", 110, 240),
                                       Edit("VT_R8", "ORAN", 110, 270).Set("m_KusuratHassasiyet", "2"),
                                       Edit("VT_I4", "SIRA", 300, 270),
                                       Edit("VT_I4", "UNVAN_ID", 300, 10).Set("m_SecimEkrani", "UNVAN"),
                                       Button("Kaydet", 110, 310), Button("Yeni Kayıt", 200, 310),
                                       Button("Kapat", 290, 310)}));
        m_record.Set("KURUM", nullptr);
        // written into every save as it stands
        m_record.m_ColonValues.AddTail(new CDinamik::ColonValue("EKLEYEN", "'AYSE'"));
    }
    std::vector<CString> Row(const char* columns) {
        std::vector<CString> out;
        std::string list(columns);
        for (size_t start = 0; start < list.size();) {
            size_t comma = list.find(',', start);
            if (comma == std::string::npos) comma = list.size();
            std::string column = list.substr(start, comma - start);
            std::string sql = "SELECT " + column + " FROM KURUM ORDER BY KURUM_ID";
            std::vector<CString> values = m_site.Column(sql.c_str(), column.c_str());
            out.push_back(values.empty() ? CString("<yok>") : values.back());
            start = comma + 1;
        }
        return out;
    }
    std::vector<CString> Ids(const char* condition) {
        std::string sql = std::string("SELECT KURUM_ID FROM KURUM WHERE ") + condition + " ORDER BY KURUM_ID";
        return m_site.Column(sql.c_str(), "KURUM_ID");
    }
    CDinamik m_record;
};

// A row is shown in its controls, edited as the user edits it and written
// back by "Kaydet"; "Kapat" ends the dialog.
TEST_F(DinamikKurum, LoadsEditsAndSavesARow) {
    ASSERT_TRUE(m_site.Run("INSERT INTO KURUM (ADI, DURUM, TIP, BOLUM_ID, AKTIF, BASLANGIC, TUTAR, ORAN, SIRA, UNVAN_ID) "
                           "VALUES ('Merkez', '2', 2, 2, 'E', '2024-03-05 10:20:00', 1234.56, 2.5, 7, 2)"));
    m_record.m_nId = 1;
    CString caption, tip;
    std::vector<CString> loaded;
    bool checkedAktif = false, dateChecked = false, dateEnabled = false, dateDisabledAfter = true, banner = false;
    CString dateShown, dateCheckText;
    std::vector<CString> boxes;
    m_host.OnModal(IDD_DINAMIK, [&](CDialog& d) {
        TestHost::Pump();
        d.GetWindowText(caption);
        banner = d.GetDlgItem(IDC_BANNER) != nullptr;
        loaded = {TextOf(d, 1), ComboText(d, 2), ComboText(d, 3), ComboText(d, 4), TextOf(d, 8), TextOf(d, 9),
                  TextOf(d, 10), TextOf(d, 11)};
        checkedAktif = Checked(d, 5);
        dateChecked = Checked(d, 7);
        dateEnabled = Item(d, 6).IsWindowEnabled();
        COleDateTime date;
        static_cast<CDateTimeCtrl&>(Item(d, 6)).GetTime(date);
        dateShown = date.Format("%d.%m.%Y %H:%M");
        CRect edit;
        Item(d, 1).GetClientRect(&edit);
        tip = TestHost::TipAt(Item(d, 1), edit.CenterPoint());
        TestHost::SavePng(d, mexor_paths::ProgramFolder() + "/DinamikDlg.png");

        TestHost::SetText(d, IDC_ADI, "Merkez Sağlık Ocağı");
        TestHost::Choose(d, IDC_DURUM, 0);
        TestHost::Choose(d, IDC_TIP, 0);
        TestHost::Choose(d, IDC_BOLUM, 0);
        TestHost::Check(d, IDC_AKTIF, false);
        TestHost::Check(d, IDC_BASLANGIC_AKTIF, false);
        dateDisabledAfter = !Item(d, 6).IsWindowEnabled();
        Item(d, 7).GetWindowText(dateCheckText);
        TestHost::SetText(d, IDC_TUTAR, "99,90");
        TestHost::SetText(d, IDC_ORAN, "3,75");
        TestHost::SetText(d, IDC_SIRA, "8");
        TestHost::Press(d, IDC_KAYDET);
        boxes = m_host.BoxTexts();
        TestHost::Press(d, IDC_KAPAT);
    });
    EXPECT_TRUE(CDllVelkor::FormCagir("DinamikDlg", &m_record));

    EXPECT_EQ(caption, "Kurum Tanımlama");
    EXPECT_TRUE(banner);
    EXPECT_EQ(loaded, (std::vector<CString>{"Merkez", "Hayır", "Hayır", "Cildiye", "1.234,56", "2,50", "7", "Hemşire"}));
    EXPECT_TRUE(checkedAktif);
    EXPECT_TRUE(dateChecked);
    EXPECT_TRUE(dateEnabled);
    EXPECT_EQ(dateShown, "05.03.2024 10:20");
    EXPECT_EQ(tip, "Kurumun açık adı");
    EXPECT_TRUE(dateDisabledAfter);
    EXPECT_EQ(dateCheckText, "Pasif");
    EXPECT_EQ(boxes, std::vector<CString>{"Kaydedildi."});
    EXPECT_EQ(Row("ADI,DURUM,TIP,BOLUM_ID,AKTIF,SIRA,UNVAN_ID,EKLEYEN"),
              (std::vector<CString>{"Merkez Sağlık Ocağı", "1", "1", "1", "H", "8", "2", "AYSE"}));
    EXPECT_EQ(Ids("BASLANGIC IS NULL AND TUTAR = 99.9 AND ORAN = 3.75"), std::vector<CString>{"1"});
    EXPECT_TRUE(m_host.Unexpected().empty());
}

// A new row saved twice is inserted once and then updated; "Yeni Kayıt"
// shows the defaults again and the next save inserts another row. The
// registered screen table of the table is read again after each save, and
// the caller's list refilled from it.
TEST_F(DinamikKurum, ANewRowSavedTwiceIsInsertedOnceThenUpdated) {
    CDllVelkor::SecimEkraniEkle("KURUM", "SELECT KURUM_ID AS ID, ADI AS ACIKLAMA FROM KURUM");
    ASSERT_EQ(CDllVelkor::GetEkranTable("KURUM")->GetCount(), 0);
    // the caller's list, refilled from the screen table after each save
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, "AfxWnd", "", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    CFListCtrl list;
    ASSERT_TRUE(list.CreateEx(0, "SysListView32", "", WS_CHILD | LVS_REPORT, CRect(0, 0, 300, 200), &owner, 1));
    list.AddColumn(0, "ID", "ID", LVCFMT_RIGHT, 40, VT_I4, 0, 0);
    list.AddColumn(1, "ACIKLAMA", "Adı", LVCFMT_LEFT, 200, VT_BSTR, 0, 0);
    m_record.Set("KURUM", &list);
    std::vector<CString> listed;
    CString durumAfterNew, adiAfterNew;
    bool aktifAfterNew = false;
    int screenRows = -1;
    m_host.OnModal(IDD_DINAMIK, [&](CDialog& d) {
        TestHost::SetText(d, IDC_ADI, "Ebe");
        TestHost::Press(d, IDC_KAYDET);
        TestHost::SetText(d, IDC_ADI, "Ebe Evi");
        TestHost::Press(d, IDC_KAYDET);
        screenRows = CDllVelkor::GetEkranTable("KURUM")->GetCount();
        for (int r = 0; r < list.GetItemCount(); ++r) listed.push_back(list.GetItemText(r, 1));
        TestHost::Check(d, IDC_AKTIF, false);
        TestHost::Press(d, IDC_YENI);
        adiAfterNew = TextOf(d, 1);
        durumAfterNew = ComboText(d, 2);
        aktifAfterNew = Checked(d, 5);
        TestHost::SetText(d, IDC_ADI, "Sağlık Evi");
        TestHost::Press(d, IDC_KAYDET);
        TestHost::Press(d, IDC_KAPAT);
    });
    EXPECT_TRUE(CDllVelkor::FormCagir("DinamikDlg", &m_record));
    EXPECT_EQ(m_site.Column("SELECT ADI FROM KURUM ORDER BY KURUM_ID", "ADI"),
              (std::vector<CString>{"Ebe Evi", "Sağlık Evi"}));
    EXPECT_EQ(m_host.BoxTexts(), std::vector<CString>(3, "Kaydedildi."));
    EXPECT_EQ(screenRows, 1);
    EXPECT_EQ(listed, std::vector<CString>{"Ebe Evi"});
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(CDllVelkor::GetEkranTable("KURUM")->GetCount(), 2);
    EXPECT_EQ(adiAfterNew, "");
    EXPECT_EQ(durumAfterNew, "");  // the default is the opening's, not the new record's
    EXPECT_TRUE(aktifAfterNew);
    // the first row took the default entry's code, the second no entry at all
    EXPECT_EQ(Ids("DURUM = '1' AND AKTIF = 'E' AND EKLEYEN = 'AYSE'"), std::vector<CString>{"1"});
    EXPECT_EQ(Ids("DURUM IS NULL AND TIP = 0 AND BOLUM_ID = 0 AND UNVAN_ID = 0"), std::vector<CString>{"2"});
}

// A row that is not there: its message, and the controls keep their defaults.
TEST_F(DinamikKurum, AMissingRowLeavesTheDefaults) {
    m_record.m_nId = 42;
    CString durum;
    m_host.OnModal(IDD_DINAMIK, [&](CDialog& d) {
        durum = ComboText(d, 2);
        TestHost::Press(d, IDC_KAPAT);
    });
    EXPECT_TRUE(CDllVelkor::FormCagir("DinamikDlg", &m_record));
    EXPECT_EQ(m_host.BoxTexts(), std::vector<CString>{"Satır Bilgisine Ulaşılamadı"});
    EXPECT_EQ(durum, "Evet");
}

// Fixed combo entries: a code, a ":" and a text show the text, the default
// code selects its entry, the code is written (as text or as a number) and
// read back into the same entry; entries with no code write their text; no
// more than 100 entries are shown.
TEST_F(DinamikDlg, ComboEntriesShowTheirTextsAndWriteTheirCodes) {
    ASSERT_TRUE(m_site.Run("CREATE TABLE SECIM (SECIM_ID INT IDENTITY(1,1) PRIMARY KEY, KOD VARCHAR(5), SAYI INT, "
                           "AD VARCHAR(10))"));
    std::string many;
    for (int i = 1; i <= 101; ++i) many += (i > 1 ? ";E" : "E") + std::to_string(i);
    Describe("SECIM", Description("SECIM", "SECIM_ID", "Tool",
                                  {Combo("VT_BSTR", "KOD", 10, 10, "1:Evet;2:Hayır").Set("m_DefaultValue", "2"),
                                   Combo("VT_I4", "SAYI", 10, 40, "1:Evet;2:Hayır").Set("m_DefaultValue", "2"),
                                   Combo("VT_BSTR", "AD", 10, 70, many.c_str()), Button("Kaydet", 10, 110),
                                   Button("Kapat", 100, 110)}));
    enum { IDC_KOD = kFirstId, IDC_SAYI, IDC_AD, IDC_KAYDET, IDC_KAPAT };
    CDinamik record;
    record.Set("SECIM", nullptr);
    std::vector<CString> shown, reloaded;
    int entries = 0;
    CString caption;
    m_host.OnModal(IDD_DINAMIK, [&](CDialog& d) {
        d.GetWindowText(caption);
        shown = {ComboText(d, 0), ComboText(d, 1)};
        entries = static_cast<CComboBox&>(Item(d, 2)).GetCount();
        TestHost::Choose(d, IDC_KOD, 0);
        TestHost::Choose(d, IDC_SAYI, 0);
        TestHost::Choose(d, IDC_AD, 99);
        TestHost::Press(d, IDC_KAYDET);
        TestHost::Press(d, IDC_KAPAT);
    });
    EXPECT_TRUE(CDllVelkor::FormCagir("DinamikDlg", &record));
    EXPECT_EQ(caption, "SECIM");
    EXPECT_EQ(shown, (std::vector<CString>{"Hayır", "Hayır"}));
    EXPECT_EQ(entries, 100);
    EXPECT_EQ(m_site.Column("SELECT SECIM_ID FROM SECIM WHERE KOD = '1' AND SAYI = 1 AND AD = 'E100'", "SECIM_ID"),
              std::vector<CString>{"1"});

    record.m_nId = 1;
    m_host.OnModal(IDD_DINAMIK, [&](CDialog& d) {
        reloaded = {ComboText(d, 0), ComboText(d, 1), ComboText(d, 2)};
        TestHost::Press(d, IDC_KAPAT);
    });
    EXPECT_TRUE(CDllVelkor::FormCagir("DinamikDlg", &record));
    EXPECT_EQ(reloaded, (std::vector<CString>{"Evet", "Evet", "E100"}));
}

// The date's check box: "Enable" starts it ticked, any other default
// unticked with the date disabled; unticked saves NULL, and a NULL date
// loads unticked with the date disabled until the user ticks it again.
TEST_F(DinamikDlg, TheDatesCheckBoxEnablesItAndAnUntickedDateIsNull) {
    ASSERT_TRUE(m_site.Run("CREATE TABLE OLAY (OLAY_ID INT IDENTITY(1,1) PRIMARY KEY, TARIH DATETIME, ADI VARCHAR(9))"));
    ASSERT_TRUE(m_site.Run("INSERT INTO OLAY (TARIH, ADI) VALUES (NULL, 'boş')"));
    enum { IDC_TARIH = kFirstId, IDC_TARIH_AKTIF, IDC_KAYDET, IDC_KAPAT };
    struct Case {
        const char* def;
        int row;
        bool tick;  // the user ticks the box before saving
        bool startsTicked;
        const char* saved;  // the condition the saved row meets
    } cases[] = {{"Enable", 0, false, true, "TARIH = '2024-01-02 08:30:00'"},
                 {"Pasif", 0, false, false, "TARIH IS NULL"},
                 {"Enable", 1, false, false, "TARIH IS NULL"},
                 {"Enable", 1, true, false, "TARIH = '2024-01-02 08:30:00'"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.def) + (c.row ? " row" : " new") + (c.tick ? " ticked" : ""));
        ASSERT_TRUE(m_site.Run("DELETE FROM OLAY WHERE OLAY_ID > 1"));
        ASSERT_TRUE(m_site.Run("UPDATE OLAY SET TARIH = NULL"));
        Forget();
        Describe("OLAY", Description("OLAY", "OLAY_ID", "Olay",
                                     {Date("TARIH", 10, 30, c.def), Button("Kaydet", 10, 80), Button("Kapat", 100, 80)}));
        CDinamik record;
        record.Set("OLAY", nullptr);
        record.m_nId = c.row;
        bool ticked = !c.startsTicked, enabled = !c.startsTicked, enabledAfterTick = false;
        CString label;
        m_host.OnModal(IDD_DINAMIK, [&](CDialog& d) {
            ticked = Checked(d, 1);
            enabled = Item(d, 0).IsWindowEnabled();
            Item(d, 1).GetWindowText(label);
            if (c.tick) TestHost::Check(d, IDC_TARIH_AKTIF, true);
            enabledAfterTick = Item(d, 0).IsWindowEnabled();
            SetDate(d, 0, COleDateTime(2024, 1, 2, 8, 30, 0));
            TestHost::Press(d, IDC_KAYDET);
            TestHost::Press(d, IDC_KAPAT);
        });
        EXPECT_TRUE(CDllVelkor::FormCagir("DinamikDlg", &record));
        EXPECT_EQ(ticked, c.startsTicked);
        EXPECT_EQ(enabled, c.startsTicked);
        EXPECT_EQ(label, c.startsTicked ? "Aktif" : "Pasif");
        EXPECT_EQ(enabledAfterTick, c.startsTicked || c.tick);
        // the new row is the one without a name
        const std::string sql = std::string("SELECT OLAY_ID FROM OLAY WHERE ") +
                                (c.row ? "OLAY_ID = 1" : "ADI IS NULL") + " AND " + c.saved;
        EXPECT_EQ(m_site.Column(sql.c_str(), "OLAY_ID").size(), 1u);
    }
}

// Enter saves only where the dialog has exactly one data control (edits,
// combo boxes, dates and check boxes count; texts and buttons do not).
TEST_F(DinamikDlg, EnterSavesWithExactlyOneDataControl) {
    ASSERT_TRUE(m_site.Run("CREATE TABLE NOT_ (NOT_ID INT IDENTITY(1,1) PRIMARY KEY, METIN VARCHAR(20), SIRA INT)"));
    struct Case {
        std::vector<Control> controls;
        bool saves;
    } cases[] = {{{Static("Not", 10, 10), Edit("VT_BSTR", "METIN", 100, 10), Button("Kapat", 10, 50)}, true},
                 {{Edit("VT_BSTR", "METIN", 100, 10), Edit("VT_I4", "SIRA", 100, 40)}, false},
                 {{Edit("VT_BSTR", "METIN", 100, 10), Check("VT_I4", "SIRA", 100, 40, "Sıralı")}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saves ? "one" : "two");
        Forget();
        Describe("NOT_", Description("NOT_", "NOT_ID", "Not", c.controls));
        ASSERT_TRUE(m_site.Run("DELETE FROM NOT_"));
        CDinamik record;
        record.Set("NOT_", nullptr);
        const int edit = c.controls.size() == 3 ? 1 : 0;
        bool stillOpen = false;
        m_host.OnModal(IDD_DINAMIK, [&](CDialog& d) {
            Item(d, edit).SetFocus();
            TestHost::Type("Enter");
            TestHost::KeyPress(VK_RETURN);
            TestHost::Pump();
            stillOpen = d.IsWindowVisible() != FALSE;
            d.EndDialog(IDCANCEL);
        });
        const size_t boxes = m_host.BoxTexts().size();
        EXPECT_TRUE(CDllVelkor::FormCagir("DinamikDlg", &record));
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(m_site.Column("SELECT METIN FROM NOT_", "METIN"),
                  c.saves ? std::vector<CString>{"Enter"} : std::vector<CString>{});
        EXPECT_EQ(m_host.BoxTexts().size(), boxes + (c.saves ? 1 : 0));
    }
}

// A required value left empty: the control's own message, the focus on it,
// and nothing written.
TEST_F(DinamikDlg, ARequiredValueLeftEmptyIsAskedForAndNothingIsWritten) {
    ASSERT_TRUE(m_site.Run("CREATE TABLE ZORUNLU (ZORUNLU_ID INT IDENTITY(1,1) PRIMARY KEY, UNVAN_ID INT, TUTAR MONEY, "
                           "ORAN FLOAT, KOD VARCHAR(5), METIN VARCHAR(9))"));
    struct Case {
        Control control;
        const char* message;
        int kaydet;  // the selection edit's "..." takes the id after its own
    } cases[] = {
        {Edit("VT_I4", "UNVAN_ID", 100, 10).Set("m_SecimEkrani", "PERSONEL").Set("m_BosHataMesaji", "Personel Se&#231;iniz"),
         "Personel Seçiniz", kFirstId + 3},
        {Edit("VT_CY", "TUTAR", 100, 10).Set("m_BosHataMesaji", "Tutar Giriniz"), "Tutar Giriniz", kFirstId + 2},
        {Edit("VT_R8", "ORAN", 100, 10).Set("m_DefaultValue", "-1").Set("m_BosHataMesaji", "Oran Giriniz"),
         "Oran Giriniz", kFirstId + 2},
        {Combo("VT_BSTR", "KOD", 100, 10, "1:Evet").Set("m_BosHataMesaji", "Kod Seçiniz"), "Kod Seçiniz", kFirstId + 2},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.message);
        c.control.Set("m_AllowNull", "H");
        Forget();
        Describe("ZORUNLU", Description("ZORUNLU", "ZORUNLU_ID", "Zorunlu",
                                        {Edit("VT_BSTR", "METIN", 100, 60), c.control, Button("Kaydet", 10, 100)}));
        CDinamik record;
        record.Set("ZORUNLU", nullptr);
        bool focused = false;
        const size_t boxes = m_host.BoxTexts().size();
        m_host.OnModal(IDD_DINAMIK, [&](CDialog& d) {
            TestHost::SetText(d, kFirstId, "dolu");
            TestHost::Press(d, c.kaydet);
            focused = CWnd::GetFocus() == &Item(d, 1);
            d.EndDialog(IDCANCEL);
        });
        EXPECT_TRUE(CDllVelkor::FormCagir("DinamikDlg", &record));
        ASSERT_EQ(m_host.BoxTexts().size(), boxes + 1);
        EXPECT_EQ(m_host.BoxTexts().back(), c.message);
        EXPECT_TRUE(focused);
        EXPECT_TRUE(m_site.Column("SELECT METIN FROM ZORUNLU", "METIN").empty());
    }
}

// The working periods of a person: a new period only after the last one is
// closed and after its exit date, with no exit of its own; a change closes a
// period with an exit date and reason not before its entry.
TEST_F(DinamikDlg, WorkingPeriodRules) {
    ASSERT_TRUE(m_site.Run("CREATE TABLE PersonelCalismaTablosu (ID INT IDENTITY(1,1) PRIMARY KEY, Personel_ID INT, "
                           "GirisTarihi DATETIME, CikisTarihi DATETIME, Pcn_ID INT)"));
    enum { IDC_PERSONEL = kFirstId, IDC_GIRIS, IDC_GIRIS_AKTIF, IDC_CIKIS, IDC_CIKIS_AKTIF, IDC_NEDEN, IDC_KAYDET };
    const char* kOpen = "INSERT INTO PersonelCalismaTablosu (Personel_ID, GirisTarihi) VALUES (5, '2020-01-01')";
    const char* kClosed = "INSERT INTO PersonelCalismaTablosu (Personel_ID, GirisTarihi, CikisTarihi, Pcn_ID) "
                          "VALUES (5, '2020-01-01', '2022-06-30', 1)";
    COleDateTime none;  // left unticked
    none.SetStatus(COleDateTime::null);
    const COleDateTime earlier(2021, 12, 31, 0, 0, 0), later(2022, 7, 1, 0, 0, 0);
    struct Case {
        const char* name;
        const char* existing;
        int row;  // 0: a new period
        COleDateTime giris, cikis;
        int neden;  // the reason's entry, -1 for none
        const char* message;
    } cases[] = {
        {"open period", kOpen, 0, later, none, -1, "Personel Girişi Zaten Mevcut Yeni Giriş Yapamazsınız!!!"},
        {"before the last exit", kClosed, 0, earlier, none, -1, "Giriş Tarihi Önceki Çıkış Tarihilerinden Küçük Olamaz!!!"},
        {"new with exit", kClosed, 0, later, later, -1, "Giriş Yapılırken Çıkış Tarihi Boş Olmalıdır"},
        {"new with reason", kClosed, 0, later, none, 1, "Giriş Yapılırken Çıkış Nedeni Boş Olmalıdır"},
        {"new", kClosed, 0, later, none, -1, "Kaydedildi."},
        {"exit before entry", kOpen, 1, later, earlier, 1, "Çıkış Tarihi Giriş Tarihinden Küçük Olamaz!!!"},
        {"exit before entry, entry unticked", kOpen, 1, none, COleDateTime(2019, 5, 1, 0, 0, 0), 1,
         "Çıkış Tarihi Önceki Giriş Tarihlerinden Küçük Olamaz!!!"},
        {"no exit", kOpen, 1, earlier, none, 1, "Çıkış Tarihi Boş Geçilemez!!!"},
        {"no reason", kOpen, 1, earlier, later, 0, "Çıkış Nedeni Boş Geçilemez"},
        {"closed", kOpen, 1, earlier, later, 2, "Kaydedildi."},
    };
    Describe("PersonelCalismaTablosu",
             Description("PersonelCalismaTablosu", "ID", "Çalışma Dönemi",
                         {Edit("VT_I4", "Personel_ID", 100, 10), Date("GirisTarihi", 100, 60, "Enable"),
                          Date("CikisTarihi", 100, 120, "Pasif"),
                          Combo("VT_I4", "Pcn_ID", 100, 170, "0:Yok;1:İstifa;2:Emeklilik"), Button("Kaydet", 100, 210)}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_site.Run("DELETE FROM PersonelCalismaTablosu"));
        ASSERT_TRUE(m_site.Run(c.existing));
        const CString existingId = m_site.Column("SELECT ID FROM PersonelCalismaTablosu", "ID").at(0);
        CDinamik record;
        record.Set("PersonelCalismaTablosu", nullptr);
        record.m_nId = c.row ? atoi(existingId) : 0;
        const size_t boxes = m_host.BoxTexts().size();
        m_host.OnModal(IDD_DINAMIK, [&](CDialog& d) {
            if (!c.row) TestHost::SetText(d, IDC_PERSONEL, "5");
            const bool giris = c.giris.GetStatus() == COleDateTime::valid, cikis = c.cikis.GetStatus() == COleDateTime::valid;
            TestHost::Check(d, IDC_GIRIS_AKTIF, giris);
            if (giris) SetDate(d, 1, c.giris);
            TestHost::Check(d, IDC_CIKIS_AKTIF, cikis);
            if (cikis) SetDate(d, 3, c.cikis);
            if (c.neden >= 0) TestHost::Choose(d, IDC_NEDEN, c.neden);
            TestHost::Press(d, IDC_KAYDET);
            d.EndDialog(IDCANCEL);
        });
        EXPECT_TRUE(CDllVelkor::FormCagir("DinamikDlg", &record));
        ASSERT_EQ(m_host.BoxTexts().size(), boxes + 1);
        EXPECT_EQ(m_host.BoxTexts().back(), c.message);
        const bool saved = CString(c.message) == "Kaydedildi.";
        EXPECT_EQ(m_site.Column("SELECT ID FROM PersonelCalismaTablosu", "ID").size(), saved && !c.row ? 2u : 1u);
        const char* closedCount = "SELECT ID FROM PersonelCalismaTablosu WHERE CikisTarihi IS NOT NULL";
        const size_t closedBefore = CString(c.existing) == kClosed ? 1 : 0;
        EXPECT_EQ(m_site.Column(closedCount, "ID").size(), closedBefore + (saved && c.row ? 1 : 0));
    }
}
}  // namespace
