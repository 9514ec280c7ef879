// The central laboratory's receipt by barcode from the tracking list, and a
// sample's tests: a service added with its item and sub-parameters, or taken
// out down to the last one, which takes the sample with it.
#include "SamplesSite.h"
#include "lab/samples/LabOrnekTakipDetay.h"

using namespace samples_site;

namespace {
const UINT kDetailServiceChoice = 143, kDetailServiceChoiceList = 9016;  // MexorDLL's service choice
const UINT kDetailStatementFailed = 9000;                                 // the data layer's error

class SampleReceipt : public SamplesSite {
protected:
    void SetUp() override {
        SamplesSite::SetUp();
        if (HasFatalFailure()) return;
        AddPatient(1012, "AYŞE", "ÇELİK", "K");
        AddPatient(3012, "ZEYNEP", "O'KAYA [%_", "K");
    }
    int Handed(int patient, int tube, int number, int barcode = 0) {
        Sample s{patient, AddVisit(patient, "012", "2026-03-09 09:00:00"), tube, "012", "2026-03-09 09:10:00",
                 "2026-03-09 09:30:00"};
        s.number = number;
        s.barcode = barcode;
        return AddSample(s);
    }
    static int TopNumber(CLabOrnekTakip& d) {
        int id = 0;
        if (d.m_List.GetItemCount() > 0) d.m_List.GetItemValue(0, CString("ID"), id);
        return id;
    }
    // The list, the user's acts on it, then "Kapat".
    void OnTrackingList(const std::function<void(CLabOrnekTakip&)>& act) {
        host.OnModal<CLabOrnekTakip>([&](CLabOrnekTakip& d) {
            act(d);
            if (d.IsModalRunning()) TestHost::Press(d, IDC_LOT_KAPAT);
        });
        CLabOrnekTakip list;
        list.DoModal();
    }
    // The receipt stamps of the samples, in their order.
    static Strings Stamps() {
        return Column("SELECT ISNULL(CONVERT(VARCHAR(20), MERKEZ_TESLIM_TARIHI, 120), '-') + '|' + "
                      "ISNULL(MERKEZ_TESLIM_KULLANICI, '-') FROM LAB_ORNEKLERI ORDER BY ORNEK_ID");
    }

