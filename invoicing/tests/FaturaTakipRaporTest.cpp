// The tracking's printouts on the recorded texts of their pages (the view's
// class itself, on invoicing's resources): the six revenue reports with
// their checks, positions, page breaks, sub-totals and totals, and the cover
// letter with its customer choice, page and list totals.
#include "RecordedPage.h"
#include "TrackingSite.h"
#include "controls/PrinterDC.h"
#include "data/InstallSettings.h"
#include "invoicing/FaturaTakip.h"
#include "invoicing/FaturaTakipSozlesmeSec.h"
#include "platform/gdi/TestPrinters.h"
#include "platform/system/Paths.h"

namespace tracking_site {
namespace {
const int kReportPrintDialog = 1538, kReportPrinterList = 1139;
const UINT kCodeChoice = 145;

using recorded_page::Page;
using recorded_page::Printed;
using recorded_page::RowTexts;

// Stands in for the view in these tests: the report and letter code of the base class runs
// unchanged, and the two print hooks keep what each page holds. The using declaration makes
// OnInitialUpdate callable from the fixture, which opens the view itself.
class RecordingTakip : public CFaturaTakip {
public:
    using CFaturaTakip::OnInitialUpdate;
    // The pages of the last document in printing order, so its size is the page count. A press
    // that prints nothing never reaches OnPrintStart and leaves the old pages here; tests that
    // expect no printout therefore clear it first.
    std::vector<Page> pages;

protected:
    void OnPrintStart(CPrinterDC& dc) override {
        // Has to be set before the first page is drawn, as OnPrintPage reads the recorded texts
        // back from the same device context.
        dc.m_bRecordText = 1;
        pages.clear();
    }
    // Runs once for each finished page and stores the page's texts by value, so they stay readable
    // after the device context has gone on to the next page.
    void OnPrintPage(CPrinterDC& dc) override { pages.push_back(recorded_page::Recorded(dc)); }
};

// Where the text ends, and its row; -1 when it is not on the page.
int RightOf(const Page& page, const CString& text) {
    const Printed* c = recorded_page::Find(page, text);
    return c ? c->right : -1;
}
int RowOnPage(const Page& page, const CString& text) {
    const Printed* c = recorded_page::Find(page, text);
    return c ? c->row : -1;
}
// The last row of the page that holds a text.
int LastRow(const Page& page) {
    // Starting at -1 makes a page without any text give -1, which cannot be taken for a text on
    // row 0.
    int last = -1;
    for (const Printed& c : page) last = std::max(last, c.row);
    return last;
}

// Adds income codes, districts and a few invoice lines to the site of the base class, chosen so
// that every expected amount can be worked out by hand. A test first checks m_queue.Error(), then
// changes its data if needed, opens the view with Takip() and prints through Print(), which hands
// back the recorded pages.
class FaturaTakipRapor : public TrackingSite {
protected:
    void SetUp() override {
        TrackingSite::SetUp();
        // A fatal failure in the base SetUp leaves that function alone; without this check the
        // statements below would run on a site that is half prepared.
        if (HasFatalFailure()) return;
        ASSERT_EQ(mexor_test::SpoolerProblem(), "");
        // The kept printer device outlives a single test, so it is emptied here and again in
        // TearDown; a printer chosen in one test must not carry over into the next.
        CPrinterDC::Kept().device.Empty();
        // Code 1 serves both institutions, codes 2 and 3 split the services, and code 4 is given
        // to nothing, which yields the line without an amount. Explicit IDs need IDENTITY_INSERT,
        // which holds for the session and for one table at a time, so it is switched on and off
        // within one batch. The second district belongs to another IL_ID and must stay out of the
        // view's district list.
        Run({"SET IDENTITY_INSERT GELIR_KODLARI ON "
             "INSERT INTO GELIR_KODLARI (ID, KOD, ACIKLAMA, TIP) VALUES (1, '600.01', 'Kurum Geliri', 'K') "
             "INSERT INTO GELIR_KODLARI (ID, KOD, ACIKLAMA, TIP) VALUES (2, '600.02', 'Muayene Geliri', 'H') "
             "INSERT INTO GELIR_KODLARI (ID, KOD, ACIKLAMA, TIP) VALUES (3, '600.03', 'Tahlil Geliri', 'H') "
             "INSERT INTO GELIR_KODLARI (ID, KOD, ACIKLAMA, TIP) VALUES (4, '600.04', 'Boş Kod', 'H') "
             "SET IDENTITY_INSERT GELIR_KODLARI OFF",
             "UPDATE ANLASMALI_KURUM SET GELIR_KOD_ID = 1, GELIR_600_KOD_ID = 2, KURUM_KOD = 'SUBE' WHERE KURUM_ID = 11",
             "UPDATE ANLASMALI_KURUM SET GELIR_KOD_ID = 1, GELIR_600_KOD_ID = 3, KURUM_KOD = 'BEL' WHERE KURUM_ID = 20",
             "UPDATE HIZMETLER SET GELIR_KOD_ID = 2 WHERE KOD_ID IN (1, 3, 4)",
             "UPDATE HIZMETLER SET GELIR_KOD_ID = 3 WHERE KOD_ID IN (2, 32851)",
             "INSERT INTO ILCELER (ILCE_ID, IL_ID, ADI) VALUES (7201, 72, 'Merkez')",
             "INSERT INTO ILCELER (ILCE_ID, IL_ID, ADI) VALUES (3401, 34, 'Başka İl')",
             "UPDATE SAGLIK_OCAKLARI SET ILCE_ID = 7201 WHERE BIRIM_KOD = '001'"});
        // The last argument is the amount of the whole line, not the unit price: 2 pieces at "7"
        // are later expected as 3,50 each. These lines add 12.50 + 0 + 7 = 19.50 to the 100.00
        // already on the bundled invoice, giving the 119,50 of the reports. The line of 1000
        // belongs to the other office and would show up in the totals at once if the directorate
        // were not respected.
        ItemOf(kBundled, m_a, "001", bundle_site::kDisMuayene, 1, "12.5");
        ItemOf(kBundled, m_a, "001", bundle_site::kSevk, 0, "0");
        ItemOf(kBundled, m_b, "001", bundle_site::kHaric, 2, "7");
        ItemOf(kOtherOffice, m_a, "001", bundle_site::kMuayene, 1, "1000");
    }
    void TearDown() override {
        // The view has to go before the base class takes down the site it works on. There is no
        // delete, because an MFC view frees itself when its window is destroyed. The pointer is
        // null when a test never opened the view.
        if (m_takip) m_takip->DestroyWindow();
        m_takip = nullptr;
        CPrinterDC::Kept().device.Empty();
        TrackingSite::TearDown();
    }
    // The view's class on this program's resources, shown in the host's
    // frame, listing the invoices as it opens.
    RecordingTakip& Takip() {
        // Makes this module's resources current until the function returns, so it must come before
        // Create, which loads the view's dialog template.
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        m_takip = new RecordingTakip;
        EXPECT_TRUE(m_takip->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1300, 760), main,
                                    AFX_IDW_PANE_FIRST + 9, nullptr));
        // MFC calls this when a frame is set up through a document template; the view is created
        // directly here, so the call is made by hand, after the window exists.
        m_takip->OnInitialUpdate();
        ChooseText(*m_takip, IDC_FTK_MUDURLUK, "Döner Sermaye Müdürlüğü");
        TestHost::Press(*m_takip, IDC_FTK_GOSTER);
        return *m_takip;
    }
    // The button pressed with the test queue chosen in the printer dialog.
    std::vector<Page> Print(RecordingTakip& view, int button) {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        // The handler has to be registered before the button is pressed, since the press runs the
        // dialog modally and comes back only after it is closed.
        host.OnModal(kReportPrintDialog, [this](CDialog& p) {
            auto* list = static_cast<CComboBox*>(p.GetDlgItem(kReportPrinterList));
            ASSERT_NE(list, nullptr);
            // The queue is looked up by its exact name because its position in the list depends on
            // the printers installed on the machine.
            TestHost::Choose(p, kReportPrinterList, list->FindStringExact(-1, m_queue.Name()));
            TestHost::Press(p, IDOK);
        });
        view.pages.clear();
        TestHost::Press(view, button);
        return view.pages;
    }
    // The last printed document's first page as a picture beside the program, to look at.
    void SavePage(const char* name) {
        // The spooler writes its output in the background, so the file may be incomplete until
        // this returns. A failure here ends SavePage alone and the calling test goes on.
        ASSERT_EQ(m_queue.WaitForOutput(), "");
        // With -singlefile pdftoppm converts just the first page and adds .png to the given name
        // without a page number.
        mexor_test::RunForOutput({"pdftoppm", "-r", "60", "-png", "-singlefile", m_queue.OutputFile(),
                                  (mexor_paths::ProgramFolder() + "/" + name).GetString()});
    }
    // The query must name its column S and convert it to text. The result has the database's
    // decimal point ("112.00"), while the printouts use a comma. No row at all gives an empty
    // string.
    static CString Sum(const char* sql) {
        const std::vector<CString> v = mexor_site::Stored(sql, {"S"});
        return v.empty() ? CString() : v.front();
    }

