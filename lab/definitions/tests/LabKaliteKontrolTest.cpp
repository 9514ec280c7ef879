// Quality-control results and targets: the results of the days with the
// limits of each one's own material, the entry's checks in their order, new,
// corrected and deleted results, the combo lists from the run's cache; the
// targets of tests and sub-groups replaced as a whole or removed.
#include "LabSite.h"
#include "lab/definitions/LabKaliteKontrol.h"
#include "lab/definitions/LabKaliteKontrolReferans.h"
#include <functional>

using namespace lab_site;
using admission_site::kErrorWindow;

namespace {
const COleDateTime kQcNow(2024, 3, 16, 10, 0, 0);

class QcSite : public LabSite {
protected:
    void SetUp() override {
        LabSite::SetUp();
        if (HasFatalFailure()) return;
        mexor_clock::SetClock(kQcNow);
        cobas = AddAnalyser("COBAS 1", 1013, "COBAS 6000");
        bos = AddAnalyser("BOŞ CİHAZ", 1, "Diğer");
        glu = AddTest("GLU", "GLUKOZ", "Glu", "mg/dL");
        hemogram = AddTest("HMG", "HEMOGRAM", nullptr, nullptr, 21);
        wbc = AddSubGroup(hemogram, "WBC", 1);
        rbc = AddSubGroup(hemogram, "RBC", 2);
        hct = AddSubGroup(hemogram, "HCT", 3);
        AddAnalyserTest(cobas, glu);
        AddAnalyserTest(cobas, hemogram);
        AddAnalyserTest(bos, glu);
        AddAnalyserSubGroup(cobas, hemogram, wbc, 1);
        AddAnalyserSubGroup(cobas, hemogram, rbc, 2);
        AddAnalyserSubGroup(cobas, hemogram, hct, 3, "H");
        yesterday = AddResult(cobas, glu, 0, "L1", "N", "5,0", COleDateTime(2024, 3, 15, 9, 0, 0));
        noLevel = AddResult(cobas, glu, 0, "L1", nullptr, "5,1", COleDateTime(2024, 3, 16, 8, 0, 0));
        noTarget = AddResult(cobas, glu, 0, "L2", "N", "4,8", COleDateTime(2024, 3, 16, 7, 0, 0));
        subGroup = AddResult(cobas, hemogram, wbc, "L1", "N", "7,2", COleDateTime(2024, 3, 16, 9, 30, 0));
        badTarget = AddResult(cobas, glu, 0, "L3", "N", "1", COleDateTime(2024, 3, 16, 6, 0, 0));
        lateToday = AddResult(cobas, glu, 0, "L1", "N", "6", COleDateTime(2024, 3, 16, 23, 30, 0));
        AddResult(cobas, glu, 0, "L1", "N", "6", COleDateTime(2024, 3, 14, 23, 59, 0));  // the day before the range
        AddResult(bos, glu, 0, "L9", "Y", "3", COleDateTime(2024, 3, 1, 9, 0, 0));
        // the same target twice: each result is still listed once
        AddTarget(cobas, glu, 0, "L1", "N", "5,2", "0,3");
        AddTarget(cobas, glu, 0, "L1", "N", "5,2", "0,3");
        AddTarget(cobas, glu, 0, "L1", nullptr, "10", "1");
        AddTarget(cobas, hemogram, wbc, "L1", "N", "7", "0,5");
        AddTarget(cobas, glu, 0, "L3", "N", "abc", "1");
    }
    int cobas = 0, bos = 0, glu = 0, hemogram = 0, wbc = 0, rbc = 0, hct = 0;
    int yesterday = 0, noLevel = 0, noTarget = 0, subGroup = 0, badTarget = 0, lateToday = 0;
    TestHost host;
};

class QcResults : public QcSite {
protected:
    void Open(std::function<void(CLabKaliteKontrol&)> work) {
        host.OnModal<CLabKaliteKontrol>([work](CLabKaliteKontrol& d) {
            work(d);
            TestHost::Press(d, IDCANCEL);
        });
        CLabKaliteKontrol dlg;
        dlg.DoModal();
        EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
    }
    static void ChooseAnalyser(CDialog& d, const char* name) {
        TestHost::Choose(d, IDC_LKK_CIHAZ, ComboIndex(d, IDC_LKK_CIHAZ, name));
    }
    static std::vector<double> Numbers(CLabKaliteKontrol& d, const char* field) {
        std::vector<double> out;
        for (int r = 0; r < d.m_List.GetItemCount(); ++r) {
            double v = 0;
            d.m_List.GetItemValue(r, CString(field), v);
            out.push_back(v);
        }
        return out;
    }
};

// The range from yesterday to today by the server's time, each result once by
// its date, with mean -+ SD of its own target (a missing level matching an
// empty one) and empty limits without one; the combos of the analyser.
TEST_F(QcResults, TheResultsOfTheDaysWithTheLimitsOfTheirMaterial) {
    COleDateTime from, to, entry;
    Strings ids, tests, subGroups, levels, mins, maxs, lots, levelEntries, testEntries, bosRows, bosLots;
    std::vector<double> minValues, maxValues;
    CString bosTest;
    Open([&](CLabKaliteKontrol& d) {
        d.m_Tarih1.GetTime(from);
        d.m_Tarih2.GetTime(to);
        d.m_Tarih.GetTime(entry);
        TestHost::Press(d, IDOK);
        ChooseAnalyser(d, "COBAS 1");
        ids = Texts(d, IDC_LKK_LISTE, "ID");
        tests = Texts(d, IDC_LKK_LISTE, "TEST");
        subGroups = Texts(d, IDC_LKK_LISTE, "ALTGRUPADI");
        levels = Texts(d, IDC_LKK_LISTE, "SEVIYE");
        mins = Texts(d, IDC_LKK_LISTE, "MIN");
        maxs = Texts(d, IDC_LKK_LISTE, "MAX");
        minValues = Numbers(d, "MIN");
        maxValues = Numbers(d, "MAX");
        lots = ComboTexts(d, IDC_LKK_LOTNO);
        levelEntries = ComboTexts(d, IDC_LKK_SEVIYE);
        testEntries = ComboTexts(d, IDC_LKK_TEST);
        TestHost::SavePng(d, Png("LabKaliteKontrol.png").c_str());
        ChooseAnalyser(d, "BOŞ CİHAZ");
        bosRows = Texts(d, IDC_LKK_LISTE, "TEST");
        bosTest = ComboText(d, IDC_LKK_TEST);
        bosLots = ComboTexts(d, IDC_LKK_LOTNO);
    });
    EXPECT_EQ(host.BoxTexts(), Strings{"Cihaz Seçiniz"});
    EXPECT_EQ(from, COleDateTime(2024, 3, 15, 10, 0, 0));
    EXPECT_EQ(to, kQcNow);
    EXPECT_EQ(entry, kQcNow) << "the workstation's clock";
    auto id = [](int v) { return CString(std::to_string(v).c_str()); };
    EXPECT_EQ(ids, (Strings{id(yesterday), id(badTarget), id(noTarget), id(noLevel), id(subGroup), id(lateToday), "0"}));
    EXPECT_EQ(tests, (Strings{"Glu", "Glu", "Glu", "Glu", "HEMOGRAM", "Glu", kNewRecord}));
    EXPECT_EQ(subGroups, (Strings{"", "", "", "", "WBC", "", ""}));
    EXPECT_EQ(levels, (Strings{"N", "N", "N", "", "N", "N", ""}));
    EXPECT_EQ(mins, (Strings{"4,90", "", "", "9,00", "6,50", "4,90", ""}));
    EXPECT_EQ(maxs, (Strings{"5,50", "", "", "11,00", "7,50", "5,50", ""}));
    ASSERT_EQ(minValues.size(), 7u);
    EXPECT_NEAR(minValues[0], 4.9, 1e-9);
    EXPECT_NEAR(maxValues[0], 5.5, 1e-9);
    EXPECT_EQ(lots, (Strings{"L1", "L2", "L3"}));
    EXPECT_EQ(levelEntries, Strings{"N"});
    EXPECT_EQ(testEntries, (Strings{"Glu", "HEMOGRAM"}));
    // results all outside the range: only the new-record row; the one test chosen
    EXPECT_EQ(bosRows, Strings{kNewRecord});
    EXPECT_STREQ(bosTest, "Glu");
    EXPECT_EQ(bosLots, Strings{"L9"});
}

// The checks in their order; a new result from the entry (its date the
// picker's), a test's sub-group or 0; a stored one corrected and read back; a
// deleted one after the question; the lot list as the run first read it.
TEST_F(QcResults, EnteringCorrectingAndDeletingResults) {
    Strings afterNew, afterCorrect, afterDelete, lotsLater;
    int newRow = -1, selectedAfterNew = -1, correctedSelected = -1;
    CString filledTest, filledLot, filledValue, filledSubGroup;
    const COleDateTime entered(2024, 3, 16, 11, 15, 0);
    const char* const kLot = "YENİ 'LOT' %_[";
    Open([&](CLabKaliteKontrol& d) {
        ChooseAnalyser(d, "COBAS 1");
        const int last = d.m_List.GetItemCount() - 1;
        d.m_List.SetItemState(-1, 0, LVIS_SELECTED);
        TestHost::Press(d, IDC_LKK_KAYDET);  // Satır Seçiniz
        ClickRow(d, IDC_LKK_LISTE, last);
        d.m_cmbCihaz.SetCurSel(-1);
        TestHost::Press(d, IDC_LKK_KAYDET);  // Cihazı Seçiniz
        d.m_cmbCihaz.SetCurSel(ComboIndex(d, IDC_LKK_CIHAZ, "COBAS 1"));
        TestHost::Press(d, IDC_LKK_KAYDET);  // Hizmeti Seçiniz
        TestHost::Choose(d, IDC_LKK_TEST, ComboIndex(d, IDC_LKK_TEST, "HEMOGRAM"));
        TestHost::Press(d, IDC_LKK_KAYDET);  // Alt Grup Seçiniz
        TestHost::Choose(d, IDC_LKK_ALT_GRUP, ComboIndex(d, IDC_LKK_ALT_GRUP, "RBC"));
        TestHost::Press(d, IDC_LKK_KAYDET);  // Bulgu Giriniz
        TestHost::SetText(d, IDC_LKK_BULGU, "4,6");
        TestHost::Press(d, IDC_LKK_KAYDET);  // Seviyesini Belirtiniz
        TestHost::SetText(d, IDC_LKK_SEVIYE, "Yüksek");
        TestHost::Press(d, IDC_LKK_KAYDET);  // Lot No Belirtiniz
        TestHost::SetText(d, IDC_LKK_LOTNO, kLot);
        d.m_Tarih.SetTime(entered);
        TestHost::Press(d, IDC_LKK_KAYDET);
        afterNew = Texts(d, IDC_LKK_LISTE, "ALTGRUPADI");
        newRow = last;
        selectedAfterNew = d.m_List.GetSelectedItem();
        // a test without sub-groups, its date outside the range: still read back by its ID
        TestHost::Choose(d, IDC_LKK_TEST, ComboIndex(d, IDC_LKK_TEST, "Glu"));
        TestHost::SetText(d, IDC_LKK_BULGU, "4,6");  // the new new-record row emptied it
        d.m_Tarih.SetTime(COleDateTime(2024, 1, 2, 8, 0, 0));
        TestHost::Press(d, IDC_LKK_KAYDET);
        // correcting a stored one: the fields come from the row
        ClickRow(d, IDC_LKK_LISTE, RowShowing(d, IDC_LKK_LISTE, "ID", std::to_string(subGroup).c_str()));
        filledTest = ComboText(d, IDC_LKK_TEST);
        filledSubGroup = ComboText(d, IDC_LKK_ALT_GRUP);
        d.m_cmbLotNo.GetWindowText(filledLot);
        d.GetDlgItemText(IDC_LKK_BULGU, filledValue);
        TestHost::SetText(d, IDC_LKK_BULGU, "7,3");
        TestHost::Press(d, IDC_LKK_KAYDET);
        afterCorrect = Texts(d, IDC_LKK_LISTE, "BULGU");
        correctedSelected = d.m_List.GetSelectedItem();
        // deleting: No, then Yes
        ClickRow(d, IDC_LKK_LISTE, 0);
        host.QueueAnswer(IDNO);
        TestHost::Press(d, IDC_LKK_SIL);
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_LKK_SIL);
        afterDelete = Texts(d, IDC_LKK_LISTE, "ID");
        TestHost::Press(d, IDOK);
        lotsLater = ComboTexts(d, IDC_LKK_LOTNO);
    });
    EXPECT_EQ(host.BoxTexts(), (Strings{"Satır Seçiniz", "Cihazı Seçiniz", "Hizmeti Seçiniz", "Alt Grup Seçiniz",
                                        "Bulgu Giriniz", "Seviyesini Belirtiniz", "Lot No Belirtiniz",
                                        "Silinecek Devam Etmek İster misiniz", "Silinecek Devam Etmek İster misiniz"}));
    CString sql;
    sql.Format("SELECT CAST(ALT_GRUP_ID AS VARCHAR(10)) + '|' + BULGU + '|' + SEVIYE + '|' + "
               "CONVERT(VARCHAR(20), TARIH, 104) + ' ' + CONVERT(VARCHAR(8), TARIH, 108) FROM LAB_CIHAZ_KALITE_KONTROL "
               "WHERE LOTNO = %s ORDER BY ID",
               SqlText(kLot).GetString());
    EXPECT_EQ(Values(sql), (Strings{CString(std::to_string(rbc).c_str()) + "|4,6|Yüksek|16.03.2024 11:15:00",
                                    "0|4,6|Yüksek|02.01.2024 08:00:00"}));
    ASSERT_GT(afterNew.size(), (size_t)newRow + 1);
    EXPECT_EQ(afterNew[(size_t)newRow], "RBC");
    EXPECT_EQ(afterNew.back(), "");
    EXPECT_EQ(selectedAfterNew, newRow + 1);
    EXPECT_STREQ(filledTest, "HEMOGRAM");
    EXPECT_STREQ(filledSubGroup, "WBC");
    EXPECT_STREQ(filledLot, "L1");
    EXPECT_STREQ(filledValue, "7,2");
    EXPECT_EQ(Values("SELECT BULGU FROM LAB_CIHAZ_KALITE_KONTROL WHERE ID = " + SqlInt(subGroup)), Strings{"7,3"});
    EXPECT_GE(correctedSelected, 0);
    EXPECT_EQ(afterCorrect[(size_t)correctedSelected], "7,3");
    EXPECT_EQ(Values("SELECT COUNT(*) FROM LAB_CIHAZ_KALITE_KONTROL WHERE ID = " + SqlInt(yesterday)), Strings{""})
        << "deleted";
    EXPECT_EQ(std::count(afterDelete.begin(), afterDelete.end(), CString(std::to_string(yesterday).c_str())), 0);
    EXPECT_EQ(lotsLater, (Strings{"L1", "L2", "L3"})) << "the run's first list of the analyser's lots";
}

