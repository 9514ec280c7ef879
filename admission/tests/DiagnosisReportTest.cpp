// The diagnosis statistics: diagnoses added through a stand-in of MexorDLL's
// diagnosis choice and through the choice itself, and the four reports over
// the lines of a period.
#include "AdmissionSite.h"
#include "admission/DoktorTaniRapor.h"
#include "data/FnkDll.h"
#include "invoicing/resource.h"
#include <dlfcn.h>
#include <string>
#include <vector>

using namespace admission_site;
using mexor_test::TestHost;

namespace {
const COleDateTime kTaniNow(2026, 1, 1, 10, 30, 0);

// The shown texts of a list's rows, cells joined by "|".
std::vector<std::string> TaniRows(CListCtrl& list) {
    std::vector<std::string> rows;
    const int columns = list.GetColumnCount();
    for (int row = 0; row < list.GetItemCount(); ++row) {
        std::string r;
        for (int col = 0; col < columns; ++col) r += (col ? "|" : "") + std::string(list.GetItemText(row, col).GetString());
        rows.push_back(r);
    }
    return rows;
}
// Each column as "heading/width".
std::vector<std::string> TaniHeadings(CListCtrl& list) {
    std::vector<std::string> out;
    for (int col = 0; col < list.GetColumnCount(); ++col) {
        char text[80] = "";
        LVCOLUMN c;
        c.mask = LVCF_TEXT | LVCF_WIDTH;
        c.pszText = text;
        c.cchTextMax = sizeof text;
        list.GetColumn(col, &c);
        out.push_back(std::string(text) + "/" + std::to_string(c.cx));
    }
    return out;
}

class DiagnosisReport : public AdmissionSite {
protected:
    void SetUp() override {
        AdmissionSite::SetUp();
        mexor_clock::SetClock(kTaniNow);
        m_probe = dlopen(MEXOR_TANISEC_PROBE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_probe, nullptr) << dlerror();
        Fn<void (*)()>("ProbeClear")();
        Run("INSERT INTO SAGLIK_OCAKLARI (BIRIM_KOD, BIRIM_ADI) VALUES ('013', 'YENİ MAHALLE SAĞLIK OCAĞI')");
        Run("INSERT INTO TESHISLER (KOD, TESHIS_ADI) VALUES ('A01', 'Tifo')");
        tifo = LastId("TESHISLER", "TESHIS_ID");
        Run("INSERT INTO TESHISLER (KOD, TESHIS_ADI) VALUES ('A02', 'Salmonella')");
        salmonella = LastId("TESHISLER", "TESHIS_ID");
        Run("INSERT INTO TESHISLER (KOD, TESHIS_ADI) VALUES ('J06', 'Üst solunum yolu enfeksiyonu')");
        grip = LastId("TESHISLER", "TESHIS_ID");
        // 1012 (the fixture's): a woman born 17.05.1980
        Run("INSERT INTO HASTA (HASTA_ID, BIRIM_KOD, ADI, SOYADI, BABA_ADI, TC_NO, CINSIYET, DOGUM_TARIHI, ADRES, TEL) "
            "VALUES (2001, '012', 'MEHMET', 'KAR', 'ALİ', '22222222222', 'E', '1990-12-31 00:00:00', 'Köy Yolu 1', "
            "'5551112233')");
        Run("INSERT INTO HASTA (HASTA_ID, BIRIM_KOD, ADI, SOYADI, TC_NO, CINSIYET, DOGUM_TARIHI) "
            "VALUES (2002, '013', 'CAN', 'KAR', '33333333333', 'E', '2025-12-31 00:00:00')");
    }
    void TearDown() override {
        if (m_probe) {
            Fn<void (*)()>("ProbeClear")();
            dlclose(m_probe);
        }
        AdmissionSite::TearDown();
    }
    template <class F>
    F Fn(const char* name) {
        return reinterpret_cast<F>(dlsym(m_probe, name));
    }
    void Answer(bool ok, int id = 0, const char* kod = "", const char* adi = "") {
        Fn<void (*)(BOOL, int, const char*, const char*)>("ProbeAnswer")(ok, id, kod, adi);
    }
    // "Tanı Ekle" with the stand-in answering for MexorDLL.
    void TaniEkle(CDialog& d) {
        const HMODULE real = g_hMexorDll.exchange((HMODULE)m_probe);
        TestHost::Press(d, IDC_DTR_TANI_EKLE);
        g_hMexorDll.store(real);
    }
    // A given examination line of a file of its own; its diagnoses by unit.
    int Examination(const char* unit, int hasta, int service, int doctor, const char* fileTime, const char* lineTime,
                    std::vector<std::pair<int, const char*>> diagnoses, int given = 1, const char* iptal = "H") {
        CString sql;
        sql.Format("INSERT INTO HASTA_FORM (BIRIM_KOD, HASTA_ID, TARIH, ACIK_KAPALI, FORM_TIP) VALUES ('%s', %d, '%s', "
                   "'K', 'P')",
                   unit, hasta, fileTime);
        Run(sql);
        const int form = LastId("HASTA_FORM", "FORM_ID");
        Line l{form, service, kGenelServis, doctor};
        l.unit = unit;
        l.tarih = lineTime;
        l.given = given;
        l.iptal = iptal;
        const int item = AddLine(l);
        for (const auto& [teshis, dtUnit] : diagnoses) {
            sql.Format("INSERT INTO DOKTOR_TANI (BIRIM_KOD, FORM_ID, ITEM_ID, TESHIS_ID) VALUES ('%s', %d, %d, %d)", dtUnit,
                       form, item, teshis);
            Run(sql);
        }
        return item;
    }
    void WithReport(const std::function<void(CDoktorTaniRapor&)>& work) {
        host.OnModal(IDD_DOKTOR_TANI_RAPOR, [&](CDialog& d) {
            work(static_cast<CDoktorTaniRapor&>(d));
            d.EndDialog(IDCANCEL);
        });
        CDoktorTaniRapor dlg;
        dlg.DoModal();
        EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().back().GetString();
    }

