// The diagnosis choice "TaniSec" from the host through the binder's dlopen of
// libMexorDLL.so: the diagnoses by name, found by a code or a name as they are
// typed, narrowed to the names that hold a text, chosen into the record; read
// once in a run.
#include "registration/tests/MexorSite.h"
#include "data/TaniSec.h"
#include "invoicing/resource.h"
#include "platform/ado/Ado.h"
#include <functional>
#include <vector>

using mexor_site::Column;
using mexor_site::ListOf;
using mexor_test::TestHost;

namespace {
// The selected row's cell; "(none)" without a selection.
CString Chosen(CDialog& d, int column) {
    const int row = ListOf(d, IDC_TANI_LISTE).GetNextItem(-1, LVNI_SELECTED);
    return row < 0 ? CString("(none)") : ListOf(d, IDC_TANI_LISTE).GetItemText(row, column);
}
int TaniInt(const char* sql) {
    CAdoCtrl q;
    q.SetSQL(sql);
    int v = 0;
    if (q.Refresh() && q.RowCount() > 0) q.GetValue(0, v);
    return v;
}
void TypeInto(CDialog& d, int id, const char* text) {
    TestHost::SetText(d, id, "");
    d.GetDlgItem(id)->SetFocus();
    TestHost::Type(text);
}

class DiagnosisChoice : public MexorSite {
protected:
    void SetUp() override {
        MexorSite::SetUp();
        if (HasFatalFailure()) return;
        Run({"INSERT INTO TESHISLER (KOD, TESHIS_ADI, TIP) VALUES ('J06', 'Üst solunum yolu enfeksiyonu', 0)",
             "INSERT INTO TESHISLER (KOD, TESHIS_ADI, TIP) VALUES ('A02', 'Salmonella enfeksiyonu', 0)",
             "INSERT INTO TESHISLER (KOD, TESHIS_ADI, TIP) VALUES ('A01', 'Tifo', 0)",
             "INSERT INTO TESHISLER (KOD, TESHIS_ADI, TIP) VALUES ('B01', 'Çiçek', 0)",
             "INSERT INTO TESHISLER (KOD, TESHIS_ADI, TIP) VALUES ('B02', 'Cilt yarası', 0)",
             "INSERT INTO TESHISLER (KOD, TESHIS_ADI, TIP) VALUES ('X''1', 'O''Neil %50_[b] sendromu', 0)",
             // not offered: another kind, and none
             "INSERT INTO TESHISLER (KOD, TESHIS_ADI, TIP) VALUES ('A00', 'Kolera bloğu', 1)",
             "INSERT INTO TESHISLER (KOD, TESHIS_ADI) VALUES ('A03', 'Şigelloz')"});
    }
    // The choice on the record, worked by the handler; its answer.
    BOOL Choose(CTaniSec& record, const std::function<void(CDialog&)>& work) {
        host.OnModal(IDD_FATURA_TANI, [&](CDialog& d) {
            work(d);
            if (d.IsModalRunning()) TestHost::KeyPress(VK_ESCAPE);
        });
        return SelectDiagnosis(&record);
    }
    TestHost host;
};

const std::vector<CString> kByName = {"Cilt yarası",  "Çiçek", "O'Neil %50_[b] sendromu", "Salmonella enfeksiyonu",
                                      "Tifo", "Üst solunum yolu enfeksiyonu"};
}  // namespace