    TestHost host;
};

// A number is looked up as a bound barcode before it is read as a sample
// number; the tube shows until timer 1 closes the dialog, then the sample is
// stamped and reloaded on top. Bad numbers keep the dialog; a cancel while the
// tube shows stamps nothing; a receipt repeated later moves the stamp; a
// sample gone before the timer ends the loop.
TEST_F(SampleReceipt, BarcodeBeforeSampleNumberThenTheTimerStamps) {
    const int byBarcode = Handed(1012, kSari, 101, 7);
    Handed(3012, kSari, 7);
    const int byNumber = Handed(3012, kMor, 105);
    struct Pass {
        std::function<void(CLabOrnekleriTeslimAlma&)> act;
    };
    std::vector<CString> shown, caption;
    std::vector<int> interval;
    std::vector<bool> stayed;
    int topAfterFirst = 0;
    CString keyAfterFirst;
    auto type = [&](CLabOrnekleriTeslimAlma& b, const char* text) {
        TestHost::SetText(b, IDC_LTA_BARKOD, text);
        TestHost::Press(b, IDOK);
    };
    auto shows = [&](CLabOrnekleriTeslimAlma& b) {
        CString s;
        b.m_Tup.GetWindowText(s);
        shown.push_back(s);
        interval.push_back(TestHost::TimerInterval(b, CLabOrnekleriTeslimAlma::kShowTimer));
        stayed.push_back(b.IsModalRunning());
    };
    OnTrackingList([&](CLabOrnekTakip& d) {
        // first run: bad input, the barcode's sample, then a cancel while the second shows
        host.OnModal<CLabOrnekleriTeslimAlma>([&](CLabOrnekleriTeslimAlma& b) {
            CString c;
            b.GetWindowText(c);
            caption.push_back(c);
            for (const char* bad : {"abc", "0", "-5", "99999999999", " "}) {
                type(b, bad);
                EXPECT_TRUE(b.IsModalRunning()) << bad;
                EXPECT_EQ(TestHost::TimerInterval(b, CLabOrnekleriTeslimAlma::kShowTimer), -1) << bad;
            }
            type(b, "7");
            shows(b);
            EXPECT_TRUE(TestHost::SavePng(b, Png("LabOrnekleriTeslimAlma.png").c_str()));
            EXPECT_TRUE(TestHost::FireTimer(b, CLabOrnekleriTeslimAlma::kShowTimer));
            EXPECT_FALSE(b.IsModalRunning());
        });
        host.OnModal<CLabOrnekleriTeslimAlma>([&](CLabOrnekleriTeslimAlma& b) {
            topAfterFirst = TopNumber(d);
            keyAfterFirst = d.m_strCurrentKey;
            type(b, "105");
            shows(b);
            TestHost::Press(b, IDCANCEL);
        });
        TestHost::Press(d, IDC_LOT_TESLIM_ALMA);
        EXPECT_EQ(Stamps(), (Strings{"2026-03-09 10:00:00|" + Session().UserName, "-|-", "-|-"}));
        // second run, later: the same sample again, then one deleted while its tube shows
        mexor_clock::SetClock(COleDateTime(2026, 3, 9, 10, 45, 0));
        host.OnModal<CLabOrnekleriTeslimAlma>([&](CLabOrnekleriTeslimAlma& b) {
            type(b, "101");
            EXPECT_TRUE(TestHost::FireTimer(b, CLabOrnekleriTeslimAlma::kShowTimer));
        });
        host.OnModal<CLabOrnekleriTeslimAlma>([&](CLabOrnekleriTeslimAlma& b) {
            type(b, "105");
            shows(b);
            Run("DELETE FROM LAB_ORNEKLERI WHERE ORNEK_ID = " + Num(byNumber));
            EXPECT_TRUE(TestHost::FireTimer(b, CLabOrnekleriTeslimAlma::kShowTimer));
        });
        TestHost::Press(d, IDC_LOT_TESLIM_ALMA);
        EXPECT_EQ(TopNumber(d), 101);
    });
    EXPECT_EQ(caption, (std::vector<CString>{"Numune Teslim Alma"}));
    EXPECT_EQ(shown, (std::vector<CString>{"SARI KAPAK", "MOR KAPAK", "MOR KAPAK"}));
    EXPECT_EQ(interval, (std::vector<int>{2000, 2000, 2000}));
    EXPECT_EQ(stayed, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(topAfterFirst, 101);
    EXPECT_STREQ(keyAfterFirst, Num(byBarcode) + "012");
    EXPECT_EQ(Stamps(), (Strings{"2026-03-09 10:45:00|" + Session().UserName, "-|-"}));
    EXPECT_EQ(host.BoxTexts(), (Strings{"Barkod Numarasını Giriniz", "Barkod Numarasını Giriniz",
                                        "Barkod Numarasını Giriniz", "Barkod Numarası Sistemde Bulunamadı",
                                        "Barkod Numarasını Giriniz", "Barkod Numarası Sistemde Bulunamadı"}));
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

class SampleDetail : public SampleReceipt {
protected:
    // The service chosen in MexorDLL's service choice by its code, or the choice cancelled.
    void ChooseService(const char* code) {
        host.OnModal(kDetailServiceChoice, [code](CDialog& choice) {
            if (!code) {
                choice.EndDialog(IDCANCEL);
                return;
            }
            auto& list = *static_cast<CListCtrl*>(choice.GetDlgItem(kDetailServiceChoiceList));
            for (int r = 0; r < list.GetItemCount(); ++r) {
                if (list.GetItemText(r, 2) != code) continue;
                CRect cell;
                list.GetSubItemRect(r, 2, LVIR_LABEL, cell);
                TestHost::DoubleClick(list, cell.CenterPoint());
                return;
            }
            ADD_FAILURE() << code << " is not offered";
            choice.EndDialog(IDCANCEL);
        });
    }
    // The detail of the tracking list's only sample, the user's acts on it.
    void OnDetail(const std::function<void(CLabOrnekTakipDetay&)>& act) {
        OnTrackingList([&](CLabOrnekTakip& d) {
            ASSERT_EQ(d.m_List.GetItemCount(), 1);
            SelectOnly(d.m_List, {0});
            host.OnModal<CLabOrnekTakipDetay>([&](CLabOrnekTakipDetay& t) {
                act(t);
                if (t.IsModalRunning()) TestHost::Press(t, IDCANCEL);
            });
            TestHost::Press(d, IDC_LOT_TESTLER);
        });
    }
    // What the sample and its visit hold, as one text per table.
    Strings State() const {
        return Column(
            "SELECT 'S' + ISNULL(CONVERT(VARCHAR(9), MAX(HIZMET_SAYISI)), '-') + '/' + CONVERT(VARCHAR(9), COUNT(*)) "
            "FROM LAB_ORNEKLERI UNION ALL "
            "SELECT 'I' + CONVERT(VARCHAR(9), COUNT(*)) FROM LAB_ORNEKLERI_ITEM UNION ALL "
            "SELECT 'A' + CONVERT(VARCHAR(9), COUNT(*)) FROM LAB_ORNEKLERI_ALTGRUP UNION ALL "
            "SELECT 'L' + CONVERT(VARCHAR(9), COUNT(*)) + '/' + CONVERT(VARCHAR(9), ISNULL(SUM(HIZMET_VERILDI), 0)) "
            "FROM HASTA_FORM_ITEM");
    }
    static Strings Services(CLabOrnekTakipDetay& t) { return lab_site::Texts(t, IDC_LOD_LISTE, "ADI"); }

    int form = 0, sample = 0;
    void AddGlucoseSample() {
        form = AddVisit(1012, "012", "2026-03-09 09:00:00");
        const int line = AddRequest(form, "012", tests.glukoz, kBiyokimya, "2026-03-09 09:00:00", 0, "H", 1);
        Sample s{1012, form, kSari, "012", "2026-03-09 09:10:00", "2026-03-09 09:30:00"};
        s.number = 201;
        sample = AddSample(s);
        AddItem(sample, "012", tests.glukoz, line);
    }
};

// "Ekle": the chosen service becomes a given line of the visit, an item of the
// sample and its live sub-parameters in their order, one more service; a
// cancelled choice and a refused duplicate write nothing.
TEST_F(SampleDetail, AServiceAddedWithItsSubParameters) {
    AddGlucoseSample();
    ASSERT_EQ(State(), (Strings{"S1/1", "I1", "A0", "L1/1"}));
    Strings before, after, afterRefusal;
    int failures = 0;
    OnDetail([&](CLabOrnekTakipDetay& t) {
        EXPECT_TRUE(TestHost::SavePng(t, Png("LabOrnekTakipDetay.png").c_str()));
        before = Services(t);
        ChooseService(nullptr);
        TestHost::Press(t, IDC_LOD_EKLE);
        EXPECT_EQ(State(), (Strings{"S1/1", "I1", "A0", "L1/1"}));
        ChooseService("HEM");
        TestHost::Press(t, IDC_LOD_EKLE);
        after = Services(t);
        // the same service again: the visit's duplicate question, answered No
        ChooseService("HEM");
        host.QueueAnswer(IDNO);
        TestHost::Press(t, IDC_LOD_EKLE);
        afterRefusal = Services(t);
        // agreed to, but its sub-parameters refused: the line and the item go back too
        Raw("CREATE TRIGGER MX_REFUSE_ALTGRUP BEFORE INSERT ON LAB_ORNEKLERI_ALTGRUP "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        host.OnModal(kDetailStatementFailed, [&](CDialog& e) {
            ++failures;
            e.EndDialog(IDOK);
        });
        ChooseService("HEM");
        host.QueueAnswer(IDYES);
        TestHost::Press(t, IDC_LOD_EKLE);
        EXPECT_EQ(Services(t), after);
        Raw("DROP TRIGGER MX_REFUSE_ALTGRUP");
    });
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(before, (Strings{"GLUKOZ"}));
    EXPECT_EQ(after, (Strings{"GLUKOZ", "HEMOGRAM"}));
    EXPECT_EQ(afterRefusal, after);
    EXPECT_EQ(State(), (Strings{"S2/1", "I2", "A3", "L2/2"}));
    // RBC, WBC, HGB by SIRA; neither the cancelled one nor the other department's
    EXPECT_EQ(RawColumn("FORMDB", "SELECT A.ADI FROM LAB_ORNEKLERI_ALTGRUP O JOIN LAB_HASHIZ_ALTGRUP A "
                                  "ON A.ALT_GRUP_ID = O.ALT_GRUP_ID ORDER BY O.rowid"),
              (std::vector<std::string>{"RBC", "WBC", "HGB"}));
    EXPECT_EQ(Column("SELECT CONVERT(VARCHAR(9), LOI.HIZMET_ID) + '|' + CONVERT(VARCHAR(9), HFI.SERVIS_ID) + '|' + "
                     "ISNULL(LOI.MINIMUM, '-') FROM LAB_ORNEKLERI_ITEM LOI JOIN HASTA_FORM_ITEM HFI "
                     "ON HFI.ITEM_ID = LOI.ITEM_ID ORDER BY LOI.ORNEKITEMID"),
              (Strings{Num(tests.glukoz) + "|" + Num(kBiyokimya) + "|-", Num(tests.hemogram) + "|" +
                                                                             Num(kHematoloji) + "|-"}));
    ASSERT_EQ(host.BoxTexts().size(), 2u);  // the duplicate question, twice
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// "Sil" asks first; a service taken out goes back to a line not given, and
// the last one deletes the sample and closes the dialog.
TEST_F(SampleDetail, ServicesTakenOutDownToTheLast) {
    AddGlucoseSample();
    bool closed = false;
    OnDetail([&](CLabOrnekTakipDetay& t) {
        ChooseService("HEM");
        TestHost::Press(t, IDC_LOD_EKLE);
        ASSERT_EQ(State(), (Strings{"S2/1", "I2", "A3", "L2/2"}));
        TestHost::Press(t, IDC_LOD_SIL);  // no row selected
        SelectOnly(t.m_List, {1});
        host.QueueAnswer(IDNO);
        TestHost::Press(t, IDC_LOD_SIL);
        EXPECT_EQ(State(), (Strings{"S2/1", "I2", "A3", "L2/2"}));
        host.QueueAnswer(IDYES);
        TestHost::Press(t, IDC_LOD_SIL);
        EXPECT_EQ(Services(t), (Strings{"GLUKOZ"}));
        EXPECT_EQ(State(), (Strings{"S1/1", "I1", "A0", "L2/1"}));
        SelectOnly(t.m_List, {0});
        host.QueueAnswer(IDYES);
        TestHost::Press(t, IDC_LOD_SIL);
        closed = !t.IsModalRunning();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(State(), (Strings{"S-/0", "I0", "A0", "L2/0"}));
    EXPECT_EQ(host.BoxTexts(), (Strings{"Silmek İsteğinizden Emin misiniz", "Silmek İsteğinizden Emin misiniz",
                                        "Silmek İsteğinizden Emin misiniz"}));
}
}  // namespace