    mexor_test::TestQueue m_queue;
    // Not owned by the fixture; valid from Takip() until TearDown destroys the window.
    RecordingTakip* m_takip = nullptr;
};

// Institutions 11 and 20 share income code 1, so their invoices are expected in a single line, and
// the totals repeat that line's figures.
TEST_F(FaturaTakipRapor, TheInstitutionsReportItsCountsAndItsCheck) {
    ASSERT_EQ(m_queue.Error(), "");
    RecordingTakip& view = Takip();
    std::vector<Page> pages = Print(view, IDC_FTK_RAPOR_KURUM);
    ASSERT_EQ(pages.size(), 1u);
    const Page& page = pages[0];
    const int tc = RowOnPage(page, "T.C");
    EXPECT_GE(tc, 2);
    EXPECT_EQ(RowOnPage(page, "SAĞLIK BAKANLIĞI"), tc + 1);
    EXPECT_EQ(RowOnPage(page, "Döner Sermaye Müdürlüğü"), tc + 2);
    // Together with the lower bound above, this lets the three title lines start anywhere from row
    // 2 to row 5 while keeping them in order and directly below one another.
    EXPECT_LE(tc + 2, 7);
    EXPECT_EQ(RowTexts(page, 5).back(), "Dönem:01.03.2026- 31.03.2026");
    EXPECT_EQ(RightOf(page, "Dönem:01.03.2026- 31.03.2026"), 113);
    EXPECT_NE(recorded_page::Find(page, "GELİR DAĞILIMI"), nullptr);
    EXPECT_EQ(RowTexts(page, 10),
              (std::vector<CString>{"Gelir Kodu", "Adı", "Toplam Sayı", "Sevkli Sayı", "Toplam"}));
    EXPECT_EQ(RightOf(page, "Toplam Sayı"), 73);
    // files A and B of 801, A's referral; 100 + 10 + 2 of the listed institutions' invoices
    EXPECT_EQ(RowTexts(page, 12), (std::vector<CString>{"600.01", "Kurum Geliri", "2", "1", "112,00"}));
    EXPECT_EQ(RowTexts(page, 14), (std::vector<CString>{"TOPLAM:    2", "TOPLAM:    1", "TOPLAM:    112,00"}));
    EXPECT_EQ(RightOf(page, "TOPLAM:    112,00"), 113);
    EXPECT_EQ(Sum("SELECT S = CONVERT(VARCHAR(30), SUM(FAT_TUTAR)) FROM FATURA WHERE FATURA_ID IN (801, 802, 807)"),
              "112.00");
    SavePage("RaporKurumlaraGore");

    // an institution without income code: the list of them, nothing printed
    Run({"UPDATE ANLASMALI_KURUM SET GELIR_KOD_ID = 0 WHERE KURUM_ID = 20"});
    std::vector<CString> missing;
    CString caption;
    host.OnModal(kCodeChoice, [&](CDialog& c) {
        // The caption and the list are copied while the dialog is open, as its controls are gone
        // by the time the checks below run.
        c.GetWindowText(caption);
        missing = mexor_site::Column(c, 1006, 0);
        TestHost::Press(c, IDCANCEL);
    });
    view.pages.clear();
    TestHost::Press(view, IDC_FTK_RAPOR_KURUM);
    EXPECT_TRUE(view.pages.empty());
    EXPECT_EQ(caption, "Gelir Kodu Belli Olmayanlar");
    // BEL is the KURUM_KOD given to institution 20 in SetUp. Institution 11 still has its code and
    // must not be in the list.
    EXPECT_EQ(missing, std::vector<CString>{"BEL"});
    EXPECT_EQ(host.BoxTexts(), std::vector<CString>{"Gelir Kodu Belli Olmayan Kurumlar Var"});

    // no invoice listed: the head and headings alone
    Run({"UPDATE ANLASMALI_KURUM SET GELIR_KOD_ID = 1 WHERE KURUM_ID = 20"});
    TestHost::SetText(view, IDC_FTK_FATURA_NO, "999");
    // The typed number takes effect when the list is filled again, and the report works on the
    // listed invoices; no invoice has the number 999.
    TestHost::Press(view, IDC_FTK_GOSTER);
    pages = Print(view, IDC_FTK_RAPOR_KURUM);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(RowTexts(pages[0], 10).size(), 5u);
    // The total stands one empty row below the lines: with one line on row 12 it is on row 14,
    // with none it moves up to row 13.
    EXPECT_EQ(RowTexts(pages[0], 13), (std::vector<CString>{"TOPLAM:    0", "TOPLAM:    0", "TOPLAM:    0,00"}));
    EXPECT_TRUE(TestHost::SavePng(view, (mexor_paths::ProgramFolder() + "/FaturaTakipRapor.png").GetString()));
}

