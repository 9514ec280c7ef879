// The on-duty staff: the duties that begin in the month shown, stepped across
// the year's ends; a duty added from its start to its end for a chosen staff
// member, and deleted on Yes.
#include "LabSite.h"
#include "lab/definitions/LabNobetciPersonelTanimlama.h"
#include <functional>

using namespace lab_site;
using admission_site::kDoktor;

namespace {
const UINT kRosterStaffChoice = 146, kRosterStaffList = 1053;

// Both tests start from the same clock and the same two stored nights, one crossing a month's end
// and one a year's end, so every expected period and row follows from SetUp.
class DutyRoster : public LabSite {
protected:
    void SetUp() override {
        LabSite::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the inserts would run on a fixture that failed to build.
        if (HasFatalFailure()) return;
        // The month shown on opening and the default dates both come from this clock: 15 January
        // 2024.
        mexor_clock::SetClock(COleDateTime(2024, 1, 15, 10, 0, 0));
        Run("INSERT INTO LAB_NOBETCI_PERSONEL (PERSONEL_ID, BAS_TARIH, BIT_TARIH) VALUES (" + SqlInt(kDoktor) +
            ", '2024-03-31 18:00:00', '2024-04-01 08:00:00')");
        Run("INSERT INTO LAB_NOBETCI_PERSONEL (PERSONEL_ID, BAS_TARIH, BIT_TARIH) VALUES (" + SqlInt(kDoktor) +
            ", '2023-12-31 18:00:00', '2024-01-01 08:00:00')");
    }
    // DoModal blocks until the dialog closes, so the handler is registered first and the work runs
    // while the dialog is up. Work that leaves the dialog open is ended with IDCANCEL; otherwise
    // DoModal would not return.
    void Open(std::function<void(CLabNobetciPersonelTanimlama&)> work) {
        host.OnModal<CLabNobetciPersonelTanimlama>([&](CLabNobetciPersonelTanimlama& d) {
            work(d);
            if (d.IsModalRunning()) TestHost::Press(d, IDCANCEL);
        });
        CLabNobetciPersonelTanimlama dlg;
        dlg.DoModal();
    }
    static CString Period(CDialog& d) {
        CString text;
        d.GetDlgItemText(IDC_LNP_DONEM, text);
        return text;
    }
    static void SetDay(CDialog& d, int id, const COleDateTime& at) {
        static_cast<CDateTimeCtrl*>(d.GetDlgItem(id))->SetTime(at);
    }
    TestHost host;
};
}  // namespace

// The server's month with 18:00 to 08:00 on its day; the months wrap at the
// year's ends; a night from 31 March to 1 April belongs to March alone.
TEST_F(DutyRoster, TheMonthsAndTheirDuties) {
    Strings periods, january, march, april;
    CString start, end;
    Open([&](CLabNobetciPersonelTanimlama& d) {
        start = d.m_BasTarih.Format("%d.%m.%Y ") + d.m_BasSaat.Format("%H:%M:%S");
        end = d.m_BitTarih.Format("%d.%m.%Y ") + d.m_BitSaat.Format("%H:%M:%S");
        periods.push_back(Period(d));
        TestHost::Press(d, IDC_LNP_ONCEKI);
        periods.push_back(Period(d));
        TestHost::Press(d, IDC_LNP_ONCEKI);
        periods.push_back(Period(d));
        // Two steps forward from November 2023 cross the year's end again and land on January
        // 2024.
        TestHost::Press(d, IDC_LNP_SONRAKI);
        TestHost::Press(d, IDC_LNP_SONRAKI);
        periods.push_back(Period(d));
        january = Texts(d, IDC_LNP_LISTE, "BAS_TARIH");
        TestHost::Press(d, IDC_LNP_SONRAKI);
        TestHost::Press(d, IDC_LNP_SONRAKI);
        march = Texts(d, IDC_LNP_LISTE, "PERSONEL");
        if (const char* dir = getenv("MEXOR_PNG_DIR")) TestHost::SavePng(d, CString(dir) + "/duty-roster.png");
        TestHost::Press(d, IDC_LNP_SONRAKI);
        april = Texts(d, IDC_LNP_LISTE, "PERSONEL");
        // Nine steps from April 2024: 4 + 9 = 13, which is January 2025.
        for (int i = 0; i < 9; ++i) TestHost::Press(d, IDC_LNP_SONRAKI);
        periods.push_back(Period(d));
    });
    EXPECT_EQ(start, "15.01.2024 18:00:00");
    EXPECT_EQ(end, "15.01.2024 08:00:00");
    EXPECT_EQ(periods, (Strings{"YIL = 2024  AY = 1", "YIL = 2023  AY = 12", "YIL = 2023  AY = 11",
                                "YIL = 2024  AY = 1", "YIL = 2025  AY = 1"}));
    EXPECT_TRUE(january.empty()) << "the night of New Year's Eve began in December";
    EXPECT_EQ(march, Strings{"AHMET YILMAZ"});
    EXPECT_TRUE(april.empty());
}

