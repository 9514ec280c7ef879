// The doctor screen's side windows: the field-work window's form buttons and
// refresh, against a stand-in ZEZA library, and the note to the doctor.
#include "AdmissionSite.h"
#include "admission/DoktorBilgilendirme.h"
#include "admission/DoktorZezaBilgileri.h"
#include "data/FnkDll.h"
#include "platform/system/Module.h"
#include <dlfcn.h>
#include <string>
#include <utility>
#include <vector>

using namespace admission_site;
using mexor_test::TestHost;

namespace {
using Calls = std::vector<std::pair<std::string, int>>;

class ZezaSideWindow : public AdmissionSite {
protected:
    void SetUp() override {
        AdmissionSite::SetUp();
        // The stand-in carries the library's name: once it is in the process,
        // the binder's load of ".\ZEZA.dll" finds it.
        m_probe = dlopen(MEXOR_ZEZA_PROBE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_probe, nullptr) << dlerror();
        m_saved = g_hZezaDll.load();
        if (m_saved) g_hZezaDll.store((HMODULE)m_probe);
        Clear()();
        ASSERT_TRUE(m_host.Create(IDD_DOKTOR_BILGILENDIRME, nullptr));
        m_side.m_SelectedHastaId = [this] { return m_selected; };
        ASSERT_TRUE(m_side.Create(CDoktorZezaBilgileri::IDD, &m_host));
    }
    void TearDown() override {
        m_side.DestroyWindow();
        m_host.DestroyWindow();
        if (m_saved) g_hZezaDll.store(m_saved);
        AdmissionSite::TearDown();
    }
    template <class F>
    F Fn(const char* name) {
        return reinterpret_cast<F>(dlsym(m_probe, name));
    }
    std::function<void()> Clear() { return Fn<void (*)()>("ProbeClear"); }
    Calls Recorded() {
        Calls out;
        auto form = Fn<const char* (*)(int)>("ProbeForm");
        auto arg = Fn<int (*)(int)>("ProbeArg");
        for (int i = 0, n = Fn<int (*)()>("ProbeCalls")(); i < n; ++i) out.emplace_back(form(i), arg(i));
        Clear()();
        return out;
    }
    bool Enabled(UINT id) { return m_side.GetDlgItem(id)->IsWindowEnabled(); }
    std::vector<bool> States() {
        std::vector<bool> s;
        for (UINT id = IDC_DZB_ASILARI; id <= IDC_DZB_KADIN_IZLEM; ++id) s.push_back(Enabled(id));
        return s;
    }
    CString BloodGroup() {
        CString t;
        m_side.GetDlgItemText(IDC_DZB_KAN_GRUBU, t);
        return t;
    }
    void PressAll() {
        for (UINT id = IDC_DZB_ASILARI; id <= IDC_DZB_KADIN_IZLEM; ++id) TestHost::Press(m_side, (int)id);
    }