// The first report groups invoice lines by the code of their service: 60 + 12.50 + 0 = 72,50 and
// 40 + 7 = 47,00. The second groups whole invoices by the institution's GELIR_600_KOD_ID: 100 + 10
// = 110,00 for institution 11 and 2,00 for institution 20. The totals differ for that reason,
// 119,50 against 112,00.
TEST_F(FaturaTakipRapor, TheServicesReportsAddUpTheirLines) {
    ASSERT_EQ(m_queue.Error(), "");
    RecordingTakip& view = Takip();
    const struct {
        int button;
        std::vector<CString> amounts;
        CString total;
    } reports[] = {
        {IDC_FTK_RAPOR_HIZMET, {"72,50", "47,00"}, "TOPLAM:    119,50"},
        {IDC_FTK_RAPOR_HIZMET2, {"110,00", "2,00"}, "TOPLAM:    112,00"},
    };
    for (const auto& r : reports) {
        SCOPED_TRACE(r.button);
        const std::vector<Page> pages = Print(view, r.button);
        ASSERT_EQ(pages.size(), 1u);
        const Page& page = pages[0];
        EXPECT_EQ(RowTexts(page, 10), (std::vector<CString>{"Gelir Kodu", "Adı", "Tutar"}));
        EXPECT_EQ(RowTexts(page, 12), (std::vector<CString>{"600.02", "Muayene Geliri", r.amounts[0]}));
        EXPECT_EQ(RowTexts(page, 13), (std::vector<CString>{"600.03", "Tahlil Geliri", r.amounts[1]}));
        EXPECT_EQ(RowTexts(page, 14), (std::vector<CString>{"600.04", "Boş Kod"}));  // no amount of its own
        EXPECT_EQ(RowTexts(page, 16), std::vector<CString>{r.total});
        EXPECT_EQ(RightOf(page, r.total), 126);
        SavePage(r.button == IDC_FTK_RAPOR_HIZMET ? "RaporHizmetlereGore" : "RaporHizmetlereGore2");
    }
    EXPECT_EQ(Sum("SELECT S = CONVERT(VARCHAR(30), SUM(TUTAR)) FROM FATURA_ITEM WHERE FATURA_ID = 801"), "119.50");

    // The missing code is NULL here and 0 in the institutions' test; both have to count as no
    // code.
    Run({"UPDATE HIZMETLER SET GELIR_KOD_ID = NULL WHERE KOD_ID = 32851"});
    std::vector<CString> missing;
    host.OnModal(kCodeChoice, [&](CDialog& c) {
        missing = mexor_site::Column(c, 1006, 0);
        TestHost::Press(c, IDCANCEL);
    });
    view.pages.clear();
    TestHost::Press(view, IDC_FTK_RAPOR_HIZMET);
    EXPECT_TRUE(view.pages.empty());
    EXPECT_EQ(missing, std::vector<CString>{"999100"});
    EXPECT_EQ(host.BoxTexts(), std::vector<CString>{"Gelir Kodu Belli Olmayan Hizmetler Var"});
}

