// The prints of a saved invoice, on the recorded texts of their pages (the
// dialog's class itself, on invoicing's resources): the invoice on the site's
// form with its page breaks and page totals, the paged summary, the summary
// list; and the fast summary's bytes as a socket printer behind a test queue
// receives them.
#include "InvoicingSite.h"
#include "RecordedPage.h"
#include "controls/PrinterDC.h"
#include "data/GlobalHelpers.h"
#include "data/InstallSettings.h"
#include "invoicing/FaturaDlg.h"
#include "platform/gdi/TestPrinters.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <chrono>
#include <fstream>
#include <future>
#include <map>
#include <sstream>

using invoicing_site::InvoicingSite;
using mexor_test::TestHost;
using namespace invoicing_site;

namespace {
// ChooseQueue uses both ids: the first matches the modal dialog in which the printer is chosen,
// the second the combo box of printers inside it.
const int kPrintDialogId = 1538;
const int kPrinterList = 1139;

using recorded_page::Find;
using recorded_page::Page;
using recorded_page::Printed;
using recorded_page::RowTexts;

// The printing hooks are the only things overridden, so the tests press the real buttons and run
// CFaturaDlg's own handlers. A print that never reaches the hooks leaves pages as it was, which is
// how the tests tell that nothing was printed.
class RecordingFaturaDlg : public CFaturaDlg {
public:
    using CFaturaDlg::CFaturaDlg;
    // The pages of the latest print only. A test copies them out inside WithInvoice's callback,
    // because the dialog is a local there and is gone afterwards.
    std::vector<Page> pages;

protected:
    // Recording has to be on before the first page is drawn, since OnPrintPage reads the recorded
    // texts back from the same context. Clearing here keeps a second print on one dialog from
    // adding to the first one's pages.
    void OnPrintStart(CPrinterDC& dc) override {
        dc.m_bRecordText = 1;
        pages.clear();
    }
    void OnPrintPage(CPrinterDC& dc) override { pages.push_back(recorded_page::Recorded(dc)); }
};

// Keeps the recorded order, so a test can index the cells of a line by column and check their left
// and right positions; RowTexts serves where the texts alone matter. A row with nothing on it
// gives an empty vector.
std::vector<Printed> RowPrinted(const Page& page, int row) {
    std::vector<Printed> out;
    for (const Printed& p : page)
        if (p.row == row) out.push_back(p);
    return out;
}
// Find must return 0, so the prefix counts only at the very start of a text. The case matters too:
// "KDV" does not match "Kdv Tefkifatı". Useful where the amount after the label is not known, as
// Find by whole text would need it.
bool HasPrefix(const Page& page, const char* prefix) {
    for (const Printed& p : page)
        if (p.text.Find(prefix) == 0) return true;
    return false;
}

// A printer on a loopback port: what one job's connection brings.
class SocketPrinter {
public:
    // Listening starts before the thread does, so a connection that arrives early waits in the
    // backlog until accept takes it.
    SocketPrinter() {
        m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        // The zeroed address asks for port 0, which lets the system pick a free one; getsockname
        // then reads back which. If any step fails the constructor returns with m_port still 0 and
        // no thread started, and the test stops at its check of Port().
        if (m_listen < 0 || bind(m_listen, (sockaddr*)&a, sizeof a) != 0 || listen(m_listen, 1) != 0 ||
            getsockname(m_listen, (sockaddr*)&a, &len) != 0)
            return;
        m_port = ntohs(a.sin_port);
        // The thread works on this object's descriptor through the captured pointer, so the object
        // must stay where it is until the thread ends. It serves one connection and then finishes.
        m_received = std::async(std::launch::async, [this] {
            std::string got;
            pollfd p{m_listen, POLLIN, 0};
            // The limit of 120 seconds ends the thread with an empty text if no job ever connects;
            // otherwise the destructor's wait could hang.
            if (poll(&p, 1, 120000) <= 0) return got;
            int c = accept(m_listen, nullptr, nullptr);
            if (c < 0) return got;
            char buf[4096];
            // A read of 0 means the sender closed the connection, and that is the only mark of the
            // job's end. The text is appended by length, so zero bytes in the job are kept.
            ssize_t n;
            while ((n = read(c, buf, sizeof buf)) > 0) got.append(buf, (size_t)n);
            close(c);
            return got;
        });
    }
    // The order matters. Shutdown wakes a thread still waiting in poll, the wait lets it leave,
    // and only then is the descriptor closed, so its number cannot be reused while the thread
    // still holds it. A connection already accepted is read to its end first.
    ~SocketPrinter() {
        if (m_listen >= 0) shutdown(m_listen, SHUT_RDWR);
        if (m_received.valid()) m_received.wait();
        if (m_listen >= 0) close(m_listen);
    }
    std::string Uri() const { return "socket://127.0.0.1:" + std::to_string(m_port); }
    int Port() const { return m_port; }
    // Blocks until the sender has closed its connection. It gives the bytes once: get() empties
    // the future, so a second call returns "(nothing came)", as does a listener that could not be
    // set up.
    std::string Received() {
        if (!m_received.valid() || m_received.wait_for(std::chrono::seconds(120)) != std::future_status::ready)
            return "(nothing came)";
        return m_received.get();
    }

private:
    // Negative while there is no socket; the destructor then skips both shutdown and close.
    int m_listen = -1;
    // Stays 0 unless binding and listening both worked, so a port above 0 means the printer can be
    // reached.
    int m_port = 0;
    std::future<std::string> m_received;
};

// The layout the tests print on; a case changes some positions.
const std::map<std::string, int> kLayout = {
    {"KURUMADIX", 5},        {"KURUMADIY", 2},      {"FATURANOX", 60},      {"FATURANOY", 2},
    {"FATURATARIHX", 60},    {"FATURATARIHY", 3},   {"TAHAKKUKMEMURUX", 40}, {"TAHAKKUKMEMURUY", 50},
    {"VERGINOX", 70},        {"VERGINOY", 8},       {"SATIRY", 10},         {"SATIRX", 4},
    {"KODX", 6},             {"ADIX", 14},          {"MIKTARX", 50},        {"FIYATX", 62},
    {"TUTARX", 75},          {"BIRSAYFADAKI_TOPLAM_SATIR_SAYISI", 20},      {"GENELTOPLAMX", 75},
    {"GENELTOPLAMY", 40},    {"KURUMADI2X", 5},     {"KURUMADI2Y", 55},     {"FATURANO2X", 60},
    {"FATURANO2Y", 55},      {"FATURATARIH2X", 60}, {"FATURATARIH2Y", 56},  {"GENELTOPLAM2X", 60},
    {"GENELTOPLAM2Y", 57},   {"HAZIRLAYANX", 5},    {"HAZIRLAYANY", 45},    {"YAZIILEX", 5},
    {"YAZIILEY", 43},
};

// A test first writes a layout and an invoice, then opens the dialog with WithInvoice. Inside the
// callback ChooseQueue and any queued answers come before the press, because the press does not
// return until the dialogs it opens have been answered.
class FaturaPrint : public InvoicingSite {
protected:
    void SetUp() override {
        InvoicingSite::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so the failure has
        // to be looked for here before the database is used.
        if (HasFatalFailure()) return;
        ASSERT_EQ(mexor_test::SpoolerProblem(), "");
        // The kept device is reached through a static call and so is shared by all tests of the
        // program. It is emptied here and again in TearDown, so no test starts with the queue
        // another one chose.
        CPrinterDC::Kept().device.Empty();
        // services S101 .. S160 for the groups
        CString sql = "SET IDENTITY_INSERT HIZMETLER ON ";
        // The id and the code go together: 101 is 'S101', up to 160 and 'S160'. Invoice and the
        // summary's fixture count on this, so an invoice may have at most 60 groups before it
        // names a service that is not made here.
        for (int i = 101; i <= 160; ++i) {
            CString one;
            one.Format("INSERT INTO HIZMETLER (KOD_ID, KOD_TEXT, ADI, FIYATI) VALUES (%d, 'S%d', 'Hizmet %d', 1) ", i,
                       i, i);
            sql += one;
        }
        // The ids are given explicitly, which an identity column accepts only between ON and OFF;
        // the whole batch is therefore sent as one text.
        Run({sql + "SET IDENTITY_INSERT HIZMETLER OFF"});
    }
    void TearDown() override {
        CPrinterDC::Kept().device.Empty();
        InvoicingSite::TearDown();
    }
    // Replaces the layout row rather than adding a second one. Only the keys of kLayout are
    // walked, so a misspelt key in changes is silently ignored.
    static void Layout(const std::map<std::string, int>& changes, int all = 0) {
        Run({"DELETE FROM FATURA_DIZAYN"});
        CString columns, values;
        for (const auto& p : kLayout) {
            const auto change = changes.find(p.first);
            // A nonzero all wins over both the case's change and the default, and it covers the
            // lines per page as well as the positions. Since 0 stands for "not given", a layout of
            // zeros cannot be asked for this way.
            const int v = all ? all : change != changes.end() ? change->second : p.second;
            columns += CString(columns.IsEmpty() ? "" : ", ") + p.first.c_str();
            values += (values.IsEmpty() ? "" : ", ") + SqlInt(v);
        }
        Run({"INSERT INTO FATURA_DIZAYN (" + columns + ") VALUES (" + values + ")"});
    }
    // Invoice id of the bundle (0 none) with groups S101.. of amount n,00 for
    // the n-th, each of two rows of quantity 1 (n-th: 0,40 and n - 0,40).
    static void Invoice(int id, int bundle, int groups, const char* vat, const char* withheld, int rate = 0,
                        int kind = 0, const char* elden = "NULL") {
        // vat, withheld and elden are pasted into the statement as they are, so they must be SQL
        // literals: a point for decimals ("1.08"), and text with its own quotes ("'E'").
        CString sql;
        // The sum 1 + 2 + ... + groups: 3 groups make 6, 21 make 231, 45 make 1035. With 0 groups
        // the invoice is saved with a sum of 0 and no rows.
        int net = groups * (groups + 1) / 2;
        // The grand total is left to the database to add up, for example 6 + 1.08 - 0.54 = 6.54.
        sql.Format("SET IDENTITY_INSERT FATURA ON INSERT INTO FATURA (FATURA_ID, CARI_MUSTERI_TIP, CARI_MUSTERI_ID, "
                   "TARIH, FAT_TUTAR, FAT_KDV, FAT_KDV_TEVKIFATI, FAT_GENEL_TOPLAM, KDV_ORANI, KDV_TEVKIFATI_ID, "
                   "USERNAME, BALYA_ID, MUDURLUK_ID, ELDEN_FATURA) VALUES (%d, 'K', 10, '2026-03-06 11:00:00', %d, %s, "
                   "%s, %d + %s - %s, %d, %d, 'AYSE', %d, 2, %s) SET IDENTITY_INSERT FATURA OFF",
                   id, net, vat, withheld, net, vat, withheld, rate, kind, bundle, elden);
        Run({sql});
        for (int n = 1; n <= groups; ++n) {
            // Two rows of the same service make the print do the grouping. Group 3 is saved as
            // 0.40 and 2.60 and is expected as one line with quantity 2, unit price 1,50 and
            // amount 3,00.
            sql.Format("INSERT INTO FATURA_ITEM (FATURA_ID, KURUM_ID, FORM_ID, BIRIM_KOD, ITEM_ID, HIZMET_ID, "
                       "SERVIS_ID, MIKTAR, TUTAR) VALUES (%d, 11, 1, '012', 0, %d, 14, 1, 0.4) "
                       "INSERT INTO FATURA_ITEM (FATURA_ID, KURUM_ID, FORM_ID, BIRIM_KOD, ITEM_ID, HIZMET_ID, "
                       "SERVIS_ID, MIKTAR, TUTAR) VALUES (%d, 11, 1, '012', 0, %d, 14, 1, %d - 0.4)",
                       id, 100 + n, id, 100 + n, n);
            Run({sql});
        }
    }
    // The printer's choice, answered with the queue.
    void ChooseQueue(const mexor_test::TestQueue& queue) {
        // Only registers the answer; it runs later, while the print button's press is being
        // handled. The queue is captured by reference and must outlive that press.
        host.OnModal(kPrintDialogId, [&queue](CDialog& p) {
            auto* list = static_cast<CComboBox*>(p.GetDlgItem(kPrinterList));
            ASSERT_NE(list, nullptr);
            // The search starts at -1, the top of the list, and wants the whole name, so a queue
            // whose name merely begins the same is not taken.
            TestHost::Choose(p, kPrinterList, list->FindStringExact(-1, queue.Name()));
            TestHost::Press(p, IDOK);
        });
    }
    // The saved invoice's dialog; work prints with it.
    void WithInvoice(int id, const std::function<void(RecordingFaturaDlg&)>& work) {
        // this test program holds the dialog's template
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        // Declared before the dialog because the dialog keeps a pointer to it; it must live until
        // DoModal has returned.
        CFaturaKesBilgi request;
        request.FATURA_ID = id;
        RecordingFaturaDlg dlg(nullptr, &m_session);
        dlg.m_pBilgi = &request;
        // Registered before DoModal, which does not return until the dialog closes. The cast holds
        // because the dialog opened under this id is the dlg above.
        host.OnModal(IDD_FATURA, [&](CDialog& d) {
            work(static_cast<RecordingFaturaDlg&>(d));
            // Without this press a dialog that work left open would never end DoModal. The check
            // is there for work that already closed it.
            if (d.IsModalRunning()) TestHost::Press(d, IDCANCEL);
        });
        // With -1 the callback never ran and the caller's pages were never filled, so the failure
        // is reported here and not only by the assertions that follow.
        const INT_PTR result = dlg.DoModal();
        EXPECT_NE(result, -1) << "the dialog was not made";
        EXPECT_TRUE(host.Unexpected().empty());
    }
    // The box texts add up over a whole test, across several dialogs, so later checks compare the
    // full list or look at back().
    TestHost host;
};

// 45 groups at 20 a page: pages of 21, 21 and 3 lines numbered 1 to 45, each
// page with its own total and the invoice's frame; 21 groups are one page.
TEST_F(FaturaPrint, TheInvoiceBreaksItsPagesAtTheLayoutsCount) {
    mexor_test::TestQueue queue;
    ASSERT_EQ(queue.Error(), "");
    Layout({});
    // The two 45s are different things: the first is the bundle and gives the "-45" in the invoice
    // number, the second is the count of groups.
    Invoice(812, 45, 45, "0", "0");
    std::vector<Page> pages;
    WithInvoice(812, [&](RecordingFaturaDlg& d) {
        ChooseQueue(queue);
        TestHost::Press(d, IDC_FAT_YAZDIR);
        pages = d.pages;
    });
    ASSERT_EQ(pages.size(), 3u);
    // A count of 20 lets 21 lines onto a page, since the break comes only after the count is
    // exceeded: 21 + 21 + 3 = 45.
    const int perPage[] = {21, 21, 3};
    // Each total covers its own page: 1 to 21 add up to 231, 22 to 42 to 672, 43 to 45 to 132,
    // together the invoice's 1035.
    const char* pageTotals[] = {"231,00", "672,00", "132,00"};
    int number = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const Page& page = pages[p];
        for (int j = 0; j < perPage[p]; ++j) {
            ++number;
            // Lines start at SATIRY, row 10, on every page, while the line number runs on: the
            // second page starts on row 10 with number 22.
            const std::vector<CString> row = RowTexts(page, 10 + j);
            CString n, code, amount;
            n.Format("%d", number);
            code.Format("S%d", 100 + number);
            amount = FormatCurrencyText(COleCurrency(number, 0));
            ASSERT_EQ(row.size(), 6u) << j;
            EXPECT_EQ(row[0], n);
            EXPECT_EQ(row[1], code);
            EXPECT_EQ(row[3], "2");  // the group's quantities summed
            EXPECT_EQ(row[4], FormatCurrencyText(COleCurrency(number, 0) / 2));
            EXPECT_EQ(row[5], amount);
            // The number, quantity, price and amount are right-aligned and end at their layout
            // positions; code and name begin at theirs.
            const std::vector<Printed> cells = RowPrinted(page, 10 + j);
            EXPECT_EQ(cells[0].right, 4);  // the number ends at SATIRX
            EXPECT_EQ(cells[1].left, 6);
            EXPECT_EQ(cells[2].left, 14);
            EXPECT_EQ(cells[3].right, 50);
            EXPECT_EQ(cells[4].right, 62);
            EXPECT_EQ(cells[5].right, 75);
        }
        EXPECT_TRUE(RowTexts(page, 10 + perPage[p]).empty());
        const Printed* total = Find(page, CString("Sayfa Toplamı       ") + pageTotals[p]);
        ASSERT_NE(total, nullptr);
        // Two rows above the grand total at GENELTOPLAMY 40, and ending at the same column 75.
        EXPECT_EQ(total->row, 38);
        EXPECT_EQ(total->right, 75);
        // the frame on every page: the whole invoice's figures
        const Printed* invoiceNo = Find(page, "F812-45");
        ASSERT_NE(invoiceNo, nullptr);
        EXPECT_EQ(invoiceNo->left, 60);
        EXPECT_EQ(invoiceNo->row, 2);
        // 45 * 46 / 2 = 1035, the whole invoice and not the page.
        EXPECT_NE(Find(page, "1.035,00"), nullptr);
        EXPECT_EQ(Find(page, "1.035,00")->right, 75);
        EXPECT_NE(Find(page, "##BinOtuzBeş TL ##"), nullptr);
        EXPECT_NE(Find(page, "HAZIRLAYAN : ADMIN"), nullptr);
        EXPECT_NE(Find(page, "SGK İl Müdürlüğü"), nullptr);
        EXPECT_NE(Find(page, "06.03.2026"), nullptr);
        EXPECT_NE(Find(page, "Şükrü Öztürk"), nullptr);
        // Printed ten columns left of TAHAKKUKMEMURUX, 40 - 10 = 30, and one row below the name.
        // The tax lines are shifted too: column 70 - 10 = 60, rows 6 and 8 for a VERGINOY of 8.
        // These offsets are why a small position can end up below 0.
        EXPECT_EQ(Find(page, "Tahakkuk Memuru")->left, 30);
        EXPECT_EQ(Find(page, "Tahakkuk Memuru")->row, 51);
        EXPECT_EQ(Find(page, "VN-778")->row, 6);
        EXPECT_EQ(Find(page, "TR12 0001")->row, 8);
        EXPECT_EQ(Find(page, "TR12 0001")->left, 60);
        // With no VAT the row is left out altogether, not printed with a zero.
        EXPECT_FALSE(HasPrefix(page, "KDV"));
    }
    EXPECT_EQ(number, 45);

