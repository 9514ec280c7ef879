// "Anlaşmalı Kurumlar" through the real menu: MexorDLL's view of the
// contracted institutions in its document window, searched by main
// institution, name and code, an institution added, changed, cancelled; and
// the main window's command of the over-the-counter invoice.
#include "MainWindowFixture.h"
#include "controls/FListCtrl.h"
#include "invoicing/resource.h"
#include <string>
#include <vector>

using mexor_test::TestHost;
using shell_site::MainWindowTest;
using shell_site::Site;

namespace {
// The result of GetDlgItem is dereferenced unchecked, so the view passed in must hold
// IDC_AK_LISTE.
CListCtrl& KurumList(CWnd& view) { return *static_cast<CListCtrl*>(view.GetDlgItem(IDC_AK_LISTE)); }
// Each row as "main institution|code|name|cancelled".
std::vector<CString> KurumRows(CWnd& view) {
    std::vector<CString> rows;
    CListCtrl& list = KurumList(view);
    // The new-record row is read like the others, so every expected list has to end with it.
    for (int r = 0; r < list.GetItemCount(); ++r)
        rows.push_back(list.GetItemText(r, 2) + "|" + list.GetItemText(r, 3) + "|" + list.GetItemText(r, 4) + "|" +
                       list.GetItemText(r, 5));
    return rows;
}
// Index -1 addresses all rows, so the old selection and focus go first and one row at most is left
// selected. A negative row stops there, which is how a test gets to "nothing chosen". The view
// fills its fields from the row selected here.
void SelectKurumRow(CWnd& view, int row) {
    KurumList(view).SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (row >= 0) KurumList(view).SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}
// Takes the first row whose name matches exactly. The -1 of a missing name would make
// SelectKurumRow clear the selection instead of failing.
int KurumRowOf(CWnd& view, const char* name) {
    for (int r = 0; r < KurumList(view).GetItemCount(); ++r)
        if (KurumList(view).GetItemText(r, 4) == name) return r;
    return -1;
}
CComboBox& KurumCombo(CWnd& view, int id) { return *static_cast<CComboBox*>(view.GetDlgItem(id)); }
std::vector<CString> KurumComboItems(CWnd& view, int id) {
    std::vector<CString> out;
    for (int i = 0; i < KurumCombo(view, id).GetCount(); ++i) {
        CString t;
        KurumCombo(view, id).GetLBText(i, t);
        out.push_back(t);
    }
    return out;
}
void ChooseKurumItem(CWnd& view, int id, const char* text) {
    // Null stands for no choice. FindStringExact also gives -1 for a text the combo lacks, so a
    // misspelt item leaves the combo without a choice and shows only in the later expectations.
    TestHost::Choose(view, id, text ? KurumCombo(view, id).FindStringExact(-1, text) : -1);
}
CString KurumText(CWnd& view, int id) {
    CString t;
    view.GetDlgItemText(id, t);
    return t;
}

// Puts main institutions, institutions and revenue codes into the tables before each test, so the
// ids and counts the tests expect rest on the rows of SetUp.
class AnlasmaliKurumlar : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before statements run.
        if (HasFatalFailure()) return;
        // SQL Server takes explicit identity values for one table of a session at a time, so each
        // batch switches the setting on and off itself. The rows cover the cases: main institution
        // 3 is cancelled, institution 14 points to a main institution 99 that does not exist, and
        // of the revenue codes one has TIP 'K' and one 'H'.
        for (const char* sql :
             {"INSERT INTO ANLASMALI_ANA_KURUM (ANA_KURUM_ID, ANA_KURUM_ADI) VALUES (1, 'SGK')",
              "INSERT INTO ANLASMALI_ANA_KURUM (ANA_KURUM_ID, ANA_KURUM_ADI, IPTAL_FLG) VALUES (2, 'Belediyeler', 'H')",
              "INSERT INTO ANLASMALI_ANA_KURUM (ANA_KURUM_ID, ANA_KURUM_ADI, IPTAL_FLG) VALUES (3, 'Kapanan Ana', 'E')",
              "SET IDENTITY_INSERT ANLASMALI_KURUM ON "
              "INSERT INTO ANLASMALI_KURUM (KURUM_ID, ANA_KURUM_ID, KURUM_KOD, KURUM_ADI) VALUES (10, 1, 'ANK01', "
              "'Ankara SGK') "
              "INSERT INTO ANLASMALI_KURUM (KURUM_ID, ANA_KURUM_ID, KURUM_KOD, KURUM_ADI, IPTAL_FLG) VALUES (11, 1, "
              "'IST01', 'İstanbul Ankara Şubesi', 'H') "
              "INSERT INTO ANLASMALI_KURUM (KURUM_ID, ANA_KURUM_ID, KURUM_KOD, KURUM_ADI) VALUES (12, 2, 'BEL', "
              "'O''Neil Belediyesi') "
              "INSERT INTO ANLASMALI_KURUM (KURUM_ID, ANA_KURUM_ID, KURUM_KOD, KURUM_ADI) VALUES (13, 3, 'KAP', "
              "'Kapanan Ana Üyesi') "
              "INSERT INTO ANLASMALI_KURUM (KURUM_ID, ANA_KURUM_ID, KURUM_KOD, KURUM_ADI) VALUES (14, 99, 'YOK', "
              "'Ana Kurumu Olmayan') "
              "SET IDENTITY_INSERT ANLASMALI_KURUM OFF",
              "SET IDENTITY_INSERT GELIR_KODLARI ON "
              "INSERT INTO GELIR_KODLARI (ID, KOD, TIP) VALUES (1, '600.01', 'K') "
              "INSERT INTO GELIR_KODLARI (ID, KOD, TIP) VALUES (2, '600.99', 'H') "
              "SET IDENTITY_INSERT GELIR_KODLARI OFF"})
            ASSERT_TRUE(Site::Run(sql));
    }
    // The view of the window the menu item opened.
    CView* OpenView() {
        // Null when the menu has no such item or no window came of it, so each test asserts the
        // view before using it. The messages are pumped first, so that the new window is there
        // when the children are read.
        if (!TestHost::ChooseFromMenuBar(*frame, "Sistem Operatörü", "Anlaşmalı Kurumlar")) return nullptr;
        TestHost::Pump();
        return Children().empty() ? nullptr : Children().back()->GetActiveView();
    }
};