// Two codes of three and two services: rows 1 to 5 on two pages, each code
// with its sub-total; the unit price of a quantity of 0 is empty.
TEST_F(FaturaTakipRapor, TheTestsByIncomeCodeOnAPageEach) {
    ASSERT_EQ(m_queue.Error(), "");
    RecordingTakip& view = Takip();
    const std::vector<Page> pages = Print(view, IDC_FTK_RAPOR_GELIR_TETKIK);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(RowTexts(pages[0], 8), std::vector<CString>{"600.02  - Muayene Geliri"});
    EXPECT_EQ(RowTexts(pages[0], 10), (std::vector<CString>{"Sıra", "Kodu", "Adı", "Adet", "Birim Fiyat", "Tutar"}));
    EXPECT_EQ(RowTexts(pages[0], 12), (std::vector<CString>{"1", "520030", "Muayene", "6", "10,00", "60,00"}));
    EXPECT_EQ(RowTexts(pages[0], 13), (std::vector<CString>{"2", "520040", "Diş Muayenesi", "1", "12,50", "12,50"}));
    EXPECT_EQ(RowTexts(pages[0], 14), (std::vector<CString>{"3", "520050", "Sevk", "0", "0,00"}));
    // 60 + 12,50 + 0. On this page the sub-total is three rows below the last line, on the last
    // page two rows below it (13 to 15).
    EXPECT_EQ(RowTexts(pages[0], 17), std::vector<CString>{"TOPLAM:    72,50"});
    EXPECT_EQ(RightOf(pages[0], "TOPLAM:    72,50"), 120);
    EXPECT_EQ(RowTexts(pages[1], 8), std::vector<CString>{"600.03  - Tahlil Geliri"});
    // The numbering runs on across the codes, so the second page starts with 4 and not with 1.
    EXPECT_EQ(RowTexts(pages[1], 12), (std::vector<CString>{"4", "901620", "Hemogram", "2", "20,00", "40,00"}));
    EXPECT_EQ(RowTexts(pages[1], 13), (std::vector<CString>{"5", "999100", "Hariç", "2", "3,50", "7,00"}));
    EXPECT_EQ(RowTexts(pages[1], 15), std::vector<CString>{"TOPLAM:    47,00"});
    // Nothing follows the last sub-total; this report has no grand total.
    EXPECT_EQ(LastRow(pages[1]), 15);
    SavePage("RaporGelirKodlarinaGoreTetkik");
}

