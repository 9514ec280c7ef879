// The laboratory register: the view's one row per result, what the screen
// proposes, its checks, the detailed and the summary listing as printed
// through the tests' spooler (texts and their cells as recorded, the PDF
// read back), the page breaks, and the number and date the site
// parameters keep afterwards.
#include "LabSite.h"
#include "controls/PrinterDC.h"
#include "lab/definitions/LabProtokolDefteri.h"
#include "platform/gdi/TestPrinters.h"
#include <functional>
#include <string>

using namespace lab_site;

namespace {
const UINT kPrintDialog = 1538, kPrintDialogPrinter = 1139;

// A text of a recorded page and its cell.
struct Placed {
    CString text;
    int column, row;
};
using Page = std::vector<Placed>;

// The register with each page's texts kept, placed in cells of the 9-point font.
class RecordingRegister : public CLabProtokolDefteri {
public:
    std::vector<Page> pages;
    bool landscape = false;

protected:
    void OnRegisterStart(CPrinterDC& dc) override { dc.m_bRecordText = 1; }
    void OnRegisterPage(CPrinterDC& dc) override {
        landscape = dc.m_bLandscape != FALSE;
        Page page;
        for (INT_PTR i = 0; i < dc.m_arrTexts.GetSize(); ++i)
            page.push_back({dc.m_arrTexts[i], (int)dc.m_arrTextX[i] / dc.m_nCharWidth,
                            (int)dc.m_arrTextY[i] / dc.m_nCharHeight});
        pages.push_back(page);
    }
};

// Where the text stands on the page: "column,row"; "" when it is not there.
CString At(const Page& page, const char* text) {
    for (const Placed& p : page)
        if (p.text == text) {
            CString at;
            at.Format("%d,%d", p.column, p.row);
            return at;
        }
    return CString();
}
// The texts of one row of the page from a column on, left to right as printed.
Strings Row(const Page& page, int row, int fromColumn = 0) {
    Strings out;
    for (const Placed& p : page)
        if (p.row == row && p.column >= fromColumn) out.push_back(p.text);
    return out;
}

class Register : public LabSite {
protected:
    void SetUp() override {
        LabSite::SetUp();
        if (HasFatalFailure()) return;
        mexor_clock::SetClock(COleDateTime(2026, 3, 10, 9, 0, 0));
        Run("DELETE FROM PARAMETRELER");
        // every row is written
        Run("INSERT INTO PARAMETRELER (HASTANE_ADI, LAB_PROTOKOL_DEFTER_ENSON_SIRANO, LAB_PROTOKOL_DEFTER_ENSON_TARIH) "
            "VALUES ('A', 120, '2026-03-08 17:00:00'), ('B', 120, '2026-03-08 17:00:00')");
        Run("INSERT INTO ANLASMALI_KURUM (ANA_KURUM_ID, KURUM_ADI) VALUES (1, 'SOSYAL GÜVENLİK KURUMU ÇALIŞAN')");
        kurum = LastId("ANLASMALI_KURUM", "KURUM_ID");
        Run("INSERT INTO SERVIS (SERVIS_ID, SERVIS_ADI, TIP) VALUES (30, 'DAHİLİYE POLİKLİNİĞİ VE ACİL SERVİS', 'P')");
        AddPatient(1013, "MEHMET", "ŞAHİN", "22222222222");
        Run("UPDATE HASTA SET CINSIYET = 'E', DOGUM_TARIHI = NULL WHERE HASTA_ID = 1013");
        Run("INSERT INTO LAB_TUPLERI (ADI, SIRA) VALUES ('SARI KAPAK', 1), ('MOR KAPAK', 2)");
        sari = 1;
        mor = 2;
        glu = AddTest("GLU", "GLUKOZ");
        ure = AddTest("URE", "ÜRE");
        hmg = AddTest("901620", "HEMOGRAM", nullptr, nullptr, 21);
        Run("INSERT INTO LAB_TUP_HIZMET (TUP_ID, HIZMET_ID, SIRANO) VALUES (1, " + SqlInt(ure) + ", 1), (1, " +
            SqlInt(glu) + ", 2), (2, " + SqlInt(hmg) + ", 1)");
        Run("INSERT INTO LAB_HASHIZ_ALTGRUP (HIZMET_KOD_ID, ADI, SIRA) VALUES (" + SqlInt(hmg) + ", 'RBC', 2), (" +
            SqlInt(hmg) + ", 'WBC', 1)");
    }
    void TearDown() override {
        CPrinterDC::Kept().device.Empty();
        LabSite::TearDown();
    }
    // A sample of unit 012 with its file; approved when `approved` is given.
    int AddSample(int sample, int patient, const char* accepted, const char* approved, int institution = 0) {
        const int form = AddFile(patient, COleDateTime(2026, 3, 9, 8, 0, 0), "P", "A");
        Run("UPDATE HASTA_FORM SET KURUM_ID = " + SqlInt(institution) + " WHERE FORM_ID = " + SqlInt(form));
        CString sql;
        sql.Format("SET IDENTITY_INSERT LAB_ORNEKLERI ON "
                   "INSERT INTO LAB_ORNEKLERI (ORNEK_ID, BIRIM_KOD, HASTA_ID, FORM_ID, TUP_ID, ISTEYEN_SERVIS_ID, "
                   "KABUL_TARIHI, ONAY_TARIH) VALUES (%d, '012', %d, %d, %d, 30, %s, %s) "
                   "SET IDENTITY_INSERT LAB_ORNEKLERI OFF",
                   sample, patient, form, sari, SqlText(accepted).GetString(), Quoted(approved).GetString());
        Run(sql);
        return form;
    }
    void AddResult(int sample, int test, int tube, const char* result, const char* unit, const char* approved,
                   const char* text = "") {
        CString sql;
        sql.Format("INSERT INTO LAB_ORNEKLERI_ITEM (ORNEK_ID, BIRIM_KOD, HIZMET_ID, TUP_ID, BULGU, TEXT_BULGU, BIRIM, "
                   "ONAY_TARIHI) VALUES (%d, '012', %d, %d, %s, %s, %s, %s)",
                   sample, test, tube, SqlText(result).GetString(), SqlText(text).GetString(),
                   SqlText(unit).GetString(), Quoted(approved).GetString());
        Run(sql);
    }
    void AddSubResult(int sample, int test, const char* name, const char* result, const char* unit) {
        CString sql;
        sql.Format("INSERT INTO LAB_ORNEKLERI_ALTGRUP (ORNEK_ID, BIRIM_KOD, HIZMET_ID, ALT_GRUP_ID, BULGU, BIRIM) "
                   "SELECT %d, '012', %d, ALT_GRUP_ID, %s, %s FROM LAB_HASHIZ_ALTGRUP WHERE ADI = %s",
                   sample, test, SqlText(result).GetString(), SqlText(unit).GetString(), SqlText(name).GetString());
        Run(sql);
    }
    // The period's samples: 501 in two tubes, 502 with one result not yet
    // approved, 503 approved as a whole; 504 unapproved and 505 outside.
    void Period() {
        AddSample(501, 1012, "2026-03-09 08:10:00", nullptr, kurum);
        AddResult(501, glu, sari, "95", "mg/dL", "2026-03-09 12:00:00");
        AddResult(501, ure, sari, "30", "mg/dL", "2026-03-09 12:00:00", "Normal");
        AddResult(501, hmg, mor, "", "", "2026-03-09 12:00:00");
        AddSubResult(501, hmg, "WBC", "7.2", "10^3/uL");
        AddSubResult(501, hmg, "RBC", "4.5", "10^6/uL");
        AddSample(502, 1013, "2026-03-09 09:00:00", nullptr);
        AddResult(502, glu, sari, "101", "mg/dL", "2026-03-09 12:00:00");
        AddResult(502, ure, sari, "44", "mg/dL", nullptr);
        AddSample(503, 1012, "2026-03-09 10:00:00", "2026-03-09 13:00:00");
        AddResult(503, glu, sari, "88", "mg/dL", nullptr);
        AddSample(504, 1012, "2026-03-09 11:00:00", nullptr);
        AddResult(504, glu, sari, "77", "mg/dL", nullptr);
        AddSample(505, 1012, "2026-03-10 08:00:00", "2026-03-10 09:00:00");
        AddResult(505, glu, sari, "66", "mg/dL", "2026-03-10 09:00:00");
    }
    // The screen, worked by the handler; the print dialog takes the test queue
    // (or is cancelled).
    void OpenRegister(RecordingRegister& dlg, std::function<void(CDialog&)> work, bool cancelPrinter = false) {
        host.OnModal(kPrintDialog, [this, cancelPrinter](CDialog& p) {
            ++printDialogs;
            if (cancelPrinter) return TestHost::Press(p, IDCANCEL);
            auto* list = static_cast<CComboBox*>(p.GetDlgItem(kPrintDialogPrinter));
            ASSERT_NE(list, nullptr);
            TestHost::Choose(p, kPrintDialogPrinter, list->FindStringExact(-1, queue.Name()));
            TestHost::Press(p, IDOK);
        });
        host.OnModal(CLabProtokolDefteri::IDD, [work](CDialog& d) {
            work(d);
            TestHost::Press(d, IDCANCEL);
        });
        dlg.DoModal();
    }
    Strings Stored() {
        return Values("SELECT CONVERT(VARCHAR, LAB_PROTOKOL_DEFTER_ENSON_SIRANO) + ' ' + "
                      "CONVERT(VARCHAR(19), LAB_PROTOKOL_DEFTER_ENSON_TARIH, 120) FROM PARAMETRELER ORDER BY HASTANE_ADI");
    }
    // The first page of the last job as a picture to look at (pdftoppm adds ".png").
    void SavePagePng(const char* name) {
        mexor_test::RunForOutput({"pdftoppm", "-r", "60", "-png", "-singlefile", queue.OutputFile(), Png(name)});
    }
    static void Choose(CDialog& d, bool detailed, bool summary) {
        TestHost::Check(d, IDC_LPD_DETAYLI, detailed);
        TestHost::Check(d, IDC_LPD_OZET, summary);
    }
    mexor_test::TestQueue queue;
    TestHost host;
    int printDialogs = 0;
    int kurum = 0, sari = 0, mor = 0, glu = 0, ure = 0, hmg = 0;
};

// One row per result: each sub-parameter of a test that has them (and not
// the test's own row), the test itself otherwise, with the tube's, test's
// and sub-parameter's orders; approved by the test or by the whole sample.
TEST_F(Register, TheViewHasOneRowPerResult) {
    Period();
    EXPECT_EQ(Values("SELECT CONVERT(VARCHAR, ORNEK_ID) + ' ' + TUPADI + ' ' + ADI + ' ' + ISNULL(ALT_ADI, '-') + ' ' + "
                     "BULGU + ' ' + CONVERT(VARCHAR, TUPSIRA) + CONVERT(VARCHAR, HIZMETSIRA) + "
                     "CONVERT(VARCHAR, ALTGRUPSIRA) + ' ' + CASE WHEN ONAY_TARIH IS NULL THEN 'H' ELSE 'E' END "
                     "FROM LAB_ORNEKLERI_VIEW WHERE ORNEK_ID IN (501, 502, 503) "
                     "ORDER BY KABUL_TARIHI, ORNEK_ID, TUPSIRA, HIZMETSIRA, ALTGRUPSIRA"),
              (Strings{"501 SARI KAPAK ÜRE - 30 110 E", "501 SARI KAPAK GLUKOZ - 95 120 E",
                       "501 MOR KAPAK HEMOGRAM WBC 7.2 211 E", "501 MOR KAPAK HEMOGRAM RBC 4.5 212 E",
                       "502 SARI KAPAK ÜRE - 44 110 H", "502 SARI KAPAK GLUKOZ - 101 120 E",
                       "503 SARI KAPAK GLUKOZ - 88 120 E"}));
}

// The proposal from the stored number and day; the kind refused unless
// exactly one is ticked; a number that is no number; a period without an
// approved result and a cancelled printer choice store nothing.
TEST_F(Register, TheProposalAndTheRefusals) {
    ASSERT_EQ(mexor_test::SpoolerProblem(), "");
    ASSERT_EQ(queue.Error(), "");
    Period();
    CString number;
    COleDateTime from, to;
    RecordingRegister dlg;
    OpenRegister(
        dlg,
        [&](CDialog& d) {
            d.GetDlgItemText(IDC_LPD_SIRA_NO, number);
            dlg.m_Baslama.GetTime(from);
            dlg.m_Bitis.GetTime(to);
            TestHost::SavePng(d, Png("LabProtokolDefteri.png").c_str());
            TestHost::Press(d, IDOK);
            Choose(d, true, true);
            TestHost::Press(d, IDOK);
            Choose(d, false, true);
            TestHost::SetText(d, IDC_LPD_SIRA_NO, "12 a");
            TestHost::Press(d, IDOK);
            TestHost::SetText(d, IDC_LPD_SIRA_NO, "120");
            TestHost::Press(d, IDOK);  // the printer choice cancelled
            dlg.m_Baslama.SetTime(COleDateTime(2026, 3, 11, 0, 0, 0));
            dlg.m_Bitis.SetTime(COleDateTime(2026, 3, 12, 0, 0, 0));
            TestHost::Press(d, IDOK);
        },
        true);
    EXPECT_STREQ(number, "120");
    EXPECT_STREQ(from.Format("%d.%m.%Y %H:%M"), "09.03.2026 17:00");
    EXPECT_STREQ(to.Format("%d.%m.%Y %H:%M"), "09.03.2026 17:00");
    EXPECT_EQ(host.BoxTexts(), (Strings{"Döküm Tipini Seçiniz", "Döküm Tipini Seçiniz", kNoInteger,
                                        "Yazdırılacak Kayıt Bulunamadı"}));
    EXPECT_EQ(printDialogs, 1);
    EXPECT_TRUE(dlg.pages.empty());
    EXPECT_EQ(Stored(), (Strings{"120 2026-03-08 17:00:00", "120 2026-03-08 17:00:00"}));
    // no stored day: both dates are the workstation's now
    Run("UPDATE PARAMETRELER SET LAB_PROTOKOL_DEFTER_ENSON_TARIH = NULL");
    RecordingRegister again;
    OpenRegister(again, [&](CDialog&) {
        again.m_Baslama.GetTime(from);
        again.m_Bitis.GetTime(to);
    });
    EXPECT_STREQ(from.Format("%d.%m.%Y %H:%M") + " " + to.Format("%d.%m.%Y %H:%M"), "10.03.2026 09:00 10.03.2026 09:00");
}

// The detailed listing, portrait: the title box, each sample's line and
// header (labels and values in their cells), its body under it: the tubes
// with an empty line before the second, a test with sub-parameters under its
// own heading, unapproved results left out. The numbers run from 120 and
// 123 is stored with the period's end; the next opening proposes the day after.
TEST_F(Register, TheDetailedListing) {
    ASSERT_EQ(mexor_test::SpoolerProblem(), "");
    ASSERT_EQ(queue.Error(), "");
    Period();
    // a reference of two lines: the view's further line is no further result
    Run("INSERT INTO LAB_AYRINTILI_REFERANS (KOD_ID, ALT_GRUP_ID, TEXT) VALUES (" + SqlInt(glu) + ", 0, 'Açlık: 70 - 100'), (" +
        SqlInt(glu) + ", 0, 'Tokluk: < 140')");
    const int form501 = Int("SELECT FORM_ID FROM LAB_ORNEKLERI WHERE ORNEK_ID = 501");
    RecordingRegister dlg;
    OpenRegister(dlg, [&](CDialog& d) {
        Choose(d, true, false);
        TestHost::Press(d, IDOK);
    });
    ASSERT_EQ(queue.WaitForOutput(), "");
    SavePagePng("LabProtokolDefteri-detayli");
    EXPECT_TRUE(host.BoxTexts().empty());
    ASSERT_EQ(dlg.pages.size(), 1u);
    EXPECT_FALSE(dlg.landscape);
    const Page& page = dlg.pages[0];
    EXPECT_NE(At(page, "LABORATUVAR KAYIT DEFTERİ"), "");
    // 501: its line at row 5, the header on rows 6 and 7
    EXPECT_EQ(Row(page, 6), (Strings{"No:", "120", "Kayıt Tarihi:", "09.03.2026 08:10", "Dosya No:",
                                     SqlInt(form501), "Örnek No:", "501", "Servis:",
                                     "DAHİLİYE POLİKLİNİĞİ VE ACİL SERVİS"}));
    for (const auto& [text, cell] : std::vector<std::pair<const char*, const char*>>{
             {"No:", "2,6"}, {"120", "7,6"}, {"Kayıt Tarihi:", "27,6"}, {"09.03.2026 08:10", "41,6"},
             {"Dosya No:", "62,6"}, {"Örnek No:", "87,6"}, {"501", "99,6"}, {"Servis:", "107,6"},
             {"Adı Soyadı:", "2,7"}, {"AYŞE ÇELİK", "16,7"}, {"D.Tarihi:", "62,7"}, {"17.05.1980", "74,7"},
             {"Cinsiyet:", "87,7"}, {"Kurum:", "107,7"}, {"SOSYAL GÜVENLİK KURUMU ÇA", "115,7"}})
        EXPECT_STREQ(At(page, text), cell) << text;
    // the body from row 9
    for (int row = 9; row <= 15; ++row) EXPECT_EQ(Row(page, row).size(), row == 11 || row == 13 ? 0u : 1u) << row;
    EXPECT_EQ(Row(page, 9), Strings{"SARI KAPAK:"});
    EXPECT_EQ(Row(page, 10), Strings{"ÜRE:30Normal mg/dL GLUKOZ:95 mg/dL "});
    EXPECT_EQ(Row(page, 12), Strings{"MOR KAPAK:"});
    EXPECT_EQ(Row(page, 14), Strings{"HEMOGRAM:"});
    EXPECT_EQ(Row(page, 15), Strings{"WBC:7.2 10^3/uL RBC:4.5 10^6/uL "});
    // 502 under it: its approved result only; 503 approved as a whole
    EXPECT_STREQ(At(page, "121"), "7,18");
    EXPECT_STREQ(At(page, "MEHMET ŞAHİN"), "16,19");
    EXPECT_EQ(Row(page, 19, 74), (Strings{"", "Cinsiyet:", "E", "Kurum:", ""})) << "no birth date, no institution";
    EXPECT_EQ(Row(page, 22), Strings{"GLUKOZ:101 mg/dL "});
    EXPECT_STREQ(At(page, "122"), "7,25");
    EXPECT_EQ(Row(page, 29), Strings{"GLUKOZ:88 mg/dL "});
    int headers = 0;
    for (const Placed& p : page) headers += p.text == "No:";
    EXPECT_EQ(headers, 3) << "504 and 505 are not listed";
    EXPECT_EQ(Stored(), (Strings{"123 2026-03-09 17:00:00", "123 2026-03-09 17:00:00"}));
    const std::string pdf = mexor_test::PdfText(queue.OutputFile());
    for (const char* text : {"LABORATUVAR KAYIT DEFTERİ", "Kayıt Tarihi:", "AYŞE ÇELİK", "MOR KAPAK:",
                             "WBC:7.2 10^3/uL RBC:4.5 10^6/uL", "MEHMET ŞAHİN", "GLUKOZ:88 mg/dL"})
        EXPECT_NE(pdf.find(text), std::string::npos) << text << "\n" << pdf;
    const auto [width, height] = mexor_test::PageMM(queue.OutputFile());
    EXPECT_LT(width, height) << "portrait";
    // the next printout follows on
    CString number;
    COleDateTime from;
    RecordingRegister next;
    OpenRegister(next, [&](CDialog& d) {
        d.GetDlgItemText(IDC_LPD_SIRA_NO, number);
        next.m_Baslama.GetTime(from);
    });
    EXPECT_STREQ(number, "123");
    EXPECT_STREQ(from.Format("%d.%m.%Y"), "10.03.2026");
}

// The summary, landscape: the title box higher up, the header on the same
// cells, the tubes of a sample once each beside it, the department cut to
// 25 characters; a typed number restarts the numbering.
TEST_F(Register, TheSummaryListing) {
    ASSERT_EQ(mexor_test::SpoolerProblem(), "");
    ASSERT_EQ(queue.Error(), "");
    Period();
    RecordingRegister dlg;
    OpenRegister(dlg, [&](CDialog& d) {
        Choose(d, false, true);
        TestHost::SetText(d, IDC_LPD_SIRA_NO, "7");
        TestHost::Press(d, IDOK);
    });
    ASSERT_EQ(queue.WaitForOutput(), "");
    SavePagePng("LabProtokolDefteri-ozet");
    ASSERT_EQ(dlg.pages.size(), 1u);
    EXPECT_TRUE(dlg.landscape);
    const Page& page = dlg.pages[0];
    EXPECT_STREQ(At(page, "7"), "7,4");
    EXPECT_STREQ(At(page, "DAHİLİYE POLİKLİNİĞİ VE A"), "115,4");
    EXPECT_EQ(Row(page, 4, 147), Strings{"SARI KAPAK, MOR KAPAK"});
    EXPECT_STREQ(At(page, "8"), "7,8") << "one line of tubes: two rows on";
    EXPECT_EQ(Row(page, 8, 147), Strings{"SARI KAPAK"});
    EXPECT_STREQ(At(page, "9"), "7,12");
    EXPECT_EQ(Stored(), (Strings{"10 2026-03-09 17:00:00", "10 2026-03-09 17:00:00"}));
    const auto [width, height] = mexor_test::PageMM(queue.OutputFile());
    EXPECT_GT(width, height) << "landscape";
    const std::string pdf = mexor_test::PdfText(queue.OutputFile());
    EXPECT_NE(pdf.find("SARI KAPAK, MOR KAPAK"), std::string::npos) << pdf;
}

// Many samples: the detailed listing goes on to an untitled page once its
// row passes 80, the summary to a titled one once its row passes 50; both
// continue at row 2.
TEST_F(Register, PageBreaks) {
    ASSERT_EQ(mexor_test::SpoolerProblem(), "");
    ASSERT_EQ(queue.Error(), "");
    for (int i = 0; i < 14; ++i) {
        CString accepted;
        accepted.Format("2026-03-09 08:%02d:00", i);
        AddSample(600 + i, 1012, accepted, "2026-03-09 12:00:00");
        AddResult(600 + i, glu, sari, "90", "mg/dL", nullptr);
    }
    struct Case {
        bool detailed;
        int pages;
        bool titleAgain;
        const char* firstNumberOnPage2;
        const char* itsCell;
    } cases[] = {
        // 7 rows a sample from row 4: the eleventh ends on row 80
        {true, 2, false, "131", "7,4"},
        // 4 rows a sample from row 2: the thirteenth's tubes on row 52
        {false, 2, true, "133", "7,5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detailed ? "detailed" : "summary");
        RecordingRegister dlg;
        OpenRegister(dlg, [&](CDialog& d) {
            TestHost::SetText(d, IDC_LPD_SIRA_NO, "120");
            dlg.m_Baslama.SetTime(COleDateTime(2026, 3, 9, 0, 0, 0));
            dlg.m_Bitis.SetTime(COleDateTime(2026, 3, 9, 0, 0, 0));
            Choose(d, c.detailed, !c.detailed);
            TestHost::Press(d, IDOK);
        });
        ASSERT_EQ(queue.WaitForOutput(), "");
        ASSERT_EQ(dlg.pages.size(), (size_t)c.pages);
        EXPECT_EQ(At(dlg.pages[1], "LABORATUVAR KAYIT DEFTERİ") != "", c.titleAgain);
        EXPECT_STREQ(At(dlg.pages[1], c.firstNumberOnPage2), c.itsCell);
        EXPECT_EQ(mexor_test::PdfInfo(queue.OutputFile(), "Pages:"), std::to_string(c.pages));
    }
}
}  // namespace