    TestHost host;
    void* m_probe = nullptr;
    int tifo = 0, salmonella = 0, grip = 0;
};

TEST_F(DiagnosisReport, TaniEkleAddsWhatTheChoiceGivesAndTaniSilTheSelectedRows) {
    WithReport([&](CDoktorTaniRapor& d) {
        EXPECT_EQ(TaniHeadings(d.m_lstTanilar), (std::vector<std::string>{"/0", "Kod/100", "Adı/300"}));
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_DTR_SO_BAZINDA));
        EXPECT_STREQ(d.m_cmbSaglikOcagi.GetSelectedDataText(), "012") << "the user's own unit";
        EXPECT_EQ(TaniHeadings(d.m_List), (std::vector<std::string>{"Sağlık Ocağı/200", "Hasta Sayısı/100"}));

        TestHost::Press(d, IDOK);
        EXPECT_EQ(host.BoxTexts(), std::vector<CString>{"Tanı Girmediniz"});

        Answer(true, tifo, "A01", "Tifo");
        Answer(false);                       // cancelled
        Answer(true, 0, "X", "nothing chosen");  // OK without a diagnosis
        Answer(true, tifo, "A01", "Tifo");   // the same one again
        Answer(true, grip, "J'0[_%", "Ali'nin [öksürüğü] %50_");
        for (int i = 0; i < 5; ++i) TaniEkle(d);
        EXPECT_EQ(Fn<int (*)()>("ProbeCalls")(), 5);
        EXPECT_STREQ(Fn<const char* (*)(int)>("ProbeForm")(0), "TaniSec");
        const std::string t = std::to_string(tifo), g = std::to_string(grip);
        EXPECT_EQ(TaniRows(d.m_lstTanilar), (std::vector<std::string>{t + "|A01|Tifo", t + "|A01|Tifo",
                                                                       g + "|J'0[_%|Ali'nin [öksürüğü] %50_"}));
        d.m_lstTanilar.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        d.m_lstTanilar.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
        TestHost::Press(d, IDC_DTR_TANI_SIL);
        EXPECT_EQ(TaniRows(d.m_lstTanilar), (std::vector<std::string>{t + "|A01|Tifo"}));
        TestHost::Press(d, IDOK);
        EXPECT_EQ(host.BoxTexts().size(), 1u);
    });
}