// Typing selects in the order of what is typed into; F1 narrows by name,
// F2 and F1 on an empty name show all; the arrows move from the fields; a
// double click chooses the row into the record.
TEST_F(DiagnosisChoice, TypingFindsF1NarrowsAndTheChosenRowGoesIntoTheRecord) {
    CString caption;
    std::vector<CString> shown, narrowed, special, emptySearch, all;
    CString byCode, byCodeAgain, byName, down, up, nothing;
    CTaniSec record;
    const BOOL ok = Choose(record, [&](CDialog& d) {
        d.GetWindowText(caption);
        shown = Column(d, IDC_TANI_LISTE, 2);
        TypeInto(d, IDC_TANI_KODU, "A0");
        byCode = Chosen(d, 1);
        TypeInto(d, IDC_TANI_KODU, "j");
        byCodeAgain = Chosen(d, 1);
        TypeInto(d, IDC_TANI_KODU, "");
        nothing = Chosen(d, 1);
        TypeInto(d, IDC_TANI_ADI, "sal");
        byName = Chosen(d, 2);
        TestHost::KeyPress(VK_DOWN);
        down = Chosen(d, 2);
        TestHost::KeyPress(VK_UP);
        TestHost::KeyPress(VK_UP);
        up = Chosen(d, 2);
        TypeInto(d, IDC_TANI_ADI, "enfeksiyon");
        TestHost::KeyPress(VK_F1);
        narrowed = Column(d, IDC_TANI_LISTE, 2);
        TypeInto(d, IDC_TANI_ADI, "[b]");
        TestHost::Press(d, IDC_TANI_ARA);
        special = Column(d, IDC_TANI_LISTE, 2);
        TestHost::SetText(d, IDC_TANI_ADI, "");
        TestHost::Press(d, IDC_TANI_ARA);
        emptySearch = Column(d, IDC_TANI_LISTE, 2);
        TypeInto(d, IDC_TANI_ADI, "tifo");
        TestHost::KeyPress(VK_F1);
        d.GetDlgItem(IDC_TANI_ADI)->SetFocus();
        TestHost::KeyPress(VK_F2);
        all = Column(d, IDC_TANI_LISTE, 2);
        EXPECT_TRUE(TestHost::SavePng(d, mexor_paths::ProgramFolder() + "/FaturaTani.png"));
        CRect r;
        ASSERT_TRUE(ListOf(d, IDC_TANI_LISTE).GetSubItemRect(4, 1, LVIR_LABEL, r));
        TestHost::DoubleClick(ListOf(d, IDC_TANI_LISTE), r.CenterPoint());
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(caption, "Tanılar");
    EXPECT_EQ(shown, kByName);
    EXPECT_EQ(byCode, "A01") << "the first code in code order";
    EXPECT_EQ(byCodeAgain, "J06");
    EXPECT_EQ(nothing, "(none)");
    EXPECT_EQ(byName, "Salmonella enfeksiyonu");
    EXPECT_EQ(down, "Tifo");
    EXPECT_EQ(up, "O'Neil %50_[b] sendromu");
    EXPECT_EQ(narrowed, (std::vector<CString>{"Salmonella enfeksiyonu", "Üst solunum yolu enfeksiyonu"}));
    EXPECT_EQ(special, std::vector<CString>{"O'Neil %50_[b] sendromu"});
    EXPECT_EQ(emptySearch, kByName);
    EXPECT_EQ(all, kByName);
    EXPECT_EQ(record.KOD, "A01");
    EXPECT_EQ(record.ADI, "Tifo");
    EXPECT_EQ(record.TESHIS_ID, TaniInt("SELECT TESHIS_ID FROM TESHISLER WHERE KOD = 'A01'"));
    EXPECT_TRUE(host.BoxTexts().empty());
    EXPECT_TRUE(host.Unexpected().empty());
}

// Enter without a selected row keeps the choice open; Esc leaves the record
// as it was and answers 0. The second opening of the run asks the database
// nothing, so a diagnosis added meanwhile is not offered.
TEST_F(DiagnosisChoice, EnterWithoutARowStaysEscLeavesTheRecordAndTheSecondOpeningReadsNothing) {
    CTaniSec record;
    record.TESHIS_ID = 77;
    record.KOD = "K";
    record.ADI = "Önceki";
    bool stayed = false;
    EXPECT_FALSE(Choose(record, [&](CDialog& d) {
        TypeInto(d, IDC_TANI_ADI, "");
        d.GetDlgItem(IDC_TANI_KODU)->SetFocus();
        TestHost::KeyPress(VK_RETURN);
        stayed = d.IsModalRunning();
        TestHost::KeyPress(VK_ESCAPE);
    }));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(record.TESHIS_ID, 77);
    EXPECT_EQ(record.KOD, "K");
    EXPECT_EQ(record.ADI, "Önceki");

    Run({"INSERT INTO TESHISLER (KOD, TESHIS_ADI, TIP) VALUES ('A04', 'Yeni eklenen', 0)"});
    long statements = -1;
    std::vector<CString> shown;
    const long before = mexor_ado::StatementCount();
    EXPECT_TRUE(Choose(record, [&](CDialog& d) {
        statements = mexor_ado::StatementCount() - before;
        shown = Column(d, IDC_TANI_LISTE, 2);
        ListOf(d, IDC_TANI_LISTE).SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        TestHost::Press(d, IDOK);
    }));
    EXPECT_EQ(statements, 0);
    EXPECT_EQ(shown, kByName);
    EXPECT_EQ(record.ADI, "Cilt yarası");
    EXPECT_EQ(record.KOD, "B02");
}
