// The doctor's pages of earlier visits and laboratory results: the
// patient's given lines of every centre with the chosen visit's drugs and
// diagnoses, the samples of today or approved with their state, an approved
// sample's results flagged by their limits, and the result form of the
// sample's tube kind opened to print.
#include "DoctorSite.h"
#include "controls/PrinterDC.h"
#include "platform/gdi/TestPrinters.h"

using namespace admission_site;
using mexor_test::TestHost;

namespace {
class DoctorResults : public DoctorSite {
protected:
    void SetUp() override {
        DoctorSite::SetUp();
        if (HasFatalFailure()) return;
        Run("INSERT INTO SAGLIK_OCAKLARI (BIRIM_KOD, BIRIM_ADI) VALUES ('013', 'KÖY SAĞLIK OCAĞI')");
        Run("INSERT INTO SERVIS (SERVIS_ID, SERVIS_ADI, TIP) VALUES (20, 'BİYOKİMYA', 'L')");
    }
    // The screen with the examined row of the patient selected and the page's tab open.
    void OnPage(int tab, int patient, const std::function<void(CDoktorForm&)>& act) {
        RunScreen([&](CDoktorForm& d) {
            const std::vector<int> patients = Ints(Page(d).m_lstMuayene, "HASTA_ID");
            const auto at = std::find(patients.begin(), patients.end(), patient);
            ASSERT_NE(at, patients.end());
            Select(Page(d).m_lstMuayene, (int)(at - patients.begin()));
            d.m_Tab.SelectTab(tab);
            ASSERT_EQ(d.m_Tab.GetCurSel(), tab);
            act(d);
        });
    }
    // A row's shown cells as "a|b|c" (columns of no width left out).
    static std::string Cells(CFListCtrl& list, int row) {
        std::string out;
        bool first = true;
        for (int c = 0; c < list.GetHeaderCtrl()->GetItemCount(); ++c) {
            if (list.GetColumnWidth(c) == 0) continue;
            if (!first) out += "|";
            first = false;
            out += list.GetItemText(row, c).GetString();
        }
        return out;
    }
};

using DoctorHistory = DoctorResults;

// Every given live line of the patient, in every centre, newest first, with
// its texts and referral from its own unit's row; lines of no known doctor,
// waiting, cancelled or of another patient are not listed. The chosen visit
// shows its drugs and diagnoses; the page reads again only for another line.
TEST_F(DoctorHistory, VisitsOfEveryCentreNewestFirstWithTheChosenVisitsDrugsAndDiagnoses) {
    Run("INSERT INTO SEVK_BOLUMLERI (BOLUM_ADI) VALUES ('DAHİLİYE')");
    const int dahiliye = LastId("SEVK_BOLUMLERI", "BOLUM_ID");
    const LineKey today = AddLine(Line().Given());
    const LineKey march = AddLine(Line().Given().At("2026-03-01 10:00:00"));
    const LineKey village = AddLine(Line().Given().Doctor(other).At("2026-02-10 11:00:00").LineUnit("013").FileUnit("013"));
    AddLine(Line().At("2026-03-02 10:00:00"));                                     // waiting
    const LineKey cancelled = AddLine(Line().Given().At("2026-03-03 10:00:00"));
    Run("UPDATE HASTA_FORM_ITEM SET IPTAL_FLG = 'E' WHERE ITEM_ID = " + Num(cancelled.itemId));
    AddLine(Line().Given().Doctor(999).At("2026-03-04 10:00:00"));                 // no such doctor
    AddLine(Line().Given().Patient(502).At("2026-03-05 10:00:00"));                // another patient
    struct Done {
        LineKey k;
        const char* when;
    };
    for (const Done& v : {Done{march, "2026-03-01 10:20:00"}, Done{village, "2026-02-10 11:30:00"}}) {
        CString sql;
        sql.Format("UPDATE HASTA_FORM_ITEM SET ISLEM_TARIHI = '%s' WHERE ITEM_ID = %d", v.when, v.k.itemId);
        Run(sql);
    }
    CString sql;
    sql.Format("INSERT INTO DOKTOR_TANI_TEDAVI_SEVK (BIRIM_KOD, FORM_ID, ITEM_ID, SIKAYET, TEDAVI, SEVK_BOLUM_ID, SEVK_NEDENI, "
               "SEVK_NOTLAR) VALUES ('012', %d, %d, 'ÖKSÜRÜK', 'ŞURUP', %d, 'İLERİ TETKİK', 'ACİL DEĞİL')",
               march.formId, march.itemId, dahiliye);
    Run(sql);
    // another unit's rows under the same numbers lend nothing
    sql.Format("INSERT INTO DOKTOR_TANI_TEDAVI_SEVK (BIRIM_KOD, FORM_ID, ITEM_ID, SIKAYET) VALUES ('013', %d, %d, 'YANLIŞ')",
               march.formId, march.itemId);
    Run(sql);
    Run("INSERT INTO ILACLAR (ILAC_ADI) VALUES ('PAROL')");
    Run("INSERT INTO ILACLAR (ILAC_ADI) VALUES ('AUGMENTİN')");
    for (const char* unitDrugDose : {"012|1|3x1", "012|2|2x1", "013|1|YANLIŞ"}) {
        const CString row(unitDrugDose);
        sql.Format("INSERT INTO DOKTOR_ILACLAR (BIRIM_KOD, FORM_ID, ITEM_ID, ILAC_ID, DOZAS) VALUES ('%s', %d, %d, %s, '%s')",
                   row.Left(3).GetString(), march.formId, march.itemId, row.Mid(4, 1).GetString(), row.Mid(6).GetString());
        Run(sql);
    }
    Run("INSERT INTO TESHISLER (KOD, TESHIS_ADI) VALUES ('J06.9', 'AKUT ÜST SOLUNUM YOLU ENFEKSİYONU')");
    sql.Format("INSERT INTO DOKTOR_TANI (BIRIM_KOD, FORM_ID, ITEM_ID, TESHIS_ID) VALUES ('012', %d, %d, %d)", march.formId,
               march.itemId, LastId("TESHISLER", "TESHIS_ID"));
    Run(sql);
    OnPage(4, 501, [&](CDoktorForm& d) {
        CDoktorHastaHistory& page = d.m_DoktorHastaHistory;
        CFListCtrl& visits = page.m_lstZiyaretler;
        ASSERT_EQ(Ints(visits, "ITEM_ID"), (std::vector<int>{today.itemId, march.itemId, village.itemId}));
        EXPECT_EQ(Cells(visits, 1), "01.03.2026|MERKEZ SAĞLIK OCAĞI|AYŞE KAYA|ÖKSÜRÜK|ŞURUP|DAHİLİYE|İLERİ TETKİK|ACİL DEĞİL");
        EXPECT_EQ(Cells(visits, 2), "10.02.2026|KÖY SAĞLIK OCAĞI|MEHMET DEMİR|||||");
        // the first visit is chosen: it has neither
        EXPECT_EQ(visits.GetSelectedItem(), 0);
        EXPECT_EQ(page.m_lstIlaclar.GetItemCount(), 0);
        Select(visits, 1);
        EXPECT_EQ(Column(page.m_lstIlaclar, "ILAC_ADI"), (std::vector<std::string>{"PAROL", "AUGMENTİN"}));
        EXPECT_EQ(Column(page.m_lstIlaclar, "DOZAS"), (std::vector<std::string>{"3x1", "2x1"}));
        EXPECT_EQ(Column(page.m_lstTanilar, "KOD"), (std::vector<std::string>{"J06.9"}));
        EXPECT_TRUE(TestHost::SavePng(d, (mexor_paths::ProgramFolder() + "/DoktorHastaHistory.png").GetString()));
        Select(visits, -1);
        EXPECT_EQ(page.m_lstIlaclar.GetItemCount(), 0);
        EXPECT_EQ(page.m_lstTanilar.GetItemCount(), 0);
        // back on the same examination line nothing is read again
        d.m_Tab.SelectTab(0);
        AddLine(Line().Given().At("2026-01-05 10:00:00"));
        d.m_Tab.SelectTab(4);
        EXPECT_EQ(visits.GetItemCount(), 3);
    });
    EXPECT_TRUE(host.BoxTexts().empty()) << host.BoxTexts().front().GetString();
}

class DoctorLab : public DoctorResults {
protected:
    void SetUp() override {
        DoctorResults::SetUp();
        if (HasFatalFailure()) return;
        for (const char* tube : {"1, 'SERUM', 1", "2, 'EDTA', 2", "3, 'İDRAR', 0", "4, 'HBA', 1002", "5, 'BAŞKA', 7"})
            Run(CString("SET IDENTITY_INSERT LAB_TUPLERI ON INSERT INTO LAB_TUPLERI (TUP_ID, ADI, FORM_TIP) VALUES (") +
                tube + ") SET IDENTITY_INSERT LAB_TUPLERI OFF");
    }
    struct Sample {
        int id;
        const char* delivered;  // null: not delivered
        const char* approved;   // null: not approved
        const char* services;   // HIZMET_SAYISI, null for NULL
        const char* resulted;   // SONUCLANAN_SAYISI
        int patient = 501;
        int tube = 1;
    };
    static void AddSample(const Sample& s) {
        CString sql;
        sql.Format("SET IDENTITY_INSERT LAB_ORNEKLERI ON "
                   "INSERT INTO LAB_ORNEKLERI (ORNEK_ID, BIRIM_KOD, HASTA_ID, TUP_ID, LABORATUAR_ID, TESLIM_TARIH, "
                   "ONAY_TARIH, HIZMET_SAYISI, SONUCLANAN_SAYISI) VALUES (%d, '012', %d, %d, 20, %s, %s, %s, %s) "
                   "SET IDENTITY_INSERT LAB_ORNEKLERI OFF",
                   s.id, s.patient, s.tube, Quoted(s.delivered).GetString(), Quoted(s.approved).GetString(),
                   s.services ? s.services : "NULL", s.resulted ? s.resulted : "NULL");
        Run(sql);
    }
    // A test of the sample: its service (with the laboratory's short name and
    // order when given) and result.
    int AddResult(int sample, const char* name, const char* kisaAdi, int siraNo, const char* bulgu, const char* min,
                  const char* max, const char* birim = "") {
        const int service = AddService(name, name, 2, 20);
        if (kisaAdi || siraNo) {
            CString sql;
            sql.Format("UPDATE SERVIS_HIZMET SET KISA_ADI = %s, SIRANO = %s WHERE SERVIS_ID = 20 AND HIZMET_ID = %d",
                       Quoted(kisaAdi).GetString(), siraNo ? Num(siraNo).GetString() : "NULL", service);
            Run(sql);
        } else {
            Run("DELETE FROM SERVIS_HIZMET WHERE HIZMET_ID = " + Num(service));
        }
        CString sql;
        sql.Format("INSERT INTO LAB_ORNEKLERI_ITEM (ORNEK_ID, BIRIM_KOD, HIZMET_ID, BULGU, MINIMUM, MAXIMUM, BIRIM) "
                   "VALUES (%d, '012', %d, %s, %s, %s, %s)",
                   sample, service, Quoted(bulgu).GetString(), Quoted(min).GetString(), Quoted(max).GetString(),
                   Quoted(birim).GetString());
        Run(sql);
        return service;
    }
    static void AddSubResult(int sample, int service, const char* name, int sira, const char* bulgu, const char* min,
                             const char* max) {
        CString sql;
        sql.Format("INSERT INTO LAB_HASHIZ_ALTGRUP (HIZMET_KOD_ID, SERVIS_ID, ADI, SIRA) VALUES (%d, 20, %s, %d)", service,
                   SqlText(name).GetString(), sira);
        Run(sql);
        sql.Format("INSERT INTO LAB_ORNEKLERI_ALTGRUP (ORNEK_ID, BIRIM_KOD, HIZMET_ID, ALT_GRUP_ID, BULGU, MINIMUM, MAXIMUM, "
                   "BIRIM) VALUES (%d, '012', %d, %d, %s, %s, %s, '')",
                   sample, service, LastId("LAB_HASHIZ_ALTGRUP", "ALT_GRUP_ID"), Quoted(bulgu).GetString(),
                   Quoted(min).GetString(), Quoted(max).GetString());
        Run(sql);
    }
    static void SelectSample(CDoktorHastaLabSonuc& page, int ornekId) {
        const std::vector<int> ids = Ints(page.m_lstOrnekler, "ORNEK_ID");
        const auto at = std::find(ids.begin(), ids.end(), ornekId);
        ASSERT_NE(at, ids.end()) << ornekId;
        Select(page.m_lstOrnekler, (int)(at - ids.begin()));
    }
};

// Samples of today whatever their state, and approved ones of any day,
// newest first; each with its state. A sample that is not approved shows
// only the notice.
TEST_F(DoctorLab, SamplesOfTodayOrApprovedWithTheirState) {
    AddLine(Line().Given());
    AddSample({101, "2026-03-09 08:00:00", nullptr, "3", "1"});
    AddSample({102, "2026-03-09 08:10:00", nullptr, "2", "2"});
    AddSample({103, "2026-03-09 08:20:00", nullptr, nullptr, "0"});
    AddSample({104, "2026-03-09 08:30:00", nullptr, "2", "0"});
    AddSample({105, "2026-03-08 16:00:00", nullptr, "2", "2"});                 // yesterday, not approved
    AddSample({106, "2025-05-05 09:00:00", "2025-05-06 12:00:00", "1", "1"});  // approved last year
    AddSample({107, nullptr, "2026-03-09 09:00:00", "1", "1"});                // not delivered
    AddSample({108, "2026-03-09 08:40:00", nullptr, "1", "0", 502});           // another patient
    OnPage(5, 501, [&](CDoktorForm& d) {
        CDoktorHastaLabSonuc& page = d.m_DoktorHastaLabSonuc;
        EXPECT_EQ(Ints(page.m_lstOrnekler, "ORNEK_ID"), (std::vector<int>{104, 103, 102, 101, 106}));
        EXPECT_EQ(Column(page.m_lstOrnekler, "DURUM"),
                  (std::vector<std::string>{"Beklemede", "Sonuç Çıkmış / Onay Eksik", "Sonuç Çıkmış / Onay Eksik",
                                            "Çalışılıyor", "Onaylanmış"}));
        EXPECT_EQ(Column(page.m_lstOrnekler, "SERVIS_ADI")[0], "BİYOKİMYA");
        SelectSample(page, 101);
        ASSERT_EQ(page.m_lstSonuclar.GetItemCount(), 1);
        EXPECT_EQ(page.m_lstSonuclar.GetItemText(0, 0), "Seçili Örnek Onaylanmadığı için Sonuç Gösterilmiyor");
        EXPECT_EQ(page.m_lstSonuclar.GetItemColor(0), 3);
        EXPECT_EQ(page.m_lstSonuclar.GetCellEdge(0, 0), BF_BOTTOM);
        EXPECT_TRUE(TestHost::SavePng(d, (mexor_paths::ProgramFolder() + "/DoktorHastaLabSonucBekleyen.png").GetString()));
    });
    EXPECT_TRUE(host.BoxTexts().empty()) << host.BoxTexts().front().GetString();
}

// An approved sample's tests in the laboratory's order (none first), each
// test with sub-parameters as their heading: flags by the limits (the
// maximum itself is high, the minimum is not low; a text that is no number
// reads as 0; no limit, no flag), negative and positive by their words.
TEST_F(DoctorLab, AnApprovedSamplesResultsAreFlaggedByTheirLimits) {
    AddLine(Line().Given());
    AddSample({106, "2025-05-05 09:00:00", "2025-05-06 12:00:00", "9", "9"});
    AddResult(106, "GLUKOZ", "", 1, "110", "70", "110", "mg/dL");
    AddResult(106, "ÜRE", "BUN", 2, "10", "10", "50");
    AddResult(106, "KREATİNİN", nullptr, 3, "0.4", "0.6", "1.2");
    AddResult(106, "HBsAg", nullptr, 4, "negatif", "", "");
    AddResult(106, "ANTİ HCV", nullptr, 5, "pozitif", "", "");
    AddResult(106, "CRP", nullptr, 6, "abc", "1", "5");
    const int hemogram = AddResult(106, "HEMOGRAM", nullptr, 7, "OK", "", "");
    AddSubResult(106, hemogram, "RBC", 3, "4.5", "4", "6");
    AddSubResult(106, hemogram, "WBC", 1, "12", "4", "10");
    AddSubResult(106, hemogram, ".", 2, "", "", "");
    AddResult(106, "TSH", nullptr, 8, "", "0.4", "4");
    AddResult(106, "KAN GRUBU", nullptr, 0, "a rh+", "", "");  // no order of the laboratory
    OnPage(5, 501, [&](CDoktorForm& d) {
        CDoktorHastaLabSonuc& page = d.m_DoktorHastaLabSonuc;
        CFListCtrl& r = page.m_lstSonuclar;
        struct Row {
            const char* cells;
            int colour;  // -1: the list's own
        };
        const Row rows[] = {
            {"KAN GRUBU||A RH+|||", -1},
            {"GLUKOZ|H|110|mg/dL|70|110", 1},
            {"BUN||10||10|50", -1},
            {"KREATİNİN|L|0.4||0.6|1.2", 1},
            {"HBsAg||NEGATİF|||", 9},
            {"ANTİ HCV|H|POZİTİF|||", 1},
            {"CRP|L|ABC||1|5", 1},
            {"HEMOGRAM|||||", 9},
            {"        WBC|H|12||4|10", 1},
            {"|||||", -1},
            {"        RBC||4.5||4|6", -1},
            {"TSH||||0.4|4", -1},
        };
        ASSERT_EQ(r.GetItemCount(), (int)(sizeof rows / sizeof rows[0]));
        for (int i = 0; i < r.GetItemCount(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Cells(r, i), rows[i].cells);
            if (rows[i].colour >= 0) EXPECT_EQ(r.GetItemColor(i), rows[i].colour);
        }
        EXPECT_TRUE(TestHost::SavePng(d, (mexor_paths::ProgramFolder() + "/DoktorHastaLabSonuc.png").GetString()));
    });
}

// "Yazdır" opens the result form of the sample's tube kind for the sample
// with the print-on-open flag: the form prints the sample's page (the
// laboratory's title by the kind) and closes; another kind opens nothing.
TEST_F(DoctorLab, PrintOpensTheResultFormOfTheTubesKind) {
    ASSERT_EQ(mexor_test::SpoolerProblem(), "");
    mexor_test::TestQueue queue;
    ASSERT_EQ(queue.Error(), "");
    CPrinterDC::Kept().device.Empty();
    AddLine(Line().Given());
    struct Case {
        int sample;
        int tube;
        const char* title;  // null: no form
        const char* heading;
    };
    const Case cases[] = {
        {201, 3, "BİYOKİMYA LABORATUARI", "HL"},     {202, 1, "BİYOKİMYA LABORATUARI", "HL"},
        {203, 2, "HEMATOLOJİ LABORATUARI", "HL"},    {204, 4, "BİYOKİMYA LABORATUARI", "Area"},
        {205, 5, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        Sample s{c.sample, "2026-03-09 08:00:00", "2026-03-09 09:00:00", "1", "1"};
        s.tube = c.tube;
        AddSample(s);
        AddResult(c.sample, "GLUKOZ", nullptr, 1, "90", "70", "110");
    }
    const UINT kPrintDialog = 1538, kPrintDialogPrinter = 1139;
    auto takeQueue = [&] {
        host.OnModal(kPrintDialog, [&](CDialog& p) {
            auto* printers = static_cast<CComboBox*>(p.GetDlgItem(kPrintDialogPrinter));
            TestHost::Choose(p, kPrintDialogPrinter, printers->FindStringExact(-1, queue.Name()));
            TestHost::Press(p, IDOK);
        });
    };
    OnPage(5, 501, [&](CDoktorForm& d) {
        CDoktorHastaLabSonuc& page = d.m_DoktorHastaLabSonuc;
        Select(page.m_lstOrnekler, -1);
        TestHost::Press(page, IDC_DLS_YAZDIR);
        EXPECT_EQ(host.BoxTexts(), std::vector<CString>{"Lütfen Önce Sol Tarafraki Listeden Bir Satır Seçiniz"});
        size_t jobs = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.sample);
            const int modals = host.ModalCount();
            // the variant form asks for the printer each time
            if (c.title && (jobs == 0 || c.tube == 4)) takeQueue();
            SelectSample(page, c.sample);
            TestHost::Press(page, IDC_DLS_YAZDIR);
            if (!c.title) {
                EXPECT_EQ(host.ModalCount(), modals);
                continue;
            }
            ASSERT_EQ(queue.Jobs().size(), ++jobs);
            ASSERT_EQ(queue.WaitForOutput(), "");
            const std::string text = mexor_test::PdfText(queue.OutputFile());
            EXPECT_NE(text.find(c.title), std::string::npos) << text;
            EXPECT_NE(text.find(": " + std::to_string(c.sample)), std::string::npos) << text;
            EXPECT_NE(text.find(c.heading), std::string::npos) << text;
            // the hemogram and variant forms show sub-parameters only
            if (c.tube == 1 || c.tube == 3) EXPECT_NE(text.find("GLUKOZ"), std::string::npos) << text;
        }
    });
    EXPECT_EQ(host.BoxTexts().size(), 1u);
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}
}  // namespace
