// The result report of a patient file as it comes out of the tests' print
// spooler: the heading below the letterhead rows, the approved results tube by
// tube, a long text crossing into a page with its full heading, and the mark
// on the sample.
#include "ResultFormSite.h"
#include "lab/samples/LabOrnekTakipGenel.h"
#include "platform/gdi/TestPrinters.h"
#include <cmath>

using namespace result_forms;

namespace {
// One word of a printed page, in points from the page's top left corner.
struct PrintedWord {
    int page = 0;
    double x = 0, y = 0, right = 0;
    std::string text;  // cp1254
};

// A number attribute of a pdftotext -bbox element ("xMin", ...).
double BboxAttribute(const std::string& element, const char* name) {
    const std::string key = std::string(name) + "=\"";
    const size_t at = element.find(key);
    return at == std::string::npos ? -1 : std::stod(element.substr(at + key.size()));
}

std::vector<PrintedWord> PrintedWords(const std::string& pdf) {
    const std::string html = mexor_test::RunForOutput({"pdftotext", "-bbox", pdf, "-"});
    std::vector<PrintedWord> words;
    int page = 0;
    for (size_t at = 0;;) {
        const size_t nextPage = html.find("<page ", at), nextWord = html.find("<word ", at);
        if (nextWord == std::string::npos) break;
        if (nextPage < nextWord) {
            ++page;
            at = nextPage + 1;
            continue;
        }
        const size_t open = html.find('>', nextWord), close = html.find("</word>", nextWord);
        if (open == std::string::npos || close == std::string::npos) break;
        const std::string element = html.substr(nextWord, open - nextWord);
        words.push_back({page, BboxAttribute(element, "xMin"), BboxAttribute(element, "yMin"),
                         BboxAttribute(element, "xMax"), mexor_test::Cp1254(html.substr(open + 1, close - open - 1))});
        at = close;
    }
    return words;
}

// The first word with the text (on the page, 0 any); null when none.
const PrintedWord* FindWord(const std::vector<PrintedWord>& words, const char* text, int page = 0) {
    for (const PrintedWord& w : words)
        if (w.text == text && (page == 0 || w.page == page)) return &w;
    return nullptr;
}

// A grid row as the loader leaves it, for the columns the report reads.
struct GridRow {
    const char* name = "";
    const char* kayit = "";
    int itemId = 0;
    const char* onaylayan = "";
    const char* onayTarih = nullptr;
    const char* bulgu = "";
    const char* hl = "";
    const char* bulguText = "";
    const char* aciklama = "";
    const char* normal = "";
    int tube = 0;
    int sample = 0;
    const char* alindi = nullptr;
    const char* teslim = nullptr;
    const char* birim = "";
    const char* min = "";
    const char* max = "";
};

COleDateTime GridDate(const char* text) {
    COleDateTime d;
    d.ParseDateTime(text);
    return d;
}

class ResultReport : public ResultFormSite {
protected:
    void TearDown() override {
        CTable& options = TheMexorApp().m_SecenekTable;
        options.RemoveAll();
        options.m_bLoaded = FALSE;
        ResultFormSite::TearDown();
    }
    static void SetLetterheadRows(int rows) {
        CTable& options = TheMexorApp().m_SecenekTable;
        options.RemoveAll();
        options.m_bLoaded = FALSE;
        CString sql;
        sql.Format("SELECT ANTETLI_YUKSEKLIK = %d", rows);
        CAdoCtrl query;
        options.Load(sql, &query);
    }
    static int Add(CLabOrnekTakipGenel& d, const GridRow& r) {
        CFListCtrl& g = d.m_Grid;
        const int row = g.InsertItem(g.GetItemCount(), CString(r.name));
        g.SetItemText(row, "KAYIT", r.kayit);
        g.SetItemText(row, "ORNEKITEMID", r.itemId);
        g.SetItemText(row, "ONAYLAYAN", r.onaylayan);
        if (r.onayTarih) g.SetItemText(row, "ONAYTARIH", GridDate(r.onayTarih));
        g.SetItemText(row, "BULGU", r.bulgu);
        g.SetItemText(row, "HLAYAR", r.hl);
        g.SetItemText(row, "BULGUTEXT", r.bulguText);
        g.SetItemText(row, "ACIKLAMA", r.aciklama);
        g.SetItemText(row, "NORMAL_TEXT", r.normal);
        g.SetItemText(row, "TUP_ID", r.tube);
        g.SetItemText(row, "ORNEK_ID", r.sample);
        if (r.alindi) g.SetItemText(row, "ALINDI_TARIH", GridDate(r.alindi));
        if (r.teslim) g.SetItemText(row, "TESLIM_TARIH", GridDate(r.teslim));
        g.SetItemText(row, "BIRIM", r.birim);
        g.SetItemText(row, "MINIMUM", r.min);
        g.SetItemText(row, "MAXIMUM", r.max);
        return row;
    }
    // A tube heading and an approved test of the sample.
    static void AddApprovedTube(CLabOrnekTakipGenel& d, int sample, const char* tubeName = "SERUM") {
        GridRow heading;
        heading.name = tubeName;
        heading.hl = "Y";
        heading.bulgu = "Barkod:1";
        heading.tube = kOtoTube;
        heading.sample = sample;
        Add(d, heading);
        GridRow test;
        test.name = "  GLUKOZ";
        test.kayit = "E";
        test.itemId = sample * 10;
        test.onaylayan = "AYSE";
        test.onayTarih = "2026-03-09 09:30:00";
        test.bulgu = "95";
        test.tube = kOtoTube;
        test.sample = sample;
        Add(d, test);
    }
    // The dialog on the file, its grid emptied and the particulars set as
    // the test gives them; act runs, then the dialog closes.
    void OnDialog(std::function<void(CLabOrnekTakipGenel&)> act) {
        bool ran = false;
        host.OnModal<CLabOrnekTakipGenel>([&](CLabOrnekTakipGenel& d) {
            ran = true;
            d.m_Grid.DeleteAllItems();
            d.m_strAdi = "AYŞE";
            d.m_strSoyadi = "ÇELİK";
            d.m_strCinsiyet = "Kadın";
            d.m_strYas = "41 Yıl 2 Ay 3 Gün";
            d.m_strSaglikOcagi = "MERKEZ SAĞLIK OCAĞI";
            d.m_strDoktor = "AHMET YILMAZ";
            d.m_dtFormTarihi = COleDateTime(2026, 3, 9, 8, 0, 0);
            act(d);
            if (d.IsModalRunning()) d.EndDialog(IDCANCEL);
        });
        CLabOrnekTakipGenel dialog;
        dialog.FORM_ID = file;
        dialog.BIRIM_KOD = "012";
        dialog.DoModal();
        EXPECT_TRUE(ran) << "the dialog did not open";
    }
    // The print dialog of the next report chooses the queue (or is cancelled).
    void ChoosePrinter(mexor_test::TestQueue* queue) {
        host.OnModal(kPrintDialog, [queue](CDialog& p) {
            if (!queue) {
                p.EndDialog(IDCANCEL);
                return;
            }
            auto* printers = static_cast<CComboBox*>(p.GetDlgItem(kPrintDialogPrinter));
            TestHost::Choose(p, kPrintDialogPrinter, printers->FindStringExact(-1, queue->Name()));
            TestHost::Press(p, IDOK);
        });
    }
    // The queue's last document, once printed.
    static std::string Printed(const mexor_test::TestQueue& queue) {
        const std::string why = queue.WaitForOutput();
        EXPECT_EQ(why, "");
        return why.empty() ? queue.OutputFile() : std::string();
    }
};

// The patient block starts below the letterhead rows (none while the site
// options hold no row), the column headings five rows under it and the
// results on the next row; the titles stay at the top of the page.
TEST_F(ResultReport, TheHeadingStandsBelowTheLetterheadRows) {
    ASSERT_EQ(mexor_test::SpoolerProblem(), "");
    ASSERT_TRUE(CInstallSettings::Set(CInstallSettings::kLabReportTitle, "DORLAK HALK SAĞLIĞI LABORATUVARI"));
    struct Seen {
        double title = 0, hasta = 0, tahlil = 0, firstTest = 0, pitch = 0;
    };
    std::vector<Seen> seen;
    for (int letterhead : {0, 10}) {
        SCOPED_TRACE(letterhead);
        if (letterhead) SetLetterheadRows(letterhead);
        mexor_test::TestQueue queue;
        ASSERT_EQ(queue.Error(), "");
        Seen s;
        OnDialog([&](CLabOrnekTakipGenel& d) {
            AddApprovedTube(d, 0);
            ChoosePrinter(&queue);
            d.PrintResults(FALSE);
            s.pitch = d.m_nReportPitch * 72.0 / 600;
        });
        const std::string pdf = Printed(queue);
        ASSERT_FALSE(pdf.empty());
        const std::string text = mexor_test::PdfText(pdf);
        for (const char* expected : {"DORLAK HALK SAĞLIĞI LABORATUVARI", "LABORATUVAR SONUÇLARI", ": AYŞE ÇELİK",
                                     ": Kadın - 41 Yıl 2 Ay 3 Gün", ": MERKEZ SAĞLIK OCAĞI", ": AHMET YILMAZ",
                                     "İstem Tarihi", ": 09.03.2026 08:00", "Form No", "Tahlil Adı", "Text Bulgu",
                                     "Normal Text", "Açıklama", "GLUKOZ"})
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
        const std::vector<PrintedWord> words = PrintedWords(pdf);
        const PrintedWord *title = FindWord(words, "SONUÇLARI"), *hasta = FindWord(words, "Hasta"),
                          *tahlil = FindWord(words, "Tahlil"), *test = FindWord(words, "GLUKOZ");
        ASSERT_TRUE(title && hasta && tahlil && test);
        s.title = title->y;
        s.hasta = hasta->y;
        s.tahlil = tahlil->y;
        s.firstTest = test->y;
        ASSERT_GT(s.pitch, 0);
        // the heading's rows 5 and 10 below the letterhead; the tube's band and
        // dates take the first row after the headings and the next, one row is left free
        EXPECT_NEAR(s.tahlil - s.hasta, 5 * s.pitch, 0.6);
        EXPECT_NEAR(s.firstTest - s.tahlil, 4 * s.pitch, 0.6);
        seen.push_back(s);
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[1].hasta - seen[0].hasta, 10 * seen[0].pitch, 0.6);
    EXPECT_NEAR(seen[1].tahlil - seen[0].tahlil, 10 * seen[0].pitch, 0.6);
    EXPECT_NEAR(seen[1].title, seen[0].title, 0.1);
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// Approved tests with their cells and flags; unapproved ones are left out
// with their reference lines; a tube of unapproved tests keeps its band and
// dates; the result date is the tube's latest approval.
TEST_F(ResultReport, ApprovedResultsTubeByTube) {
    ASSERT_EQ(mexor_test::SpoolerProblem(), "");
    mexor_test::TestQueue queue;
    ASSERT_EQ(queue.Error(), "");
    OnDialog([&](CLabOrnekTakipGenel& d) {
        GridRow serum;
        serum.name = "SERUM";
        serum.hl = "Y";
        serum.tube = kOtoTube;
        serum.sample = 801;
        serum.alindi = "2026-03-09 07:45:00";
        serum.teslim = "2026-03-09 08:10:00";
        Add(d, serum);
        GridRow glukoz;
        glukoz.name = "  GLUKOZ";
        glukoz.kayit = "E";
        glukoz.itemId = 1;
        glukoz.onaylayan = "AYSE";
        glukoz.onayTarih = "2026-03-09 09:30:00";
        glukoz.bulgu = "195";
        glukoz.hl = "H";
        glukoz.birim = "mg/dL";
        glukoz.min = "70";
        glukoz.max = "110";
        glukoz.aciklama = "Açlık";
        glukoz.normal = "70-110 arası";
        glukoz.tube = kOtoTube;
        glukoz.sample = 801;
        Add(d, glukoz);
        GridRow demir = glukoz;
        demir.name = "  DEMİR BAĞLAMA KAPASİTESİ TOTAL HESAPLANAN";
        demir.itemId = 2;
        demir.onayTarih = "2026-03-09 09:50:00";
        demir.bulgu = "3.8";
        demir.hl = "L";
        demir.aciklama = "";
        demir.normal = "";
        Add(d, demir);
        GridRow bekleyen = glukoz;
        bekleyen.name = "  KOLESTEROL";
        bekleyen.itemId = 3;
        bekleyen.onaylayan = "";
        bekleyen.onayTarih = nullptr;
        bekleyen.bulgu = "333";
        Add(d, bekleyen);
        GridRow reference;  // the unapproved test's second reference line
        reference.aciklama = "Çocuklarda 170 altı";
        reference.min = "0";
        reference.max = "170";
        reference.tube = kOtoTube;
        reference.sample = 801;
        Add(d, reference);
        // a test with sub-parameters, approved: its heading, then a sub-parameter
        GridRow idrar;
        idrar.name = "  TAM İDRAR";
        idrar.itemId = 4;
        idrar.onaylayan = "AYSE";
        idrar.onayTarih = "2026-03-09 09:40:00";
        idrar.hl = "Y";
        idrar.tube = kOtoTube;
        idrar.sample = 801;
        Add(d, idrar);
        GridRow dansite = glukoz;
        dansite.name = "        DANSİTE";
        dansite.itemId = 4;
        dansite.onayTarih = "2026-03-09 09:40:00";
        dansite.bulgu = "1020";
        dansite.hl = "";
        dansite.aciklama = "";
        dansite.normal = "";
        Add(d, dansite);
        // a second tube whose only test waits for approval
        GridRow edta = serum;
        edta.name = "EDTA";
        edta.tube = kHemogramTube;
        edta.sample = 802;
        Add(d, edta);
        GridRow hemogram = bekleyen;
        hemogram.name = "  SEDİMANTASYON";
        hemogram.itemId = 5;
        hemogram.bulgu = "77";
        hemogram.tube = kHemogramTube;
        hemogram.sample = 802;
        Add(d, hemogram);
        ChoosePrinter(&queue);
        d.PrintResults(FALSE);
    });
    const std::string pdf = Printed(queue);
    ASSERT_FALSE(pdf.empty());
    const std::string text = mexor_test::PdfText(pdf);
    for (const char* expected :
         {"SERUM", "Numune Alındı Tarihi : 09.03.2026 07:45", "Lab.Teslim Tarihi : 09.03.2026 08:10",
          "Sonuç Tarihi : 09.03.2026 09:50", "GLUKOZ", "195", "mg/dL", "70-110 arası", "Açlık",
          "DEMİR BAĞLAMA KAPASİTESİ TOT", "TAM İDRAR", "DANSİTE", "1020", "EDTA", "Sonuç Tarihi : 01.01.1900 00:00"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    for (const char* left : {"TOTA", "KOLESTEROL", "333", "Çocuklarda", "170", "SEDİMANTASYON", "77"})
        EXPECT_EQ(text.find(left), std::string::npos) << left << "\n" << text;
    // high is "Y" and low "D", in the flag's column, on the row of its value
    const std::vector<PrintedWord> words = PrintedWords(pdf);
    const PrintedWord *high = FindWord(words, "195"), *low = FindWord(words, "3.8"), *dy = FindWord(words, "DY");
    ASSERT_TRUE(high && low && dy);
    const PrintedWord* y = nullptr;
    const PrintedWord* dd = nullptr;
    for (const PrintedWord& w : words) {
        if (w.text == "Y" && std::fabs(w.y - high->y) < 0.5) y = &w;
        if (w.text == "D" && std::fabs(w.y - low->y) < 0.5) dd = &w;
    }
    ASSERT_TRUE(y && dd) << text;
    EXPECT_NEAR(y->x, dy->x, 0.6);
    EXPECT_NEAR(dd->x, dy->x, 0.6);
    mexor_test::RunForOutput({"pdftoppm", "-r", "60", "-png", "-singlefile", pdf, Png("LabOrnekTakipGenelReport")});
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// A result text longer than its column wraps inside it, keeps its own line
// breaks, and crosses into a new page that starts with the full heading.
TEST_F(ResultReport, ALongTextCrossesIntoAPageWithTheFullHeading) {
    ASSERT_EQ(mexor_test::SpoolerProblem(), "");
    mexor_test::TestQueue queue;
    ASSERT_EQ(queue.Error(), "");
    OnDialog([&](CLabOrnekTakipGenel& d) {
        AddApprovedTube(d, 0);  // the band on row 11, the test on 14
        GridRow test;
        test.kayit = "E";
        test.onaylayan = "AYSE";
        test.onayTarih = "2026-03-09 09:30:00";
        test.bulgu = "1";
        test.tube = kOtoTube;
        CString names[45];
        for (int i = 0; i < 45; ++i) {  // rows 15 to 59
            names[i].Format("  TEST%02d", i);
            test.name = names[i];
            test.itemId = 100 + i;
            Add(d, test);
        }
        // from row 60: six lines on the first page, the rest on the second
        test.name = "  KÜLTÜR";
        test.itemId = 200;
        test.bulguText = "SATIR01\nSATIR02\r\nSATIR03\rSATIR04\r\n\r\nSATIR06 ilk kelimeler bu satırın sonunda "
                         "sütuna sığmayacak kadar uzun bir açıklama ile devam ediyor ve alttaki satırlara "
                         "taşıyor SONKELIME\r\nSATIR99";
        Add(d, test);
        ChoosePrinter(&queue);
        d.PrintResults(FALSE);
    });
    const std::string pdf = Printed(queue);
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(mexor_test::PdfInfo(pdf, "Pages:"), "2");
    const std::vector<PrintedWord> words = PrintedWords(pdf);
    for (const char* first : {"TEST44", "KÜLTÜR", "SATIR01", "SATIR04", "SATIR06"})
        EXPECT_NE(FindWord(words, first, 1), nullptr) << first;
    for (const char* second : {"SONKELIME", "SATIR99", "LABORATUVAR", "Hasta", "Cinsiyet-Yaş", "Doktoru", "Form",
                               "Tahlil", "Bulgu", "Açıklama"})
        EXPECT_NE(FindWord(words, second, 2), nullptr) << second;
    // the text between its column (57, after "Text Bulgu" at 56) and the unit's (107)
    const PrintedWord *textColumn = FindWord(words, "Text", 1), *unitColumn = FindWord(words, "Birim", 1);
    ASSERT_TRUE(textColumn && unitColumn);
    const PrintedWord *row1 = FindWord(words, "SATIR01"), *row2 = FindWord(words, "SATIR02"),
                      *row4 = FindWord(words, "SATIR04");
    ASSERT_TRUE(row1 && row2 && row4);
    EXPECT_GT(row2->y, row1->y);
    EXPECT_GT(row4->y - row2->y, row2->y - row1->y);  // SATIR03 between them
    const PrintedWord* headings[] = {nullptr, FindWord(words, "Tahlil", 1), FindWord(words, "Tahlil", 2)};
    ASSERT_TRUE(headings[1] && headings[2]);
    int wrapped = 0;
    for (const PrintedWord& w : words) {
        if (w.page < 1 || w.page > 2 || w.x < textColumn->x + 0.1 || w.x >= unitColumn->x) continue;
        if (w.y <= headings[w.page]->y + 0.5) continue;
        EXPECT_LT(w.right, unitColumn->x) << w.text;
        ++wrapped;
    }
    EXPECT_GT(wrapped, 20);
    // the second page's results follow its headings on the next row
    const PrintedWord *tahlil2 = FindWord(words, "Tahlil", 2), *next = nullptr;
    ASSERT_NE(tahlil2, nullptr);
    for (const PrintedWord& w : words)
        if (w.page == 2 && w.y > tahlil2->y + 0.5 && (!next || w.y < next->y)) next = &w;
    ASSERT_NE(next, nullptr);
    const PrintedWord *hasta2 = FindWord(words, "Hasta", 2);
    ASSERT_NE(hasta2, nullptr);
    EXPECT_NEAR(next->y - tahlil2->y, (tahlil2->y - hasta2->y) / 5, 0.6);
    mexor_test::RunForOutput({"pdftoppm", "-r", "60", "-png", "-f", "2", "-singlefile", pdf,
                              Png("LabOrnekTakipGenelReportPage2")});
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// The sample of the last row considered is marked as reported once none of
// its tests waits for approval; nothing is marked when nothing was chosen to
// print or no printer was chosen.
TEST_F(ResultReport, TheReportMarkGoesToTheLastRowsSample) {
    ASSERT_EQ(mexor_test::SpoolerProblem(), "");
    const struct {
        const char* what;
        bool unapprovedItem;   // the second sample has a test awaiting approval
        bool selectedOnly;
        int selectedTube;      // 1 the first tube's rows, 2 the second's, 0 none
        bool printer;
        bool firstMarked, secondMarked;
    } cases[] = {
        {"every row", false, false, 0, true, false, true},
        {"every row, a test unapproved", true, false, 0, true, false, false},
        {"the first tube selected", false, true, 1, true, true, false},
        {"nothing selected", false, true, 0, true, false, false},
        {"no printer chosen", false, false, 0, false, false, false},
    };
    int sample = 900;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int first = ++sample, second = ++sample;
        AddSample({first, kOtoTube, "2026-03-09 09:30:00"});
        AddSample({second, kHemogramTube, "2026-03-09 09:30:00"});
        // each case's tests are services of their own
        const CString glukoz = "GLUKOZ " + Num(first), hemoglobin = "HEMOGLOBİN " + Num(second),
                      sedim = "SEDİMANTASYON " + Num(second);
        AddItem(first, glukoz, "95");
        AddItem(second, hemoglobin, "13");
        if (c.unapprovedItem) AddItem(second, sedim, "12");
        CString sql;
        sql.Format("UPDATE LAB_ORNEKLERI_ITEM SET ONAY_TARIHI = '2026-03-09 09:30:00' WHERE ORNEK_ID IN (%d, %d)%s",
                   first, second, c.unapprovedItem ? " AND BULGU <> '12'" : "");
        Run(sql);
        mexor_test::TestQueue queue;
        ASSERT_EQ(queue.Error(), "");
        OnDialog([&](CLabOrnekTakipGenel& d) {
            AddApprovedTube(d, first);
            AddApprovedTube(d, second, "EDTA");
            for (int row = 0; row < d.m_Grid.GetItemCount(); ++row) {
                int of = 0;
                d.m_Grid.GetItemValue(row, CString("ORNEK_ID"), of);
                const bool selected = (c.selectedTube == 1 && of == first) || (c.selectedTube == 2 && of == second);
                d.m_Grid.SetItemState(row, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
            }
            ChoosePrinter(c.printer ? &queue : nullptr);
            d.PrintResults(c.selectedOnly);
        });
        const auto marked = [](int of) {
            CString sql;
            sql.Format("SELECT ISNULL(YAZDIRILDI, '') + '/' + ISNULL(CONVERT(VARCHAR(19), RAPOR_TARIHI, 120), '') "
                       "FROM LAB_ORNEKLERI WHERE ORNEK_ID = %d",
                       of);
            return Text(sql);
        };
        const CString done = "E/2026-03-09 10:00:00";
        EXPECT_EQ(marked(first), c.firstMarked ? done : CString("/"));
        EXPECT_EQ(marked(second), c.secondMarked ? done : CString("/"));
        if (c.printer) {
            const std::string pdf = Printed(queue);
            if (c.selectedTube == 1 && !pdf.empty()) {
                const std::string text = mexor_test::PdfText(pdf);
                EXPECT_NE(text.find("SERUM"), std::string::npos) << text;
                EXPECT_EQ(text.find("EDTA"), std::string::npos) << text;
            }
        } else {
            EXPECT_TRUE(queue.Jobs().empty());
        }
    }
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// "&Yazdır" on a file as the dialog loads it: the particulars of the file,
// each tube with its approved tests, the unapproved one left out.
TEST_F(ResultReport, PrintingALoadedFile) {
    ASSERT_EQ(mexor_test::SpoolerProblem(), "");
    mexor_test::TestQueue queue;
    ASSERT_EQ(queue.Error(), "");
    AddSample({950, kOtoTube, "2026-03-09 09:30:00"});
    AddSample({951, kHemogramTube, "2026-03-09 09:30:00"});
    AddItem(950, "GLUKOZ", "95", "70", "110", 1, "mg/dL");
    AddItem(950, "KOLESTEROL", "333", "0", "200", 2, "mg/dL");
    AddItem(951, "HEMOGLOBİN", "13,5", "12", "16", 1, "g/dL");
    Run("UPDATE LAB_ORNEKLERI_ITEM SET ONAY_TARIHI = '2026-03-09 09:30:00', ONAY_USER = 'AYSE' "
        "WHERE BULGU <> '333'");
    ChoosePrinter(&queue);
    bool ran = false;
    host.OnModal<CLabOrnekTakipGenel>([&](CLabOrnekTakipGenel& d) {
        ran = true;
        TestHost::Press(d, IDC_LOG_YAZDIR);
        d.EndDialog(IDCANCEL);
    });
    CLabOrnekTakipGenel dialog;
    dialog.FORM_ID = file;
    dialog.BIRIM_KOD = "012";
    dialog.DoModal();
    ASSERT_TRUE(ran);
    const std::string pdf = Printed(queue);
    ASSERT_FALSE(pdf.empty());
    const std::string text = mexor_test::PdfText(pdf);
    for (const char* expected : {": AYŞE ÇELİK", "Kadın", "SERUM", "GLUKOZ", "95", "mg/dL", "EDTA", "HEMOGLOBİN",
                                 "13.5", "g/dL", "Sonuç Tarihi : 09.03.2026 09:30"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    for (const char* left : {"KOLESTEROL", "333"})
        EXPECT_EQ(text.find(left), std::string::npos) << left << "\n" << text;
    mexor_test::RunForOutput(
        {"pdftoppm", "-r", "60", "-png", "-singlefile", pdf, Png("LabOrnekTakipGenelLoadedReport")});
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}
}  // namespace