// The row's text stands in the main institution's column; code, name and cancelled are empty,
// which leaves the three bars.
const CString kNewRow = "<<  Yeni Kayıt  >>|||";
}  // namespace

// The search's patterns, and the checks of "Kaydet" in their order.
TEST_F(AnlasmaliKurumlar, TheSearchesPatternsAndTheChecksOfKaydetInTheirOrder) {
    CView* view = OpenView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(KurumRows(*view), std::vector<CString>{kNewRow}) << "nothing read before Göster";
    // Sorted by name, and without "Kapanan Ana", whose IPTAL_FLG is 'E'. SGK was inserted without
    // a flag and is offered all the same.
    EXPECT_EQ(KurumComboItems(*view, IDC_AK_ARA_ANA_KURUM), (std::vector<CString>{"Belediyeler", "SGK"}));
    EXPECT_EQ(KurumComboItems(*view, IDC_AK_ANA_KURUM), (std::vector<CString>{"Belediyeler", "SGK"}));
    // Only the code of TIP 'K' is offered; 600.99 is of TIP 'H'.
    EXPECT_EQ(KurumComboItems(*view, IDC_AK_GELIR_KODU), std::vector<CString>{"600.01"});

    // A plain text matches from the start: "ank" finds "Ankara SGK" but not "İstanbul Ankara
    // Şubesi", which needs "*ank*". Typed "_" and "%" act as wildcards, so they bring institutions
    // 10 to 13. Institution 13 is listed although its main institution is cancelled, while 14
    // stays out because its main institution is missing.
    struct Search {
        const char* anaKurum;  // null: any
        const char* name;
        const char* code;
        std::vector<CString> rows;  // the new-record row follows
    } searches[] = {
        {nullptr, "ank", "", {"SGK|ANK01|Ankara SGK|H"}},
        {nullptr, "*ank*", "", {"SGK|ANK01|Ankara SGK|H", "SGK|IST01|İstanbul Ankara Şubesi|H"}},
        {"SGK", "*şube*", "", {"SGK|IST01|İstanbul Ankara Şubesi|H"}},
        {nullptr, "", "bel", {"Belediyeler|BEL|O'Neil Belediyesi|H"}},
        {nullptr, "O'Neil", "", {}},  // the apostrophe is dropped: "ONeil"
        {nullptr, "[", "", {}},
        {nullptr, "", "_", {"SGK|ANK01|Ankara SGK|H", "SGK|IST01|İstanbul Ankara Şubesi|H",
                            "Belediyeler|BEL|O'Neil Belediyesi|H", "Kapanan Ana|KAP|Kapanan Ana Üyesi|H"}},
        {nullptr, "%", "", {"SGK|ANK01|Ankara SGK|H", "SGK|IST01|İstanbul Ankara Şubesi|H",
                            "Belediyeler|BEL|O'Neil Belediyesi|H", "Kapanan Ana|KAP|Kapanan Ana Üyesi|H"}},
    };
    // All searches run in one view, so each pass sets all three criteria and nothing of the
    // previous search is left in them.
    for (const Search& s : searches) {
        SCOPED_TRACE(std::string(s.name) + "/" + s.code);
        ChooseKurumItem(*view, IDC_AK_ARA_ANA_KURUM, s.anaKurum);
        TestHost::SetText(*view, IDC_AK_ARA_ADI, s.name);
        TestHost::SetText(*view, IDC_AK_ARA_KODU, s.code);
        TestHost::Press(*view, IDC_AK_GOSTER);
        std::vector<CString> expected = s.rows;
        expected.push_back(kNewRow);
        EXPECT_EQ(KurumRows(*view), expected);
    }
    EXPECT_TRUE(host.BoxTexts().empty()) << "no search fails a statement";

    // nothing chosen, nothing typed: only the row is asked for
    SelectKurumRow(*view, -1);
    TestHost::Press(*view, IDC_AK_KAYDET);
    // a cancelled main institution is not offered: its institution has none
    SelectKurumRow(*view, KurumRowOf(*view, "Kapanan Ana Üyesi"));
    // Read before the press and compared further down. Institution 13 belongs to main institution
    // 3, which the combo lacks, so the name is shown beside an empty combo and "Kaydet" stops at
    // the main institution.
    const CString shownAna = KurumText(*view, IDC_AK_ANA_KURUM);
    const CString shownName = KurumText(*view, IDC_AK_ADI);
    TestHost::Press(*view, IDC_AK_KAYDET);
    // blanks are no name, no code
    SelectKurumRow(*view, KurumList(*view).GetItemCount() - 1);
    // Each step mends just the input the last message asked for, so the next check is reached:
    // with SGK chosen the blank name is refused, with "Yeni" typed the blank code.
    ChooseKurumItem(*view, IDC_AK_ANA_KURUM, "SGK");
    TestHost::SetText(*view, IDC_AK_ADI, "   ");
    TestHost::Press(*view, IDC_AK_KAYDET);
    TestHost::SetText(*view, IDC_AK_ADI, "Yeni");
    TestHost::SetText(*view, IDC_AK_KODU, "  ");
    TestHost::Press(*view, IDC_AK_KAYDET);
    EXPECT_EQ(host.BoxTexts(), (std::vector<CString>{"Satır Seçiniz", "Ana kurumu belirtiniz", "Adını Belirtiniz",
                                                     "Kodunu Belirtiniz"}));
    EXPECT_EQ(shownAna, "");
    EXPECT_EQ(shownName, "Kapanan Ana Üyesi");
    // The five institutions of SetUp: none of the four refused presses stored a row.
    EXPECT_EQ(Site::Column("SELECT COUNT(*) FROM ANLASMALI_KURUM"), std::vector<CString>{"5"});
    // no revenue code and no maximum typed: both 0
    TestHost::SetText(*view, IDC_AK_KODU, "Y1");
    // The new-record row is still selected and keeps SGK and "Yeni" from the refused presses, so
    // the code was all that was missing.
    TestHost::Press(*view, IDC_AK_KAYDET);
    // The numbers are converted because "+" would otherwise try to add. A NULL part would normally
    // make the whole text NULL, so "0|0|Yeni" also shows that zeros were stored, not NULLs.
    EXPECT_EQ(Site::Column("SELECT CONVERT(VARCHAR(10), GELIR_KOD_ID) + '|' + CONVERT(VARCHAR(10), MAX_FORM) + '|' + "
                           "KURUM_ADI FROM ANLASMALI_KURUM WHERE KURUM_KOD = 'Y1'"),
              std::vector<CString>{"0|0|Yeni"});
    // The texts pile up over the test: still four means the successful save raised no message.
    EXPECT_EQ(host.BoxTexts().size(), 4u);
    EXPECT_TRUE(host.Unexpected().empty());
}

