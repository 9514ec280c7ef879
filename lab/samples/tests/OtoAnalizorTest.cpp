// The auto-analyser form: two columns of 23 lines, reference lines in words
// in place of a range, the central laboratory's right to change and approve,
// and no approval with an empty value.
#include "ResultFormSite.h"

using namespace result_forms;

namespace {
class OtoAnalizor : public ResultFormSite {
protected:
    // Tests T01.. of the sample in that order; the ones named get two
    // reference lines. Their KOD_IDs.
    std::vector<int> Tests(int sample, int count, std::initializer_list<int> withReferences = {}) {
        AddSample({sample, kOtoTube});
        std::vector<int> ids;
        for (int i = 1; i <= count; ++i) {
            CString name;
            name.Format("T%02d-%d", i, sample);
            ids.push_back(AddItem(sample, name, "5", "1", "9", i, "mg/dL"));
            for (int r : withReferences)
                if (r == i) {
                    AddReference(ids.back(), 0, "Çocuk: 1-5");
                    AddReference(ids.back(), 0, "Yetişkin: 2-9");
                }
        }
        return ids;
    }
    // Column (1, 2) and line of a control by its template's place.
    static std::pair<int, int> Where(CWnd& d, CWnd* w, int leftTemplate, int rightTemplate) {
        const CRect at = PlaceOf(d, w), left = PlaceOf(d, d.GetDlgItem(leftTemplate)),
                    right = PlaceOf(d, d.GetDlgItem(rightTemplate));
        const CRect& model = at.left == left.left ? left : right;
        if (at.left != model.left) return {0, 0};
        return {&model == &left ? 1 : 2, (at.top - model.top) / (model.Height() + 3) + 1};
    }
};

// The 23rd test is the last of the left column, the 24th the right's first;
// a test's reference lines stand in for its range and rerun mark, one line
// each, and it is never flagged; a reference line on line 22 sends what
// follows to the right column.
TEST_F(OtoAnalizor, TwentyThreeLinesLeftAndReferenceLinesInPlaceOfTheRange) {
    using Line = std::pair<int, int>;
    Tests(501, 24);
    Open<CLabOrnekTakipOtoAnalizor>(501, [&](CLabOrnekTakipOtoAnalizor& d) {
        const auto rows = RowsOf<CLabOrnekTakipOtoAnalizor::COrnItem>(d.m_Rows);
        ASSERT_EQ(rows.size(), 24u);
        EXPECT_EQ(Where(d, rows[22]->m_pAdi, IDC_LRF_ADI, IDC_LRF_ADI2), Line(1, 23));
        EXPECT_EQ(Where(d, rows[23]->m_pAdi, IDC_LRF_ADI, IDC_LRF_ADI2), Line(2, 1));
        EXPECT_EQ(Where(d, rows[23]->m_pRerun, IDC_LOA_RERUN, IDC_LOA_RERUN2), Line(2, 1));
        EXPECT_TRUE(d.GetDlgItem(IDC_LRF_BASLIK_TEST)->IsWindowVisible());
        EXPECT_TRUE(TestHost::SavePng(d, Png("LabOrnekTakipOtoAnalizor.png").c_str()));
    });
    const std::vector<int> tests = Tests(502, 3, {2});
    Run("UPDATE LAB_ORNEKLERI_ITEM SET BULGU = '50' WHERE HIZMET_ID = " + Num(tests[1]));
    Run("UPDATE HIZMETLER SET PANIK_MAX = '20' WHERE KOD_ID = " + Num(tests[1]));
    Open<CLabOrnekTakipOtoAnalizor>(502, [&](CLabOrnekTakipOtoAnalizor& d) {
        const auto rows = RowsOf<CLabOrnekTakipOtoAnalizor::COrnItem>(d.m_Rows);
        ASSERT_EQ(rows.size(), 3u);
        CLabOrnekTakipOtoAnalizor::COrnItem& referred = *rows[1];
        EXPECT_EQ(Where(d, referred.m_pAdi, IDC_LRF_ADI, IDC_LRF_ADI2), Line(1, 2));
        EXPECT_EQ(TextOf(referred.m_pBulgu), "50");
        EXPECT_EQ(TextOf(referred.m_pBirim), "mg/dL");
        ASSERT_EQ(referred.m_References.GetSize(), 2);
        EXPECT_EQ(TextOf(referred.m_References[0]), "Çocuk: 1-5");
        EXPECT_EQ(Where(d, referred.m_References[0], IDC_LOA_REFERANS, IDC_LOA_REFERANS2), Line(1, 2));
        EXPECT_EQ(Where(d, referred.m_References[1], IDC_LOA_REFERANS, IDC_LOA_REFERANS2), Line(1, 3));
        EXPECT_TRUE(referred.m_pMin == nullptr && referred.m_pMax == nullptr && referred.m_pRerun == nullptr);
        EXPECT_EQ(TextOf(referred.m_pFlag), "");
        EXPECT_TRUE(referred.m_strPanik.IsEmpty());
        EXPECT_EQ(Where(d, rows[2]->m_pAdi, IDC_LRF_ADI, IDC_LRF_ADI2), Line(1, 4));
        EXPECT_FALSE(d.GetDlgItem(IDC_LRF_BASLIK_TEST)->IsWindowVisible());
    });
    Tests(503, 22, {21});
    Open<CLabOrnekTakipOtoAnalizor>(503, [&](CLabOrnekTakipOtoAnalizor& d) {
        const auto rows = RowsOf<CLabOrnekTakipOtoAnalizor::COrnItem>(d.m_Rows);
        ASSERT_EQ(rows.size(), 22u);
        EXPECT_EQ(Where(d, rows[20]->m_References[1], IDC_LOA_REFERANS, IDC_LOA_REFERANS2), Line(1, 22));
        EXPECT_EQ(Where(d, rows[21]->m_pAdi, IDC_LRF_ADI, IDC_LRF_ADI2), Line(2, 1));
    });
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// A user of another unit may look but not save, approve or take the
// approval back. The central laboratory saves the values, rerun marks and
// panic texts and counts the results; it cannot approve while a value is
// empty, then approves with MexorDLL's user name and the queue row.
TEST_F(OtoAnalizor, TheCentralLaboratoryChangesAndApprovesWhenEveryValueIsThere) {
    const std::vector<int> tests = Tests(504, 3);
    Run("UPDATE HIZMETLER SET PANIK_MAX = '20' WHERE KOD_ID = " + Num(tests[0]));
    Run("UPDATE LAB_ORNEKLERI SET LOG_ACKLM = 'R1/P4' WHERE ORNEK_ID = 504");
    const char* stored = "SELECT BULGU + '/' + ISNULL(RERUN, '') + '/' + ISNULL(PANIK_MESAJ, '') FROM LAB_ORNEKLERI_ITEM "
                         "ORDER BY ORNEKITEMID";
    Session().BIRIM_KOD = "012";
    Open<CLabOrnekTakipOtoAnalizor>(504, [&](CLabOrnekTakipOtoAnalizor& d) {
        EXPECT_EQ(TextOf(d.GetDlgItem(IDC_LOA_LOG_ACKLM)), "R1/P4");
        Type(RowsOf<CLabOrnekTakipOtoAnalizor::COrnItem>(d.m_Rows)[0]->m_pBulgu, "7");
        for (int button : {IDOK, IDC_LRF_ONAYLA, IDC_LRF_ONAY_KALDIR}) TestHost::Press(d, button);
    });
    EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Sizin Değiştirme Yetkiniz Yok", "Onaylama Yetkiniz Yok",
                                                     "Sizin Değiştirme Yetkiniz Yok"}));
    EXPECT_EQ(Values(stored), (Strings{"5//", "5//", "5//"}));
    Session().BIRIM_KOD = "000";
    std::vector<CString> notices;
    Open<CLabOrnekTakipOtoAnalizor>(504, [&](CLabOrnekTakipOtoAnalizor& d) {
        const auto rows = RowsOf<CLabOrnekTakipOtoAnalizor::COrnItem>(d.m_Rows);
        TakeNotices(notices);
        Type(rows[0]->m_pBulgu, "20");
        Type(rows[0]->m_pRerun, "R");
        Type(rows[2]->m_pBulgu, "");
        TestHost::Press(d, IDOK);
        EXPECT_EQ(Int("SELECT SONUCLANAN_SAYISI FROM LAB_ORNEKLERI"), 2);
        EXPECT_EQ(Values(stored), (Strings{"20/R/\n*" + rows[0]->ADI + " Tetkik Panik Maximum Değerinden Yüksek", "5//", "//"}));
        TestHost::Press(d, IDC_LRF_ONAYLA);
        EXPECT_EQ(host.BoxTexts().back(), "Test Sonuçunu Boş Olduğunda Onaylama Yapamazsınız");
        EXPECT_EQ(Count("LAB_ORNEKLERI WHERE ONAY_TARIH IS NULL"), 1);
        Type(rows[2]->m_pBulgu, "3");
        TestHost::Press(d, IDC_LRF_ONAYLA);
        EXPECT_NE(Caption(d).Find("[ONAYLI]"), -1);
    });
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(Values("SELECT ONAY_USER FROM LAB_ORNEKLERI"), Strings{"ADMIN"});
    EXPECT_EQ(Values("SELECT SQL_TEXT FROM SERVER_SQL"), Strings{"L504"});
    EXPECT_EQ(Values("SELECT LOG_ACKLM FROM LAB_ORNEKLERI"), Strings{"R1/P4"});
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}
}  // namespace