    Invoice(813, 0, 21, "0", "0");
    WithInvoice(813, [&](RecordingFaturaDlg& d) {
        ChooseQueue(queue);
        TestHost::Press(d, IDC_FAT_YAZDIR);
        pages = d.pages;
    });
    ASSERT_EQ(pages.size(), 1u);
    // The last line that still fits: 21 lines from row 10 end on row 30, and no empty second page
    // follows.
    EXPECT_EQ(RowTexts(pages[0], 30).at(0), "21");
    EXPECT_NE(Find(pages[0], "F813"), nullptr);  // no bundle: the id alone
    EXPECT_NE(Find(pages[0], "Sayfa Toplamı       231,00"), nullptr);
    ASSERT_EQ(queue.WaitForOutput(), "");
}

// The rows above the grand total hold the withholding, the VAT and the page
// total as the invoice has them; positions switched off (-1, or counted
// below 0) print nothing; a layout of -1 prints blank pages; no layout prints
// nothing.
TEST_F(FaturaPrint, TheTotalsRowsAndThePositionsSwitchedOff) {
    mexor_test::TestQueue queue;
    ASSERT_EQ(queue.Error(), "");
    // The rows stack upward from the grand total on 40. With both amounts, the withholding is on
    // 39, the VAT on 38 and the page total on 37. With VAT only, it moves down to 39 and the page
    // total to 38. With neither, the page total stays on 38 and does not move to 39.
    struct Case {
        const char* name;
        const char* vat;
        const char* withheld;
        // rate is the VAT percentage saved with the invoice; kind is the id of the withholding,
        // where 1 prints as "5/10" and 0 means none.
        int rate, kind;
        // Changes to kLayout. The last case uses 5 and 9: less the ten columns these become -5 and
        // -1, so those texts vanish although the saved positions are positive.
        std::map<std::string, int> layout;
        int all;
        std::vector<std::pair<int, CString>> rows;  // row and text expected at GENELTOPLAMX
        std::vector<const char*> absent;            // texts not printed
    } cases[] = {
        {"VAT and withholding", "1.08", "0.54", 18, 1, {}, 0,
         {{37, "Sayfa Toplamı       6,00"}, {38, "KDV        1,08"}, {39, "Kdv Tefkifatı 5/10        0,54"},
          {40, "6,54"}},
         {}},
        {"VAT only", "1.08", "0", 18, 0, {}, 0, {{38, "Sayfa Toplamı       6,00"}, {39, "KDV        1,08"}, {40, "7,08"}},
         {"Kdv Tefkifatı 5/10        0,00"}},
        {"neither", "0", "0", 0, 0, {}, 0, {{38, "Sayfa Toplamı       6,00"}, {40, "6,00"}}, {"KDV        0,00"}},
        {"no amount in words", "0", "0", 0, 0, {{"YAZIILEX", -1}}, 0, {{40, "6,00"}}, {"##Altı TL ##"}},
        {"positions counted below 0", "0", "0", 0, 0, {{"VERGINOX", 5}, {"TAHAKKUKMEMURUX", 9}}, 0, {{40, "6,00"}},
         {"VN-778", "TR12 0001", "Tahakkuk Memuru"}},
    };
    // Raised before every invoice, since the cases share one database and each needs an id of its
    // own.
    int id = 900;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout(c.layout, c.all);
        // Three groups, so the net is 1 + 2 + 3 = 6 in every case and only the VAT and the
        // withholding vary.
        Invoice(++id, 45, 3, c.vat, c.withheld, c.rate, c.kind);
        std::vector<Page> pages;
        WithInvoice(id, [&](RecordingFaturaDlg& d) {
            ChooseQueue(queue);
            TestHost::Press(d, IDC_FAT_YAZDIR);
            pages = d.pages;
        });
        ASSERT_EQ(pages.size(), 1u);
        for (const auto& r : c.rows) {
            const Printed* p = Find(pages[0], r.second);
            ASSERT_NE(p, nullptr) << r.second.GetString();
            EXPECT_EQ(p->row, r.first) << r.second.GetString();
            EXPECT_EQ(p->right, 75) << r.second.GetString();
        }
        for (const char* t : c.absent) EXPECT_EQ(Find(pages[0], t), nullptr) << t;
        // Asked only at the default positions, because a case that changes the layout may have
        // switched this text off.
        if (c.layout.empty()) EXPECT_NE(Find(pages[0], "Tahakkuk Memuru"), nullptr);
    }

    // every position -1: pages without a text
    Layout({}, -1);
    Invoice(++id, 45, 25, "0", "0");
    std::vector<Page> blank;
    WithInvoice(id, [&](RecordingFaturaDlg& d) {
        ChooseQueue(queue);
        TestHost::Press(d, IDC_FAT_YAZDIR);
        blank = d.pages;
    });
    // The count per page is -1 as well and breaks nothing: 25 groups, which a count of 20 would
    // split into 21 and 4, come out as one page.
    ASSERT_EQ(blank.size(), 1u);
    // The message is built only when the check fails, that is when the page has a text, so front()
    // is not called on an empty page.
    EXPECT_TRUE(blank[0].empty()) << blank[0].front().text.GetString();

    // the patient of a hand-written invoice's lines under the customer
    Layout({});
    Run({"INSERT INTO HASTA_DIGER (TCNO, SICILNO, ADI, SOYADI, TARIH) VALUES ('12345678901', 'SC-9', 'Gül', 'Işık', "
         "'2026-03-01 10:00:00')"});
    Invoice(++id, 0, 2, "0", "0", 0, 0, "'E'");
    // Invoice writes its rows for form 1 of unit '012'. They are moved to the patient just
    // inserted, whose id the database gave out and which is therefore read back as the highest
    // one.
    Run({"UPDATE FATURA_ITEM SET FORM_ID = (SELECT MAX(FORM_ID) FROM HASTA_DIGER), BIRIM_KOD = '000' WHERE FATURA_ID = " +
         SqlInt(id)});
    std::vector<Page> withPatient;
    WithInvoice(id, [&](RecordingFaturaDlg& d) {
        // The patient's lines depend on this box, so it must be ticked before the press.
        TestHost::Check(d, IDC_FAT_HASTA_BILGILERI, true);
        ChooseQueue(queue);
        TestHost::Press(d, IDC_FAT_YAZDIR);
        withPatient = d.pages;
    });
    ASSERT_EQ(withPatient.size(), 1u);
    // Below the customer's name on row 2 and at its left edge, KURUMADIX 5.
    for (const auto& p : std::vector<std::pair<int, const char*>>{
             {4, "Hasta: Gül Işık"}, {5, "TC No: 12345678901"}, {6, "Sicil No: SC-9"}}) {
        const Printed* at = Find(withPatient[0], p.second);
        ASSERT_NE(at, nullptr) << p.second;
        EXPECT_EQ(at->row, p.first) << p.second;
        EXPECT_EQ(at->left, 5) << p.second;
    }

    // no layout: said, nothing printed
    Run({"DELETE FROM FATURA_DIZAYN"});
    // Starts with one page on purpose: it can be empty at the end only if the callback ran and
    // copied the dialog's empty list.
    std::vector<Page> none{Page{}};
    WithInvoice(id, [&](RecordingFaturaDlg& d) {
        TestHost::Press(d, IDC_FAT_YAZDIR);
        none = d.pages;
        EXPECT_EQ(host.BoxTexts().back(), "Fatura Dizaynı Tanımlanmamış");
    });
    EXPECT_TRUE(none.empty());
    ASSERT_EQ(queue.WaitForOutput(), "");
}