// A new institution is stored trimmed and listed with a fresh new-record row
// selected below it; a change is read back in place, "İptal" keeps the row,
// now red and "E"; texts of apostrophes and wildcards come back as typed.
TEST_F(AnlasmaliKurumlar, AnInstitutionAddedChangedAndCancelledStaysListed) {
    CView* view = OpenView();
    ASSERT_NE(view, nullptr);
    // The search leaves ANK01 in row 0 and the new-record row in row 1, the one selected next.
    TestHost::SetText(*view, IDC_AK_ARA_KODU, "ANK01");
    TestHost::Press(*view, IDC_AK_GOSTER);
    // the new institution does not match the search, and still comes back
    SelectKurumRow(*view, 1);
    ChooseKurumItem(*view, IDC_AK_ANA_KURUM, "Belediyeler");
    // The outer blanks must go and the inner characters stay: " K'%_[ " is expected back as
    // "K'%_[".
    TestHost::SetText(*view, IDC_AK_KODU, " K'%_[ ");
    TestHost::SetText(*view, IDC_AK_ADI, "  O'Neil %50_[b] Kurumu ");
    TestHost::SetText(*view, IDC_AK_ADRES, "Çarşı 'Üst' Kat");
    TestHost::SetText(*view, IDC_AK_VERGI_NO, "123");
    TestHost::SetText(*view, IDC_AK_MAX_FORM, "25");
    ChooseKurumItem(*view, IDC_AK_GELIR_KODU, "600.01");
    TestHost::Press(*view, IDC_AK_KAYDET);
    // Taken now, because the later saves change both the list and the fields. The stored
    // institution has taken row 1 and the fresh new-record row, selected, is row 2.
    const std::vector<CString> afterInsert = KurumRows(*view);
    const int selected = KurumList(*view).GetNextItem(-1, LVNI_SELECTED);
    // Three fields in one text: name and code empty and the maximum back at 0 give "0".
    const CString emptied = KurumText(*view, IDC_AK_ADI) + KurumText(*view, IDC_AK_KODU) + KurumText(*view, IDC_AK_MAX_FORM);
    // The ids of SetUp end at 14, so a higher one can only be the row just added, and a single
    // result also rules out a double insert.
    const std::vector<CString> stored = Site::Column(
        "SELECT CONVERT(VARCHAR(10), ANA_KURUM_ID) + '|' + KURUM_KOD + '|' + KURUM_ADI + '|' + ADRES + '|' + "
        "CONVERT(VARCHAR(10), MAX_FORM) + '|' + CONVERT(VARCHAR(10), GELIR_KOD_ID) + '|' + IPTAL_FLG "
        "FROM ANLASMALI_KURUM WHERE KURUM_ID > 14");

    // the stored one selected again shows its values; "İptal" ticked
    SelectKurumRow(*view, 0);
    const CString ana = KurumText(*view, IDC_AK_ANA_KURUM);
    TestHost::Check(*view, IDC_AK_IPTAL, true);
    TestHost::SetText(*view, IDC_AK_TEL, "0312");
    TestHost::Press(*view, IDC_AK_KAYDET);
    const std::vector<CString> afterCancel = KurumRows(*view);
    auto* list = static_cast<CFListCtrl*>(&KurumList(*view));
    // The colour is a matter of CFListCtrl, hence the cast from the plain list. Row 0 is read
    // while it holds the institution just cancelled.
    const int color = list->GetItemColor(0);
    EXPECT_TRUE(TestHost::SavePng(*frame, shell_site::PngPath("AnlasmaliKurumlar.png").c_str()));

    // the new institution chosen again: a change, no second row
    SelectKurumRow(*view, 1);
    // Read after the row is selected again, so these are the values the view brought back for the
    // stored institution, not what was left from typing.
    const CString newName = KurumText(*view, IDC_AK_ADI), newGelir = KurumText(*view, IDC_AK_GELIR_KODU);
    TestHost::SetText(*view, IDC_AK_FAX, "0313");
    TestHost::Press(*view, IDC_AK_KAYDET);

    EXPECT_EQ(afterInsert, (std::vector<CString>{"SGK|ANK01|Ankara SGK|H", "Belediyeler|K'%_[|O'Neil %50_[b] Kurumu|H",
                                                 kNewRow}));
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(emptied, "0");
    EXPECT_EQ(stored, std::vector<CString>{"2|K'%_[|O'Neil %50_[b] Kurumu|Çarşı 'Üst' Kat|25|1|H"});
    EXPECT_EQ(ana, "SGK");
    EXPECT_EQ(afterCancel, (std::vector<CString>{"SGK|ANK01|Ankara SGK|E", "Belediyeler|K'%_[|O'Neil %50_[b] Kurumu|H",
                                                 kNewRow}));
    EXPECT_EQ(color, 1);
    EXPECT_EQ(newName, "O'Neil %50_[b] Kurumu");
    EXPECT_EQ(newGelir, "600.01");
    EXPECT_EQ(Site::Column("SELECT TEL + '|' + IPTAL_FLG FROM ANLASMALI_KURUM WHERE KURUM_ID = 10"),
              std::vector<CString>{"0312|E"});
    // One value means the second "Kaydet" changed the added row; an insert would have given a
    // second id above 14.
    EXPECT_EQ(Site::Column("SELECT FAX FROM ANLASMALI_KURUM WHERE KURUM_ID > 14"), std::vector<CString>{"0313"});
    EXPECT_EQ(KurumList(*view).GetItemCount(), 3);
    EXPECT_TRUE(host.BoxTexts().empty());

    // "Çık" closes the window
    const size_t windows = Children().size();
    TestHost::Press(*view, IDC_AK_CIK);
    TestHost::Pump();
    EXPECT_EQ(Children().size(), windows - 1);
    EXPECT_TRUE(host.Unexpected().empty());
}

