// "Hastadan Örnek Alma" from the menu of the program started by a laboratory
// user's login: the patient and tube lists by mode and by the user's unit and
// tube rights, the samples written per tube, a refusal in the middle of a
// run, two screens taking one tube, hand-over and pre-printed barcodes.
#include "SamplesSite.h"

using namespace samples_site;

namespace {
const UINT kSearchForm = 136, kSearchText = 9011;  // MexorDLL's patient search
const UINT kFailedStatement = 9000;                 // VelkorDll's window of a failed statement

class SampleTaking : public StartedProgram {
protected:
    void SetUp() override {
        StartedProgram::SetUp();
        if (HasFatalFailure()) return;
        AddPatient(1012, "AYŞE", "ÇELİK", "K");
        AddPatient(2034, "ALİ", "VELİ", "E", "034");
        AddPatient(3012, "ZEYNEP", "KAYA", "K");
    }
    // MexorDLL's search answered with the patient of that number.
    void ChoosePatient(int hastaId) {
        host.OnModal(kSearchForm, [hastaId](CDialog& d) {
            TestHost::SetText(d, kSearchText, Num(hastaId));
            TestHost::KeyPress(VK_RETURN);
            if (d.IsModalRunning()) TestHost::KeyPress(VK_RETURN);
            if (d.IsModalRunning()) TestHost::Press(d, IDCANCEL);
        });
    }
    // The patient list as "first name|unit", top to bottom.
    static Strings Patients(CLabHastaOrn& d) {
        Strings out;
        for (int r = 0; r < d.m_lstHasta.GetItemCount(); ++r)
            out.push_back(d.m_lstHasta.GetItemText(r, 0) + "|" + d.m_lstHasta.GetItemText(r, 5) + "|" +
                          d.m_lstHasta.GetItemText(r, 6));
        return out;
    }
    static int RowOf(CLabHastaOrn& d, int hastaId) {
        for (int r = 0; r < d.m_lstHasta.GetItemCount(); ++r) {
            int id = 0;
            d.m_lstHasta.GetItemValue(r, CString("HASTA_ID"), id);
            if (id == hastaId) return r;
        }
        return -1;
    }
    static void ChooseRow(CLabHastaOrn& d, int hastaId) {
        const int row = RowOf(d, hastaId);
        ASSERT_GE(row, 0) << hastaId;
        SelectOnly(d.m_lstHasta, {row});
    }
    // The samples as "tube|laboratory|services|number|taker|unit|form".
    static Strings Samples() {
        return Column("SELECT CONVERT(VARCHAR(5), TUP_ID) + '|' + CONVERT(VARCHAR(5), LABORATUAR_ID) + '|' + "
                      "CONVERT(VARCHAR(5), HIZMET_SAYISI) + '|' + CONVERT(VARCHAR(9), ID) + '|' + ALINDI_USER + '|' + "
                      "BIRIM_KOD + '|' + CONVERT(VARCHAR(9), FORM_ID) FROM LAB_ORNEKLERI ORDER BY ORNEK_ID");
    }
    static CString Cat(std::initializer_list<long long> parts) {
        CString out;
        for (long long p : parts) out += (out.IsEmpty() ? "" : "|") + Num(p);
        return out;
    }
};

// The patient list's three modes take their own times strictly inside the
// window: a line, a hand-over or a taking at 00:00:00 is out; the tube list
// takes the visit's day with both ends, and "Tüm Örnekleri" lists the pending
// tubes, then the taken, then the handed-over.
TEST_F(SampleTaking, ThePatientAndTubeListsByMode) {
    const int f1 = AddVisit(1012, "012", "2026-03-09 09:00:00");
    AddRequest(f1, "012", tests.glukoz, kBiyokimya, "2026-03-09 09:00:00");
    AddRequest(f1, "012", tests.hemogram, kHematoloji, "2026-03-09 09:00:00");
    Sample taken{1012, f1, kMor};
    taken.taken = "2026-03-09 09:15:00";
    AddSample(taken);
    Sample handed{1012, f1, kSari};
    handed.taken = "2026-03-09 09:20:00";
    handed.handedOver = "2026-03-09 09:30:00";
    AddSample(handed);
    // a visit at the window's very start: its line is not in the list, its tube is
    const int fz = AddVisit(3012, "012", "2026-03-09 00:00:00");
    AddRequest(fz, "012", tests.glukoz, kBiyokimya, "2026-03-09 00:00:00");
    Sample midnight{3012, fz, kSari};
    midnight.taken = "2026-03-09 00:00:00";
    midnight.handedOver = "2026-03-09 00:00:00";
    AddSample(midnight);
    Sample takenAtMidnight{3012, fz, kMor};
    takenAtMidnight.taken = "2026-03-09 00:00:00";
    AddSample(takenAtMidnight);
    // another unit's patient
    const int f2 = AddVisit(2034, "034", "2026-03-09 09:00:00");
    AddRequest(f2, "034", tests.glukoz, kBiyokimya, "2026-03-09 09:00:00");
    Sample other{2034, f2, kSari, "034", "2026-03-09 09:20:00", "2026-03-09 09:30:00"};
    AddSample(other);
    ASSERT_TRUE(Start("LAB012"));
    ChoosePatient(3012);
    ASSERT_TRUE(TakeSamplesFromTheMenu([&](CLabHastaOrn& d) {
        EXPECT_TRUE(TestHost::SavePng(d, Png("LabHastaOrn.png").c_str()));
        // the load at opening selects nothing
        EXPECT_EQ(Patients(d), (Strings{"AYŞE|012|MERKEZ SAĞLIK OCAĞI"}));
        EXPECT_TRUE(SelectedRows(d.m_lstHasta).empty());
        EXPECT_EQ(d.m_lstTup.GetItemCount(), 0);
        const struct {
            int button;
            Strings patients;
        } modes[] = {
            {IDC_LHO_TESLIM_HASTALAR, {"AYŞE|012|MERKEZ SAĞLIK OCAĞI"}},
            {IDC_LHO_ALINAN_HASTALAR, {"AYŞE|012|"}},
            {IDC_LHO_BEKLEYEN_HASTALAR, {"AYŞE|012|MERKEZ SAĞLIK OCAĞI"}},
        };
        for (const auto& m : modes) {
            SCOPED_TRACE(m.button);
            TestHost::Check(d, m.button, true);
            EXPECT_EQ(Patients(d), m.patients);
            // "&Yenile" and a mode chosen select the first patient: his tubes come
            EXPECT_EQ(SelectedRows(d.m_lstHasta), (std::vector<int>{0}));
            EXPECT_STREQ(d.m_strHasta, "AYŞE ÇELİK (1012)");
        }
        const struct {
            int button;
            Strings tubes;
        } tubeModes[] = {
            {IDC_LHO_ALINAN_ORNEKLER, {"MOR KAPAK|3"}},
            {IDC_LHO_TESLIM_ORNEKLER, {"SARI KAPAK|5"}},
            {IDC_LHO_TUM_ORNEKLER, {"SARI KAPAK|0", "MOR KAPAK|0", "MOR KAPAK|3", "SARI KAPAK|5"}},
            {IDC_LHO_BEKLEYEN_ORNEKLER, {"SARI KAPAK|0", "MOR KAPAK|0"}},
        };
        for (const auto& m : tubeModes) {
            SCOPED_TRACE(m.button);
            TestHost::Check(d, m.button, true);
            EXPECT_EQ(Tubes(d), m.tubes);
        }
        // the pending tubes come selected
        EXPECT_EQ(SelectedRows(d.m_lstTup), (std::vector<int>{0, 1}));
        // F3: the patient from the search, in the pending mode again
        TestHost::Check(d, IDC_LHO_TUM_ORNEKLER, true);
        d.m_lstTup.SetFocus();
        TestHost::KeyPress(VK_F3);
        EXPECT_STREQ(d.m_strHasta, "ZEYNEP KAYA (3012)");
        EXPECT_EQ(d.GetCheckedRadioButton(IDC_LHO_BEKLEYEN_ORNEKLER, IDC_LHO_TUM_ORNEKLER), IDC_LHO_BEKLEYEN_ORNEKLER);
        EXPECT_EQ(Tubes(d), (Strings{"SARI KAPAK|0"}));
        // chosen by the search, the patient's samples of every visit of the unit
        TestHost::Check(d, IDC_LHO_TUM_ORNEKLER, true);
        EXPECT_EQ(Tubes(d), (Strings{"SARI KAPAK|0", "MOR KAPAK|3", "SARI KAPAK|5"}));
    }));
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
    EXPECT_TRUE(host.BoxTexts().empty()) << host.BoxTexts().front().GetString();
}

// One F4: a sample per visit and tube, written with the first requested
// line's department, each service once (the second line of one service stays
// pending), the limits of the patient's sex, the sub-parameters in their order;
// then both are handed over.
TEST_F(SampleTaking, F4TakesEachTubeAsOneSampleAndHandsItOver) {
    const int f1 = AddVisit(1012, "012", "2026-03-09 09:00:00");
    const int glu1 = AddRequest(f1, "012", tests.glukoz, kBiyokimya, "2026-03-09 09:00:00", 501);
    const int glu2 = AddRequest(f1, "012", tests.glukoz, kBiyokimya, "2026-03-09 09:05:00", 501);
    const int alt = AddRequest(f1, "012", tests.alt, kHematoloji, "2026-03-09 09:00:00", 502);
    const int hem = AddRequest(f1, "012", tests.hemogram, kHematoloji, "2026-03-09 09:00:00", 502);
    ASSERT_TRUE(Start("LAB012"));
    ASSERT_TRUE(TakeSamplesFromTheMenu([&](CLabHastaOrn& d) {
        ChooseRow(d, 1012);
        ASSERT_EQ(Tubes(d), (Strings{"SARI KAPAK|0", "MOR KAPAK|0"}));
        d.m_lstTup.SetFocus();
        TestHost::KeyPress(VK_F4);
        EXPECT_EQ(Tubes(d), (Strings{"SARI KAPAK|5", "MOR KAPAK|5"}));
        EXPECT_EQ(lab_site::Texts(d, IDC_LHO_TUPLER, "ID"), (Strings{"1", "2"}));
        EXPECT_EQ(lab_site::Texts(d, IDC_LHO_TUPLER, "TESLIM_TARIH"),
                  (Strings{"09.03.2026 10:00:00", "09.03.2026 10:00:00"}));
    }));
    EXPECT_TRUE(host.BoxTexts().empty()) << host.BoxTexts().front().GetString();
    EXPECT_EQ(Samples(), (Strings{Cat({kSari, kBiyokimya, 2, 1}) + "|LAB012|012|" + Num(f1),
                                  Cat({kMor, kHematoloji, 1, 2}) + "|LAB012|012|" + Num(f1)}));
    EXPECT_EQ(Column("SELECT TESLIM_USER + ' ' + CONVERT(VARCHAR(20), TESLIM_TARIH, 120) FROM LAB_ORNEKLERI"),
              (Strings{"LAB012 2026-03-09 10:00:00", "LAB012 2026-03-09 10:00:00"}));
    EXPECT_EQ(Column("SELECT CONVERT(VARCHAR(5), ORNEK_ID) + '|' + CONVERT(VARCHAR(9), ITEM_ID) + '|' + "
                     "ISNULL(MINIMUM, '-') + '|' + ISNULL(MAXIMUM, '-') + '|' + ISNULL(BIRIM, '-') "
                     "FROM LAB_ORNEKLERI_ITEM ORDER BY ORNEKITEMID"),
              (Strings{"1|" + Num(glu1) + "|60|100|mg/dL", "1|" + Num(alt) + "|||", "2|" + Num(hem) + "|||"}));
    EXPECT_EQ(Column("SELECT CONVERT(VARCHAR(9), ITEM_ID) + '|' + CONVERT(VARCHAR(2), HIZMET_VERILDI) "
                     "FROM HASTA_FORM_ITEM ORDER BY ITEM_ID"),
              (Strings{Num(glu1) + "|1", Num(glu2) + "|0", Num(alt) + "|1", Num(hem) + "|1"}));
    // in the order they were written
    EXPECT_EQ(RawColumn("SHELLDB", "SELECT ORNEK_ID || '|' || ALT_GRUP_ID FROM LAB_ORNEKLERI_ALTGRUP ORDER BY rowid"),
              (std::vector<std::string>{"2|" + std::to_string(tests.rbc), "2|" + std::to_string(tests.wbc),
                                        "2|" + std::to_string(tests.hgb)}));
    EXPECT_EQ(Column("SELECT IDNAME FROM LAB_ORNEKLERI_ID ORDER BY ID"), (Strings{"1", "1"}));
}

// A statement of the second tube refused: that tube's transaction goes, its
// number stays used, the first tube stays taken (and is handed over) and the
// third is not tried; taken again later, the numbers leave the gap.
TEST_F(SampleTaking, ARefusedTubeRollsBackAloneAndLeavesAGapInTheNumbers) {
    const int f1 = AddVisit(1012, "012", "2026-03-09 09:00:00");
    const int f2 = AddVisit(1012, "012", "2026-03-09 09:30:00");
    AddRequest(f1, "012", tests.glukoz, kBiyokimya, "2026-03-09 09:00:00");
    const int hem = AddRequest(f1, "012", tests.hemogram, kHematoloji, "2026-03-09 09:00:00");
    AddRequest(f2, "012", tests.ure, kBiyokimya, "2026-03-09 09:30:00");
    Raw("CREATE TRIGGER MX_NO_HEMOGRAM BEFORE INSERT ON LAB_ORNEKLERI_ITEM WHEN NEW.HIZMET_ID = " +
        std::to_string(tests.hemogram) + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ASSERT_TRUE(Start("LAB012"));
    int failures = 0;
    host.OnModal(kFailedStatement, [&](CDialog& e) {
        ++failures;
        e.EndDialog(IDOK);
    });
    ASSERT_TRUE(TakeSamplesFromTheMenu([&](CLabHastaOrn& d) {
        // the patient's tubes of both visits of the day
        ChooseRow(d, 1012);
        ASSERT_EQ(Tubes(d), (Strings{"SARI KAPAK|0", "MOR KAPAK|0", "SARI KAPAK|0"}));
        TestHost::Press(d, IDC_LHO_ORNEK_ALINDI);
        EXPECT_EQ(host.BoxTexts(), (Strings{"Lütfen Tekrar Deneyiniz", "Seçili Tüpün Alındısı Yapılmamış"}));
        EXPECT_EQ(Tubes(d), (Strings{"SARI KAPAK|5", "MOR KAPAK|0", "SARI KAPAK|0"}));
        EXPECT_EQ(Samples(), (Strings{Cat({kSari, kBiyokimya, 1, 1}) + "|LAB012|012|" + Num(f1)}));
        EXPECT_EQ(Int("SELECT HIZMET_VERILDI FROM HASTA_FORM_ITEM WHERE ITEM_ID = " + Num(hem)), 0);
        EXPECT_EQ(Int("SELECT COUNT(*) FROM LAB_ORNEKLERI_ITEM"), 1);
        Raw("DROP TRIGGER MX_NO_HEMOGRAM");
        SelectOnly(d.m_lstTup, {1, 2});
        TestHost::Press(d, IDC_LHO_ORNEK_ALINDI);
        EXPECT_EQ(Tubes(d), (Strings{"SARI KAPAK|5", "MOR KAPAK|5", "SARI KAPAK|5"}));
    }));
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(Samples(), (Strings{Cat({kSari, kBiyokimya, 1, 1}) + "|LAB012|012|" + Num(f1),
                                  Cat({kMor, kHematoloji, 1, 3}) + "|LAB012|012|" + Num(f1),
                                  Cat({kSari, kBiyokimya, 1, 4}) + "|LAB012|012|" + Num(f2)}));
}

// Two screens load the same pending tubes and one takes them: the other's F4
// finds the lines given, keeps no sample and hands nothing over.
TEST_F(SampleTaking, TwoScreensTakingOneTubeMakeOneSample) {
    const int f1 = AddVisit(1012, "012", "2026-03-09 09:00:00");
    AddRequest(f1, "012", tests.glukoz, kBiyokimya, "2026-03-09 09:00:00");
    AddRequest(f1, "012", tests.hemogram, kHematoloji, "2026-03-09 09:00:00");
    ASSERT_TRUE(Start("LAB012"));
    ASSERT_TRUE(TakeSamplesFromTheMenu([&](CLabHastaOrn& first) {
        ChooseRow(first, 1012);
        ASSERT_EQ(Tubes(first), (Strings{"SARI KAPAK|0", "MOR KAPAK|0"}));
        host.OnModal<CLabHastaOrn>([&](CLabHastaOrn& second) {
            ChooseRow(second, 1012);
            TestHost::Press(second, IDC_LHO_ORNEK_ALINDI);
            EXPECT_EQ(Tubes(second), (Strings{"SARI KAPAK|5", "MOR KAPAK|5"}));
            TestHost::Press(second, IDC_LHO_KAPAT);
        });
        CLabHastaOrn second;
        second.DoModal();
        ASSERT_EQ(Int("SELECT COUNT(*) FROM LAB_ORNEKLERI"), 2);
        TestHost::Press(first, IDC_LHO_ORNEK_ALINDI);
        EXPECT_EQ(host.BoxTexts(),
                  (Strings{"Zaten Alındısı Yapılmış. Devam Edemezsiniz", "Seçili Tüpün Alındısı Yapılmamış"}));
        EXPECT_EQ(Tubes(first), (Strings{"SARI KAPAK|0", "MOR KAPAK|0"}));
    }));
    EXPECT_EQ(Int("SELECT COUNT(*) FROM LAB_ORNEKLERI"), 2);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM LAB_ORNEKLERI_ITEM"), 2);
    // the refused take drew a number all the same
    EXPECT_EQ(Int("SELECT COUNT(*) FROM LAB_ORNEKLERI_ID"), 3);
}

// A sample is handed over again with the new time; a pre-printed barcode
// needs a taken sample and a number from 900000 that fits, binds once, and
// the entry walks on to the next row without one.
TEST_F(SampleTaking, HandOverAgainAndBarcodes) {
    const int f1 = AddVisit(1012, "012", "2026-03-09 09:00:00");
    AddRequest(f1, "012", tests.glukoz, kBiyokimya, "2026-03-09 09:00:00");
    AddRequest(f1, "012", tests.hemogram, kHematoloji, "2026-03-09 09:00:00");
    ASSERT_TRUE(Start("LAB012"));
    struct Entry {
        const char* typed;
        CString caption, shown;
    };
    std::vector<Entry> entries = {{"900000"}, {"899999"}, {"99999999999"}, {"900000"}};
    size_t entered = 0;
    auto answer = [&](CLabOrnekleriTeslimAlma& b) {
        Entry& e = entries[entered++];
        b.GetWindowText(e.caption);
        b.m_Tup.GetWindowText(e.shown);
        TestHost::SetText(b, IDC_LTA_BARKOD, e.typed);
        TestHost::Press(b, IDOK);
        // the input box looks nothing up: it closes on the number
        EXPECT_FALSE(b.IsModalRunning()) << e.typed;
    };
    ASSERT_TRUE(TakeSamplesFromTheMenu([&](CLabHastaOrn& d) {
        ChooseRow(d, 1012);
        SelectOnly(d.m_lstTup, {0});
        TestHost::Press(d, IDC_LHO_BARKOD);
        EXPECT_EQ(host.BoxTexts(), (Strings{"Lütfen Önçe Alındı Yapınız"}));
        SelectOnly(d.m_lstTup, {0, 1});
        TestHost::Press(d, IDC_LHO_ORNEK_ALINDI);
        mexor_clock::SetClock(COleDateTime(2026, 3, 9, 10, 30, 0));
        SelectOnly(d.m_lstTup, {0});
        TestHost::Press(d, IDC_LHO_ORNEK_ALINDI);
        EXPECT_EQ(lab_site::Texts(d, IDC_LHO_TUPLER, "TESLIM_TARIH"),
                  (Strings{"09.03.2026 10:30:00", "09.03.2026 10:00:00"}));
        // bound on the first tube, the entry goes on to the second, which has none
        SelectOnly(d.m_lstTup, {0});
        for (int i = 0; i < 2; ++i) host.OnModal<CLabOrnekleriTeslimAlma>(answer);
        TestHost::Press(d, IDC_LHO_BARKOD);
        EXPECT_EQ(SelectedRows(d.m_lstTup), (std::vector<int>{1}));
        for (int i = 0; i < 2; ++i) host.OnModal<CLabOrnekleriTeslimAlma>(answer);
        for (int i = 0; i < 2; ++i) TestHost::Press(d, IDC_LHO_BARKOD);
        EXPECT_EQ(lab_site::Texts(d, IDC_LHO_TUPLER, "BARKOD_NO"), (Strings{"900000", ""}));
    }));
    EXPECT_EQ(host.BoxTexts(), (Strings{"Lütfen Önçe Alındı Yapınız", "Zaten Alındısı Yapılmış. Devam Edemezsiniz",
                                        "Barkod Numarası Hatalı", "Barkod Numarası Hatalı",
                                        "Bu Bakod Numarası Kullanılmış. Farklı Bir Numara Kullanınız"}));
    ASSERT_EQ(entered, 4u);
    for (const Entry& e : entries) EXPECT_STREQ(e.caption, "Asm Kabul");
    EXPECT_EQ((Strings{entries[0].shown, entries[1].shown, entries[3].shown}),
              (Strings{"SARI KAPAK", "MOR KAPAK", "MOR KAPAK"}));
    EXPECT_EQ(Column("SELECT CONVERT(VARCHAR(20), TESLIM_TARIH, 120) + '|' + ISNULL(CONVERT(VARCHAR(9), BARKOD_NO), '-') "
                     "FROM LAB_ORNEKLERI ORDER BY ORNEK_ID"),
              (Strings{"2026-03-09 10:30:00|900000", "2026-03-09 10:00:00|-"}));
    EXPECT_EQ(Column("SELECT CONVERT(VARCHAR(9), BARKOD_NO) + '|' + CONVERT(VARCHAR(9), ORNEK_ID) + '|' + BIRIM_KOD "
                     "FROM LAB_ORNEKLERI_BARKOD"),
              (Strings{"900000|1|012"}));
}

// Another workstation binds the same number between this one's check and its
// insert: the unique number refuses the insert and the sample's own column
// goes back with it, so no number is left that no look-up finds.
TEST_F(SampleTaking, ABarcodeBindsWholeOrNotAtAll) {
    const int f1 = AddVisit(1012, "012", "2026-03-09 09:00:00");
    AddRequest(f1, "012", tests.glukoz, kBiyokimya, "2026-03-09 09:00:00");
    ASSERT_TRUE(Start("LAB012"));
    int failures = 0;
    host.OnModal(kFailedStatement, [&](CDialog& e) {
        ++failures;
        e.EndDialog(IDOK);
    });
    host.OnModal<CLabOrnekleriTeslimAlma>([](CLabOrnekleriTeslimAlma& b) {
        TestHost::SetText(b, IDC_LTA_BARKOD, "900002");
        TestHost::Press(b, IDOK);
    });
    ASSERT_TRUE(TakeSamplesFromTheMenu([&](CLabHastaOrn& d) {
        ChooseRow(d, 1012);
        SelectOnly(d.m_lstTup, {0});
        TestHost::Press(d, IDC_LHO_ORNEK_ALINDI);
        Raw("CREATE TRIGGER MX_OTHER_DESK AFTER UPDATE OF BARKOD_NO ON LAB_ORNEKLERI BEGIN "
            "INSERT INTO LAB_ORNEKLERI_BARKOD (BARKOD_NO, ORNEK_ID, BIRIM_KOD) VALUES (NEW.BARKOD_NO, 999, '034'); END");
        SelectOnly(d.m_lstTup, {0});
        TestHost::Press(d, IDC_LHO_BARKOD);
        EXPECT_EQ(lab_site::Texts(d, IDC_LHO_TUPLER, "BARKOD_NO"), (Strings{""}));
    }));
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(Column("SELECT ISNULL(CONVERT(VARCHAR(9), BARKOD_NO), '-') FROM LAB_ORNEKLERI"), (Strings{"-"}));
    EXPECT_EQ(Int("SELECT COUNT(*) FROM LAB_ORNEKLERI_BARKOD"), 0);
}

// A health centre's user works on his unit's visits and samples only; the
// directorate's on the tube types of his group, in every unit.
TEST_F(SampleTaking, EachUserSeesHisUnitOrHisGroupsTubes) {
    const int f1 = AddVisit(1012, "012", "2026-03-09 09:00:00");
    AddRequest(f1, "012", tests.glukoz, kBiyokimya, "2026-03-09 09:00:00");
    AddRequest(f1, "012", tests.hemogram, kHematoloji, "2026-03-09 09:00:00");
    // the same patient at the other health centre, with a sample handed over there
    const int f3 = AddVisit(1012, "034", "2026-03-09 08:00:00");
    AddRequest(f3, "034", tests.ure, kBiyokimya, "2026-03-09 08:00:00");
    Sample there{1012, f3, kSari, "034", "2026-03-09 08:10:00", "2026-03-09 08:20:00"};
    AddSample(there);
    const int f2 = AddVisit(2034, "034", "2026-03-09 09:00:00");
    AddRequest(f2, "034", tests.glukoz, kBiyokimya, "2026-03-09 09:00:00");
    // a patient with the purple tube only
    const int fz = AddVisit(3012, "012", "2026-03-09 09:00:00");
    AddRequest(fz, "012", tests.hemogram, kHematoloji, "2026-03-09 09:00:00");
    struct Case {
        const char* user;
        Strings patients, handedOverPatients, pending, handedOver;
    } cases[] = {
        {"LAB012", {"AYŞE|012|MERKEZ SAĞLIK OCAĞI", "ZEYNEP|012|MERKEZ SAĞLIK OCAĞI"}, {},
         {"SARI KAPAK|0", "MOR KAPAK|0"}, {}},
        {"LAB000",
         {"ALİ|034|YENİMAHALLE SAĞLIK OCAĞI", "AYŞE|012|MERKEZ SAĞLIK OCAĞI", "AYŞE|034|YENİMAHALLE SAĞLIK OCAĞI"},
         {"AYŞE|034|YENİMAHALLE SAĞLIK OCAĞI"},
         {"SARI KAPAK|0", "SARI KAPAK|0"}, {"SARI KAPAK|5"}},
    };
    ASSERT_TRUE(Start(cases[0].user));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        if (&c != &cases[0]) {
            ASSERT_TRUE(LogsIn(c.user));
        }
        ASSERT_STREQ(TheMexorApp().m_Session.BIRIM_KOD, c.user + 3);
        ChoosePatient(1012);
        ASSERT_TRUE(TakeSamplesFromTheMenu([&](CLabHastaOrn& d) {
            // a patient's two visits have one order between them
            Strings patients = Patients(d);
            std::sort(patients.begin(), patients.end());
            EXPECT_EQ(patients, c.patients);
            TestHost::Check(d, IDC_LHO_TESLIM_HASTALAR, true);
            EXPECT_EQ(Patients(d), c.handedOverPatients);
            SelectOnly(d.m_lstHasta, {});
            TestHost::Press(d, IDC_LHO_YENI_HASTA);
            TestHost::Check(d, IDC_LHO_BEKLEYEN_ORNEKLER, true);
            EXPECT_EQ(Tubes(d), c.pending);
            TestHost::Check(d, IDC_LHO_TESLIM_ORNEKLER, true);
            EXPECT_EQ(Tubes(d), c.handedOver);
        }));
    }
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
    EXPECT_TRUE(host.BoxTexts().empty()) << host.BoxTexts().front().GetString();
}
}  // namespace