// The summary's fixture: files X (Ali Kaya) and Y (Ayşe Demir, a refused
// provision) whose lines alternate, then Z (Şükran Çağlayan) with 60 lines,
// one of them over a thousand liras.
class FaturaSummary : public FaturaPrint {
protected:
    // The patient and the diagnosis come first, because the files and the DOKTOR_TANI row below
    // refer to them.
    void SetUp() override {
        FaturaPrint::SetUp();
        if (HasFatalFailure()) return;
        Run({"INSERT INTO HASTA (HASTA_ID, ADI, SOYADI, TC_NO, SICIL_NO) VALUES (503, 'Şükran', 'Çağlayan', "
             "'33333333333', 'SİC-3')",
             "INSERT INTO TESHISLER (KOD, TESHIS_ADI, TIP) VALUES ('J06', 'Akut üst solunum yolu enfeksiyonu', 0)"});
        X = File("012", 501, kSubeMerkez, kBalya);
        Y = File("013", 502, kSubeMerkez, kBalya);
        Z = File("012", 503, kSubeMerkez, kBalya);
        // The later bundling time puts Z behind the files that the list test adds after it, as the
        // list follows that time and not the order of insertion.
        Run({"UPDATE HASTA_FORM SET PROVIZYON_NO = 'RED EDİLDİ 17' WHERE FORM_ID = " + SqlInt(Y),
             "UPDATE HASTA_FORM SET BALYA_TARIH = '2026-03-06 10:00:00' WHERE FORM_ID = " + SqlInt(Z)});
        // Saved with sums of 0 because the rows need the invoice's id first; the sums are filled
        // in at the end of SetUp.
        Run({"SET IDENTITY_INSERT FATURA ON INSERT INTO FATURA (FATURA_ID, CARI_MUSTERI_TIP, CARI_MUSTERI_ID, TARIH, "
             "FAT_TUTAR, FAT_KDV, FAT_KDV_TEVKIFATI, FAT_GENEL_TOPLAM, KDV_ORANI, USERNAME, BALYA_ID, MUDURLUK_ID) "
             "VALUES (77, 'K', 10, '2026-03-06 11:00:00', 0, 10.5, 0, 0, 18, 'AYSE', 45, 2) "
             "SET IDENTITY_INSERT FATURA OFF"});
        // The diagnosis hangs on a line of the file, and the first invoice row carries that line's
        // id; this is the link by which the summary finds it.
        const int xLine = Line(X, "012", kMuayene, 1);
        Run({"INSERT INTO DOKTOR_TANI (BIRIM_KOD, FORM_ID, ITEM_ID, TESHIS_ID) VALUES ('012', " + SqlInt(X) + ", " +
             SqlInt(xLine) + ", (SELECT MAX(TESHIS_ID) FROM TESHISLER))"});
        // The order of these four rows is the point: X, Y, X, Y forces a new block at each one.
        // Their amounts add up to 21,00 for X and 47,50 for Y.
        Item(X, "012", kMuayene, 1, "11", xLine);
        Item(Y, "013", kHemogram, 2, "36.5");
        Item(X, "012", kHemogram, 3, "10");
        Item(Y, "013", kMuayene, 1, "11");
        // The seventh row has quantity 2 and 2469.12, a unit price of 1.234,56 that needs the
        // thousands mark. With 59 rows of 1.25 the file comes to 2.542,87.
        for (int i = 1; i <= 60; ++i) Item(Z, "012", 100 + i, i == 7 ? 2 : 1, i == 7 ? "2469.12" : "1.25");
        // quantity 0 has no unit price
        Item(Z, "012", kEnjeksiyon, 0, "0");
        // Two statements in this order, since the second adds the VAT to the sum the first has
        // just stored: 2611.37 + 10.50 = 2621.87.
        Run({"UPDATE FATURA SET FAT_TUTAR = (SELECT SUM(TUTAR) FROM FATURA_ITEM WHERE FATURA_ID = 77) WHERE FATURA_ID = 77",
             "UPDATE FATURA SET FAT_GENEL_TOPLAM = FAT_TUTAR + FAT_KDV WHERE FATURA_ID = 77"});
    }
    // Always writes to invoice 77. The amount is an SQL literal with a point, and an item of 0
    // links the row to no line of the file.
    static void Item(int form, const char* unit, int hizmet, int miktar, const char* tutar, int item = 0) {
        CString sql;
        sql.Format("INSERT INTO FATURA_ITEM (FATURA_ID, KURUM_ID, FORM_ID, BIRIM_KOD, ITEM_ID, HIZMET_ID, SERVIS_ID, "
                   "MIKTAR, TUTAR, TARIH) VALUES (77, 11, %d, '%s', %d, %d, 14, %d, %s, '2026-03-02 09:30:00')",
                   form, unit, item, hizmet, miktar, tutar);
        Run({sql});
    }
    int X = 0, Y = 0, Z = 0;
};