// The defaults are refused until the end moves to the next day; equal ends
// are a duty; a duty needs its staff member; it shows in the list of its
// month; deleting asks, and needs a row.
TEST_F(DutyRoster, AddingAndDeleting) {
    // Registered before the roster opens, because the staff choice comes up while Choose runs
    // inside it. The row is found by its text, so the list's order does not matter.
    host.OnModal(kRosterStaffChoice, [](CDialog& p) {
        auto* list = static_cast<CComboBox*>(p.GetDlgItem(kRosterStaffList));
        TestHost::Choose(p, kRosterStaffList, list->FindStringExact(-1, "AHMET YILMAZ"));
        TestHost::Press(p, IDOK);
    });
    Strings listed, afterNo, afterYes;
    Open([&](CLabNobetciPersonelTanimlama& d) {
        // The defaults run from 15 January 18:00 to 08:00 the same day, so the start is later than
        // the end and the first message appears.
        TestHost::Press(d, IDOK);
        SetDay(d, IDC_LNP_BIT_TARIH, COleDateTime(2024, 1, 16, 0, 0, 0));
        // The times are now in order, so this press gets as far as the missing staff member.
        TestHost::Press(d, IDOK);
        d.m_Personel.Choose();
        TestHost::Pump();
        TestHost::Press(d, IDOK);
        // 16 January 08:00 to 08:00
        SetDay(d, IDC_LNP_BAS_TARIH, COleDateTime(2024, 1, 16, 0, 0, 0));
        // The 30 seconds must be dropped on saving: kept, they would put the start after the
        // 08:00:00 end.
        SetDay(d, IDC_LNP_BAS_SAAT, COleDateTime(2024, 1, 16, 8, 0, 30));
        TestHost::Press(d, IDOK);
        listed = Texts(d, IDC_LNP_LISTE, "BIT_TARIH");
        // Index -1 clears the selection of every row, so the delete that follows has none to work
        // on.
        ListOf(d, IDC_LNP_LISTE).SetItemState(-1, 0, LVIS_SELECTED);
        TestHost::Press(d, IDC_LNP_SIL);
        ClickRow(d, IDC_LNP_LISTE, 0);
        // The answer is queued before the press because the question is asked during it.
        host.QueueAnswer(IDNO);
        TestHost::Press(d, IDC_LNP_SIL);
        afterNo = Texts(d, IDC_LNP_LISTE, "BIT_TARIH");
        ClickRow(d, IDC_LNP_LISTE, 0);
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_LNP_SIL);
        afterYes = Texts(d, IDC_LNP_LISTE, "BIT_TARIH");
    });
    EXPECT_EQ(host.BoxTexts(), (Strings{"Başlama Saati Bitiş Saatinden Büyük Olamaz", "Personel Seçiniz",
                                        "Satır Seçiniz", "Silmek İstediğinizden Emin misimiz",
                                        "Silmek İstediğinizden Emin misimiz"}));
    // Both duties end at the same moment, so this column proves the count but not which row is
    // which; the query at the end tells them apart by their start.
    EXPECT_EQ(listed, (Strings{"16.01.2024 08:00:00", "16.01.2024 08:00:00"}));
    EXPECT_EQ(afterNo, listed);
    EXPECT_EQ(afterYes, Strings{"16.01.2024 08:00:00"});
    // The date condition leaves out the night of 31 December 2023. By ID, the stored March night
    // comes before the added duty, and the remaining 08:00 start shows that row 0 was the duty
    // from 15 January 18:00.
    EXPECT_EQ(Values("SELECT CONVERT(VARCHAR(20), BAS_TARIH, 120) + '|' + CONVERT(VARCHAR(20), BIT_TARIH, 120) + '|' + "
                     "CONVERT(VARCHAR(10), PERSONEL_ID) FROM LAB_NOBETCI_PERSONEL WHERE BAS_TARIH >= '2024-01-01' "
                     "ORDER BY ID"),
              (Strings{"2024-03-31 18:00:00|2024-04-01 08:00:00|" + SqlInt(kDoktor),
                       "2024-01-16 08:00:00|2024-01-16 08:00:00|" + SqlInt(kDoktor)}));
}