// The command of the over-the-counter invoice opens MexorDLL's screen by its
// form name; no menu item carries it.
TEST_F(MainWindowTest, TheOverTheCounterInvoiceHasACommandAndNoMenuItem) {
    CString caption;
    // Set before the command is sent, because the screen is modal: the handler has to read its
    // caption and cancel it for the command to end.
    host.OnModal(IDD_FATURA_ELDEN, [&](CDialog& d) {
        d.GetWindowText(caption);
        TestHost::Press(d, IDCANCEL);
    });
    const int modals = host.ModalCount();
    // Sent straight to the frame by its number, since there is no menu item to choose.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(32815, 0), 0);
    TestHost::Pump();
    EXPECT_EQ(caption, "Elden Fatura Girişi");
    EXPECT_EQ(host.ModalCount(), modals + 1);
    std::vector<CString> items;
    for (const TestHost::MenuBarItem& popup : TestHost::MenuBar(*frame))
        for (const TestHost::MenuBarItem& item : popup.items) items.push_back(item.text);
    // Shows that the menu was really read; with an empty list the loop below would pass without
    // checking anything.
    EXPECT_GT(items.size(), 70u);
    for (const CString& item : items) EXPECT_EQ(item.Find("Elden"), -1) << item.GetString();
    EXPECT_TRUE(host.Unexpected().empty());
}