class QcTargets : public QcSite {
protected:
    void Open(std::function<void(CLabKaliteKontrolReferans&)> work) {
        host.OnModal<CLabKaliteKontrolReferans>([work](CLabKaliteKontrolReferans& d) {
            work(d);
            TestHost::Press(d, IDCANCEL);
        });
        CLabKaliteKontrolReferans dlg;
        dlg.DoModal();
        EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
    }
    // The targets of a test as "sub-group:batch:level=mean/sd", in key order.
    Strings Targets() {
        return Values("SELECT CAST(ALT_GRUP_ID AS VARCHAR(10)) + ':' + LOTNO + ':' + ISNULL(SEVIYE, '<NULL>') + '=' + "
                      "MEAN + '/' + SD FROM LAB_CIHAZ_KALITE_KONTROL_REFERANS ORDER BY HIZMET_ID, ALT_GRUP_ID, LOTNO, "
                      "SEVIYE, MEAN");
    }
};

// The checks; the targets of the chosen batch and level (an empty level
// finding a missing one); emptied targets removed, typed ones stored with
// their commas; the test rows keep the batch they were listed with, the
// sub-group rows take the one chosen when they are listed.
TEST_F(QcTargets, TargetsOfTestsAndSubGroups) {
    Strings lots, levels, names, emptyLevelMeans, means, subGroups;
    Open([&](CLabKaliteKontrolReferans& d) {
        TestHost::Press(d, IDOK);  // Cihazı Belirtiniz
        TestHost::Choose(d, IDC_LKR_CIHAZ, ComboIndex(d, IDC_LKR_CIHAZ, "COBAS 1"));
        lots = ComboTexts(d, IDC_LKR_LOTNO);
        levels = ComboTexts(d, IDC_LKR_SEVIYE);
        TestHost::Press(d, IDOK);  // Lot Numarasını Belirtiniz
        TestHost::SetText(d, IDC_LKR_LOTNO, "L1");
        TestHost::Press(d, IDOK);
        names = Texts(d, IDC_LKR_TEST_LISTE, "TEST");
        emptyLevelMeans = Texts(d, IDC_LKR_TEST_LISTE, "MEAN");
        TestHost::SetText(d, IDC_LKR_SEVIYE, "N");
        TestHost::Press(d, IDOK);
        means = Texts(d, IDC_LKR_TEST_LISTE, "MEAN");
        // Glu emptied, HEMOGRAM typed
        EditCell(d, IDC_LKR_TEST_LISTE, 0, "MEAN", "", "TEST");
        EditCell(d, IDC_LKR_TEST_LISTE, 0, "SD", "", "TEST");
        EditCell(d, IDC_LKR_TEST_LISTE, 1, "MEAN", "12,5", "TEST");
        EditCell(d, IDC_LKR_TEST_LISTE, 1, "SD", "0,4", "TEST");
        TestHost::SetText(d, IDC_LKR_LOTNO, "L2");  // after the listing
        TestHost::Press(d, IDC_LKR_TEST_KAYDET);
        // the sub-groups of HEMOGRAM, listed with L2
        ClickRow(d, IDC_LKR_TEST_LISTE, 0);
        ClickRow(d, IDC_LKR_TEST_LISTE, 1);
        subGroups = Texts(d, IDC_LKR_ALT_GRUP_LISTE, "ALTGRUP");
        EditCell(d, IDC_LKR_ALT_GRUP_LISTE, 1, "MEAN", "4,8", "ALTGRUP");
        EditCell(d, IDC_LKR_ALT_GRUP_LISTE, 1, "SD", "0,2", "ALTGRUP");
        TestHost::SavePng(d, Png("LabKaliteKontrolReferans.png").c_str());
        TestHost::Press(d, IDC_LKR_ALT_GRUP_KAYDET);
    });
    EXPECT_EQ(host.BoxTexts(), (Strings{"Cihazı Belirtiniz", "Lot Numarasını Belirtiniz"}));
    EXPECT_EQ(lots, (Strings{"L1", "L2", "L3"}));
    EXPECT_EQ(levels, Strings{"N"});
    EXPECT_EQ(names, (Strings{"Glu", "HEMOGRAM"}));
    EXPECT_EQ(emptyLevelMeans, (Strings{"10", ""}));
    EXPECT_EQ(means, (Strings{"5,2", ""}));
    EXPECT_EQ(subGroups, (Strings{"WBC", "RBC"}));
    const CString w = CString(std::to_string(wbc).c_str()), r = CString(std::to_string(rbc).c_str());
    EXPECT_EQ(Targets(), (Strings{"0:L1:<NULL>=10/1", "0:L3:N=abc/1", "0:L1:N=12,5/0,4", w + ":L1:N=7/0,5",
                                  r + ":L2:N=4,8/0,2"}));
}