// The filters narrow the lines and name themselves in the head; a row on 59
// continues on row 12 of a new page with the next number.
TEST_F(FaturaTakipRapor, TheTestReportsFiltersAndItsPageBreak) {
    ASSERT_EQ(m_queue.Error(), "");
    RecordingTakip& view = Takip();
    ChooseText(view, IDC_FTK_ANA_KURUM, "SGK");
    ChooseText(view, IDC_FTK_ILCE, "Merkez");
    ChooseText(view, IDC_FTK_ASM, "Merkez ASM");
    EXPECT_EQ(mexor_site::ComboItems(*static_cast<CDialog*>(static_cast<CWnd*>(&view)), IDC_FTK_ILCE),
              std::vector<CString>{"Merkez"});
    std::vector<Page> pages = Print(view, IDC_FTK_RAPOR_TETKIK);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(RowTexts(pages[0], 8), std::vector<CString>{"KURUM : SGK"});
    EXPECT_EQ(RowTexts(pages[0], 6).back(), "İLÇE ADI:Merkez");
    EXPECT_EQ(RightOf(pages[0], "ASM:Merkez ASM"), 120);
    EXPECT_EQ(RowTexts(pages[0], 12), (std::vector<CString>{"1", "520030", "Muayene", "6", "10,00", "60,00"}));
    // the doctor's invoice 804 has no institution; 810 is another directorate's, and not listed
    EXPECT_EQ(RowOnPage(pages[0], "TOPLAM:    119,50"), 18);
    SavePage("RaporTetkik");

    // 49 services: 48 rows on the first page, the 49th on row 12 of the next
    CString sql = "SET IDENTITY_INSERT HIZMETLER ON ";
    // The two-digit codes T01 to T49 sort as text in the same order as by number, so T48 and T49
    // are the last two either way.
    for (int i = 1; i <= 49; ++i) {
        CString one;
        one.Format("INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI, TUR_ID, FIYATI) VALUES (%d, 'T%02d', 'Tetkik %d', 1, 1) ",
                   1000 + i, i, i);
        sql += one;
    }
    // All inserts go out as one batch, since the IDENTITY_INSERT setting has to be in force for
    // each of them.
    Run({sql + "SET IDENTITY_INSERT HIZMETLER OFF"});
    for (int i = 1; i <= 49; ++i) ItemOf(kLastSecond, m_a, "042", 1000 + i, 1, "1");
    // Index -1 takes the earlier choice back. Left in place, the institution and district filters
    // would still narrow the lines; now the office alone decides, and the total of 49,00 shows
    // that just the 49 new lines were counted.
    TestHost::Choose(view, IDC_FTK_ANA_KURUM, -1);
    TestHost::Choose(view, IDC_FTK_ILCE, -1);
    ChooseText(view, IDC_FTK_ASM, "Kuzey ASM");
    pages = Print(view, IDC_FTK_RAPOR_TETKIK);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(RowTexts(pages[0], 59), (std::vector<CString>{"48", "T48", "Tetkik 48", "1", "1,00", "1,00"}));
    EXPECT_EQ(LastRow(pages[0]), 59);
    EXPECT_EQ(RowTexts(pages[1], 8).size(), 0u);
    EXPECT_EQ(RowTexts(pages[1], 12), (std::vector<CString>{"49", "T49", "Tetkik 49", "1", "1,00", "1,00"}));
    EXPECT_EQ(RowTexts(pages[1], 14), std::vector<CString>{"TOPLAM:    49,00"});
}