// The paged summary: both headings, a block at every change of file (X twice),
// a refused provision printed empty, the totals between files at 95 and at
// the end at 90, rows 0 to 67 a page and its number on 68.
TEST_F(FaturaSummary, ThePagedSummaryBlocksEachFileAndBreaksAfterRow67) {
    mexor_test::TestQueue queue;
    ASSERT_EQ(queue.Error(), "");
    std::vector<Page> pages;
    WithInvoice(77, [&](RecordingFaturaDlg& d) {
        ChooseQueue(queue);
        // Queued before the press because the question about fast printing appears while the press
        // is being handled; No leads to the paged print.
        host.QueueAnswer(IDNO);
        TestHost::Press(d, IDC_FAT_ICMAL_YAZDIR);
        pages = d.pages;
    });
    EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Hızlı Yazmak İster misiniz"}));
    ASSERT_EQ(pages.size(), 2u);
    const Page& first = pages[0];
    EXPECT_EQ(RowTexts(first, 0),
              (std::vector<CString>{"Kurum :SGK İl Müdürlüğü Fatura İcmali Fatura Tar-No: 06.03.2026-77-45 İcmal No:45"}));
    EXPECT_EQ(RowTexts(first, 1), (std::vector<CString>{CString('-', 147)}));
    // The figure after the protocol number counts blocks, not files: X has 1 here and 3 when it
    // comes again.
    EXPECT_EQ(RowTexts(first, 2), (std::vector<CString>{"Adı: Ali Kaya", "Sicil No: S-1", "Tc No: 11111111111",
                                                        "Protokol No:" + SqlInt(X) + "  1"}));
    EXPECT_EQ(RowTexts(first, 3), (std::vector<CString>{"S.O: Merkez Sağlık Ocağı", "Tarih: 02.03.2026",
                                                        "Provizyon No: P-501"}));
    EXPECT_EQ(RowTexts(first, 4), (std::vector<CString>{"Tanı: J06 - Akut üst solunum yolu enfeksiyonu"}));
    EXPECT_EQ(RowTexts(first, 5), (std::vector<CString>{"Kod", "Adı", "Adet", "Fiyat", "Tutar"}));
    EXPECT_EQ(RowTexts(first, 6), (std::vector<CString>{"520030", "Muayene", "1", "11,00", "11,00"}));
    EXPECT_EQ(Find(first, "11,00")->right, 75);
    // Y's block: the file changed, so X's total first, right at 95
    EXPECT_EQ(RowTexts(first, 7), (std::vector<CString>{"Toplam Tutar :    11,00"}));
    EXPECT_EQ(Find(first, "Toplam Tutar :    11,00")->right, 95);
    // A block with one line takes seven rows from its rule to its total, so the names stand on
    // rows 2, 9, 16, 23 and 30.
    EXPECT_EQ(RowTexts(first, 8), (std::vector<CString>{CString('-', 147)}));
    EXPECT_EQ(RowTexts(first, 9)[3], "Protokol No:" + SqlInt(Y) + "  2");
    EXPECT_EQ(RowTexts(first, 10), (std::vector<CString>{"S.O: Çamlık Sağlık Ocağı", "Tarih: 02.03.2026",
                                                         "Provizyon No: "}));
    EXPECT_EQ(RowTexts(first, 11), (std::vector<CString>{"Tanı: "}));
    EXPECT_EQ(RowTexts(first, 13), (std::vector<CString>{"901620", "Hemogram", "2", "18,25", "36,50"}));
    // X again, then Y again
    EXPECT_EQ(RowTexts(first, 16)[3], "Protokol No:" + SqlInt(X) + "  3");
    // 10,00 / 3 rounded to two decimals; the amount printed is the saved one, not 3 * 3,33.
    EXPECT_EQ(RowTexts(first, 20), (std::vector<CString>{"901620", "Hemogram", "3", "3,33", "10,00"}));
    EXPECT_EQ(RowTexts(first, 23)[3], "Protokol No:" + SqlInt(Y) + "  4");
    // Z from row 30: its lines fill the page to row 67
    EXPECT_EQ(RowTexts(first, 30)[0], "Adı: Şükran Çağlayan");
    // Z's names are on 30 and its column heads on 33, so S101 is on 34, S107 on 40 and S134 on 67,
    // the last row for lines.
    EXPECT_EQ(RowTexts(first, 40), (std::vector<CString>{"S107", "Hizmet 107", "2", "1.234,56", "2.469,12"}));
    EXPECT_EQ(RowTexts(first, 67), (std::vector<CString>{"S134", "Hizmet 134", "1", "1,25", "1,25"}));
    EXPECT_EQ(RowTexts(first, 68), (std::vector<CString>{"Sayfa : 1"}));
    EXPECT_EQ(Find(first, "Sayfa : 1")->left, 85);
    for (const Printed& p : first) EXPECT_LE(p.row, 68) << p.text.GetString();
    // no heading again on the second page
    const Page& second = pages[1];
    EXPECT_EQ(RowTexts(second, 0), (std::vector<CString>{"S135", "Hizmet 135", "1", "1,25", "1,25"}));
    EXPECT_EQ(RowTexts(second, 25), (std::vector<CString>{"S160", "Hizmet 160", "1", "1,25", "1,25"}));
    // The price cell is still printed, as an empty text, so the row keeps its five cells.
    EXPECT_EQ(RowTexts(second, 26), (std::vector<CString>{"530010", "Enjeksiyon", "0", "", "0,00"}));
    EXPECT_EQ(RowTexts(second, 27), (std::vector<CString>{"Toplam Tutar :    2.542,87"}));
    EXPECT_EQ(Find(second, "Toplam Tutar :    2.542,87")->right, 90);
    EXPECT_TRUE(RowTexts(second, 28).empty());
    EXPECT_EQ(RowTexts(second, 29), (std::vector<CString>{"KDV :    10,50"}));
    // The files' 21,00 + 47,50 + 2.542,87 and the VAT of 10,50.
    EXPECT_EQ(RowTexts(second, 30), (std::vector<CString>{"GENEL TOPLAM :    2.621,87"}));
    EXPECT_EQ(RowTexts(second, 33), (std::vector<CString>{"Tahakkuk Memuru : Şükrü Öztürk"}));
    // On the last page the number follows four rows below the closing line instead of standing on
    // row 68.
    EXPECT_EQ(RowTexts(second, 37), (std::vector<CString>{"Sayfa : 2"}));
    ASSERT_EQ(queue.WaitForOutput(), "");
}