// Behind "Tanı Ekle" the real choice of MexorDLL: the diagnosis found there
// by its name is added.
TEST_F(DiagnosisReport, TaniEkleAddsTheDiagnosisChosenInMexorDllsChoice) {
    Run("UPDATE TESHISLER SET TIP = 0");
    std::vector<std::string> offered;
    host.OnModal(IDD_FATURA_TANI, [&](CDialog& d) {
        offered = TaniRows(*static_cast<CListCtrl*>(d.GetDlgItem(IDC_TANI_LISTE)));
        TestHost::SetText(d, IDC_TANI_ADI, "sal");
        TestHost::Press(d, IDOK);
    });
    WithReport([&](CDoktorTaniRapor& d) {
        TestHost::Press(d, IDC_DTR_TANI_EKLE);
        EXPECT_EQ(TaniRows(d.m_lstTanilar), std::vector<std::string>{std::to_string(salmonella) + "|A02|Salmonella"});
    });
    const std::string t = std::to_string(tifo), s = std::to_string(salmonella), g = std::to_string(grip);
    EXPECT_EQ(offered, (std::vector<std::string>{s + "|A02|Salmonella", t + "|A01|Tifo",
                                                 g + "|J06|Üst solunum yolu enfeksiyonu"}));
    EXPECT_EQ(host.ModalCount(), 2);
}

