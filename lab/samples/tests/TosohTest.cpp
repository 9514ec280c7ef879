// The haemoglobin-variant form and the thalassaemia state dialog: peaks from
// the summary's six fields, the chart's points, the state letters kept, the
// save's three summary pieces, rights, rearranging and the printed page.
#include "ResultFormSite.h"
#include "data/InstallSettings.h"
#include "platform/gdi/TestPrinters.h"

using namespace result_forms;

namespace {
class Tosoh : public ResultFormSite {
protected:
    void SetUp() override {
        ResultFormSite::SetUp();
        if (HasFatalFailure()) return;
        CInstallSettings::Set(CInstallSettings::kAdminUserName, "ADMIN");
    }
    // A variant sample with its peaks; the test's KOD_ID.
    int Variants(int sample, const char* state = "", const char* approved = nullptr) {
        Sample s{sample, kTosohTube, approved};
        s.lab = 21;
        AddSample(s);
        CString sql;
        sql.Format("UPDATE LAB_ORNEKLERI SET TALESEMI_DURUMU = %s, GRAFIK_VERI = '1.000;2.500;;7' WHERE ORNEK_ID = %d",
                   SqlText(state).GetString(), sample);
        Run(sql);
        const int test = AddItem(sample, "HB VARYANT", "", "", "", 0, "", 21);
        AddSubs(sample, test, {{"Hgb A2", "2", "2", "3.5"}, {"Hgb F", "1", "0", "1"}, {"Hgb A0", "90", "80", "100"}});
        Run("UPDATE LAB_ORNEKLERI_ALTGRUP SET TIME = '4.4', AREA = '50' WHERE ORNEK_ID = " + Num(sample));
        return test;
    }
    static CLabOrnekTakipTosoh::COrnItem& Row(CLabOrnekTakipTosoh& d, int i) {
        return *RowsOf<CLabOrnekTakipTosoh::COrnItem>(d.m_Rows)[i];
    }
};

// The chart's points: pieces up to the first empty one, dots removed, what
// is no number read as 0.
TEST(TosohChart, PointsUpToTheFirstEmptyPiece) {
    const struct {
        const char* data;
        std::vector<int> points;
    } cases[] = {{"1.000;2.500;;7", {1000, 2500}}, {"1;;2", {1}}, {"x;3.5", {0, 35}}, {"", {}}};
    for (const auto& c : cases) {
        CArray<int, int> points;
        CLabOrnekTakipTosoh::ChartPoints(c.data, points);
        EXPECT_EQ(std::vector<int>(points.GetData(), points.GetData() + points.GetSize()), c.points) << c.data;
    }
}

// A peak takes value, time, area and three kept fields from its entry (as
// many as the entry has), a peak with no entry keeps its row; the boxes show
// the state's letters and a save keeps the letters they do not show; the new
// summary empties the pieces the old one used. A ":" typed is refused.
TEST_F(Tosoh, PeaksFromTheSummaryTheStateKeptAndTheSave) {
    Variants(701, "HBD");
    const CString pad = "#PAD%:" + CString('9', 300);
    SetSummary(701, "#Hgb A2%:3.9:3.62:12.5:a:b:c#Hgb F%:0.6:1.10:2.5:d:e" + pad.Left(200), pad.Left(255), pad.Mid(100));
    Open<CLabOrnekTakipTosoh>(701, [&](CLabOrnekTakipTosoh& d) {
        ASSERT_EQ(d.m_Rows.GetCount(), 3);
        const struct {
            const char* value;
            const char* time;
            const char* area;
            const char* flag;
        } peaks[] = {{"3.9", "3.62", "12.5", "H"}, {"0.6", "1.10", "2.5", ""}, {"90", "4.4", "50", ""}};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(TextOf(Row(d, i).m_pBulgu), peaks[i].value);
            EXPECT_EQ(TextOf(Row(d, i).m_pTime), peaks[i].time);
            EXPECT_EQ(TextOf(Row(d, i).m_pArea), peaks[i].area);
            EXPECT_EQ(TextOf(Row(d, i).m_pFlag), peaks[i].flag);
        }
        EXPECT_EQ(Row(d, 0).m_strExtra[2], "c");
        EXPECT_EQ(Row(d, 1).m_strExtra[2], "");
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_LTS_HASTA));
        EXPECT_FALSE(d.IsDlgButtonChecked(IDC_LTS_TASIYICI));
        EXPECT_FALSE(d.IsDlgButtonChecked(IDC_LTS_ORAK));
        EXPECT_EQ(d.m_Chart.m_Values.GetCount(), 2);
        EXPECT_TRUE(d.m_Chart.IsWindowVisible());
        TestHost::Pump();
        EXPECT_EQ(TestHost::PixelAt(*Row(d, 0).m_pFlag, 1, 1), RGB(255, 0, 0));
        EXPECT_TRUE(TestHost::SavePng(d, Png("LabOrnekTakipTosoh.png").c_str()));
        // Enter goes on in creation order, an edit's whole text selected
        Row(d, 0).m_pAdi->SetFocus();
        TestHost::KeyPress(VK_RETURN);
        EXPECT_EQ(CWnd::GetFocus(), Row(d, 0).m_pArea);
        int from = -1, to = -1;
        Row(d, 0).m_pArea->GetSel(from, to);
        EXPECT_EQ(std::make_pair(from, to), std::make_pair(0, 4));
        TestHost::KeyPress(VK_RETURN);
        EXPECT_EQ(CWnd::GetFocus(), Row(d, 0).m_pBulgu);
        Type(Row(d, 2).m_pBulgu, "88:1");
        TestHost::Press(d, IDOK);
        EXPECT_EQ(host.BoxTexts().back(), "Sonuç Değerlerinde '#' ve ':' Karakterleri Kullanılamaz");
        Type(Row(d, 2).m_pBulgu, "88");
        TestHost::Check(d, IDC_LTS_TASIYICI, true);
        TestHost::Press(d, IDOK);
    });
    EXPECT_EQ(Values("SELECT BULGU + '/' + TIME + '/' + AREA FROM LAB_ORNEKLERI_ALTGRUP ORDER BY ALT_GRUP_ID"),
              (Strings{"3.9/3.62/12.5", "0.6/1.10/2.5", "88/4.4/50"}));
    EXPECT_EQ(Values("SELECT TALESEMI_DURUMU + '/' + CONVERT(VARCHAR, SONUCLANAN_SAYISI) FROM LAB_ORNEKLERI"),
              Strings{"HTBD/1"});
    EXPECT_EQ(Values("SELECT BULGU + '|' + BULGU2 + '|' + CONVERT(VARCHAR(8000), BULGU3) FROM LAB_ORNEKLERI_ITEM"),
              Strings{"#Hgb A2%:3.9:3.62:12.5:a:b:c#Hgb F%:0.6:1.10:2.5:d:e:#Hgb A0%:88:4.4:50:::||"});
    EXPECT_EQ(host.BoxTexts().size(), 1u);
    // another user sees no chart
    Session().UserName = "MEHMET";
    Open<CLabOrnekTakipTosoh>(701, [&](CLabOrnekTakipTosoh& d) { EXPECT_FALSE(d.m_Chart.IsWindowVisible()); });
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// Another unit may neither save, approve, take back nor rearrange; an
// approved sample is not rearranged; "Hayır" keeps the rows, "Evet" makes one
// empty row per live definition of the variant test with the female range.
// Approval writes the state with the date, and no queue row.
TEST_F(Tosoh, RightsRearrangingAndApproval) {
    Variants(702, "A");
    Variants(703, "", "2026-03-09 09:00:00");
    Run("SET IDENTITY_INSERT HIZMETLER ON INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI) VALUES (33027, 'HBV', 'HB VARYANT "
        "ANALİZİ') SET IDENTITY_INSERT HIZMETLER OFF");
    for (const char* def : {"'Hgb A2', 1, '2.2', '3.3', 0", "'Hgb F', 2, '0', '1', NULL", "'ESKİ', 3, '', '', 1"})
        Run(CString("INSERT INTO LAB_HASHIZ_ALTGRUP (HIZMET_KOD_ID, SERVIS_ID, ADI, SIRA, K_MIN, K_MAX, IPTAL_FLG) "
                    "VALUES (33027, 21, ") + def + ")");
    Session().BIRIM_KOD = "012";
    Open<CLabOrnekTakipTosoh>(702, [&](CLabOrnekTakipTosoh& d) {
        for (int button : {IDOK, IDC_LRF_ONAYLA, IDC_LRF_ONAY_KALDIR, IDC_LTS_YENIDEN_DUZENLE}) TestHost::Press(d, button);
    });
    EXPECT_EQ(host.BoxTexts(), std::vector<CString>(4, "Sizin Değiştirme Yetkiniz Yok"));
    Session().BIRIM_KOD = "000";
    Open<CLabOrnekTakipTosoh>(703, [&](CLabOrnekTakipTosoh& d) { TestHost::Press(d, IDC_LTS_YENIDEN_DUZENLE); });
    EXPECT_EQ(host.BoxTexts().back(), "Zaten Onaylanmış");
    const char* rows = "SELECT ISNULL(BULGU, '') + '/' + ISNULL(MINIMUM, '') + '/' + ISNULL(MAXIMUM, '') FROM "
                       "LAB_ORNEKLERI_ALTGRUP WHERE ORNEK_ID = 702 ORDER BY HIZMET_ID, ALT_GRUP_ID";
    Open<CLabOrnekTakipTosoh>(702, [&](CLabOrnekTakipTosoh& d) {
        host.QueueAnswer(IDNO);
        TestHost::Press(d, IDC_LTS_YENIDEN_DUZENLE);
        EXPECT_EQ(Values(rows), (Strings{"2/2/3.5", "1/0/1", "90/80/100"}));
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_LTS_YENIDEN_DUZENLE);
        EXPECT_EQ(Values(rows), (Strings{"/2.2/3.3", "/0/1"}));
        ASSERT_EQ(d.m_Rows.GetCount(), 2);
        EXPECT_EQ(TextOf(Row(d, 0).m_pAdi), "Hgb A2");
        TestHost::Check(d, IDC_LTS_ORAK, true);
        TestHost::Press(d, IDC_LRF_ONAYLA);
        EXPECT_NE(Caption(d).Find("[ONAYLI]"), -1);
    });
    EXPECT_EQ(host.BoxTexts().back(), "Alt Parametreler Yeniden Düzenlecek. Devam Etmek İstiyor musunuz?");
    EXPECT_EQ(Values("SELECT TALESEMI_DURUMU + ' ' + ONAY_USER + ' ' + CONVERT(VARCHAR(19), ONAY_TARIH, 120) FROM "
                     "LAB_ORNEKLERI WHERE ORNEK_ID = 702"),
              Strings{"OA ADMIN 2026-03-09 10:00:00"});
    EXPECT_EQ(Count("SERVER_SQL"), 0);
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// The page asks for the printer each time; "Hgb A2" above 3 whole prints in
// bold (the pages are looked at), a value with " %", the areas' total.
TEST_F(Tosoh, ThePrintedPage) {
    ASSERT_EQ(mexor_test::SpoolerProblem(), "");
    mexor_test::TestQueue queue;
    ASSERT_EQ(queue.Error(), "");
    Variants(704, "", "2026-03-09 09:00:00");
    AddReference(LastId("HIZMETLER", "KOD_ID"), LastId("LAB_HASHIZ_ALTGRUP", "ALT_GRUP_ID"), "%95-98");
    for (const char* a2 : {"3.9", "4.0"}) {
        SCOPED_TRACE(a2);
        Run(CString("UPDATE LAB_ORNEKLERI_ALTGRUP SET BULGU = '") + a2 + "' WHERE BULGU = '2' OR BULGU = '3.9'");
        host.OnModal(kPrintDialog, [&](CDialog& p) {
            auto* printers = static_cast<CComboBox*>(p.GetDlgItem(kPrintDialogPrinter));
            TestHost::Choose(p, kPrintDialogPrinter, printers->FindStringExact(-1, queue.Name()));
            TestHost::Press(p, IDOK);
        });
        Open<CLabOrnekTakipTosoh>(704, [&](CLabOrnekTakipTosoh& d) { TestHost::Press(d, IDC_LRF_YAZDIR); });
        ASSERT_EQ(queue.WaitForOutput(), "");
        const std::string text = mexor_test::PdfText(queue.OutputFile());
        for (const std::string& expected : {std::string(a2) + " %", std::string("90 %"), std::string("TOPLAM AREA : 150.00"),
                                            std::string("Time"), std::string("%95-98")})
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
        mexor_test::RunForOutput({"pdftoppm", "-r", "60", "-png", "-singlefile", queue.OutputFile(),
                                  Png(a2[0] == '3' ? "TosohHgbA2-3.9" : "TosohHgbA2-4.0")});
    }
    EXPECT_EQ(queue.Jobs().size(), 2u);
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// The state dialog ticks the letters' boxes and writes the ticked ones in
// the order H, T, O, B, D, A; "Vazgeç" leaves the text.
TEST_F(Tosoh, TheStateDialogWritesItsLettersInOrder) {
    std::vector<std::vector<bool>> ticked;
    const int boxes[] = {IDC_LTS_HASTA, IDC_LTS_TASIYICI, IDC_LTS_ORAK, IDC_LTD_BETA_ORAK, IDC_LTD_DIGER, IDC_LTD_ORAK_HASTA};
    host.OnModal<CLabTalesemiDurumu>([&](CLabTalesemiDurumu& d) {
        ticked.emplace_back();
        for (int b : boxes) ticked.back().push_back(d.IsDlgButtonChecked(b) != 0);
        TestHost::Check(d, IDC_LTD_DIGER, true);
        EXPECT_TRUE(TestHost::SavePng(d, Png("LabTalesemiDurumu.png").c_str()));
        TestHost::Press(d, IDOK);
    });
    CLabTalesemiDurumu state;
    state.m_strDurum = "BH";
    EXPECT_EQ(state.DoModal(), IDOK);
    EXPECT_EQ(state.m_strDurum, "HBD");
    EXPECT_EQ(ticked, (std::vector<std::vector<bool>>{{true, false, false, true, false, false}}));
    host.OnModal<CLabTalesemiDurumu>([&](CLabTalesemiDurumu& d) {
        TestHost::Check(d, IDC_LTS_ORAK, true);
        TestHost::Press(d, IDCANCEL);
    });
    EXPECT_EQ(state.DoModal(), IDCANCEL);
    EXPECT_EQ(state.m_strDurum, "HBD");
}
}  // namespace