// The fast summary: the printer chosen, then a raw job "Fatura İcmal" of
// 80-byte lines in ASCII letters, a page number and a form feed after 58
// lines; the bytes are those of the checked-in file.
TEST_F(FaturaSummary, TheFastSummaryIsTheRawTextOfAnEightyColumnPrinter) {
    // A name with letters beyond ASCII, so the byte check at the end also covers text that comes
    // from the settings.
    ASSERT_TRUE(CInstallSettings::Set("FATURA_ICMAL_TAHAKKUK_MEMURU", "Nurşen Gök"));
    // Made before the queue, which needs its address, and so destroyed after it: the port stays
    // open for as long as the queue exists.
    SocketPrinter printer;
    ASSERT_GT(printer.Port(), 0);
    mexor_test::TestQueue queue(true, printer.Uri());
    ASSERT_EQ(queue.Error(), "");
    WithInvoice(77, [&](RecordingFaturaDlg& d) {
        ChooseQueue(queue);
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_FAT_ICMAL_YAZDIR);
        EXPECT_TRUE(d.pages.empty());  // no page went through the printing context
    });
    // Waits for the connection to close, so the comparison sees the complete job.
    const std::string got = printer.Received();
    // Opened as binary so that line ends and form feeds are compared byte for byte.
    std::ifstream file(std::string(MEXOR_TESTS_DIR) + "/data/fast-summary.prn", std::ios::binary);
    std::stringstream expected;
    expected << file.rdbuf();
    EXPECT_EQ(got, expected.str());
    std::vector<mexor_test::TestQueue::Job> jobs;
    // The bytes can be here before the queue has recorded the job as finished, so the list is read
    // every 20 ms until the last job's state reaches 9, for at most 120 seconds.
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
         std::chrono::steady_clock::now() < until; usleep(20 * 1000)) {
        jobs = queue.Jobs();
        if (!jobs.empty() && jobs.back().state >= 9) break;
    }
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].name, "Fatura İcmal");
    // every line 80 bytes, none with a letter beyond ASCII
    for (unsigned char c : got) EXPECT_LT(c, 0x80);
}