// The single line of 30 on the doctor's invoice makes up the whole report: one file, no referral.
// It has to be added before the view opens and lists the invoices.
TEST_F(FaturaTakipRapor, TheDoctorsTestsOfTheDirectorate) {
    ASSERT_EQ(m_queue.Error(), "");
    ItemOf(kDoctor, m_a, "001", bundle_site::kMuayene, 1, "30");
    RecordingTakip& view = Takip();
    std::vector<Page> pages = Print(view, IDC_FTK_RAPOR_DOKTOR);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(recorded_page::Find(pages[0], "DOKTOR TETKİKLERİ GELİR DAĞILIMI"), nullptr);
    EXPECT_EQ(RowTexts(pages[0], 12), (std::vector<CString>{"600.01", "Kurum Geliri", "1", "0", "30,00"}));
    EXPECT_EQ(RowTexts(pages[0], 14), (std::vector<CString>{"TOPLAM:    1", "TOPLAM:    0", "TOPLAM:    30,00"}));
    SavePage("RaporDoktorTetkikleri");
    // none in the period: nothing printed
    SetDate(view, IDC_FTK_TARIH1, COleDateTime(2026, 1, 1, 0, 0, 0));
    // The list is not refreshed after the dates change, so the report itself has to follow the
    // period in the date fields.
    SetDate(view, IDC_FTK_TARIH2, COleDateTime(2026, 1, 31, 0, 0, 0));
    view.pages.clear();
    TestHost::Press(view, IDC_FTK_RAPOR_DOKTOR);
    EXPECT_TRUE(view.pages.empty());
    // The one dialog counted is the printer dialog of the first print; the second press must stop
    // before asking for a printer.
    EXPECT_EQ(host.ModalCount(), 1) << "no printer asked for";
}

// --- the cover letter