// A failed insert keeps the old target (delete and insert in one transaction);
// its row and those after keep their marks and are saved by the next "Kaydet".
TEST_F(QcTargets, AFailedInsertKeepsTheOldTargetAndTheMarks) {
    Raw("CREATE TRIGGER MX_LKR_REFUSE BEFORE INSERT ON LAB_CIHAZ_KALITE_KONTROL_REFERANS WHEN NEW.HIZMET_ID = " +
        std::to_string(glu) + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    int errors = 0;
    host.OnModal(kErrorWindow, [&](CDialog& e) {
        ++errors;
        e.EndDialog(IDOK);
    });
    std::vector<int> marks, marksAfter;
    Strings afterFailure;
    Open([&](CLabKaliteKontrolReferans& d) {
        TestHost::Choose(d, IDC_LKR_CIHAZ, ComboIndex(d, IDC_LKR_CIHAZ, "COBAS 1"));
        TestHost::SetText(d, IDC_LKR_LOTNO, "L1");
        TestHost::SetText(d, IDC_LKR_SEVIYE, "N");
        TestHost::Press(d, IDOK);
        EditCell(d, IDC_LKR_TEST_LISTE, 0, "MEAN", "5,3", "TEST");
        EditCell(d, IDC_LKR_TEST_LISTE, 1, "MEAN", "13", "TEST");
        TestHost::Press(d, IDC_LKR_TEST_KAYDET);
        for (int row = 0; row < 2; ++row) marks.push_back(d.m_Testler.IsItemChanged(row));
        afterFailure = Targets();
        Raw("DROP TRIGGER MX_LKR_REFUSE");
        TestHost::Press(d, IDC_LKR_TEST_KAYDET);
        for (int row = 0; row < 2; ++row) marksAfter.push_back(d.m_Testler.IsItemChanged(row));
    });
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(marks, (std::vector<int>{1, 1}));
    EXPECT_EQ(marksAfter, (std::vector<int>{0, 0}));
    const CString w = CString(std::to_string(wbc).c_str());
    EXPECT_EQ(afterFailure, (Strings{"0:L1:<NULL>=10/1", "0:L1:N=5,2/0,3", "0:L1:N=5,2/0,3", "0:L3:N=abc/1",
                                     w + ":L1:N=7/0,5"}));
    // both copies of the old target went with the delete
    EXPECT_EQ(Targets(), (Strings{"0:L1:<NULL>=10/1", "0:L1:N=5,3/0,3", "0:L3:N=abc/1", "0:L1:N=13/",
                                  w + ":L1:N=7/0,5"}));
}
}  // namespace