// The summary list: a row per file with its amount, the heads again when a
// page reaches row 85, the grand total at the end.
TEST_F(FaturaSummary, TheSummaryListHasARowPerFile) {
    mexor_test::TestQueue queue;
    ASSERT_EQ(queue.Error(), "");
    // 80 more files of one line each; with X, Y and Z the list has 83 rows. The invoice's stored
    // sums are not updated for them.
    for (int i = 0; i < 80; ++i) Item(File("012", 502, kSubeMerkez, kBalya), "012", kMuayene, 1, "1");
    std::vector<Page> pages;
    WithInvoice(77, [&](RecordingFaturaDlg& d) {
        ChooseQueue(queue);
        TestHost::Press(d, IDC_FAT_ICMAL_LISTESI);
        pages = d.pages;
    });
    ASSERT_EQ(pages.size(), 2u);
    for (const Page& page : pages) {
        EXPECT_EQ(RowTexts(page, 3), (std::vector<CString>{"FATURA İÇMAL LİSTESİ"}));
        EXPECT_EQ(RowTexts(page, 4), (std::vector<CString>{"Kurum :SGK İl Müdürlüğü"}));
        EXPECT_EQ(RowTexts(page, 7), (std::vector<CString>{"S.No", "Protokol No", "Adı-Soyadı", "Fatura Tarih",
                                                           "Fatura No", "Fatura Tutar"}));
    }
    // the files in the order of their bundling: X, Y, the 80, then Z
    EXPECT_EQ(RowTexts(pages[0], 8), (std::vector<CString>{"1", SqlInt(X), "Ali Kaya", "06.03.2026", "F77-45", "21,00"}));
    EXPECT_EQ(RowTexts(pages[0], 9), (std::vector<CString>{"2", SqlInt(Y), "Ayşe Demir", "06.03.2026", "F77-45", "47,50"}));
    EXPECT_EQ(Find(pages[0], "47,50")->right, 133);
    // Rows 8 to 84 hold 77 files, which leaves 78 to 83 for rows 8 to 13 of the second page.
    EXPECT_EQ(RowTexts(pages[0], 84).at(0), "77");
    EXPECT_TRUE(RowTexts(pages[0], 85).empty());
    EXPECT_EQ(RowTexts(pages[1], 8).at(0), "78");
    EXPECT_EQ(RowTexts(pages[1], 13), (std::vector<CString>{"83", SqlInt(Z), "Şükran Çağlayan", "06.03.2026", "F77-45",
                                                            "2.542,87"}));
    EXPECT_TRUE(RowTexts(pages[1], 14).empty());
    EXPECT_EQ(RowTexts(pages[1], 15), (std::vector<CString>{"KDV :    10,50"}));
    // The stored total of the invoice and not a sum of the rows: the 80 liras added in this test
    // are not in it.
    EXPECT_EQ(RowTexts(pages[1], 16), (std::vector<CString>{"Genel Toplam : 2.621,87"}));
    ASSERT_EQ(queue.WaitForOutput(), "");
}