class OnYazi : public FaturaTakipRapor {
protected:
    // Invoices 811.. of institution 20 in March, without bundle, of 1,00
    // each, as 807 becomes.
    void MoreOfBelediye(int count, int first = 811) {
        // With 807 also at 1,00 every invoice of this customer counts 1, so a total in the letter
        // equals its number of rows. A count of 29 gives 811 to 839 plus 807, 30 rows in all.
        Run({"UPDATE FATURA SET FAT_TUTAR = 1 WHERE FATURA_ID = 807"});
        for (int i = 0; i < count; ++i)
            Invoice(first + i, "K", 20, "2026-03-12 10:00:00", "1", "1", "NULL", "", 0, "ADMIN");
    }
    // The letter for the customer, chosen when asked.
    std::vector<Page> Letter(RecordingTakip& view, const char* customer, bool* asked = nullptr) {
        // Registered even where no question is expected: the flag then simply stays false, which
        // is how a test tells that nothing was asked. The handler writes through the caller's
        // pointer, so the flag must live until the letter is printed.
        host.OnModal(IDD_FATURA_TAKIP_SOZLESME_SEC, [=](CDialog& d) {
            if (asked) *asked = true;
            CComboBox& list = mexor_site::ComboOf(d, IDC_FSS_SOZLESME);
            EXPECT_EQ(list.GetCurSel(), 0);
            // An exact match is needed for names such as "O'Neil %50 [Belediye]", whose quote,
            // percent sign and brackets have a meaning in SQL and must come through unchanged.
            TestHost::Choose(d, IDC_FSS_SOZLESME, list.FindStringExact(-1, customer));
            EXPECT_TRUE(TestHost::SavePng(d, (mexor_paths::ProgramFolder() + "/FaturaTakipSozlesmeSec.png").GetString()));
            TestHost::Press(d, IDOK);
        });
        return Print(view, IDC_FTK_ON_YAZI);
    }
};

TEST_F(OnYazi, OneCustomerAsksNothingAndTheHeadAndRows) {
    ASSERT_EQ(m_queue.Error(), "");
    CInstallSettings::Set("FATURA_ONYAZI_BANKA_SATIRI", "Ziraat Bankası Merkez Şube 123 nolu hesabına");
    RecordingTakip& view = Takip();
    // This number narrows the list to invoices 801 and 802, both of the same customer, so there is
    // nothing to choose between.
    TestHost::SetText(view, IDC_FTK_BALYA_NO, "60");
    TestHost::Press(view, IDC_FTK_GOSTER);
    bool asked = false;
    const std::vector<Page> pages = Letter(view, "SGK Döner Sermaye", &asked);
    // The setting is taken back before the first ASSERT on the pages, because a failing ASSERT
    // leaves the test and the bank line would stay set for the tests after it.
    CInstallSettings::Set("FATURA_ONYAZI_BANKA_SATIRI", nullptr);
    EXPECT_FALSE(asked);
    ASSERT_EQ(pages.size(), 1u);
    const Page& p = pages[0];
    EXPECT_EQ(RowTexts(p, 7), (std::vector<CString>{"Sayı : BIM/2026", "10.03.2026"}));
    EXPECT_EQ(RightOf(p, "10.03.2026"), 125);
    EXPECT_EQ(RowTexts(p, 13), std::vector<CString>{"KURUMU : SGK Döner Sermaye"});
    EXPECT_EQ(RowTexts(p, 15),
              std::vector<CString>{"  Aşağıdaki belirtilen 2 adet fatura karşılığı 110,00 YTL.yi (2 Hasta) Kurumumuz"});
    EXPECT_EQ(RowTexts(p, 16), std::vector<CString>{"Ziraat Bankası Merkez Şube 123 nolu hesabına"});
    EXPECT_EQ(RowTexts(p, 21), std::vector<CString>{"Tahakkuk Memuru"});  // no signing official set
    EXPECT_EQ(RowTexts(p, 24).size(), 7u);
    EXPECT_EQ(RowTexts(p, 26), (std::vector<CString>{"1", "F801", "05.03.2026", "60", "TOPLU", "2 Hasta", "100,00"}));
    EXPECT_EQ(RowTexts(p, 27), (std::vector<CString>{"2", "F802", "06.03.2026", "60", "TOPLU", "0 Hasta", "10,00"}));
    // Rows start at 26 and the page total comes three rows after the next free one: 2 rows give
    // 31, 5 rows give 34, no row gives 29. A full page of 25 rows ends on 50 and has its total on
    // 53.
    EXPECT_EQ(RowTexts(p, 31), std::vector<CString>{"Sayfa Toplamı       110,00"});
    EXPECT_EQ(RowTexts(p, 32), std::vector<CString>{"Liste Toplamı       110,00"});
    EXPECT_EQ(RightOf(p, "Liste Toplamı       110,00"), 115);
    SavePage("OnYazi");
}