namespace {
// A result as the drivers write it, without a date, takes the time it was
// inserted, so it is listed with today's.
TEST_F(QcResults, AResultWithoutADateTakesTheInsertionTime) {
    mexor_clock::SetClock(COleDateTime(2024, 3, 16, 9, 45, 0));
    Run("INSERT INTO LAB_CIHAZ_KALITE_KONTROL (CIHAZ_ID, HIZMET_ID, ALT_GRUP_ID, LOTNO, SEVIYE, BULGU) VALUES (" +
        SqlInt(cobas) + ", " + SqlInt(glu) + ", 0, 'L1', 'N', '5,3')");
    const int id = LastId("LAB_CIHAZ_KALITE_KONTROL", "ID");
    EXPECT_EQ(Values("SELECT CONVERT(VARCHAR(20), TARIH, 104) + ' ' + CONVERT(VARCHAR(8), TARIH, 108) "
                     "FROM LAB_CIHAZ_KALITE_KONTROL WHERE ID = " + SqlInt(id)),
              Strings{"16.03.2024 09:45:00"});
    Strings ids;
    Open([&](CLabKaliteKontrol& d) {
        TestHost::Choose(d, IDC_LKK_CIHAZ, ComboIndex(d, IDC_LKK_CIHAZ, "COBAS 1"));
        ids = Texts(d, IDC_LKK_LISTE, "ID");
    });
    EXPECT_EQ(std::count(ids.begin(), ids.end(), CString(std::to_string(id).c_str())), 1);
}
}  // namespace