TEST_F(DiagnosisReport, EachReportCountsThePeriodsExaminationsWithAChosenDiagnosis) {
    const int M1 = 32851, M2 = 32852;
    // counted: the day's first and last second; two chosen diagnoses count once
    Examination("012", 1012, M1, kDoktor, "2026-01-01 08:00:00", "2026-01-01 00:00:00", {{tifo, "012"}});
    Examination("012", 2001, M2, kDisDoktoru, "2026-01-01 09:00:00", "2026-01-01 23:59:59",
                {{tifo, "012"}, {salmonella, "012"}});
    // no performing doctor; born the day before
    Examination("013", 2002, M1, 0, "2026-01-01 09:30:00", "2026-01-01 11:00:00", {{salmonella, "013"}});
    // the diagnosis row is of another unit than the line
    Examination("013", 2001, M1, kDoktor, "2026-01-01 10:00:00", "2026-01-01 12:00:00", {{tifo, "012"}});
    // never counted: another diagnosis, not given, cancelled, another service, outside the day
    Examination("012", 1012, M1, kDoktor, "2026-01-01 08:00:00", "2026-01-01 12:00:00", {{grip, "012"}});
    Examination("012", 1012, M1, kDoktor, "2026-01-01 08:00:00", "2026-01-01 12:00:00", {{tifo, "012"}}, 0);
    Examination("012", 1012, M1, kDoktor, "2026-01-01 08:00:00", "2026-01-01 12:00:00", {{tifo, "012"}}, 1, "E");
    Examination("012", 1012, kMuayene, kDoktor, "2026-01-01 08:00:00", "2026-01-01 12:00:00", {{tifo, "012"}});
    Examination("012", 1012, M1, kDoktor, "2025-12-31 08:00:00", "2025-12-31 23:59:59", {{tifo, "012"}});
    Examination("012", 1012, M1, kDoktor, "2026-01-02 08:00:00", "2026-01-02 00:00:00", {{tifo, "012"}});

    using Rows = std::vector<std::string>;
    const Rows kDoctorHeads = {"Doktor/200", "Hasta Sayısı/100"};
    const Rows kPatientHeads = {"Tarih/80",    "Doktoru/100",  "Tc/100",       "Hasta/180",
                                "Adresi/200",  "Telefon/80",   "Baba Adı/100", "Doğum Tarihi/100"};
    const Rows kCentreHeads = {"Sağlık Ocağı/200", "Hasta Sayısı/100"};
    const Rows kAgeHeads = {"Yaş/80", "Cinsiyet/80", "Sayı/100"};
    struct Case {
        const char* name;
        int radio;
        const char* centre;  // the combo's text
        Rows heads, rows;
    };
    const Case kCases[] = {
        {"by doctor", IDC_DTR_DOKTOR_BAZINDA, "", kDoctorHeads, {"AHMET YILMAZ|2", "ZEYNEP ÖZTÜRK|1"}},
        {"patient by patient",
         IDC_DTR_HASTA_BAZINDA,
         "",
         kPatientHeads,
         {"01.01.2026|AHMET YILMAZ|12345678901|AYŞE ÇELİK|Çarşı Sk. 5||ŞÜKRÜ|17.05.1980",
          "01.01.2026|ZEYNEP ÖZTÜRK|22222222222|MEHMET KAR|Köy Yolu 1|5551112233|ALİ|31.12.1990",
          "01.01.2026|AHMET YILMAZ|22222222222|MEHMET KAR|Köy Yolu 1|5551112233|ALİ|31.12.1990"}},
        {"by health centre", IDC_DTR_SO_BAZINDA, "", kCentreHeads,
         {"MERKEZ SAĞLIK OCAĞI|2", "YENİ MAHALLE SAĞLIK OCAĞI|1"}},
        {"by age and sex", IDC_DTR_YAS_CINSIYET, "", kAgeHeads, {"1|Erkek|1", "36|Erkek|2", "46|Kadın|1"}},
        {"one centre by doctor", IDC_DTR_DOKTOR_BAZINDA, "YENİ MAHALLE SAĞLIK OCAĞI", kDoctorHeads,
         {"AHMET YILMAZ|1"}},
        {"one centre by centre", IDC_DTR_SO_BAZINDA, "YENİ MAHALLE SAĞLIK OCAĞI", kCentreHeads,
         {"YENİ MAHALLE SAĞLIK OCAĞI|1"}},
        {"one centre by age", IDC_DTR_YAS_CINSIYET, "YENİ MAHALLE SAĞLIK OCAĞI", kAgeHeads, {"1|Erkek|1", "36|Erkek|1"}},
        {"a typed text that names no centre: all", IDC_DTR_SO_BAZINDA, "'[_%", kCentreHeads,
         {"MERKEZ SAĞLIK OCAĞI|2", "YENİ MAHALLE SAĞLIK OCAĞI|1"}},
    };
    WithReport([&](CDoktorTaniRapor& d) {
        Answer(true, tifo, "A01", "Tifo");
        Answer(true, salmonella, "A02", "Salmonella");
        TaniEkle(d);
        TaniEkle(d);
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.name);
            TestHost::SetText(d, IDC_DTR_SAGLIK_OCAGI, c.centre);
            TestHost::Check(d, c.radio, true);
            TestHost::Press(d, IDOK);
            EXPECT_EQ(TaniHeadings(d.m_List), c.heads);
            EXPECT_EQ(TaniRows(d.m_List), c.rows);
            if (c.radio == IDC_DTR_HASTA_BAZINDA && !c.centre[0])
                EXPECT_TRUE(TestHost::SavePng(d, (mexor_paths::ProgramFolder() + "/DoktorTaniRapor.png").GetString()));
        }
        // the counts are right-aligned
        LVCOLUMN c;
        c.mask = LVCF_FMT;
        d.m_List.GetColumn(1, &c);
        EXPECT_EQ(c.fmt, LVCFMT_RIGHT);
        // the user's own unit preselected: its lines only
        d.m_cmbSaglikOcagi.SetCurSel(d.m_cmbSaglikOcagi.FindStringExact(-1, "MERKEZ SAĞLIK OCAĞI"));
        TestHost::Check(d, IDC_DTR_DOKTOR_BAZINDA, true);
        TestHost::Press(d, IDOK);
        EXPECT_EQ(TaniRows(d.m_List), (Rows{"AHMET YILMAZ|1", "ZEYNEP ÖZTÜRK|1"}));
        // a statement that cannot run leaves the list empty
        Run("DROP TABLE PERSONEL");
        int errors = 0;
        host.OnModal(kErrorWindow, [&](CDialog& e) {
            ++errors;
            TestHost::Press(e, IDOK);
        });
        TestHost::Press(d, IDOK);
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(d.m_List.GetItemCount(), 0);
    });
}
}  // namespace