    TestHost host;
    void* m_probe = nullptr;
    HMODULE m_saved = nullptr;
    CDialog m_host;
    CDoktorZezaBilgileri m_side;
    int m_selected = 0;
};

TEST_F(ZezaSideWindow, EachButtonOpensItsFormWithItsIdAndNoneWithoutAPatient) {
    PressAll();
    EXPECT_EQ(Recorded(), Calls{});
    EXPECT_EQ(host.BoxTexts(), std::vector<CString>(7, "Hasta Seçiniz"));

    // before the first refresh every button works; the kept ids are still 0
    m_selected = 41;
    EXPECT_EQ(States(), std::vector<bool>(7, true));
    PressAll();
    const Calls beforeRefresh = {{"ASILAR", 41},       {"BEBEKIZLENIM", 0}, {"GEBEIZLENIM", 0}, {"ETFFORM", 0},
                                 {"AILEPLANLAMASI", 41}, {"BebekDostu", 41},  {"KADINIZLENIM", 0}};
    EXPECT_EQ(Recorded(), beforeRefresh);

    Run("INSERT INTO KISISEL_SAGLIK_FISI (KISI_ID, ETF_FIS_ID, HASTA_ID) VALUES (7001, 88, 41)");
    for (const char* table : {"BEBEK_COCUK_FISI", "GEBE_LOHUSA_FISI", "KADIN_IZLEM_FISI"})
        Run(CString("INSERT INTO ") + table + " (FIS_ID, KSF_ID) VALUES (1, 7001)");
    m_side.Refresh();
    EXPECT_EQ(States(), std::vector<bool>(7, true));
    // the patient-bound ones take the row selected at the click
    m_selected = 42;
    PressAll();
    const Calls afterRefresh = {{"ASILAR", 42},       {"BEBEKIZLENIM", 7001}, {"GEBEIZLENIM", 7001}, {"ETFFORM", 88},
                                {"AILEPLANLAMASI", 42}, {"BebekDostu", 42},     {"KADINIZLENIM", 7001}};
    EXPECT_EQ(Recorded(), afterRefresh);
    EXPECT_EQ(g_hZezaDll.load(), (HMODULE)m_probe);
}

TEST_F(ZezaSideWindow, TheRefreshEnablesTheFormsThePatientHasRecordsFor) {
    Run("INSERT INTO KISISEL_SAGLIK_FISI (KISI_ID, ETF_FIS_ID, HASTA_ID) VALUES (7001, 88, 41)");
    Run("INSERT INTO KISISEL_SAGLIK_FISI (KISI_ID, ETF_FIS_ID, HASTA_ID) VALUES (7002, 89, 43)");
    Run("INSERT INTO BEBEK_COCUK_FISI (FIS_ID, KSF_ID) VALUES (1, 7001)");
    Run("INSERT INTO KADIN_IZLEM_FISI (FIS_ID, KSF_ID) VALUES (1, 7002)");
    Run("INSERT INTO GEBE_LOHUSA_FISI (FIS_ID, KSF_ID) VALUES (1, 7002)");
    //                 Aşı   Bebek  Gebe   Etf    Aile   Dostu  15-49
    const struct {
        const char* name;
        int selected;
        std::vector<bool> states;
        int kisi, etf;
    } kCases[] = {
        {"no row selected", 0, {true, false, false, false, false, false, false}, 0, 0},
        {"no personal record", 40, {true, false, false, false, true, true, false}, 0, 0},
        {"a baby's record", 41, {true, true, false, true, true, true, false}, 7001, 88},
        {"a woman's forms", 43, {true, false, true, true, true, true, true}, 7002, 89},
        {"no personal record again", 40, {true, false, false, false, true, true, false}, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        m_selected = c.selected;
        m_side.Refresh();
        EXPECT_EQ(States(), c.states);
        EXPECT_EQ(m_side.KISI_ID, c.kisi);
        EXPECT_EQ(m_side.ETF_FIS_ID, c.etf);
        EXPECT_EQ(m_side.HASTA_ID, c.selected);
    }
}

TEST_F(ZezaSideWindow, TheBloodGroupIsTheFirstResultOfItsTest) {
    // the samples 1 and 2 of unit 012, 3 of unit 013
    Run("INSERT INTO LAB_ORNEKLERI (BIRIM_KOD, HASTA_ID) VALUES ('012', 41)");
    Run("INSERT INTO LAB_ORNEKLERI (BIRIM_KOD, HASTA_ID) VALUES ('012', 41)");
    Run("INSERT INTO LAB_ORNEKLERI (BIRIM_KOD, HASTA_ID) VALUES ('013', 44)");
    Run("INSERT INTO LAB_ORNEKLERI_ITEM (ORNEK_ID, BIRIM_KOD, HIZMET_ID, BULGU) VALUES (1, '012', 32971, NULL)");
    Run("INSERT INTO LAB_ORNEKLERI_ITEM (ORNEK_ID, BIRIM_KOD, HIZMET_ID, BULGU) VALUES (1, '012', 32970, 'GLUKOZ')");
    Run("INSERT INTO LAB_ORNEKLERI_ITEM (ORNEK_ID, BIRIM_KOD, HIZMET_ID, BULGU) VALUES (2, '012', 32971, 'A Rh+')");
    Run("INSERT INTO LAB_ORNEKLERI_ITEM (ORNEK_ID, BIRIM_KOD, HIZMET_ID, BULGU) VALUES (3, '013', 32971, '0 Rh-')");
    // a result under sample number 1 of another unit is not the patient's of sample 1 here
    Run("INSERT INTO LAB_ORNEKLERI_ITEM (ORNEK_ID, BIRIM_KOD, HIZMET_ID, BULGU) VALUES (1, '013', 32971, 'B Rh+')");
    m_selected = 41;
    m_side.Refresh();
    EXPECT_STREQ(BloodGroup(), "A Rh+");
    m_selected = 40;
    m_side.Refresh();
    EXPECT_STREQ(BloodGroup(), "");
    m_selected = 44;
    m_side.Refresh();
    EXPECT_STREQ(BloodGroup(), "0 Rh-");
}

class DoctorNote : public AdmissionSite {
protected:
    TestHost host;
};

TEST_F(DoctorNote, KaydetInsertsThenUpdatesTheFilesOneNote) {
    mexor_clock::SetClock(COleDateTime(2026, 3, 9, 10, 0, 0));
    Run("INSERT INTO DOKTOR_BILGILENDIRME_MESAJI (FORM_ID, BIRIM_KOD, MESAJ) VALUES (5, '013', 'başka birim')");
    CString shown;
    auto type = [&](const char* text) {
        host.OnModal(IDD_DOKTOR_BILGILENDIRME, [&, text](CDialog& d) {
            d.GetDlgItemText(IDC_DB_MESAJ, shown);
            TestHost::SetText(d, IDC_DB_MESAJ, text);
            TestHost::Press(d, IDOK);
        });
        CDoktorBilgilendirme dlg;
        dlg.FORM_ID = 5;
        dlg.BIRIM_KOD = "012";
        return dlg.DoModal();
    };
    EXPECT_EQ(type("Hasta 'aç' gelsin"), IDOK);
    EXPECT_STREQ(shown, "");
    EXPECT_EQ(Int("SELECT COUNT(*) FROM DOKTOR_BILGILENDIRME_MESAJI WHERE BIRIM_KOD = '012'"), 1);
    EXPECT_STREQ(Text("SELECT MESAJ FROM DOKTOR_BILGILENDIRME_MESAJI WHERE FORM_ID = 5 AND BIRIM_KOD = '012'"),
                 "Hasta 'aç' gelsin");
    EXPECT_STREQ(Text("SELECT CONVERT(VARCHAR(19), TARIH, 120) FROM DOKTOR_BILGILENDIRME_MESAJI WHERE BIRIM_KOD = '012'"),
                 "2026-03-09 10:00:00");
    const int id = Int("SELECT ID FROM DOKTOR_BILGILENDIRME_MESAJI WHERE BIRIM_KOD = '012'");

    mexor_clock::SetClock(COleDateTime(2026, 3, 9, 11, 30, 0));
    EXPECT_EQ(type(""), IDOK);
    EXPECT_STREQ(shown, "Hasta 'aç' gelsin");
    EXPECT_EQ(Int("SELECT COUNT(*) FROM DOKTOR_BILGILENDIRME_MESAJI WHERE BIRIM_KOD = '012'"), 1);
    EXPECT_EQ(Int("SELECT ID FROM DOKTOR_BILGILENDIRME_MESAJI WHERE BIRIM_KOD = '012'"), id);
    EXPECT_STREQ(Text("SELECT MESAJ FROM DOKTOR_BILGILENDIRME_MESAJI WHERE BIRIM_KOD = '012'"), "");
    EXPECT_STREQ(Text("SELECT CONVERT(VARCHAR(19), TARIH, 120) FROM DOKTOR_BILGILENDIRME_MESAJI WHERE BIRIM_KOD = '012'"),
                 "2026-03-09 11:30:00");
    EXPECT_STREQ(Text("SELECT MESAJ FROM DOKTOR_BILGILENDIRME_MESAJI WHERE BIRIM_KOD = '013'"), "başka birim");
    EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Kaydedildi", "Kaydedildi"}));
}
}  // namespace