// A saved invoice without lines prints none of the three, and says so; a
// fast summary the spooler refuses stops without a word.
TEST_F(FaturaSummary, NothingToPrintOrAPrinterThatRefuses) {
    Invoice(78, 45, 0, "0", "0");
    WithInvoice(78, [&](RecordingFaturaDlg& d) {
        // No printer is chosen beforehand, since none of these presses should get that far. The
        // summary asks its fast-printing question before it looks for rows, so each of its two
        // presses gives two boxes.
        TestHost::Press(d, IDC_FAT_YAZDIR);
        host.QueueAnswer(IDNO);
        TestHost::Press(d, IDC_FAT_ICMAL_YAZDIR);
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_FAT_ICMAL_YAZDIR);
        TestHost::Press(d, IDC_FAT_ICMAL_LISTESI);
    });
    EXPECT_EQ(host.BoxTexts(),
              (std::vector<CString>{"Yazdırılacak Kayıt Yok", "Hızlı Yazmak İster misiniz", "Yazdırılacak Kayıt Yok",
                                    "Hızlı Yazmak İster misiniz", "Yazdırılacak Kayıt Yok", "Yazdırılacak Kayıt Yok"}));
    // The one modal dialog counted is the invoice's own.
    EXPECT_EQ(host.ModalCount(), 1);  // no printer was asked for

    // The false makes a queue that can be chosen but takes no jobs.
    mexor_test::TestQueue refusing(false);
    ASSERT_EQ(refusing.Error(), "");
    WithInvoice(77, [&](RecordingFaturaDlg& d) {
        ChooseQueue(refusing);
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_FAT_ICMAL_YAZDIR);
        EXPECT_TRUE(d.IsModalRunning());
    });
    // The last box is still the question about fast printing, so no message followed the refusal.
    EXPECT_EQ(host.BoxTexts().back(), "Hızlı Yazmak İster misiniz");
    EXPECT_TRUE(refusing.Jobs().empty());
}

// An invoice not saved prints none of the three; "İcmal Yazdır" still asks.
TEST_F(FaturaSummary, ANewInvoicePrintsNothing) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CFaturaKesBilgi request;
    // Only a bundle is given and no invoice id, so WithInvoice cannot be used and the dialog is
    // set up here by hand.
    request.BALYA_ID = kYuzlukBalya;
    RecordingFaturaDlg dlg(nullptr, &m_session);
    dlg.m_pBilgi = &request;
    host.OnModal(IDD_FATURA, [&](CDialog& d) {
        auto& f = static_cast<RecordingFaturaDlg&>(d);
        host.QueueAnswer(IDNO);
        // The handlers are called directly, without going through the buttons. One answer is
        // queued because only the summary asks a question.
        f.OnPrintSummary();
        f.OnPrint();
        f.OnPrintSummaryList();
        TestHost::Press(d, IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Hızlı Yazmak İster misiniz"}));
    EXPECT_EQ(host.ModalCount(), 1);
    // Can be read after DoModal, as the dialog object itself still exists here.
    EXPECT_TRUE(dlg.pages.empty());
}
}  // namespace
