// The free form: pages of 22 lines, words and ranges flagged, tests with
// sub-parameters under a heading, and the change right by unit and analyser.
#include "ResultFormSite.h"
#include "platform/gdi/TestPrinters.h"

using namespace result_forms;

namespace {
class Serbest : public ResultFormSite {
protected:
    void Lines(int sample, int count, int cihaz = 0) {
        AddSample({sample, kSerbestTube, nullptr, cihaz});
        for (int i = 1; i <= count; ++i) {
            CString name;
            name.Format("TEST %02d", i);
            AddItem(sample, name, "1", "0", "2", i);
        }
    }
    static bool Shown(CLabOrnekTakipSerbest::COrnItem* row) { return row->m_pAdi->IsWindowVisible() != FALSE; }
};

// Lines 1-22 on the first page, the rest on the second; the page buttons
// only when the next free line is past the first page; each turns one page
// and nothing past the ends.
TEST_F(Serbest, PagesOfTwentyTwoLines) {
    const struct {
        int lines;
        bool buttons;
        int secondPage;  // the page "İkinci Sayfa" turns to
    } cases[] = {{21, false, 1}, {22, true, 1}, {30, true, 2}};
    int sample = 600;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        Lines(++sample, c.lines);
        Open<CLabOrnekTakipSerbest>(sample, [&](CLabOrnekTakipSerbest& d) {
            const auto rows = RowsOf<CLabOrnekTakipSerbest::COrnItem>(d.m_Rows);
            ASSERT_EQ((int)rows.size(), c.lines);
            EXPECT_EQ(d.GetDlgItem(IDC_LOS_IKINCI_SAYFA)->IsWindowVisible() != FALSE, c.buttons);
            EXPECT_EQ(d.GetDlgItem(IDC_LOS_BIRINCI_SAYFA)->IsWindowVisible() != FALSE, c.buttons);
            for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(Shown(rows[i]), i < 22) << i;
            if (c.lines == 30) EXPECT_TRUE(TestHost::SavePng(d, Png("LabOrnekTakipSerbest1.png").c_str()));
            TestHost::Press(d, IDC_LOS_IKINCI_SAYFA);
            EXPECT_EQ(d.m_nPageNow, c.secondPage);
            TestHost::Press(d, IDC_LOS_IKINCI_SAYFA);
            EXPECT_EQ(d.m_nPageNow, c.secondPage);
            if (c.lines == 30) {
                for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(Shown(rows[i]), i >= 22) << i;
                EXPECT_EQ(PlaceOf(d, rows[22]->m_pAdi).top, PlaceOf(d, d.GetDlgItem(IDC_LOS_ADI)).top);
                EXPECT_TRUE(TestHost::SavePng(d, Png("LabOrnekTakipSerbest2.png").c_str()));
            }
            TestHost::Press(d, IDC_LOS_BIRINCI_SAYFA);
            TestHost::Press(d, IDC_LOS_BIRINCI_SAYFA);
            EXPECT_EQ(d.m_nPageNow, 1);
            EXPECT_TRUE(Shown(rows[0]));
        });
    }
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// Words before numbers: "POZ" alone is high (lower case too), "NEG" never;
// a number against its range; no range, no flag. A test with
// sub-parameters is a heading over them, indented; a sub-parameter is
// flagged by its range even with reference lines. The test counts once.
TEST_F(Serbest, WordsRangesAndSubParameters) {
    AddSample({610, kSerbestTube});
    const struct {
        const char* value;
        const char* min;
        const char* max;
        const char* flag;
    } cases[] = {{"pozitif", "4", "10", "H"}, {"negatif", "4", "10", ""}, {"NEG POZ", "4", "10", ""},
                 {"12.5", "4", "10", "H"},    {"3", "4", "10", "L"},       {"12.5", "4", "", ""},
                 {"", "4", "10", ""}};
    int order = 0;
    for (const auto& c : cases) AddItem(610, ("TEST " + Num(++order)).GetString(), c.value, c.min, c.max, order);
    const int idrar = AddItem(610, "TAM İDRAR", "", "", "", ++order);
    const std::vector<int> parts =
        AddSubs(610, idrar, {{"DANSİTE", "1040", "1005", "1030"}, {"PROTEİN", ""}, {"GLUKOZ", ""}}, 20);
    AddReference(idrar, parts[0], "1005-1030 arası");
    Open<CLabOrnekTakipSerbest>(610, [&](CLabOrnekTakipSerbest& d) {
        const auto rows = RowsOf<CLabOrnekTakipSerbest::COrnItem>(d.m_Rows);
        ASSERT_EQ(rows.size(), 11u);
        for (size_t i = 0; i < 7; ++i) EXPECT_EQ(TextOf(rows[i]->m_pFlag), cases[i].flag) << cases[i].value;
        CLabOrnekTakipSerbest::COrnItem& heading = *rows[7];
        EXPECT_EQ(heading.m_nKind, CLabOrnekTakipSerbest::kHeading);
        EXPECT_TRUE(heading.m_pBulgu == nullptr && heading.m_pFlag == nullptr);
        EXPECT_EQ(heading.m_Controls.GetSize(), 1);
        CLabOrnekTakipSerbest::COrnItem& dansite = *rows[8];
        EXPECT_EQ(dansite.m_nKind, CLabOrnekTakipSerbest::kSubParameter);
        EXPECT_EQ(PlaceOf(d, dansite.m_pAdi).left, PlaceOf(d, d.GetDlgItem(IDC_LOS_ALT_ADI)).left);
        EXPECT_EQ(PlaceOf(d, dansite.m_pAdi).top - PlaceOf(d, heading.m_pAdi).top, PlaceOf(d, heading.m_pAdi).Height() + 3);
        EXPECT_EQ(TextOf(dansite.m_pFlag), "H");
        ASSERT_EQ(dansite.m_References.GetSize(), 1);
        EXPECT_TRUE(dansite.m_pMin == nullptr);
        // later the reference lines keep whatever flag it has
        Type(dansite.m_pBulgu, "1000");
        Type(rows[9]->m_pBulgu, "+");
        EXPECT_EQ(TextOf(dansite.m_pFlag), "H");
        TestHost::Press(d, IDOK);
    });
    // six tests have a value, the urine test counts once for its two
    EXPECT_EQ(Int("SELECT SONUCLANAN_SAYISI FROM LAB_ORNEKLERI"), 7);
    EXPECT_EQ(Values("SELECT BULGU FROM LAB_ORNEKLERI_ALTGRUP ORDER BY ALT_GRUP_ID"), (Strings{"1000", "+", ""}));
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// Saving, approving and taking the approval back need the central
// laboratory, or a sample no analyser resulted.
TEST_F(Serbest, TheChangeRightByUnitAndAnalyser) {
    const struct {
        const char* unit;
        int cihaz;
        bool may;
    } cases[] = {{"012", 0, true}, {"012", 3, false}, {"000", 3, true}};
    int sample = 620;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + std::to_string(c.cihaz));
        Lines(++sample, 1, c.cihaz);
        Session().BIRIM_KOD = c.unit;
        const size_t before = host.BoxTexts().size();
        Open<CLabOrnekTakipSerbest>(sample, [&](CLabOrnekTakipSerbest& d) {
            Type(RowsOf<CLabOrnekTakipSerbest::COrnItem>(d.m_Rows)[0]->m_pBulgu, "2");
            TestHost::Press(d, IDOK);
            EXPECT_EQ(Text("SELECT BULGU FROM LAB_ORNEKLERI_ITEM WHERE ORNEK_ID = " + Num(sample)), c.may ? "2" : "1");
            TestHost::Press(d, IDC_LRF_ONAYLA);
            EXPECT_EQ(d.Approved() != FALSE, c.may);
            TestHost::Press(d, IDC_LRF_ONAY_KALDIR);
            EXPECT_FALSE(d.Approved());
        });
        const std::vector<CString> all = host.BoxTexts();
        const std::vector<CString> boxes(all.begin() + before, all.end());
        if (c.may) EXPECT_TRUE(boxes.empty());
        else EXPECT_EQ(boxes, std::vector<CString>(3, "Sizin Değiştirme Yetkiniz Yok"));
    }
    // the free form writes no queue row
    EXPECT_EQ(Count("SERVER_SQL"), 0);
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// The printed page: a long value wraps and its row grows, a test with
// sub-parameters heads them, reference lines stand in for the range.
TEST_F(Serbest, ThePrintedPage) {
    ASSERT_EQ(mexor_test::SpoolerProblem(), "");
    mexor_test::TestQueue queue;
    ASSERT_EQ(queue.Error(), "");
    AddSample({630, kSerbestTube, "2026-03-09 09:00:00"});
    AddItem(630, "KÜLTÜR", "Üreme olmadı; 48 saatlik inkübasyon sonunda plaklarda bakteri ya da mantar kolonisi "
                           "görülmedi, örnek yeniden alınmadı", "", "", 1);
    const int idrar = AddItem(630, "TAM İDRAR", "", "", "", 2);
    const std::vector<int> parts = AddSubs(630, idrar, {{"DANSİTE", "1020", "1005", "1030"}, {"PROTEİN", "NEGATİF"}}, 20);
    AddReference(idrar, parts[1], "Negatif olmalı");
    AddItem(630, "TSH", "2.1", "0.4", "4", 3);
    host.OnModal(kPrintDialog, [&](CDialog& p) {
        auto* printers = static_cast<CComboBox*>(p.GetDlgItem(kPrintDialogPrinter));
        TestHost::Choose(p, kPrintDialogPrinter, printers->FindStringExact(-1, queue.Name()));
        TestHost::Press(p, IDOK);
    });
    Open<CLabOrnekTakipSerbest>(630, [&](CLabOrnekTakipSerbest& d) { TestHost::Press(d, IDC_LRF_YAZDIR); });
    ASSERT_EQ(queue.WaitForOutput(), "");
    const std::string text = mexor_test::PdfText(queue.OutputFile());
    for (const char* expected : {"BİYOKİMYA LABORATUARI", "KÜLTÜR", "Üreme olmadı", "örnek yeniden alınmadı", "TAM İDRAR",
                                 "DANSİTE", "1005", "PROTEİN", "Negatif olmalı", "TSH", "0.4"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // the value's last words below its first, the next test below them
    EXPECT_LT(text.find("Üreme olmadı"), text.find("örnek yeniden alınmadı"));
    EXPECT_LT(text.find("örnek yeniden alınmadı"), text.find("TAM İDRAR"));
    mexor_test::RunForOutput({"pdftoppm", "-r", "60", "-png", "-singlefile", queue.OutputFile(), Png("SerbestReport")});
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}
}  // namespace