// Without a name to choose, "Seç" asks for one; "Çık" chooses nothing.
TEST_F(OnYazi, TheChoiceWantsAName) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    host.OnModal(IDD_FATURA_TAKIP_SOZLESME_SEC, [](CDialog& d) {
        // With nothing chosen the dialog has to show its message and stay open; the cancel below
        // is then what lets DoModal return.
        TestHost::Press(d, IDOK);
        EXPECT_TRUE(d.IsModalRunning());
        TestHost::Press(d, IDCANCEL);
    });
    CFaturaTakipSozlesmeSec choice(nullptr);
    EXPECT_EQ(choice.DoModal(), IDCANCEL);
    EXPECT_EQ(host.BoxTexts(), std::vector<CString>{"Sözleşme Seç"});
    EXPECT_EQ(choice.m_strChosen, "");
}

// 30 rows: 25 with the totals on the first page, 5 numbered 1 to 5 on the
// second; an invoice without bundle shows its own number.
TEST_F(OnYazi, ThirtyRowsOnTwoPages) {
    ASSERT_EQ(m_queue.Error(), "");
    MoreOfBelediye(29);
    RecordingTakip& view = Takip();
    bool asked = false;
    const std::vector<Page> pages = Letter(view, "O'Neil %50 [Belediye]", &asked);
    EXPECT_TRUE(asked);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(RowTexts(pages[0], 50).front(), "25");
    EXPECT_EQ(RowTexts(pages[0], 53), std::vector<CString>{"Sayfa Toplamı       25,00"});
    // The list total covers both pages and already stands on the first one, so it has to be known
    // before the rows of the second page are printed.
    EXPECT_EQ(RowTexts(pages[0], 54), std::vector<CString>{"Liste Toplamı       30,00"});
    EXPECT_EQ(RowTexts(pages[1], 13), std::vector<CString>{"KURUMU : O'Neil %50 [Belediye]"});
    // Unlike in the test reports, the row number starts again on each page of the letter.
    EXPECT_EQ(RowTexts(pages[1], 26).front(), "1");
    EXPECT_EQ(RowTexts(pages[1], 30).front(), "5");
    // Mid(1) drops the leading letter of the invoice number in the second column; what remains
    // must equal the fourth column, which shows the bundle's number for bundled invoices.
    EXPECT_EQ(RowTexts(pages[1], 26)[3], RowTexts(pages[1], 26)[1].Mid(1)) << "no bundle: its own number";
    EXPECT_EQ(RowTexts(pages[1], 34), std::vector<CString>{"Sayfa Toplamı       5,00"});
    EXPECT_EQ(RowTexts(pages[1], 35), std::vector<CString>{"Liste Toplamı       30,00"});
}

// The 25th row followed only by other customers' rows: a further page with
// the letter head and the totals of no row.
TEST_F(OnYazi, TheTwentyFifthRowBeforeOtherCustomersOnly) {
    ASSERT_EQ(m_queue.Error(), "");
    // 25 rows of the customer, then only the other one's: last by date and by number
    MoreOfBelediye(25);
    // Moves 807 out of March and so out of the list; otherwise the customer would have 26 rows and
    // the second page would not be empty.
    Run({"UPDATE FATURA SET TARIH = '2026-04-02 10:00:00' WHERE FATURA_ID = 807"});
    Invoice(900, "K", 11, "2026-03-31 23:59:59", "5", "5", "NULL", "", 0, "ADMIN");
    RecordingTakip& view = Takip();
    const std::vector<Page> pages = Letter(view, "O'Neil %50 [Belediye]");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(RowTexts(pages[0], 53), std::vector<CString>{"Sayfa Toplamı       25,00"});
    EXPECT_EQ(RowTexts(pages[1], 13), std::vector<CString>{"KURUMU : O'Neil %50 [Belediye]"});
    EXPECT_EQ(RowTexts(pages[1], 26).size(), 0u);
    EXPECT_EQ(RowTexts(pages[1], 29), std::vector<CString>{"Sayfa Toplamı       0,00"});
    // The page total starts from zero on the further page, while the list total is printed again
    // in full.
    EXPECT_EQ(RowTexts(pages[1], 30), std::vector<CString>{"Liste Toplamı       25,00"});
}
}  // namespace
}  // namespace tracking_site
