// The sample tracking list: kept current by laboratory events that a second
// program sends through the real relay, its loads by filter and by the user's
// rights, the result form of each kind and the approval a health centre needs
// for it, printing, deleting, numbering and the search by a bound barcode.
#include "SamplesSite.h"
#include "data/tests/RelayPeer.h"
#include "data/tests/RelayReceiver.h"
#include "controls/resource.h"
#include "lab/samples/LabOrnekTakipFiltreleme.h"
#include "lab/samples/LabOrnekTakipHemogram.h"
#include "lab/samples/LabOrnekTakipOtoAnalizor.h"
#include "lab/samples/LabOrnekTakipSerbest.h"
#include "lab/samples/LabOrnekTakipTosoh.h"
#include "platform/gdi/TestPrinters.h"
#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

using namespace samples_site;

namespace {
const UINT kPatientSearch = 136, kPatientSearchText = 9011;  // MexorDLL's patient search
const UINT kStaffChoice = 146, kStaffChoiceList = 1053;       // MexorDLL's staff choice
const UINT kServiceChoice = 143, kServiceChoiceList = 9016;   // MexorDLL's service choice
const UINT kStatementFailed = 9000;
const UINT kTrackingPrintDialog = 1538;  // the printing context's print dialog

class SampleTracking : public SamplesSite {
protected:
    void SetUp() override {
        SamplesSite::SetUp();
        if (HasFatalFailure()) return;
        AddPatient(1012, "AYŞE", "ÇELİK", "K");
        AddPatient(2034, "ALİ", "O'VELİ [%_", "E", "034");
        AddPatient(3012, "ZEYNEP", "KAYA", "K");
        Run("INSERT INTO GRUP_LAB_YETKI2 (GRUP_ID, TUP_ID, BIRIM_KOD) VALUES (9, 1, '012')");
        Run("INSERT INTO GRUP_LAB_YETKI2 (GRUP_ID, TUP_ID, BIRIM_KOD) VALUES (9, 2, '034')");
    }
    // A sample handed over today (or at `handedOver`), for the patient's new visit.
    int Handed(int patient, int tube, const char* unit, int number,
               const std::function<void(Sample&)>& more = nullptr, const char* handedOver = "2026-03-09 09:30:00") {
        Sample s{patient, AddVisit(patient, unit, "2026-03-09 09:00:00"), tube, unit, "2026-03-09 09:10:00", handedOver};
        s.number = number;
        if (more) more(s);
        return AddSample(s);
    }
    // The list's rows as their sample numbers (ID), top to bottom.
    static std::vector<int> Numbers(CLabOrnekTakip& d) {
        std::vector<int> out;
        for (int r = 0; r < d.m_List.GetItemCount(); ++r) {
            int id = 0;
            d.m_List.GetItemValue(r, CString("ID"), id);
            out.push_back(id);
        }
        return out;
    }
    static std::vector<int> Sorted(std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
    static int RowOfNumber(CLabOrnekTakip& d, int number) {
        const std::vector<int> n = Numbers(d);
        auto at = std::find(n.begin(), n.end(), number);
        return at == n.end() ? -1 : (int)(at - n.begin());
    }
    // The list, the user's acts on it, then "Kapat".
    void OnList(const std::function<void(CLabOrnekTakip&)>& act) {
        host.OnModal<CLabOrnekTakip>([&](CLabOrnekTakip& d) {
            act(d);
            if (d.IsModalRunning()) TestHost::Press(d, IDC_LOT_KAPAT);
        });
        CLabOrnekTakip list;
        list.DoModal();
    }
    // Any result form, as it was opened.
    struct Opened {
        CString form;
        int ornekId = 0;
        CString birimKod;
        CFListCtrl* list = nullptr;
        int yazdir = -1;
        CString keyWhileOpen;
    };
    // The result forms' classes as the host names them.
    static const char* FormType(const char* name) {
        const CString n(name);
        if (n == "CLabOrnekTakipHemogram") return typeid(CLabOrnekTakipHemogram).name();
        if (n == "CLabOrnekTakipOtoAnalizor") return typeid(CLabOrnekTakipOtoAnalizor).name();
        if (n == "CLabOrnekTakipSerbest") return typeid(CLabOrnekTakipSerbest).name();
        if (n == "CLabOrnekTakipTosoh") return typeid(CLabOrnekTakipTosoh).name();
        ADD_FAILURE() << "no result form " << name;
        return name;
    }
    static CString ClassName(const CDialog& d) {
        int status = 0;
        char* plain = abi::__cxa_demangle(typeid(d).name(), nullptr, nullptr, &status);
        CString name = plain ? plain : typeid(d).name();
        std::free(plain);
        return name;
    }
    static Opened Record(CLabResultForm& f, CLabOrnekTakip* owner) {
        return {ClassName(f), f.ORNEK_ID, f.BIRIM_KOD, f.m_pOrnekList, f.m_bYazdir,
                owner ? owner->m_strCurrentKey : CString()};
    }
    // The next result form of that class that opens is recorded and closed;
    // during runs while it is open.
    void RecordForm(const char* formClass, std::vector<Opened>& opened, CLabOrnekTakip*& owner,
                    std::function<void()> during = nullptr) {
        host.OnModalClass(FormType(formClass), [&opened, &owner, during](CDialog& d) {
            auto& f = dynamic_cast<CLabResultForm&>(d);
            opened.push_back(Record(f, owner));
            if (during) during();
            f.EndDialog(IDCANCEL);
        });
    }
    // The next `count` forms opened to print: each is recorded by its print
    // dialog, which is cancelled, so the form closes having printed nothing.
    // A form prints only where a printer is: the test scheduler's queue.
    void RecordPrintedForms(std::vector<Opened>& opened, CLabOrnekTakip*& owner, int count = 1) {
        if (!printers) printers = std::make_unique<mexor_test::TestQueue>();
        ASSERT_EQ(printers->Error(), "");
        for (int i = 0; i < count; ++i)
            host.OnModal(kTrackingPrintDialog, [&opened, &owner](CDialog& p) {
                CWnd* parent = p.GetParent();
                auto* f = dynamic_cast<CLabResultForm*>(parent);
                EXPECT_NE(f, nullptr);
                if (f) opened.push_back(Record(*f, owner));
                TestHost::Press(p, IDCANCEL);
            });
    }
    static std::string Event(int ornekId, const char* unit) {
        RelayLabEvent e{};
        e.Channel = RELAY_CHANNEL_LAB;
        std::memcpy(e.UnitCode, unit, std::min<size_t>(std::strlen(unit), 3));
        e.SampleId = ornekId;
        return RelayHex(&e, sizeof e);
    }

    TestHost host;
    std::unique_ptr<mexor_test::TestQueue> printers;
};

// A second program's laboratory events through the real relay: each reloads
// its one sample on top of the list; the row of the sample whose form is open
// stays under that form, another sample's old row goes; a short record and a
// unit no sample has change nothing; with "Otomatik Onaylı Gelenleri Yazdır"
// a row more is printed at once. The events reload whatever the group's rights.
TEST_F(SampleTracking, RelayEventsReloadOneSampleOnTop) {
    ASSERT_EQ(StartRelay(), 1);
    As("000");
    const int a = Handed(1012, kSari, "012", 11);
    const int b = Handed(3012, kSari, "012", 12);
    // not in today's period: only an event brings them
    const int n = Handed(1012, kMor, "012", 13, nullptr, "2026-03-08 09:00:00");
    // approved: only an approved result prints
    const int m = Handed(3012, kMor, "012", 14, [](Sample& s) { s.approved = "2026-03-08 09:50:00"; },
                         "2026-03-08 09:00:00");
    RelayPeer peer;
    ASSERT_TRUE(peer.Start("send"));
    ASSERT_EQ(peer.Line(), "ready");
    std::vector<Opened> opened;
    CLabOrnekTakip* owner = nullptr;
    OnList([&](CLabOrnekTakip& d) {
        owner = &d;
        ASSERT_EQ(Numbers(d), (std::vector<int>{11, 12}));
        // registered after the list: once it has a record, the list has had it
        CRelayReceiver after;
        ASSERT_TRUE(after.Make());
        RegisterWithRelay(&after, RELAY_CHANNEL_LAB);
        size_t sent = 0;
        auto send = [&](const std::string& hex) {
            peer.Command(hex);
            ASSERT_EQ(peer.Line(), "sent " + std::to_string(hex.size() / 2));
            ++sent;
            ASSERT_TRUE(TestHost::PumpUntil([&] { return after.received.size() >= sent; }, 60000));
        };
        send(Event(n, "012"));
        EXPECT_EQ(Numbers(d), (std::vector<int>{13, 11, 12}));
        send(Event(a, "012").substr(0, 20));
        send(Event(a, "0'1"));
        EXPECT_EQ(Numbers(d), (std::vector<int>{13, 11, 12}));
        // the form of A open: an event of A keeps its row, one of B moves B's
        RecordForm("CLabOrnekTakipSerbest", opened, owner, [&] {
            send(Event(a, "012"));
            EXPECT_EQ(Numbers(d), (std::vector<int>{11, 13, 11, 12}));
            send(Event(b, "012"));
            EXPECT_EQ(Numbers(d), (std::vector<int>{12, 11, 13, 11}));
        });
        SelectOnly(d.m_List, {RowOfNumber(d, 11)});
        TestHost::Press(d, IDC_LOT_DETAY);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_TRUE(d.m_strCurrentKey.IsEmpty());
        // no form open: the listed sample's old row stays
        send(Event(n, "012"));
        EXPECT_EQ(Numbers(d), (std::vector<int>{13, 12, 11, 13, 11}));
        // a new row printed at once, through the result form of its kind
        TestHost::Check(d, IDC_LOT_OTOMATIK_YAZDIR, true);
        RecordPrintedForms(opened, owner);
        send(Event(m, "012"));
        EXPECT_EQ(Numbers(d), (std::vector<int>{14, 13, 12, 11, 13, 11}));
        UnregisterFromRelay(&after);
    });
    EXPECT_TRUE(host.BoxTexts().empty()) << host.BoxTexts().front().GetString();
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_STREQ(opened[0].form, "CLabOrnekTakipSerbest");
    EXPECT_EQ(opened[0].ornekId, a);
    EXPECT_STREQ(opened[0].keyWhileOpen, Num(a) + "012");
    EXPECT_EQ(opened[0].yazdir, 0);
    EXPECT_STREQ(opened[1].form, "CLabOrnekTakipHemogram");
    EXPECT_EQ(opened[1].ornekId, m);
    EXPECT_EQ(opened[1].yazdir, 1);
    EXPECT_TRUE(host.BoxTexts().empty()) << host.BoxTexts().front().GetString();
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
    peer.Finish();
    StopRelay();
}

// An error box inside a fill runs a modal loop; an event it delivers reloads
// its sample on the same thread, inside the first fill.
TEST_F(SampleTracking, AnEventDuringAFailedFillIsLoadedToo) {
    const int a = Handed(1012, kSari, "012", 11);
    const int b = Handed(3012, kSari, "012", 12);
    OnList([&](CLabOrnekTakip& d) {
        ASSERT_EQ(Numbers(d), (std::vector<int>{11, 12}));
        Raw("ALTER TABLE SAGLIK_OCAKLARI RENAME TO SO_AWAY");
        host.OnModal(kStatementFailed, [&](CDialog& e) {
            Raw("ALTER TABLE SO_AWAY RENAME TO SAGLIK_OCAKLARI");
            RelayLabEvent ev{RELAY_CHANNEL_LAB, {'0', '1', '2', 0}, b, 0, 0, 0};
            COPYDATASTRUCT cd{0, sizeof ev, &ev};
            d.SendMessage(WM_COPYDATA, 0, (LPARAM)&cd);
            e.EndDialog(IDOK);
        });
        RelayLabEvent ev{RELAY_CHANNEL_LAB, {'0', '1', '2', 0}, a, 0, 0, 0};
        COPYDATASTRUCT cd{0, sizeof ev, &ev};
        d.SendMessage(WM_COPYDATA, 0, (LPARAM)&cd);
        EXPECT_EQ(Numbers(d), (std::vector<int>{12, 11, 12}));
    });
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// The period's load and each filter, for a health centre's user (his unit)
// and the directorate's (his group's tubes in each unit): the sample number on
// the label comes before the sample's key, which comes before every other
// criterion; a number beyond the column finds nothing.
TEST_F(SampleTracking, TheFiltersAndTheRights) {
    AddAnalyser("Cobas");
    const int cobas = LastId("CIHAZLAR", "CIHAZ_ID");
    Run("INSERT INTO LAB_SISTEMDEKI_CIHAZLAR (CIHAZ_ID) VALUES (" + Num(cobas) + ")");
    const int s1 = Handed(1012, kSari, "012", 101, [&](Sample& s) {
        s.approved = "2026-03-09 09:50:00";
        s.services = 2;
        s.resulted = 2;
        s.device = cobas;
        s.requester = admission_site::kDoktor;
    });
    AddItem(s1, "012", tests.glukoz, 0);
    Handed(1012, kMor, "012", 102);
    Handed(2034, kSari, "034", 103, [](Sample& s) {
        s.services = 2;
        s.resulted = 1;
    });
    Handed(2034, kMor, "034", 104);
    Handed(3012, kSari, "012", 105, nullptr, "2026-03-08 09:00:00");
    using Fill = std::function<void(CLabOrnekTakipFiltreleme&)>;
    auto choose = [](CDialog& f, int id, const char* text) { TestHost::Choose(f, id, lab_site::ComboIndex(f, id, text)); };
    struct Case {
        const char* what;
        const char* unit;
        Fill fill;
        std::vector<int> numbers;  // sorted
    } cases[] = {
        {"012: no criterion, today", "012", nullptr, {101, 102}},
        {"000: no criterion, the group's tubes by unit", "000", nullptr, {101, 104}},
        {"the label's number alone", "012",
         [&](CLabOrnekTakipFiltreleme& f) {
             TestHost::SetText(f, IDC_LOF_BARKOD, "105");
             TestHost::SetText(f, IDC_LOF_ORNEK_NO, Num(s1));
             TestHost::Check(f, IDC_LOF_ONAYLI, true);
         },
         {105}},
        {"the label's number, within the rights", "000",
         [](CLabOrnekTakipFiltreleme& f) { TestHost::SetText(f, IDC_LOF_BARKOD, "103"); }, {}},
        {"a number beyond the column", "012",
         [](CLabOrnekTakipFiltreleme& f) { TestHost::SetText(f, IDC_LOF_BARKOD, "4294967397"); }, {}},
        {"the sample's key", "012",
         [&](CLabOrnekTakipFiltreleme& f) {
             TestHost::SetText(f, IDC_LOF_ORNEK_NO, Num(s1));
             TestHost::Check(f, IDC_LOF_ONAYSIZ, true);
         },
         {101}},
        {"both approval boxes", "012",
         [](CLabOrnekTakipFiltreleme& f) {
             TestHost::Check(f, IDC_LOF_ONAYLI, true);
             TestHost::Check(f, IDC_LOF_ONAYSIZ, true);
         },
         {101, 102}},
        {"approved", "012", [](CLabOrnekTakipFiltreleme& f) { TestHost::Check(f, IDC_LOF_ONAYLI, true); }, {101}},
        {"unapproved", "012", [](CLabOrnekTakipFiltreleme& f) { TestHost::Check(f, IDC_LOF_ONAYSIZ, true); }, {102}},
        {"resulted", "000", [](CLabOrnekTakipFiltreleme& f) { TestHost::Check(f, IDC_LOF_SONUCLANMIS, true); }, {101}},
        {"waiting", "000", [](CLabOrnekTakipFiltreleme& f) { TestHost::Check(f, IDC_LOF_BEKLEMEDE, true); }, {104}},
        {"the device", "012", [&](CLabOrnekTakipFiltreleme& f) { choose(f, IDC_LOF_CIHAZ, "Cobas"); }, {101}},
        {"the tube", "012", [&](CLabOrnekTakipFiltreleme& f) { choose(f, IDC_LOF_ORNEK_TIPI, "MOR KAPAK"); }, {102}},
        {"the health centre", "000",
         [&](CLabOrnekTakipFiltreleme& f) { choose(f, IDC_LOF_SAGLIK_OCAGI, "YENİMAHALLE SAĞLIK OCAĞI"); }, {104}},
        {"the day before", "012",
         [](CLabOrnekTakipFiltreleme& f) {
             auto& day = *static_cast<CDateTimeCtrl*>(f.GetDlgItem(IDC_LOF_TARIH1));
             day.SetTime(COleDateTime(2026, 3, 8, 0, 0, 0));
         },
         {101, 102, 105}},
        {"the doctor", "012",
         [&](CLabOrnekTakipFiltreleme& f) {
             host.OnModal(kStaffChoice, [](CDialog& p) {
                 TestHost::Choose(p, kStaffChoiceList, lab_site::ComboIndex(p, kStaffChoiceList, "AHMET YILMAZ"));
                 TestHost::Press(p, IDOK);
             });
             TestHost::Press(f, IDC_LOF_DOKTOR_SEC);
             EXPECT_STREQ(TextOf(f, IDC_LOF_DOKTOR), "AHMET YILMAZ");
         },
         {101}},
        {"the test", "012",
         [&](CLabOrnekTakipFiltreleme& f) {
             host.OnModal(kServiceChoice, [](CDialog& choice) {
                 auto& list = *static_cast<CListCtrl*>(choice.GetDlgItem(kServiceChoiceList));
                 for (int r = 0; r < list.GetItemCount(); ++r) {
                     if (list.GetItemText(r, 3) != "GLUKOZ") continue;
                     CRect cell;
                     list.GetSubItemRect(r, 3, LVIR_LABEL, cell);
                     TestHost::DoubleClick(list, cell.CenterPoint());
                     return;
                 }
             });
             TestHost::Press(f, IDC_LOF_TEST_SEC);
             EXPECT_STREQ(TextOf(f, IDC_LOF_TEST), "GLUKOZ");
         },
         {101}},
        {"the patient, typed", "000",
         [&](CLabOrnekTakipFiltreleme& f) {
             int searches = 0;
             host.OnModal(kPatientSearch, [&searches](CDialog& s) {
                 ++searches;
                 TestHost::SetText(s, kPatientSearchText, "2034");
                 TestHost::KeyPress(VK_RETURN);
                 if (s.IsModalRunning()) TestHost::KeyPress(VK_RETURN);
                 if (s.IsModalRunning()) TestHost::Press(s, IDCANCEL);
             });
             f.GetDlgItem(IDC_LOF_HASTA)->SetFocus();
             TestHost::Type("A");
             // the choice written back opens no second search
             EXPECT_EQ(searches, 1);
             EXPECT_STREQ(TextOf(f, IDC_LOF_HASTA), " ALİ O'VELİ [%_ [ 2034 ]");
         },
         {104}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        As(c.unit);
        std::vector<int> listed;
        OnList([&](CLabOrnekTakip& d) {
            if (c.fill) {
                host.OnModal<CLabOrnekTakipFiltreleme>([&](CLabOrnekTakipFiltreleme& f) {
                    c.fill(f);
                    TestHost::Press(f, IDOK);
                });
                TestHost::Press(d, IDC_LOT_FILTRE);
            }
            listed = Sorted(Numbers(d));
        });
        EXPECT_EQ(listed, c.numbers);
        EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
    }
    EXPECT_TRUE(host.BoxTexts().empty()) << host.BoxTexts().front().GetString();
}

// Leaving the filter, or a key that is no integer, keeps the list; each use
// starts empty but for the period, which the list keeps for the next load.
TEST_F(SampleTracking, TheFilterKeepsTheListUntilItsCriteriaRead) {
    Handed(1012, kSari, "012", 101);
    Handed(3012, kSari, "012", 105, nullptr, "2026-03-08 09:00:00");
    OnList([&](CLabOrnekTakip& d) {
        ASSERT_EQ(Numbers(d), (std::vector<int>{101}));
        bool stayed = false;
        host.OnModal<CLabOrnekTakipFiltreleme>([&](CLabOrnekTakipFiltreleme& f) {
            EXPECT_TRUE(TestHost::SavePng(f, Png("LabOrnekTakipFiltreleme.png").c_str()));
            TestHost::SetText(f, IDC_LOF_ORNEK_NO, "12a");
            TestHost::Press(f, IDOK);
            stayed = f.IsModalRunning();
            TestHost::Press(f, IDCANCEL);
        });
        TestHost::Press(d, IDC_LOT_FILTRE);
        EXPECT_TRUE(stayed);
        EXPECT_EQ(Numbers(d), (std::vector<int>{101}));
        host.OnModal<CLabOrnekTakipFiltreleme>([&](CLabOrnekTakipFiltreleme& f) {
            auto& day = *static_cast<CDateTimeCtrl*>(f.GetDlgItem(IDC_LOF_TARIH1));
            day.SetTime(COleDateTime(2026, 3, 8, 0, 0, 0));
            TestHost::SetText(f, IDC_LOF_BARKOD, "105");
            TestHost::Press(f, IDOK);
        });
        TestHost::Press(d, IDC_LOT_FILTRE);
        EXPECT_EQ(Numbers(d), (std::vector<int>{105}));
        CString barcode;
        COleDateTime from;
        host.OnModal<CLabOrnekTakipFiltreleme>([&](CLabOrnekTakipFiltreleme& f) {
            barcode = TextOf(f, IDC_LOF_BARKOD);
            static_cast<CDateTimeCtrl*>(f.GetDlgItem(IDC_LOF_TARIH1))->GetTime(from);
            TestHost::Press(f, IDOK);
        });
        TestHost::Press(d, IDC_LOT_FILTRE);
        EXPECT_STREQ(barcode, "");
        EXPECT_STREQ(from.Format("%d.%m.%Y %H:%M:%S"), "08.03.2026 00:00:00");
        EXPECT_EQ(Sorted(Numbers(d)), (std::vector<int>{101, 105}));
        // "Ekranı Yenile" runs the last load again
        Run("UPDATE LAB_ORNEKLERI SET TESLIM_TARIH = NULL WHERE ID = 105");
        TestHost::Press(d, IDC_LOT_YENILE);
        EXPECT_EQ(Numbers(d), (std::vector<int>{101}));
    });
    EXPECT_EQ(host.BoxTexts(), (Strings{lab_site::kNoInteger}));
}

// The result form of the row's kind, with the sample, the list and the flag;
// a health centre opens an analyser, blood-count, variant, ELISA or stool
// parasite sample only once it is approved, and a kind without a form opens
// nothing. "Yazdır" prints each selected row's form in turn.
TEST_F(SampleTracking, ResultFormsByKindAndApproval) {
    for (const char* tube : {"'OTO', 1", "'VARYANT', 1002", "'HBsAg Elisa', 0", "'Gaita Amip-Giardia Aranması', 0",
                             "'BAŞKA', 7"})
        Run(CString("INSERT INTO LAB_TUPLERI (ADI, FORM_TIP) VALUES (") + tube + ")");
    const int oto = 3, varyant = 4, elisa = 5, gaita = 6, baska = 7;
    struct Case {
        const char* what;
        const char* unit;
        int tube;
        bool approved;
        const char* form;  // null: none
        bool refused;
    } cases[] = {
        {"free form, unapproved", "012", kSari, false, "CLabOrnekTakipSerbest", false},
        {"blood count, unapproved", "012", kMor, false, nullptr, true},
        {"blood count, approved", "012", kMor, true, "CLabOrnekTakipHemogram", false},
        {"blood count at the laboratory", "000", kMor, false, "CLabOrnekTakipHemogram", false},
        {"analyser, unapproved", "012", oto, false, nullptr, true},
        {"variants, unapproved", "012", varyant, false, nullptr, true},
        {"variants at the laboratory", "000", varyant, false, "CLabOrnekTakipTosoh", false},
        {"ELISA by its name", "012", elisa, false, nullptr, true},
        {"stool parasites by name", "012", gaita, false, nullptr, true},
        {"stool parasites, approved", "012", gaita, true, "CLabOrnekTakipSerbest", false},
        {"a kind without a form", "000", baska, false, nullptr, false},
    };
    Run("INSERT INTO GRUP_LAB_YETKI2 (GRUP_ID, TUP_ID, BIRIM_KOD) SELECT 9, TUP_ID, '012' FROM LAB_TUPLERI");
    int number = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        As(c.unit);
        Run("DELETE FROM LAB_ORNEKLERI");
        const int sample = Handed(1012, c.tube, "012", ++number, [&](Sample& s) {
            if (c.approved) s.approved = "2026-03-09 09:50:00";
        });
        std::vector<Opened> opened;
        CLabOrnekTakip* owner = nullptr;
        CString keyAfter;
        const size_t boxes = host.BoxTexts().size();
        OnList([&](CLabOrnekTakip& d) {
            owner = &d;
            if (c.form) RecordForm(c.form, opened, owner);
            ASSERT_EQ(d.m_List.GetItemCount(), 1);
            lab_site::DoubleClickRow(d, IDC_LOT_LISTE, 0);
            keyAfter = d.m_strCurrentKey;
            EXPECT_EQ(opened.size(), c.form ? 1u : 0u);
            if (opened.empty()) return;
            EXPECT_STREQ(opened[0].form, c.form);
            EXPECT_EQ(opened[0].ornekId, sample);
            EXPECT_STREQ(opened[0].birimKod, "012");
            EXPECT_EQ(opened[0].list, &d.m_List);
            EXPECT_EQ(opened[0].yazdir, 0);
            EXPECT_STREQ(opened[0].keyWhileOpen, Num(sample) + "012");
        });
        EXPECT_STREQ(keyAfter, c.refused ? Num(sample) + "012" : CString());
        EXPECT_EQ(host.BoxTexts().size(), boxes + (c.refused ? 1 : 0));
        if (c.refused) {
            EXPECT_STREQ(host.BoxTexts().back(), "Numune Onaylanmamış. Detayını Göremezsiniz");
        }
    }
    // three selected rows print three forms, one after another (the free form
    // prints only its approved lines, so its kind is left out here)
    As("000");
    Run("DELETE FROM LAB_ORNEKLERI");
    for (int tube : {kMor, varyant, kMor})
        Handed(1012, tube, "012", ++number, [](Sample& s) { s.approved = "2026-03-09 09:50:00"; });
    std::vector<Opened> opened;
    CLabOrnekTakip* owner = nullptr;
    OnList([&](CLabOrnekTakip& d) {
        owner = &d;
        EXPECT_TRUE(TestHost::SavePng(d, Png("LabOrnekTakip.png").c_str()));
        RecordPrintedForms(opened, owner, 3);
        SelectOnly(d.m_List, {0, 1, 2});
        TestHost::Press(d, IDC_LOT_YAZDIR);
        EXPECT_TRUE(SelectedRows(d.m_List).empty());
        EXPECT_FALSE(d.m_bYazdir);
    });
    ASSERT_EQ(opened.size(), 3u);
    for (const Opened& o : opened) EXPECT_EQ(o.yazdir, 1);
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// "Sil": asked first; an approved or resulted sample is kept; otherwise its
// lines become not given and the sample goes with its items and
// sub-parameters, all in one step, so a refused delete changes nothing.
TEST_F(SampleTracking, DeletingASample) {
    const int f = AddVisit(1012, "012", "2026-03-09 09:00:00");
    const int line1 = AddRequest(f, "012", tests.glukoz, kBiyokimya, "2026-03-09 09:00:00", 0, "H", 1);
    const int line2 = AddRequest(f, "012", tests.hemogram, kHematoloji, "2026-03-09 09:00:00", 0, "H", 1);
    Sample s{1012, f, kSari, "012", "2026-03-09 09:10:00", "2026-03-09 09:30:00"};
    s.number = 301;
    s.barcode = 900300;
    const int sample = AddSample(s);
    AddItem(sample, "012", tests.glukoz, line1);
    AddItem(sample, "012", tests.hemogram, line2);
    Run("INSERT INTO LAB_ORNEKLERI_ALTGRUP (ORNEK_ID, BIRIM_KOD, HIZMET_ID, ALT_GRUP_ID) VALUES (" + Num(sample) +
        ", '012', " + Num(tests.hemogram) + ", " + Num(tests.rbc) + ")");
    Sample approved{1012, f, kMor, "012", "2026-03-09 09:10:00", "2026-03-09 09:30:00", "2026-03-09 09:40:00"};
    approved.number = 302;
    AddSample(approved);
    Sample resulted{1012, f, kMor, "012", "2026-03-09 09:10:00", "2026-03-09 09:30:00"};
    resulted.number = 303;
    resulted.resulted = 1;
    AddSample(resulted);
    auto state = [&] {
        return Column("SELECT 'S' + CONVERT(VARCHAR(9), COUNT(*)) FROM LAB_ORNEKLERI UNION ALL "
                      "SELECT 'I' + CONVERT(VARCHAR(9), COUNT(*)) FROM LAB_ORNEKLERI_ITEM UNION ALL "
                      "SELECT 'A' + CONVERT(VARCHAR(9), COUNT(*)) FROM LAB_ORNEKLERI_ALTGRUP UNION ALL "
                      "SELECT 'B' + CONVERT(VARCHAR(9), COUNT(*)) FROM LAB_ORNEKLERI_BARKOD UNION ALL "
                      "SELECT 'G' + CONVERT(VARCHAR(9), SUM(HIZMET_VERILDI)) FROM HASTA_FORM_ITEM");
    };
    const Strings before = state();
    ASSERT_EQ(before, (Strings{"S3", "I2", "A1", "B1", "G2"}));
    int failures = 0;
    OnList([&](CLabOrnekTakip& d) {
        TestHost::Press(d, IDC_LOT_SIL);
        for (int n : {302, 303}) {
            SelectOnly(d.m_List, {RowOfNumber(d, n)});
            host.QueueAnswer(IDYES);
            TestHost::Press(d, IDC_LOT_SIL);
        }
        SelectOnly(d.m_List, {RowOfNumber(d, 301)});
        host.QueueAnswer(IDNO);
        TestHost::Press(d, IDC_LOT_SIL);
        EXPECT_EQ(state(), before);
        // the sub-parameters refused: the whole step goes back
        Raw("CREATE TRIGGER MX_KEEP_ALTGRUP BEFORE DELETE ON LAB_ORNEKLERI_ALTGRUP BEGIN SELECT RAISE(ABORT, 'kept'); END");
        host.OnModal(kStatementFailed, [&](CDialog& e) {
            ++failures;
            e.EndDialog(IDOK);
        });
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_LOT_SIL);
        EXPECT_EQ(state(), before);
        EXPECT_EQ(Sorted(Numbers(d)), (std::vector<int>{301, 302, 303}));
        Raw("DROP TRIGGER MX_KEEP_ALTGRUP");
        host.QueueAnswer(IDYES);
        TestHost::Press(d, IDC_LOT_SIL);
        EXPECT_EQ(Sorted(Numbers(d)), (std::vector<int>{302, 303}));
    });
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(host.BoxTexts(),
              (Strings{"Satır Seçiniz", "Silmek İstediğinizden Emin misiniz", "Onaylanmış Silemezsiniz",
                       "Silmek İstediğinizden Emin misiniz", "Sonuç Girilmiş Silemezsiniz",
                       "Silmek İstediğinizden Emin misiniz", "Silmek İstediğinizden Emin misiniz",
                       "Silmek İstediğinizden Emin misiniz"}));
    // the bound barcode stays
    EXPECT_EQ(state(), (Strings{"S2", "I0", "A0", "B1", "G0"}));
}

// "ID nosu olmayanlara numara ver" numbers the rows without a sample number
// from the counter; "Ara" finds a sample by its bound barcode, in the user's
// unit.
TEST_F(SampleTracking, NumbersAndTheSearchByBarcode) {
    Handed(1012, kSari, "012", 0);
    Handed(3012, kSari, "012", 7);
    const int other = Handed(2034, kSari, "034", 0, [](Sample& s) { s.barcode = 900500; });
    Handed(1012, kMor, "012", 0, [](Sample& s) { s.barcode = 900600; });
    Run("INSERT INTO LAB_ORNEKLERI_ID (IDNAME) VALUES ('1')");
    OnList([&](CLabOrnekTakip& d) {
        TestHost::Press(d, IDC_LOT_NUMARA_VER);
        EXPECT_EQ(Sorted(Numbers(d)), (std::vector<int>{2, 3, 7}));
        TestHost::Press(d, IDC_LOT_ARA);
        for (const char* typed : {"900500", " 900600 ", "abc", "99999999999"}) {
            TestHost::SetText(d, IDC_LOT_YENI_BARKOD, typed);
            TestHost::Press(d, IDC_LOT_ARA);
            if (CString(typed) == " 900600 ") EXPECT_EQ(d.m_List.GetItemCount(), 1) << typed;
            else EXPECT_EQ(d.m_List.GetItemCount(), 0) << typed;
        }
    });
    EXPECT_EQ(host.BoxTexts(), (Strings{"Barkod Numarasını Belirtiniz"}));
    EXPECT_EQ(Column("SELECT ISNULL(CONVERT(VARCHAR(9), ID), '-') FROM LAB_ORNEKLERI ORDER BY ORNEK_ID"),
              (Strings{"2", "7", "-", "3"}));
    // the directorate's user finds the other unit's
    As("000");
    OnList([&](CLabOrnekTakip& d) {
        TestHost::SetText(d, IDC_LOT_YENI_BARKOD, "900500");
        TestHost::Press(d, IDC_LOT_ARA);
        ASSERT_EQ(d.m_List.GetItemCount(), 1);
        int ornekId = 0;
        d.m_List.GetItemValue(0, CString("ORNEK_ID"), ornekId);
        EXPECT_EQ(ornekId, other);
    });
}
}  // namespace
