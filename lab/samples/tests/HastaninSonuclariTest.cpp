// A patient's earlier results: the rows the view gives in their kinds, the
// high and low marks and pictures, the trend chart handed to VelkorDll, and
// a culture row opening the culture form without approval.
#include "CultureSite.h"
#include "lab/definitions/LabProtokolDefteri.h"
#include "platform/afx/DocView.h"
#include "platform/afx/Resources.h"

using namespace culture_site;

namespace {
CWinApp* HsVelkorApp() {
    for (const AfxResourceModule& m : AfxResourceModules())
        if (m.name == "Velkor") return mexor_afx::ModuleStateOf(m.module)->m_pCurrentWinApp;
    return nullptr;
}

class EarlierResults : public CultureSite {
protected:
    void SetUp() override {
        CultureSite::SetUp();
        if (HasFatalFailure()) return;
        Run("UPDATE LAB_TUPLERI SET SIRA = 1 WHERE TUP_ID = 2");
        Run("UPDATE LAB_TUPLERI SET SIRA = 2 WHERE TUP_ID = 3");
    }
    void TearDown() override {
        if (CWinApp* app = HsVelkorApp())
            if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
        TestHost::Pump();
        CultureSite::TearDown();
    }
    static void Approve(int sample, const char* when) {
        CString sql;
        sql.Format("UPDATE LAB_ORNEKLERI_ITEM SET ONAY_TARIHI = %s, ONAY_USER = 'UZMAN' WHERE ORNEK_ID = %d",
                   SqlText(when).GetString(), sample);
        Run(sql);
    }
    // Patient 1012's chemistry sample, an unapproved one, a culture, and
    // another patient's result.
    void TwoPatients() {
        AddSample({911, kOtoTube});
        glukoz = AddItem(911, "GLUKOZ", "5,4", "3", "5", 0, "mg/dL");
        AddItem(911, "KREATİNİN", "0,5", "0.6", "1.2");
        lipid = AddItem(911, "LİPİD PROFİLİ", "");
        subs = AddSubs(911, lipid, {{"HDL", "", "40", "60"}, {"LDL", "200", "", "130"}});
        const int tsh = AddItem(911, "TSH", "9", "0.4", "4");
        AddReference(tsh, 0, "Yetişkin: 0,4 - 4");
        AddReference(tsh, 0, "Gebe: 0,1 - 2,5");
        AddItem(911, "ÜRE", "abc", "10", "50");
        Approve(911, "2026-03-08 09:00:00");
        AddSample({912, kOtoTube});
        AddItem(912, "BEKLEYEN", "1");
        CultureSample(913, "2026-03-08 10:00:00");
        AddSample({914, kOtoTube, nullptr, 0, 1013});
        AddItem(914, "BAŞKA HASTA", "7");
        Approve(914, "2026-03-08 09:00:00");
    }
    void OpenResults(int kod, int alt, std::function<void(CLabHastaninSonuclari&)> act) {
        bool ran = false;
        host.OnModal<CLabHastaninSonuclari>([&](CLabHastaninSonuclari& d) {
            ran = true;
            EXPECT_EQ(CLabHastaninSonuclari::s_pOpen, &d);
            act(d);
            if (d.IsModalRunning()) TestHost::Press(d, IDOK);
        });
        CLabHastaninSonuclari dialog;
        dialog.HASTA_ID = 1012;
        dialog.KOD_ID = kod;
        dialog.ALT_GRUP_ID = alt;
        dialog.DoModal();
        EXPECT_TRUE(ran);
        EXPECT_EQ(CLabHastaninSonuclari::s_pOpen, nullptr) << "the pointer goes with the dialog";
    }
    static int Picture(CLabHastaninSonuclari& d, int row, int col) {
        CImageList* list = nullptr;
        int image = -1, align = 9;
        return CLabHastaninSonuclari::GetCellImage(row, col, &list, &image, &align, &d) ? image : -1;
    }
    static void Select(CLabHastaninSonuclari& d, int row) {
        d.m_List.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    int glukoz = 0, lipid = 0;
    std::vector<int> subs;
};

TEST(EarlierResultsNumbers, TheLeadingNumericPartWithACommaReadAsAPoint) {
    const struct {
        const char* text;
        double value;
        bool found;
    } cases[] = {{"5,4", 5.4, true}, {" 12.5 mg", 12.5, true}, {"abc", 0, false}, {"", 0, false},
                 {"-3", -3, true},   {"inf", 0, false},        {"0x1A", 0, true}, {",5", 0.5, true}};
    for (const auto& c : cases) {
        bool found = !c.found;
        EXPECT_DOUBLE_EQ(CLabHastaninSonuclari::LeadingNumber(c.text, &found), c.value) << c.text;
        EXPECT_EQ(found, c.found) << c.text;
    }
}

// The rows in the view's order and kinds: one header per tube, a test header
// over its sub-parameters, values with "," read as ".", "H" only above the
// maximum and "L" below the minimum, none with a reference text (whose
// further line is a continuation row) or for what is no number; the
// pictures of the flags and of the approval. Unapproved results and another
// patient's never show.
TEST_F(EarlierResults, TheRowsTheirKindsMarksAndPictures) {
    TwoPatients();
    OpenResults(0, 0, [&](CLabHastaninSonuclari& d) {
        EXPECT_EQ(Caption(d), "Hastanın Tüm Laboratuar Sonuçları");
        EXPECT_EQ(Texts(d, IDC_LHS_LISTE, "TETKIKADI"),
                  (Strings{"SERUM", "  GLUKOZ", "  KREATİNİN", "LİPİD PROFİLİ", "        HDL", "        LDL", "  TSH", "",
                           "  ÜRE", "İDRAR KÜLTÜRÜ", "  İDRAR KÜLTÜRÜ"}));
        EXPECT_EQ(Texts(d, IDC_LHS_LISTE, "HLAYAR"),
                  (Strings{"Y", "H", "L", "Y", "", "", "", "", "", "Y", ""}));
        EXPECT_EQ(Texts(d, IDC_LHS_LISTE, "BULGU"),
                  (Strings{"", "5.4", "0.5", "", "", "200", "9", "", "abc", "", ""}));
        EXPECT_EQ(Texts(d, IDC_LHS_LISTE, "XBULGU")[1], "5,4");
        EXPECT_EQ(Texts(d, IDC_LHS_LISTE, "ACIKLAMA")[6], "Yetişkin: 0,4 - 4");
        EXPECT_EQ(Texts(d, IDC_LHS_LISTE, "ACIKLAMA")[7], "Gebe: 0,1 - 2,5");
        EXPECT_EQ(Texts(d, IDC_LHS_LISTE, "KULTUR")[10], "E");
        CFListCtrl& list = d.m_List;
        EXPECT_EQ(list.GetItemColor(0), 12);
        EXPECT_EQ(list.GetCellBkColor(3, 0), 21);
        EXPECT_EQ(list.GetCellBkColor(4, 0), 14);
        EXPECT_EQ(list.GetCellBkColor(1, 0), 21);
        EXPECT_EQ(list.GetCellEdge(6, 0), 4);
        EXPECT_EQ(list.GetCellEdge(7, 0), 4);
        EXPECT_FALSE(list.IsCellEditable(1, 2)) << "an approved value is read-only";
        const struct {
            int row, col, picture;
        } pictures[] = {{1, 3, 1}, {2, 3, 0}, {6, 3, -1}, {8, 3, -1}, {1, 1, 2}, {0, 1, -1}, {1, 2, -1}};
        for (const auto& p : pictures) EXPECT_EQ(Picture(d, p.row, p.col), p.picture) << p.row << "/" << p.col;
        EXPECT_TRUE(TestHost::SavePng(d, Png("LabHastaninSonuclari.png").c_str()));
    });
}

// "Tetkik Sonucu" on a sub-parameter: its values only, under one tube and
// one test header, though they come from two samples.
TEST_F(EarlierResults, OneSubParameterUnderOneTubeAndOneTestHeader) {
    TwoPatients();
    AddSample({915, kOtoTube});
    AddSubs(915, lipid, {{"HDL", "55", "40", "60"}});
    Run("UPDATE LAB_ORNEKLERI_ALTGRUP SET ALT_GRUP_ID = " + Num(subs[0]) + " WHERE ORNEK_ID = 915");
    Run("INSERT INTO LAB_ORNEKLERI_ITEM (ORNEK_ID, BIRIM_KOD, HIZMET_ID, ONAY_TARIHI, ONAY_USER) VALUES (915, '012', " +
        Num(lipid) + ", '2026-03-09 09:00:00', 'UZMAN')");
    OpenResults(lipid, subs[0], [&](CLabHastaninSonuclari& d) {
        EXPECT_EQ(Texts(d, IDC_LHS_LISTE, "TETKIKADI"),
                  (Strings{"SERUM", "LİPİD PROFİLİ", "        HDL", "        HDL"}));
        EXPECT_EQ(Texts(d, IDC_LHS_LISTE, "BULGU")[3], "55");
    });
}

// "Grafik" (the cancel id: Esc too) on a header does nothing; on a value it
// charts the test's approved values, oldest first, and hands a copy to
// VelkorDll's chart window; Enter closes the dialog.
TEST_F(EarlierResults, TheTrendChartOfATestAndNothingOnAHeader) {
    TwoPatients();
    AddSample({916, kOtoTube});
    CString sql;
    sql.Format("INSERT INTO LAB_ORNEKLERI_ITEM (ORNEK_ID, BIRIM_KOD, HIZMET_ID, BULGU, ONAY_TARIHI, ONAY_USER) "
               "VALUES (916, '012', %d, 'yok', '2026-03-01 08:00:00', 'UZMAN')",
               glukoz);
    Run(sql);
    Run("UPDATE HIZMETLER SET KISA_ADI = 'GLU' WHERE KOD_ID = " + Num(glukoz));
    OpenResults(0, 0, [&](CLabHastaninSonuclari& d) {
        for (int header : {0, RowShowing(d, IDC_LHS_LISTE, "TETKIKADI", "LİPİD PROFİLİ")}) {
            Select(d, header);
            TestHost::Press(d, IDCANCEL);
            EXPECT_FALSE(d.m_pChart) << header;
        }
        const int glu = RowShowing(d, IDC_LHS_LISTE, "TETKIKADI", "  GLUKOZ");
        Select(d, glu);
        TestHost::KeyPress(VK_ESCAPE);
        TestHost::Pump();
        if (!d.m_pChart) TestHost::Press(d, IDCANCEL);
        ASSERT_TRUE(d.m_pChart);
        EXPECT_TRUE(d.IsModalRunning());
        const CChart& c = *d.m_pChart;
        EXPECT_EQ(c.m_strTitle, "GLU Tetkik Sonuç Grafiği ");
        ASSERT_EQ(c.m_nRowCount, 2);
        EXPECT_EQ(c.m_ColumnLabels.GetSize(), 1);
        EXPECT_EQ(c.m_ColumnLabels[0], "Tetkik Sonucu");
        EXPECT_EQ(c.m_RowLabels[0], "01.03.2026");
        EXPECT_DOUBLE_EQ(c.m_Values[0][0], 0) << "no number charts as 0";
        EXPECT_DOUBLE_EQ(c.m_Values[1][0], 5.4);
        TestHost::Pump();
        CWinApp* velkor = HsVelkorApp();
        ASSERT_TRUE(velkor && velkor->m_pMainWnd) << "VelkorDll's chart window opened";
        auto* frame = dynamic_cast<CMDIFrameWnd*>(velkor->m_pMainWnd);
        ASSERT_TRUE(frame);
        ASSERT_EQ(frame->MDIChildren().size(), 1u);
        CString caption;
        frame->MDIChildren()[0]->GetWindowText(caption);
        EXPECT_EQ(caption, "GLU Tetkik Sonuç Grafiği ");
        frame->DestroyWindow();
        TestHost::Pump();
        d.m_List.SetFocus();
        TestHost::Pump();
        TestHost::KeyPress(VK_RETURN);
        TestHost::Pump();
        EXPECT_FALSE(d.IsModalRunning()) << "Enter closes";
    });
}

// Past the chart's 1000 points the newest 1000 are kept, in order.
TEST_F(EarlierResults, TwelveHundredValuesChartTheNewestThousand) {
    AddSample({920, kOtoTube});
    const int test = AddItem(920, "HBA1C", "1", "4", "6");
    Approve(920, "2026-01-01 00:00:00");
    Raw("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 1199) "
        "INSERT INTO LAB_ORNEKLERI_ITEM (ORNEK_ID, BIRIM_KOD, HIZMET_ID, BULGU, ONAY_TARIHI, ONAY_USER) "
        "SELECT 920, '012', " + std::to_string(test) +
        ", CAST(I + 1 AS TEXT), DATETIME('2026-01-01 00:00:00', '+' || I || ' hours'), 'UZMAN' FROM N");
    OpenResults(test, 0, [&](CLabHastaninSonuclari& d) {
        ASSERT_EQ(d.m_List.GetItemCount(), 1201);
        Select(d, 1);
        TestHost::Press(d, IDCANCEL);
        ASSERT_TRUE(d.m_pChart);
        ASSERT_EQ(d.m_pChart->m_nRowCount, 1000);
        EXPECT_DOUBLE_EQ(d.m_pChart->m_Values[0][0], 201);
        EXPECT_DOUBLE_EQ(d.m_pChart->m_Values[999][0], 1200);
        EXPECT_EQ(d.m_pChart->m_RowLabels.GetSize(), 1000);
    });
}

// A double click on a culture row opens the culture form on its sample and
// tube, without approval.
TEST_F(EarlierResults, ACultureRowOpensTheCultureFormWithoutApproval) {
    TwoPatients();
    bool opened = false;
    host.OnModal<CLabOrnekTakipMikrobiyoloji>([&](CLabOrnekTakipMikrobiyoloji& f) {
        opened = true;
        EXPECT_EQ(f.ORNEK_ID, 913);
        EXPECT_EQ(f.TUP_ID, kCultureTube);
        EXPECT_FALSE(f.GetDlgItem(IDC_LOM_ONAYLA)->IsWindowEnabled());
        EXPECT_FALSE(f.GetDlgItem(IDC_LOM_ONAY_KALDIR)->IsWindowEnabled());
        f.EndDialog(IDCANCEL);
    });
    OpenResults(0, 0, [&](CLabHastaninSonuclari& d) {
        CFListCtrl& list = d.m_List;
        TestHost::DoubleClick(list, CellPoint(list, 1, 0));
        TestHost::Pump();
        EXPECT_FALSE(opened) << "not a culture row";
        TestHost::DoubleClick(list, CellPoint(list, list.GetItemCount() - 1, 0));
        TestHost::Pump();
    });
    EXPECT_TRUE(opened);
}

// A patient without approved results opens an empty list.
TEST_F(EarlierResults, NoApprovedResultsNoRows) {
    AddSample({930, kOtoTube});
    AddItem(930, "GLUKOZ", "5");
    OpenResults(0, 0, [&](CLabHastaninSonuclari& d) { EXPECT_EQ(d.m_List.GetItemCount(), 0); });
}

// The view's further reference lines leave the laboratory register's rows
// one per result.
TEST_F(EarlierResults, TheRegisterStillReadsOneRowPerResult) {
    TwoPatients();
    EXPECT_EQ(Count("LAB_ORNEKLERI_VIEW WHERE ORNEK_ID = 911"), 7);
    EXPECT_EQ(Count("LAB_ORNEKLERI_VIEW WHERE ORNEK_ID = 911 AND REFERANS_SIRA <= 1"), 6);
    EXPECT_EQ(Joined("SELECT CONVERT(VARCHAR, REFERANS_SIRA) + TEXT FROM LAB_ORNEKLERI_VIEW WHERE TEXT IS NOT NULL "
                     "ORDER BY REFERANS_SIRA"),
              "1Yetişkin: 0,4 - 4|2Gebe: 0,1 - 2,5|");
}
}  // namespace
