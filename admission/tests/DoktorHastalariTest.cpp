// The doctor's waiting and examined patients: which lines of the day each
// list shows and in what order, the relay's events from other programs, the
// timer, and the actions on a row.
#include "DoctorSite.h"
#include "admission/DoktorHastaCagirmaEkrani.h"
#include "admission/QueueNumber.h"
#include "data/Hizmet.h"
#include "data/tests/RelayPeer.h"
#include "data/tests/RelayReceiver.h"
#include "platform/system/RelayWire.h"
#include <cstring>
#include <map>
#include <sys/socket.h>

using namespace admission_site;
using mexor_test::TestHost;

namespace {
// Runs the doctor's patient lists against a real database and window: each test writes lines with
// AddLine, opens the form through RunScreen, then compares the columns of the waiting and examined
// lists with what the lines should give. The form loads its rows on opening, so a line written
// inside the RunScreen callback stays unseen until a reload, a relay event or a one-line load
// brings it in. Relay tests start the relay before the screen opens and stop it after RunScreen
// returns. In the longer tests the cases build on each other, so their order is part of the
// expected values.
class DoctorPatients : public DoctorSite {};

// The lines of the day that are the doctor's waiting examinations, and none
// of the others; the examined list has the given one.
TEST_F(DoctorPatients, TheDaysWaitingLinesInQueueOrder) {
    // Insertion order is 3, 1, 2 and time order is 1, 3, 2, so a list sorted by anything but the
    // queue number fails the comparison with 1, 2, 3.
    const LineKey third = AddLine(Line().Patient(501).At("2026-03-09 08:10:00").No(3).Kurum(kurum));
    // Midnight and 23:59:59 on the next line are the two ends of the day, and both belong to it.
    // Both lines owe 5, but the one marked "H" reads "Borçlu" and the one marked "E" shows an
    // empty status.
    const LineKey first = AddLine(Line().Patient(502).At("2026-03-09 00:00:00").No(1).Owes(5, "H"));
    const LineKey second = AddLine(Line().Patient(503).At("2026-03-09 23:59:59").No(2).Owes(5, "E"));
    // Same patient as the second waiting line: a patient may stand in both lists at once, because
    // the split is made by line and not by person.
    const LineKey given = AddLine(Line().Patient(503).No(4).Given());
    AddLine(Line().At("2026-03-08 23:59:59").No(5));            // yesterday
    AddLine(Line().At("2026-03-10 00:00:00").No(6));            // tomorrow
    AddLine(Line().Doctor(other).No(7));                          // another doctor
    AddLine(Line().Tip("A").No(8));                           // an emergency file
    AddLine(Line().Service(lab).No(9));                           // not an examination
    const LineKey cancelled = AddLine(Line().No(10));
    // Cancelled by a direct update, so the row differs from a waiting one in this flag alone.
    Run("UPDATE HASTA_FORM_ITEM SET IPTAL_FLG = 'E' WHERE ITEM_ID = " + Num(cancelled.itemId));
    AddLine(Line().FileUnit("013").No(11));                       // another unit's file
    // a line of another unit under the number of one of this unit's files
    AddLine(Line().No(12).LineUnit("013").Form(third.formId));

    RunScreen([&](CDoktorForm& d) {
        CFListCtrl& waiting = Page(d).m_lstBekleyen;
        // The columns below are all read in row order, so position 0 is the midnight line, 1 the
        // 23:59:59 line and 2 the line with an institution.
        EXPECT_EQ(Ints(waiting, "ITEM_ID"), (std::vector<int>{first.itemId, second.itemId, third.itemId}));
        EXPECT_EQ(Ints(waiting, "SIRANO"), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(Column(waiting, "DURUM"), (std::vector<std::string>{"Borçlu", "", ""}));
        EXPECT_EQ(Column(waiting, "KURUM"), (std::vector<std::string>{"", "", "SGK ANKARA"}));
        EXPECT_EQ(Column(waiting, "ADI"), (std::vector<std::string>{"FATMA", "ZEYNEP", "ALİ"}));
        // A line at exactly midnight must still print its time in full rather than as an empty
        // cell.
        EXPECT_EQ(waiting.GetItemText(0, 3), "00:00:00");
        CFListCtrl& examined = Page(d).m_lstMuayene;
        EXPECT_EQ(Ints(examined, "ITEM_ID"), (std::vector<int>{given.itemId}));
        // 1999-03-08 to 2026-03-09: calendar years
        EXPECT_EQ(Ints(examined, "YAS"), (std::vector<int>{27}));
        EXPECT_EQ(TextOf(Page(d), IDC_DH_BEKLEYEN_TOPLAM), "Toplam  3");
        EXPECT_EQ(TextOf(Page(d), IDC_DH_MUAYENE_TOPLAM), "Toplam  1");
        // In milliseconds: the waiting list is due for a reload once a minute.
        EXPECT_EQ(TestHost::TimerInterval(Page(d), CDoktorHastalari::TIMER_WAITING), 60000);
    });
    // The streamed text is evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}

// Each row shows the icon of the patient's sex in its queue-number cell;
// the picture is left beside the program to be looked at.
TEST_F(DoctorPatients, RowsShowTheIconOfTheSexAndStayInQueueOrderAfterAOneLineAdd) {
    AddLine(Line().Patient(501).No(1));
    AddLine(Line().Patient(502).No(3));
    RunScreen([&](CDoktorForm& d) {
        CDoktorHastalari& page = Page(d);
        // Written after the lists were filled and with no relay started here, so the row can come
        // in through the one-line load alone.
        const LineKey late = AddLine(Line().Patient(503).No(2));
        // Number 2 has to land between the rows 1 and 3 already shown; appending it would give 1,
        // 3, 2.
        page.LoadWaitingList(late.formId, late.itemId);
        page.LoadWaitingList(late.formId + 100, late.itemId);  // no such line: nothing added
        EXPECT_EQ(Ints(page.m_lstBekleyen, "SIRANO"), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(TextOf(page, IDC_DH_BEKLEYEN_TOPLAM), "Toplam  3");
        std::vector<int> icons;
        for (int r = 0; r < page.m_lstBekleyen.GetItemCount(); ++r) {
            CImageList* images = nullptr;
            int image = -1, align = 0;
            // Column 1 holds the queue number. A failed ASSERT inside this lambda leaves the
            // lambda and not the whole test, so whatever follows RunScreen still runs.
            ASSERT_TRUE(page.m_lstBekleyen.m_pfnCellImage(r, 1, &images, &image, &align, page.m_lstBekleyen.GetParent()));
            EXPECT_EQ(images, &page.m_ImageList);
            icons.push_back(image);
            // Another column of the same row must report no image. The index was stored before
            // this call, so reusing the variables does not disturb the result.
            EXPECT_FALSE(page.m_lstBekleyen.m_pfnCellImage(r, 4, &images, &image, &align, page.m_lstBekleyen.GetParent()));
        }
        EXPECT_EQ(icons, (std::vector<int>{0, 1, 1}));  // ALİ E, ZEYNEP K, FATMA K
        EXPECT_EQ(page.m_ImageList.GetImageCount(), 2);
        // drawn: the figure's body at the cell's left, in the sex's colour
        TestHost::Pump();
        // Reads real pixels, which shows that the icon is painted and not merely reported by the
        // callback. The paint messages have to be pumped first, or the list may still be undrawn.
        std::vector<COLORREF> bodies;
        // Two rows are enough, as row 0 is a man and row 1 a woman. The point read lies 8 pixels
        // right of and 8 below the cell's corner, so moving or resizing the icon calls for a new
        // offset.
        for (int r = 0; r < 2; ++r) {
            CRect cell;
            ASSERT_TRUE(page.m_lstBekleyen.GetSubItemRect(r, 1, LVIR_BOUNDS, cell));
            bodies.push_back(TestHost::PixelAt(page.m_lstBekleyen, cell.left + 1 + 7, cell.top + 8));
        }
        EXPECT_EQ(bodies, (std::vector<COLORREF>{RGB(0, 64, 200), RGB(220, 40, 120)}));
        EXPECT_TRUE(TestHost::SavePng(d, (mexor_paths::ProgramFolder() + "/DoktorHastalari.png").GetString()));
    });
}

// An examined row is coloured by what the doctor did for it: requests with
// a treatment 5, requests only 12 (a blank treatment counts as none), else 0.
TEST_F(DoctorPatients, ExaminedRowsAreColouredByRequestsAndTreatment) {
    // The four lines cover each combination: neither requests nor treatment, both, requests alone,
    // and treatment alone.
    const LineKey plain = AddLine(Line().No(1).Given());
    const LineKey treated = AddLine(Line().No(2).Given());
    const LineKey requested = AddLine(Line().No(3).Given());
    const LineKey treatedOnly = AddLine(Line().No(4).Given());
    // One request row each is enough to make a line count as having requests.
    for (LineKey k : {treated, requested}) {
        CString sql;
        sql.Format("INSERT INTO DOKTOR_ISTEKLER (BIRIM_KOD, FORM_ID, DOKTOR_ITEM_ID, FORM_ITEM_ID) VALUES ('012', %d, %d, 0)",
                   k.formId, k.itemId);
        Run(sql);
    }
    struct Treatment {
        LineKey k;
        const char* text;
    };
    // Text with spaces around it still counts as a treatment, giving 5 with a request. Three
    // spaces count as none, giving 12. A treatment without a request stays at 0, the same as a
    // line with nothing.
    for (const Treatment& t : {Treatment{treated, " ASPİRİN "}, Treatment{requested, "   "}, Treatment{treatedOnly, "İSTİRAHAT"}}) {
        CString sql;
        sql.Format("INSERT INTO DOKTOR_TANI_TEDAVI_SEVK (BIRIM_KOD, FORM_ID, ITEM_ID, TEDAVI) VALUES ('012', %d, %d, '%s')",
                   t.k.formId, t.k.itemId, t.text);
        Run(sql);
    }
    RunScreen([&](CDoktorForm& d) {
        CFListCtrl& examined = Page(d).m_lstMuayene;
        // Keyed by ITEM_ID, so the check does not depend on the order of the examined rows.
        std::map<int, int> colours;
        for (int r = 0; r < examined.GetItemCount(); ++r) {
            // Starts at -1, which is no expected colour, so a value that was not filled in cannot
            // pass for the plain 0.
            int id = 0, renk = -1;
            examined.GetItemValue(r, CString("ITEM_ID"), id);
            examined.GetItemValue(r, CString("RENK"), renk);
            colours[id] = renk;
        }
        EXPECT_EQ(colours, (std::map<int, int>{{plain.itemId, 0}, {treated.itemId, 5}, {requested.itemId, 12},
                                                {treatedOnly.itemId, 0}}));
    });
}

// A failed statement leaves both lists as they were.
TEST_F(DoctorPatients, AFailedReloadLeavesTheRows) {
    AddLine(Line().No(1));
    AddLine(Line().No(2).Given());
    RunScreen([&](CDoktorForm& d) {
        // Dropped after the lists were filled: from here on the statements that read this table
        // fail while the rows on screen are still there to be lost.
        Run("DROP TABLE HIZMET_TURU");
        TestHost::Press(d, IDC_DF_GOSTER);
        EXPECT_EQ(Page(d).m_lstBekleyen.GetItemCount(), 1);
        EXPECT_EQ(Page(d).m_lstMuayene.GetItemCount(), 1);
        // the re-read of a row before an action fails too: the row stays
        Select(Page(d).m_lstBekleyen, 0);
        // A successful take would move the row to the other list and open the second tab; the
        // counts and the tab number below show that neither happened.
        TestHost::Press(Page(d), IDC_DH_MUAYENEYE_AL);
        Select(Page(d).m_lstMuayene, 0);
        TestHost::Press(Page(d), IDC_DH_GERI_AL);
        EXPECT_EQ(Page(d).m_lstBekleyen.GetItemCount(), 1);
        EXPECT_EQ(Page(d).m_lstMuayene.GetItemCount(), 1);
        // The busy mark must be taken back on the failure path too, not just after a finished
        // action.
        EXPECT_EQ(Page(d).m_bBusy, 0);
        EXPECT_EQ(d.m_Tab.GetCurSel(), 0);
    });
}

// Another program's connection to the relay: it sends records of any length.
class OtherProgram {
public:
    // True once connected; a failure at any of the three steps gives false. A SOCK_SEQPACKET
    // socket keeps packet boundaries, so a record sent with a wrong length arrives with just that
    // length instead of running into the next one.
    bool Connect() {
        if (!m_place.Open(false)) return false;
        m_socket.Reset(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
        return m_socket.Valid() &&
               connect(m_socket.Get(), (const sockaddr*)&m_place.Address(), m_place.AddressLength()) == 0;
    }
    // The record sent; true once the relay has handed it on and answered.
    bool Send(const void* data, uint32_t size) {
        // The counter is raised before use, so the first record carries 1. The relay's
        // acknowledgement is matched by this number.
        mexor_relay::Header h{mexor_relay::kEvent, size, ++m_sequence};
        std::string packet(reinterpret_cast<const char*>(&h), sizeof h);
        // Copies exactly the given number of bytes, so a size of 47 cuts the last byte off a
        // 48-byte record; data must hold at least that many.
        packet.append(static_cast<const char*>(data), size);
        // With MSG_NOSIGNAL a closed relay gives an error here instead of a signal that would end
        // the test program.
        if (send(m_socket.Get(), packet.data(), packet.size(), MSG_NOSIGNAL) != (ssize_t)packet.size()) return false;
        // Other packets may arrive before the acknowledgement; they are read and dropped until the
        // matching one comes. The 60 seconds apply to each wait, not to the loop as a whole.
        for (;;) {
            pollfd p{m_socket.Get(), POLLIN, 0};
            if (poll(&p, 1, 60000) <= 0) return false;
            char answer[mexor_relay::kMaxPacket];
            // The cast keeps the comparison signed. Without it the -1 of a failed recv would turn
            // into a huge unsigned number and pass as a full header.
            if (recv(m_socket.Get(), answer, sizeof answer, 0) < (ssize_t)sizeof h) return false;
            mexor_relay::Header a;
            // Copied out because the char buffer need not be aligned for a Header.
            std::memcpy(&a, answer, sizeof a);
            if (a.kind == mexor_relay::kAck && a.tag == m_sequence) return true;
        }
    }

private:
    mexor_relay::Place m_place;
    mexor_fd::Fd m_socket;
    // Number of the latest record sent. Send waits for its acknowledgement before returning, so
    // one record at a time is outstanding.
    uint64_t m_sequence = 0;
};

// Checks which records the page accepts by day, unit, doctor and length, then what an accepted one
// does to the rows. The cases share one list, each starting from the rows the one before left.
TEST_F(DoctorPatients, RelayEventsFromAnotherProgramChangeOnlyTheirRows) {
    ASSERT_EQ(StartRelay(), 1);
    const LineKey a = AddLine(Line().Patient(501).No(1));
    const LineKey b = AddLine(Line().Patient(502).No(2));
    const LineKey c = AddLine(Line().Patient(503).No(3));
    RunScreen([&](CDoktorForm& d) {
        CDoktorHastalari& page = Page(d);
        // registered after the page: once it has a record, the page has had it
        CRelayReceiver after;
        // Receives every record the page does, including those the page must ignore. This gives
        // the test something to wait for where the list itself is expected not to change.
        ASSERT_TRUE(after.Make());
        RegisterWithRelay(&after, RELAY_CHANNEL_PATIENT);
        OtherProgram sender;
        ASSERT_TRUE(sender.Connect());
        // Builds a record that the page would accept for the given line, operation and doctor; the
        // refused cases then spoil one field each. HASTA_ID is 501 even for lines of other
        // patients, as the expected rows follow from the line and not from the patient.
        auto event = [&](int op, LineKey k, int doktor) {
            RelayPatientEvent e{};
            e.Channel = RELAY_CHANNEL_PATIENT;
            // Four bytes: the three characters of the code and the closing zero.
            std::memcpy(e.UnitCode, "012", 4);
            e.HASTA_ID = 501;
            e.FORM_ID = k.formId;
            e.ITEM_ID = k.itemId;
            e.HIZMET_ID = muayene;
            e.SERVIS_ID = 14;
            e.UYGULAYAN_DOKTOR_ID = doktor;
            e.EventDate = COleDateTime(2026, 3, 9, 9, 30, 0).m_dt;
            e.Operation = op;
            return e;
        };
        // lines the events are about, written before each is sent
        const LineKey fresh = AddLine(Line().Patient(501).No(4));
        // Neither new line is on screen yet. They separate an added line that belongs to this
        // doctor from one that does not.
        const LineKey othersFresh = AddLine(Line().Patient(502).No(5));
        struct Case {
            const char* what;
            // Run just before the record is sent, to put the database into the state the record
            // reports; null where nothing has to change.
            std::function<void()> before;
            RelayPatientEvent e;
            uint32_t size;
            std::vector<int> rows;  // ITEM_ID of the waiting rows after it
        };
        // The refused records all ask for the removal of the first row, so a check the page failed
        // to make would show at once as a missing row.
        RelayPatientEvent yesterday = event(RELAY_LINE_REMOVED, a, doctor);
        yesterday.EventDate = COleDateTime(2026, 3, 8, 9, 30, 0).m_dt;
        RelayPatientEvent otherUnit = event(RELAY_LINE_REMOVED, a, doctor);
        std::memcpy(otherUnit.UnitCode, "013", 4);
        RelayPatientEvent longUnit = event(RELAY_LINE_REMOVED, a, doctor);
        std::memcpy(longUnit.UnitCode, "0124", 4);  // no zero: three bytes compared
        const RelayPatientEvent removeA = event(RELAY_LINE_REMOVED, a, doctor);
        const RelayPatientEvent removeFresh = event(RELAY_LINE_REMOVED, fresh, doctor);
        // One byte more than the record, with a valid removal in front: a page that accepted any
        // length of at least 48 would drop its last row.
        char longer[49] = {};
        std::memcpy(longer, &removeFresh, sizeof removeFresh);
        // The first row survives the first six cases and goes in the seventh, where the first
        // three bytes "012" match. The second row leaves when its line passes to another doctor,
        // and the third by a removal, which leaves the line added in the sixth case as the last
        // row.
        std::vector<Case> cases = {
            {"another day", nullptr, yesterday, 48, {a.itemId, b.itemId, c.itemId}},
            {"unit 013", nullptr, otherUnit, 48, {a.itemId, b.itemId, c.itemId}},
            {"doctor 0", nullptr, event(RELAY_LINE_REMOVED, a, 0), 48, {a.itemId, b.itemId, c.itemId}},
            {"47 bytes", nullptr, removeA, 47, {a.itemId, b.itemId, c.itemId}},
            {"new line of another doctor", nullptr, event(RELAY_LINE_ADDED, othersFresh, other), 48,
             {a.itemId, b.itemId, c.itemId}},
            {"new line of this doctor", nullptr, event(RELAY_LINE_ADDED, fresh, doctor), 48,
             {a.itemId, b.itemId, c.itemId, fresh.itemId}},
            {"the unit's first three bytes", nullptr, longUnit, 48, {b.itemId, c.itemId, fresh.itemId}},
            {"changed: now another doctor's", [&] {
                 Run("UPDATE HASTA_FORM_ITEM SET UYGULAYAN_DOKTOR_ID = " + Num(other) + " WHERE ITEM_ID = " + Num(b.itemId));
             }, event(RELAY_LINE_CHANGED, b, other), 48, {c.itemId, fresh.itemId}},
            {"changed: still ours", [&] {
                 // The record built above carries no queue number, so the move to the front can
                 // come only from reading the line again: number 0 sorts before the 3 of the
                 // remaining row.
                 Run("UPDATE HASTA_FORM_ITEM SET SIRANO = 0 WHERE ITEM_ID = " + Num(fresh.itemId));
             }, event(RELAY_LINE_CHANGED, fresh, doctor), 48, {fresh.itemId, c.itemId}},
            {"removed, still in the database", nullptr, event(RELAY_LINE_REMOVED, c, doctor), 48, {fresh.itemId}},
        };
        size_t delivered = 0;
        for (Case& k : cases) {
            SCOPED_TRACE(k.what);
            if (k.before) k.before();
            // The size comes from the case and not from the record, which is how the 47-byte case
            // is sent.
            ASSERT_TRUE(sender.Send(&k.e, k.size));
            ++delivered;
            // Send returns when the relay has answered, but the windows get their copy through the
            // message loop. Comparing the rows before this wait could look at the list too early
            // and pass a refused case for the wrong reason.
            ASSERT_TRUE(TestHost::PumpUntil([&] { return after.received.size() >= delivered; }, 60000));
            EXPECT_EQ(Ints(page.m_lstBekleyen, "ITEM_ID"), k.rows);
        }
        // 49 bytes that begin with a record removing the last row
        ASSERT_TRUE(sender.Send(longer, sizeof longer));
        // Greater than the count of the cases, because this record is one more and is not added to
        // it.
        ASSERT_TRUE(TestHost::PumpUntil([&] { return after.received.size() > delivered; }, 60000));
        EXPECT_EQ(Ints(page.m_lstBekleyen, "ITEM_ID"), (std::vector<int>{fresh.itemId}));
        // handed to the window directly: a record of the laboratory's family
        // of the patient record's size, and records too short to hold one
        RelayPatientEvent lab = removeFresh;
        // This local hides the fixture's lab service, used in the first test, for the rest of the
        // lambda.
        lab.Channel = RELAY_CHANNEL_LAB;
        // SendMessage returns after the window has handled the message, so no pumping is needed.
        // Size 0 comes with a null pointer, which the page must not read.
        for (DWORD size : {48u, 4u, 0u}) {
            COPYDATASTRUCT cd{0, size, size ? &lab : nullptr};
            page.SendMessage(WM_COPYDATA, 0, (LPARAM)&cd);
        }
        EXPECT_EQ(Ints(page.m_lstBekleyen, "ITEM_ID"), (std::vector<int>{fresh.itemId}));
        // Removals by event have to bring the total down too, as no full reload has run to recount
        // it.
        EXPECT_EQ(TextOf(page, IDC_DH_BEKLEYEN_TOPLAM), "Toplam  1");
        // Must come before the receiver goes out of scope, or it would still be registered when it
        // is destroyed.
        UnregisterFromRelay(&after);
    });
    StopRelay();
}

// A line admission adds for the doctor reaches the open list through the relay.
TEST_F(DoctorPatients, ALineAddedByAdmissionAppears) {
    ASSERT_EQ(StartRelay(), 1);
    const LineKey a = AddLine(Line().Patient(501).No(1));
    RunScreen([&](CDoktorForm& d) {
        CAdoCtrl admission;
        // Admission's line has a connection of its own and goes into the same file as the first
        // row. Nothing in the test tells the page about it.
        CHizmet line(&admission);
        line.FORM_ID = a.formId;
        line.BIRIM_KOD = "012";
        line.HIZMET_ID = muayene;
        line.SERVIS_ID = 14;
        line.UYGULAYAN_DOKTOR_ID = doctor;
        line.SIRANO = 2;
        // The service is selected before the line is added, and ITEM_ID is read for the comparison
        // below once Add has succeeded.
        ASSERT_TRUE(line.SelectService());
        ASSERT_TRUE(line.Add());
        // The news arrives as a message, so the loop has to run; if none came, the wait would end
        // after 60 seconds and the row count would be wrong.
        EXPECT_TRUE(TestHost::PumpUntil([&] { return Page(d).m_lstBekleyen.GetItemCount() == 2; }, 60000));
        EXPECT_EQ(Ints(Page(d).m_lstBekleyen, "ITEM_ID"), (std::vector<int>{a.itemId, line.ITEM_ID}));
    });
    StopRelay();
}

// The timer reloads on the first tab; ticks that came while another tab was
// open reload when it comes back only when there were two or more.
TEST_F(DoctorPatients, TimerTicksAndMissedTicks) {
    AddLine(Line().No(1));
    // an examined patient, whom the examination tab works on meanwhile
    AddLine(Line().No(9).Given());
    RunScreen([&](CDoktorForm& d) {
        CDoktorHastalari& page = Page(d);
        // Selected before any tab change, so that the second tab has a patient when it opens.
        Select(page.m_lstMuayene, 0);
        // Adds one line, leaves the first tab, fires the given number of ticks there, comes back
        // and counts the rows. The count shows whether the return reloaded the list.
        auto addAndCount = [&](int ticksAway) {
            AddLine(Line().No(2));
            d.m_Tab.SelectTab(1);
            for (int i = 0; i < ticksAway; ++i) EXPECT_TRUE(TestHost::FireTimer(page, CDoktorHastalari::TIMER_WAITING));
            d.m_Tab.SelectTab(0);
            TestHost::Pump();
            return page.m_lstBekleyen.GetItemCount();
        };
        // The new line is in the database but not on screen: 1 row.
        EXPECT_EQ(addAndCount(1), 1) << "one missed tick";
        // This reload brings in the line missed before as well as the new one: 1 + 1 + 1 = 3.
        EXPECT_EQ(addAndCount(2), 3) << "two missed ticks";
        AddLine(Line().No(3));
        EXPECT_TRUE(TestHost::FireTimer(page, CDoktorHastalari::TIMER_WAITING));
        EXPECT_EQ(page.m_lstBekleyen.GetItemCount(), 4) << "a tick on the first tab";
        EXPECT_EQ(TestHost::TimerInterval(page, CDoktorHastalari::TIMER_WAITING), 60000);
        AddLine(Line().No(4));
        // The box works as a button: checking it reloads the list, and it then clears itself,
        // ready for the next press.
        TestHost::Check(page, IDC_DH_YENILE, true);
        EXPECT_EQ(page.m_lstBekleyen.GetItemCount(), 5);
        EXPECT_FALSE(page.IsDlgButtonChecked(IDC_DH_YENILE));

        // the waiting-room display: the switch makes it, every reload keeps
        // it current with the first rows in list order and no call-in
        EXPECT_EQ(CDoktorHastaCagirmaEkrani::Current(), nullptr) << "no display while the switch is off";
        TestHost::Check(page, IDC_DH_MONITOR, true);
        CDoktorHastaCagirmaEkrani* display = CDoktorHastaCagirmaEkrani::Current();
        ASSERT_NE(display, nullptr);
        EXPECT_TRUE(display->IsWindowVisible());
        EXPECT_STREQ(display->m_strServis, "MERKEZ SAĞLIK OCAĞI");
        EXPECT_STREQ(display->m_strDoktor, "Dr.AYŞE KAYA");
        // All five waiting lines, numbered 1, 2, 2, 3 and 4; the examined one with number 9 is not
        // among them.
        EXPECT_EQ(display->m_arrSiraNo.GetSize(), 5);
        Run("UPDATE HASTA_FORM_ITEM SET SIRANO = 0 WHERE SIRANO = 4");
        AddLine(Line().Patient(502).No(6));
        // Set by hand as if a patient were being called in; the reload must put it back to 0.
        display->m_nCagir = 1;
        EXPECT_TRUE(TestHost::FireTimer(page, CDoktorHastalari::TIMER_WAITING));
        std::vector<int> shown;
        for (int i = 0; i < display->m_arrSiraNo.GetSize(); ++i) shown.push_back((int)display->m_arrSiraNo[i]);
        EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 2, 3}));
        EXPECT_EQ(display->m_nCagir, 0);
        EXPECT_STREQ(display->m_arrHastaAdi[0], "ALİ YILMAZ");
        EXPECT_NE(display->m_Browser.GetShownText().Find("ALİ YILMAZ"), -1) << "the page shows the rows";
        // Switching off hides the window without destroying it, so the pointer can still be asked
        // whether it is visible.
        TestHost::Check(page, IDC_DH_MONITOR, false);
        EXPECT_FALSE(display->IsWindowVisible());
    });
}
}  // namespace

namespace {
// These four numbers must stay equal to the dialog and control ids of that library. The handlers
// below are tied to a dialog by its id, so a changed number would leave the dialog without its
// answer.
const UINT kPersonelSecim = 146;        // MexorDLL's staff choice
const int kPersonelSecimListe = 1053;
const UINT kHastaArama = 136;           // MexorDLL's patient search
const int kAramaText = 9011;

// Every action on a row, each from a state the one before leaves.
TEST_F(DoctorPatients, ActionsOnARow) {
    const LineKey w1 = AddLine(Line().Patient(501).No(1));
    const LineKey w2 = AddLine(Line().Patient(502).No(2));
    const LineKey w3 = AddLine(Line().Patient(503).No(3));
    const LineKey w4 = AddLine(Line().Patient(501).No(4));
    CAdoCtrl q;
    // Two numbers are drawn so that the doctor's counter stands at 2. The lines above have their
    // numbers written directly, up to 4, and do not move it; the new patient at the end therefore
    // gets 3.
    ASSERT_EQ(DrawQueueNumber(&q, doctor, kNow), 1);
    ASSERT_EQ(DrawQueueNumber(&q, doctor, kNow), 2);
    // Read from the database, so a step proves that the action was stored and not just shown.
    auto given = [&](LineKey k) {
        return Int("SELECT HIZMET_VERILDI FROM HASTA_FORM_ITEM WHERE ITEM_ID = " + Num(k.itemId));
    };
    RunScreen([&](CDoktorForm& d) {
        CDoktorHastalari& page = Page(d);
        CFListCtrl& waiting = page.m_lstBekleyen;
        CFListCtrl& examined = page.m_lstMuayene;
        // Looked up when a step runs, because rows shift as earlier steps take lines away; -1 when
        // the line is not in the list.
        auto rowOf = [&](CFListCtrl& list, LineKey k) {
            std::vector<int> ids = Ints(list, "ITEM_ID");
            for (size_t i = 0; i < ids.size(); ++i)
                if (ids[i] == k.itemId) return (int)i;
            return -1;
        };
        // An action with the state expected after it: the ITEM_IDs of both lists in order, and the
        // message shown.
        struct Step {
            const char* what;
            std::function<void()> act;
            std::vector<int> waiting, examined;
            const char* box;  // the last message, or null for none
        };
        const std::vector<Step> steps = {
            {"take without a row", [&] { TestHost::Press(page, IDC_DH_MUAYENEYE_AL); },
             {w1.itemId, w2.itemId, w3.itemId, w4.itemId}, {}, "Lütfen Bekleyen Hastalardan Birini Seçiniz"},
            {"undo without a row", [&] { TestHost::Press(page, IDC_DH_GERI_AL); },
             {w1.itemId, w2.itemId, w3.itemId, w4.itemId}, {}, "Lütfen Mauyeneye Alddığınız Hastalardan Birini Seçiniz"},
            {"cancel and change without a row", [&] {
                 // Unlike take and undo, these two do nothing and say nothing when no row is
                 // selected.
                 TestHost::Press(page, IDC_DH_IPTAL);
                 TestHost::Press(page, IDC_DH_DOKTOR_DEGISTIR);
             }, {w1.itemId, w2.itemId, w3.itemId, w4.itemId}, {}, nullptr},
            {"take", [&] {
                 // Taking a patient stores the line as given, moves it to the examined list,
                 // selects it there, opens the second tab and puts the name in the title.
                 Select(waiting, rowOf(waiting, w1));
                 TestHost::Press(page, IDC_DH_MUAYENEYE_AL);
                 EXPECT_EQ(given(w1), 1);
                 EXPECT_EQ(d.m_Tab.GetCurSel(), 1);
                 EXPECT_EQ(examined.GetSelectedItem(), rowOf(examined, w1));
                 CString title;
                 d.GetWindowText(title);
                 EXPECT_EQ(title, "Dr. AYŞE KAYA    =====  Aktif Hasta  ALİ YILMAZ =====");
                 // Back to the first tab, where the following steps expect to begin.
                 d.m_Tab.SelectTab(0);
             }, {w2.itemId, w3.itemId, w4.itemId}, {w1.itemId}, nullptr},
            {"undo", [&] {
                 Select(examined, rowOf(examined, w1));
                 TestHost::Press(page, IDC_DH_GERI_AL);
                 EXPECT_EQ(given(w1), 0);
                 // Undo clears the processing date along with the given mark, and the line returns
                 // to its old place at the head of the queue.
                 EXPECT_EQ(Int("SELECT COUNT(*) FROM HASTA_FORM_ITEM WHERE ISLEM_TARIHI IS NULL AND ITEM_ID = " +
                               Num(w1.itemId)), 1);
             }, {w1.itemId, w2.itemId, w3.itemId, w4.itemId}, {}, nullptr},
            {"cancel, answered No", [&] {
                 Select(waiting, rowOf(waiting, w2));
                 // The answer must be waiting before the press, since the question is asked and
                 // answered inside it.
                 host.QueueAnswer(IDNO);
                 TestHost::Press(page, IDC_DH_IPTAL);
             }, {w1.itemId, w2.itemId, w3.itemId, w4.itemId}, {}, "İptal Etmek İstediğinizden Emin misiniz?"},
            {"cancel", [&] {
                 Select(waiting, rowOf(waiting, w2));
                 host.QueueAnswer(IDYES);
                 TestHost::Press(page, IDC_DH_IPTAL);
                 EXPECT_EQ(Text("SELECT IPTAL_FLG FROM HASTA_FORM_ITEM WHERE ITEM_ID = " + Num(w2.itemId)), "E");
                 EXPECT_EQ(Text("SELECT IPTAL_USER_NAME FROM HASTA_FORM_ITEM WHERE ITEM_ID = " + Num(w2.itemId)), "ADMIN");
             }, {w1.itemId, w3.itemId, w4.itemId}, {}, "İptal Etmek İstediğinizden Emin misiniz?"},
            {"change doctor", [&] {
                 Select(waiting, rowOf(waiting, w3));
                 // Registered before the press for the same reason: the dialog runs, is filled in
                 // and closes before Press returns.
                 host.OnModal(kPersonelSecim, [](CDialog& p) {
                     auto* names = dynamic_cast<CComboBox*>(p.GetDlgItem(kPersonelSecimListe));
                     ASSERT_NE(names, nullptr);
                     TestHost::Choose(p, kPersonelSecimListe, names->FindStringExact(-1, "MEHMET DEMİR"));
                     TestHost::Press(p, IDOK);
                 });
                 TestHost::Press(page, IDC_DH_DOKTOR_DEGISTIR);
                 EXPECT_EQ(Int("SELECT UYGULAYAN_DOKTOR_ID FROM HASTA_FORM_ITEM WHERE ITEM_ID = " + Num(w3.itemId)), other);
             }, {w1.itemId, w4.itemId}, {}, nullptr},
            {"a row given elsewhere", [&] {
                 // Changed behind the list's back, so the row on screen is out of date. The action
                 // must notice this before writing: it refuses, drops the row from the waiting
                 // list and stays on the first tab. The examined list does not gain the line.
                 Run("UPDATE HASTA_FORM_ITEM SET HIZMET_VERILDI = 1 WHERE ITEM_ID = " + Num(w4.itemId));
                 Select(waiting, rowOf(waiting, w4));
                 TestHost::Press(page, IDC_DH_MUAYENEYE_AL);
                 EXPECT_EQ(d.m_Tab.GetCurSel(), 0);
             }, {w1.itemId}, {}, "Bu Kayıt İşlem Görmüş Devam Edemezsiniz"},
            {"a row cancelled elsewhere", [&] {
                 // The same with a cancelled line. The refusal is the single message of the step,
                 // so the question whether to cancel is not asked first.
                 Run("UPDATE HASTA_FORM_ITEM SET IPTAL_FLG = 'E' WHERE ITEM_ID = " + Num(w1.itemId));
                 Select(waiting, rowOf(waiting, w1));
                 TestHost::Press(page, IDC_DH_IPTAL);
             }, {}, {}, "Bu Kayıt İşlem Görmüş Devam Edemezsiniz"},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            // Counted before the action, so a step that shows two messages fails as surely as one
            // that shows none.
            const size_t boxes = host.BoxTexts().size();
            s.act();
            EXPECT_EQ(Ints(waiting, "ITEM_ID"), s.waiting);
            EXPECT_EQ(Ints(examined, "ITEM_ID"), s.examined);
            if (s.box) {
                ASSERT_EQ(host.BoxTexts().size(), boxes + 1);
                EXPECT_EQ(host.BoxTexts().back(), s.box);
            } else {
                EXPECT_EQ(host.BoxTexts().size(), boxes);
            }
            // A step that left the page busy would affect the ones after it, so this is checked
            // every time.
            EXPECT_EQ(page.m_bBusy, 0);
            CString total;
            total.Format("Toplam  %d", (int)s.waiting.size());
            EXPECT_EQ(TextOf(page, IDC_DH_BEKLEYEN_TOPLAM), total);
        }

        // "Yeni Hasta": the patient chosen, a new file with its examination
        // line at the end of the doctor's queue of the day
        Run("UPDATE HASTA SET TC_NO = '10987654321', YAKINLIK_KODU = 'K' WHERE HASTA_ID = 503");
        host.OnModal(kHastaArama, [](CDialog& search) {
            TestHost::SetText(search, kAramaText, "10987654321");
            search.GetDlgItem(kAramaText)->SetFocus();
            TestHost::KeyPress(VK_RETURN);
            // The second Enter is sent only while the search is still open; if the first one
            // already closed it, the key would go to another window.
            if (search.IsModalRunning()) TestHost::KeyPress(VK_RETURN);
        });
        TestHost::Press(page, IDC_DH_YENI_HASTA);
        // All four original lines have left the list by now, so the single row must be the new
        // one.
        ASSERT_EQ(waiting.GetItemCount(), 1);
        EXPECT_EQ(Ints(waiting, "HASTA_ID"), (std::vector<int>{503}));
        EXPECT_EQ(Ints(waiting, "SIRANO"), (std::vector<int>{3}));
        const int formId = Ints(waiting, "FORM_ID")[0];
        // The three columns joined: "A", "P" and the unit "012".
        EXPECT_EQ(Text("SELECT ACIK_KAPALI + FORM_TIP + BIRIM_KOD FROM HASTA_FORM WHERE FORM_ID = " + Num(formId)), "AP012");
        EXPECT_EQ(Int("SELECT UYGULAYAN_DOKTOR_ID FROM HASTA_FORM_ITEM WHERE FORM_ID = " + Num(formId)), doctor);
    });
    EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
}
}  // namespace
