// The analysers and their connection settings: the device types offered, the
// active and passive lists, saving a new and a stored analyser with its
// refusals, the way to the tests and settings, and the serial and TCP
// settings with their checks, their stored codes and the link's summary.
#include "LabSite.h"
#include "lab/definitions/LabCihazTanimlama.h"
#include "lab/definitions/LabCihazTetkik.h"
#include "lab/definitions/LabSystemHost.h"
#include "platform/afx/FileDialog.h"
#include <filesystem>
#include <fstream>
#include <functional>

using namespace lab_site;

namespace {
// Drives the analyser list screen and the connection settings screen as a user would, then
// compares what they show with what they store in CIHAZLAR. Two fixtures share one pattern: Open
// registers a handler with the TestHost, runs the dialog modally, and the handler calls the test's
// work and then presses Cancel. The handler has to be registered before DoModal, because it runs
// inside that call. Values read from controls are mostly kept in locals and compared after the
// dialog has closed, while stored values are read back by query.
class Analysers : public LabSite {
protected:
    // The screen as the user opens it, worked by the handler and closed.
    void Open(std::function<void(CDialog&)> work) {
        // The work is captured by value, so the handler owns its copy. A failed ASSERT inside the
        // work leaves only that lambda, so Cancel is still pressed and DoModal returns.
        host.OnModal(IDD_LAB_CIHAZ_TANIMLAMA, [work](CDialog& d) {
            work(d);
            TestHost::Press(d, IDCANCEL);
        });
        CLabCihazTanimlama dlg;
        dlg.DoModal();
        // The message text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(host.Unexpected().empty()) << host.Unexpected().front().GetString();
    }
    // Index -1 addresses all rows at once, and state 0 under this mask clears both the selection
    // and the focus.
    static void Deselect(CDialog& d) { ListOf(d, IDC_LCT_LISTE).SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED); }
    TestHost host;
};

// The type list exactly, headings with code 0; the active list with the
// new-record row chosen after each load; passive rows grey; a stored type
// the list does not offer chooses none.
TEST_F(Analysers, TheTypesAndTheListsAsTheyAreShown) {
    // Three records give both lists their content: two active ones, one passive by "P", and one
    // whose type code 1006 is not among the offered codes.
    AddAnalyser("COBAS 1", 1013, "COBAS 6000");
    AddAnalyser("ESKİ HEMOGRAM", 1008, "SWELAB HEMOGRAM", "P");
    AddAnalyser("ESKİ TİP", 1006, "ESKİ SÜRÜCÜ");
    Strings types, active, passive, passiveState;
    std::vector<int> codes;
    int selectedAfterLoad = -1, passiveColor = -1, passiveSelected = -1;
    CString oldTypeName;
    int oldTypeChosen = 0, pasifTicked = -1;
    Open([&](CDialog& d) {
        auto* combo = static_cast<CComboBox*>(d.GetDlgItem(IDC_LCT_CIHAZ_TIPI));
        types = ComboTexts(d, IDC_LCT_CIHAZ_TIPI);
        // Texts and codes are gathered in the same row order, so the two expected lists pair up:
        // row 3 is "COBAS 6000" with 1013, and rows 0, 5 and 9 are the headings.
        for (int i = 0; i < combo->GetCount(); ++i) codes.push_back((int)combo->GetItemData(i));
        active = Texts(d, IDC_LCT_LISTE, "CIHAZ_ADI");
        selectedAfterLoad = ListOf(d, IDC_LCT_LISTE).GetSelectedItem();
        TestHost::SavePng(d, Png("LabCihazTanimlama.png").c_str());
        // The row is looked up by its name, so the step does not depend on where the load places
        // it.
        ClickRow(d, IDC_LCT_LISTE, RowShowing(d, IDC_LCT_LISTE, "CIHAZ_ADI", "ESKİ TİP"));
        d.GetDlgItemText(IDC_LCT_CIHAZ_ADI, oldTypeName);
        oldTypeChosen = combo->GetCurSel();
        // Ticking the box replaces the rows of the same list control, so everything about the
        // active list has to be read before this step.
        TestHost::Check(d, IDC_LCT_SADECE_PASIF, true);
        passive = Texts(d, IDC_LCT_LISTE, "CIHAZ_ADI");
        passiveState = Texts(d, IDC_LCT_LISTE, "AKTIF_PASIF");
        passiveColor = ListOf(d, IDC_LCT_LISTE).GetItemColor(0);
        passiveSelected = ListOf(d, IDC_LCT_LISTE).GetSelectedItem();
        // The click moves the selection from the new-record row to the passive analyser, which is
        // why passiveSelected is read first.
        ClickRow(d, IDC_LCT_LISTE, 0);
        pasifTicked = (int)d.IsDlgButtonChecked(IDC_LCT_PASIF);
    });
    EXPECT_EQ(types, (Strings{"************BİYOKİMYA CİHAZLARI************", "BECKMAN COULTER BİYOKİMYA",
                              "COBAS INTEGRA 800 BİYOKİMYA", "COBAS 6000", "ADVIA CENTUAR",
                              "**************HEMOGRAM CİHAZLARI***************", "SWELAB HEMOGRAM",
                              "MEDONİC İNTEGRA HEMOGRAM", "BCC300 HEMOGRAM",
                              "**************HORMON CİHAZLARI***************", "AXSYM HORMON", "COBAS E411",
                              "ART HORMON", "Diğer", "TOSOH HEMOGLOBIN", "TALESEMI KISENO", "TALESEMI ADAMS A1C"}));
    EXPECT_EQ(codes, (std::vector<int>{0, 1000, 1010, 1013, 1015, 0, 1008, 1011, 1005, 0, 1003, 1012, 1004, 1, 1002,
                                       1009, 1014}));
    ASSERT_EQ(active.size(), 3u);
    EXPECT_EQ(active.back(), kNewRecord);
    // The active list holds two analysers and the new-record row, so the last index is 2. In the
    // passive list, with two rows, the same rule gives 1.
    EXPECT_EQ(selectedAfterLoad, 2);
    EXPECT_STREQ(oldTypeName, "ESKİ TİP");
    EXPECT_EQ(oldTypeChosen, -1);
    EXPECT_EQ(passive, (Strings{"ESKİ HEMOGRAM", kNewRecord}));
    EXPECT_EQ(passiveState[0], "Pasif");
    EXPECT_EQ(passiveColor, 12);
    EXPECT_EQ(passiveSelected, 1);
    EXPECT_EQ(pasifTicked, BST_CHECKED);
    EXPECT_TRUE(host.BoxTexts().empty());
}

// A new analyser from the new-record row; the refusals first, in their order;
// a stored one made passive leaves the active list.
TEST_F(Analysers, SavingNewAndStoredAnalysersWithTheirRefusals) {
    const int cobas = AddAnalyser("COBAS 1", 1013, "COBAS 6000");
    // The cases address types by row, 13 for "Diğer" and 9 for a heading. The count is asserted
    // before they are used, so a changed list stops the test instead of choosing other types.
    const int types = 17;
    // Each case breaks one rule and keeps the rest valid, so the box tells which check answered. A
    // missing type and a heading both answer with the text used for an empty name.
    struct Case {
        bool deselect;
        const char* name;
        int type;  // the type row; -1 none
        const char* box;
    } cases[] = {
        {true, "Yeni", 13, "Satır Seçiniz"},
        {false, "", 13, "Cihaz Adını Giriniz"},
        {false, "   ", 13, "Cihaz Adını Giriniz"},
        {false, "Yeni", -1, "Cihaz Adını Giriniz"},
        {false, "Yeni", 9, "Cihaz Adını Giriniz"},  // the hormone heading
    };
    // The name carries an apostrophe, brackets, an underscore and a percent sign, which have a
    // meaning of their own in SQL literals or LIKE patterns. It has to come back unchanged.
    const char* const kOdd = "Ölçüm 'A' [1]_%";
    Strings afterNew, afterPassive;
    int selectedAfterSave = -1;
    Open([&](CDialog& d) {
        ASSERT_EQ(ComboTexts(d, IDC_LCT_CIHAZ_TIPI).size(), (size_t)types);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.box);
            // The new-record row is chosen again for each case because an earlier case may have
            // cleared the selection. Deselect has to follow the click, or the click would undo it.
            ClickRow(d, IDC_LCT_LISTE, ListOf(d, IDC_LCT_LISTE).GetItemCount() - 1);
            if (c.deselect) Deselect(d);
            TestHost::SetText(d, IDC_LCT_CIHAZ_ADI, c.name);
            if (c.type >= 0) TestHost::Choose(d, IDC_LCT_CIHAZ_TIPI, c.type);
            else static_cast<CComboBox*>(d.GetDlgItem(IDC_LCT_CIHAZ_TIPI))->SetCurSel(-1);
            // Counting before the press ties the box to this case. The assert on exactly one more
            // box also guarantees that back() has an element to return.
            const size_t before = host.BoxTexts().size();
            TestHost::Press(d, IDOK);
            ASSERT_EQ(host.BoxTexts().size(), before + 1);
            EXPECT_STREQ(host.BoxTexts().back(), c.box);
        }
        // "Diğer", with a name that only matches itself
        ClickRow(d, IDC_LCT_LISTE, ListOf(d, IDC_LCT_LISTE).GetItemCount() - 1);
        TestHost::SetText(d, IDC_LCT_CIHAZ_ADI, kOdd);
        TestHost::Choose(d, IDC_LCT_CIHAZ_TIPI, 13);
        TestHost::SetText(d, IDC_LCT_BASLAMA_NO, "5000");
        TestHost::Press(d, IDOK);
        afterNew = Texts(d, IDC_LCT_LISTE, "CIHAZ_ADI");
        selectedAfterSave = ListOf(d, IDC_LCT_LISTE).GetSelectedItem();
        // the stored one made passive
        ClickRow(d, IDC_LCT_LISTE, RowShowing(d, IDC_LCT_LISTE, "CIHAZ_ADI", "COBAS 1"));
        TestHost::Check(d, IDC_LCT_PASIF, true);
        TestHost::Press(d, IDOK);
        afterPassive = Texts(d, IDC_LCT_LISTE, "CIHAZ_ADI");
    });
    // The total equals the number of refusals, so neither the save of the new analyser nor the one
    // that made the stored one passive raised a box.
    EXPECT_EQ(host.BoxTexts().size(), std::size(cases));
    EXPECT_EQ(Values("SELECT COUNT(*) FROM CIHAZLAR"), Strings{"2"}) << "the refusals wrote nothing";
    CString sql;
    // Numeric columns are cast to text so that + joins them. The expected "1|Diğer|A|5000" shows
    // that row 13 was stored as its code 1, not as its row number.
    sql.Format("SELECT CAST(CIHAZ_TIP AS VARCHAR(10)) + '|' + CIHAZ_TIP_ADI + '|' + AKTIF_PASIF + '|' + "
               "CAST(ORNEKBASLAMANUMARASI AS VARCHAR(10)) FROM CIHAZLAR WHERE CIHAZ_ADI = %s",
               SqlText(kOdd).GetString());
    EXPECT_EQ(Values(sql), Strings{"1|Diğer|A|5000"});
    // In the pattern each _ stands for an apostrophe, [[] is a literal opening bracket, and the
    // final % covers the remaining "_%" of the name.
    EXPECT_EQ(Values("SELECT COUNT(*) FROM CIHAZLAR WHERE CIHAZ_ADI LIKE 'Ölçüm _A_ [[]1]%'"), Strings{"1"});
    EXPECT_EQ(afterNew.size(), 3u);
    EXPECT_EQ(afterNew.back(), kNewRecord);
    EXPECT_EQ(selectedAfterSave, 2);
    EXPECT_EQ(afterPassive, (Strings{kOdd, kNewRecord}));
    // The record is read by its id to show that it still exists with the passive flag and was not
    // deleted.
    sql.Format("SELECT AKTIF_PASIF FROM CIHAZLAR WHERE CIHAZ_ID = %d", cobas);
    EXPECT_EQ(Values(sql), Strings{"P"});
}

// The tests and the settings open for a stored analyser only.
TEST_F(Analysers, TestsAndSettingsOpenForAStoredAnalyserOnly) {
    const int cobas = AddAnalyser("COBAS 1", 1013, "COBAS 6000");
    int testsFor = -1, settingsFor = -1, opened = 0;
    // The handler notes the id the opener put into the dialog before showing it. The starting
    // values of -1 make a screen that never opened visible in the checks.
    host.OnModal<CLabCihazTetkik>([&](CLabCihazTetkik& t) {
        testsFor = t.m_nCihazId;
        ++opened;
        TestHost::Press(t, IDCANCEL);
    });
    host.OnModal<CLabSystemHost>([&](CLabSystemHost& h) {
        settingsFor = h.m_nCihazId;
        ++opened;
        TestHost::Press(h, IDCANCEL);
    });
    int openedOnNewRecord = -1;
    Open([&](CDialog& d) {
        // Nothing is clicked first: the new-record row is already selected after the load. Both
        // buttons and the double click on row 1 therefore act on a record that has no id yet.
        TestHost::Press(d, IDC_LCT_TETKIKLER);
        TestHost::Press(d, IDC_LCT_HOST);
        DoubleClickRow(d, IDC_LCT_LISTE, 1);
        openedOnNewRecord = opened;
        ClickRow(d, IDC_LCT_LISTE, 0);
        TestHost::Press(d, IDC_LCT_HOST);
        // The button before this opened the settings, so the double click has to open the tests.
        // Otherwise testsFor would still be -1.
        DoubleClickRow(d, IDC_LCT_LISTE, 0);
    });
    EXPECT_EQ(openedOnNewRecord, 0);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(testsFor, cobas);
    EXPECT_EQ(settingsFor, cobas);
}

// Writes link settings straight into a record, opens the settings screen on its id, and reads the
// columns back. The starting state thus does not depend on the screen under test.
class ConnectionSettings : public LabSite {
protected:
    // The member order matters because the cases fill it by position: port, baud, parity, stop
    // bit, data bits, flow, address, TCP port. A shorter list leaves the last members at their
    // empty defaults.
    struct Stored {
        const char* port = "";
        int baud = 0, parity = 0, stopBit = 0, dataBits = 0, flow = 0;
        const char* ip = "";
        const char* tcpPort = "";
    };
    // Each call adds another record under the same name, so only the returned id tells them apart
    // and one case cannot disturb another's row.
    int Analyser(const Stored& s) {
        const int id = AddAnalyser("COBAS 1", 1013, "COBAS 6000");
        CString sql;
        // The text values have no quotes in the format because SqlText supplies the literal. Its
        // temporaries live until the call ends, which keeps the GetString pointers valid. The log
        // path and computer name are fixed, so a save that loses them shows up in Row.
        sql.Format("UPDATE CIHAZLAR SET COM_PORT = %s, COM_BAUD = %d, COM_PARITY = %d, COM_STOPBIT = %d, "
                   "COM_DATALENGTH = %d, COM_FLOW_CONTROL = %d, ONLINE_CIHAZ_IP = %s, ONLINE_CIHAZ_PORT = %s, "
                   "LOG_DOSYASI = 'C:\\LOG\\cobas.txt', BAGLI_OLDUGU_BILGISAYAR = 'LAB-PC' WHERE CIHAZ_ID = %d",
                   SqlText(s.port).GetString(), s.baud, s.parity, s.stopBit, s.dataBits, s.flow,
                   SqlText(s.ip).GetString(), SqlText(s.tcpPort).GetString(), id);
        Run(sql);
        return id;
    }
    void Open(int id, std::function<void(CDialog&)> work) {
        host.OnModal(IDD_LAB_SYSTEM_HOST, [work](CDialog& d) {
            work(d);
            TestHost::Press(d, IDCANCEL);
        });
        CLabSystemHost dlg;
        // The id is set before DoModal so that the dialog has it when it loads the record.
        dlg.m_nCihazId = id;
        dlg.DoModal();
    }
    // The stored columns as one text.
    static CString Row(int id) {
        CString sql;
        // The fields are port, baud, parity, stop bit, data bits, flow, address, TCP port, log
        // file and computer. In "COM2|9600|2|0|8|5|||" the run of bars marks the empty address and
        // TCP port.
        sql.Format("SELECT COM_PORT + '|' + CAST(COM_BAUD AS VARCHAR(10)) + '|' + CAST(COM_PARITY AS VARCHAR(10)) + "
                   "'|' + CAST(COM_STOPBIT AS VARCHAR(10)) + '|' + CAST(COM_DATALENGTH AS VARCHAR(10)) + '|' + "
                   "CAST(COM_FLOW_CONTROL AS VARCHAR(10)) + '|' + ONLINE_CIHAZ_IP + '|' + ONLINE_CIHAZ_PORT + '|' + "
                   "LOG_DOSYASI + '|' + BAGLI_OLDUGU_BILGISAYAR FROM CIHAZLAR WHERE CIHAZ_ID = %d",
                   id);
        return Text(sql);
    }
    // The summary is a text composed when the settings are saved, so it is checked apart from the
    // columns it describes.
    static CString Summary(int id) {
        CString sql;
        sql.Format("SELECT STR_COMPORT FROM CIHAZLAR WHERE CIHAZ_ID = %d", id);
        return Text(sql);
    }
    TestHost host;
};

// Serial links: the lists' choices stored as their codes (parity in its own
// order), the flow bits, the summary part by part; the IP and port emptied.
TEST_F(ConnectionSettings, SerialLinksStoreTheirCodesAndTheSummary) {
    struct Case {
        // These are list rows, not stored values. Port row 1 is COM2, baud row 6 is 9600, data
        // bits row 3 is 8, and stop bit rows are stored as they are. Parity rows 1 and 2 are
        // stored as 2 and 1, even before odd in the list.
        int port, baud, dataBits, parity, stopBit;  // list rows
        // The three ticks are combined into one number: DTR with XON gives 5, RTS alone 2, all
        // three 7 and none 0.
        bool dtr, rts, xon;
        const char* row;
        // RTSCTS and XONXOFF each bring their own leading "+ ", so RTS alone reads ":+ RTSCTS".
        // The comparison is exact, spaces included.
        const char* summary;
    } cases[] = {
        {1, 6, 3, 1, 0, true, false, true, "COM2|9600|2|0|8|5|||C:\\LOG\\cobas.txt|LAB-PC",
         "COM: COM2 BAUD: 9600 PARITY: EVENPARITY STOPBIT: ONESTOPBIT DATALENGTH : 8  FLOWCONTROL :DTRDSR+ XONXOFF"},
        {0, 0, 0, 0, 1, false, true, false, "COM1|110|0|1|5|2|||C:\\LOG\\cobas.txt|LAB-PC",
         "COM: COM1 BAUD: 110 PARITY: NOPARITY STOPBIT: ONE5STOPBITS DATALENGTH : 5  FLOWCONTROL :+ RTSCTS"},
        {7, 13, 2, 2, 2, false, false, false, "COM8|256000|1|2|7|0|||C:\\LOG\\cobas.txt|LAB-PC",
         "COM: COM8 BAUD: 256000 PARITY: ODDPARITY STOPBIT: TWOSTOPBITS DATALENGTH : 7  FLOWCONTROL :"},
        {3, 9, 1, 3, 0, true, true, true, "COM4|38400|3|0|6|7|||C:\\LOG\\cobas.txt|LAB-PC",
         "COM: COM4 BAUD: 38400 PARITY: MARKPARITY STOPBIT: ONESTOPBIT DATALENGTH : 6  FLOWCONTROL :DTRDSR+ RTSCTS+ "
         "XONXOFF"},
        {4, 11, 3, 4, 0, false, false, false, "COM5|115200|4|0|8|0|||C:\\LOG\\cobas.txt|LAB-PC",
         "COM: COM5 BAUD: 115200 PARITY: SPACEPARITY STOPBIT: ONESTOPBIT DATALENGTH : 8  FLOWCONTROL :"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        Stored was;
        was.ip = "10.0.0.5";  // a serial save empties it
        const int id = Analyser(was);
        Open(id, [&](CDialog& d) {
            // Serial is chosen explicitly, so the case does not rest on which link the stored
            // address makes the screen open with.
            TestHost::Check(d, IDC_LSH_SERI, true);
            TestHost::Choose(d, IDC_LSH_PORT, c.port);
            TestHost::Choose(d, IDC_LSH_BAUD, c.baud);
            TestHost::Choose(d, IDC_LSH_DATA_BIT, c.dataBits);
            TestHost::Choose(d, IDC_LSH_PARITY, c.parity);
            TestHost::Choose(d, IDC_LSH_STOP_BIT, c.stopBit);
            TestHost::Check(d, IDC_LSH_DTR, c.dtr);
            TestHost::Check(d, IDC_LSH_RTS, c.rts);
            TestHost::Check(d, IDC_LSH_XON, c.xon);
            TestHost::Press(d, IDOK);
            // This has to be checked inside the handler, since Open presses Cancel as soon as the
            // work returns.
            EXPECT_TRUE(d.IsWindowVisible()) << "Kaydet does not close";
        });
        EXPECT_STREQ(Row(id), c.row);
        EXPECT_STREQ(Summary(id), c.summary);
    }
    EXPECT_TRUE(host.BoxTexts().empty());
}

// What opens as stored: parity 1 is "Odd"; a TCP port opens TCP with the
// serial group disabled and saves the serial columns as the lists show them;
// back to serial empties the address; the tests of each link in order.
TEST_F(ConnectionSettings, StoredSettingsOpenAsStoredAndEachLinkIsChecked) {
    // Both the serial and the TCP columns are filled, so the saves below can show which of them
    // each link keeps.
    Stored tcp;
    tcp.port = "COM3";
    tcp.baud = 19200;
    // The code 1 sits in list row 2. Treating the code as a row number would show the even parity
    // entry instead.
    tcp.parity = 1;
    tcp.stopBit = 2;
    tcp.dataBits = 7;
    // 6 contains the 2 that stands for RTS, so that box is expected to be ticked.
    tcp.flow = 6;
    tcp.ip = "192.168.1.20";
    tcp.tcpPort = "5001";
    const int id = Analyser(tcp);
    CString parity, baud, stop;
    // Each flag starts at the opposite of what is expected, so a handler that never ran fails the
    // checks.
    bool tcpChecked = false, portEnabled = true, ipEnabled = false, rtsTicked = false;
    Open(id, [&](CDialog& d) {
        TestHost::SavePng(d, Png("LabSystemHost.png").c_str());
        parity = ComboText(d, IDC_LSH_PARITY);
        baud = ComboText(d, IDC_LSH_BAUD);
        stop = ComboText(d, IDC_LSH_STOP_BIT);
        tcpChecked = d.IsDlgButtonChecked(IDC_LSH_TCP) == BST_CHECKED;
        portEnabled = d.GetDlgItem(IDC_LSH_PORT)->IsWindowEnabled() != FALSE;
        ipEnabled = d.GetDlgItem(IDC_LSH_IP)->IsWindowEnabled() != FALSE;
        rtsTicked = d.IsDlgButtonChecked(IDC_LSH_RTS) == BST_CHECKED;
        // Saving without touching anything is a round trip: the row read afterwards has to equal
        // the values written above.
        TestHost::Press(d, IDOK);
    });
    EXPECT_STREQ(parity, "Odd");
    EXPECT_STREQ(baud, "19200");
    EXPECT_STREQ(stop, "2");
    EXPECT_TRUE(tcpChecked);
    EXPECT_FALSE(portEnabled);
    EXPECT_TRUE(ipEnabled);
    EXPECT_TRUE(rtsTicked);
    EXPECT_STREQ(Row(id), "COM3|19200|1|2|7|6|192.168.1.20|5001|C:\\LOG\\cobas.txt|LAB-PC");
    EXPECT_STREQ(Summary(id), "Cihaz IP:192.168.1.20 ,Port:5001");
    // back to serial, and it opens serial next time
    Open(id, [&](CDialog& d) {
        TestHost::Check(d, IDC_LSH_SERI, true);
        EXPECT_TRUE(d.GetDlgItem(IDC_LSH_PORT)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(IDC_LSH_IP)->IsWindowEnabled());
        TestHost::Press(d, IDOK);
    });
    EXPECT_STREQ(Row(id), "COM3|19200|1|2|7|6|||C:\\LOG\\cobas.txt|LAB-PC");
    // This opening only reads. tcpChecked is still true from the first opening, so it turns false
    // only if the screen now comes up as serial.
    Open(id, [&](CDialog& d) { tcpChecked = d.IsDlgButtonChecked(IDC_LSH_TCP) == BST_CHECKED; });
    EXPECT_FALSE(tcpChecked);
    EXPECT_TRUE(host.BoxTexts().empty());

    // each missing choice in the order of the tests; nothing written
    struct Case {
        // Several values are wrong at once to fix the order of the checks: stop bit, port, parity,
        // data length, baud. For example, an empty port with parity 7 and stop bit 9 reports the
        // stop bit, and with stop bit 0 it reports the port. COM9 and 57600 are refused as missing
        // choices.
        Stored stored;
        // The TCP cases carry valid serial values, so only the address checks can answer. An
        // address of blanks counts as empty, and the port is asked for once an address is there.
        bool tcp;
        const char* box;
    } cases[] = {
        {{"COM2", 9600, 0, 9, 8, 0}, false, "Stop Start Bit Belirtiniz"},
        {{"", 9600, 7, 9, 8, 0}, false, "Stop Start Bit Belirtiniz"},
        {{"", 9600, 7, 0, 0, 0}, false, "Com port Belirtiniz"},
        {{"COM9", 9600, 0, 0, 8, 0}, false, "Com port Belirtiniz"},
        {{"COM2", 0, 7, 0, 0, 0}, false, "Parity Belirtiniz"},
        {{"COM2", 0, 0, 0, 9, 0}, false, "Data Length Belirtiniz"},
        {{"COM2", 57600, 0, 0, 8, 0}, false, "Baud Rate Belirtiniz"},
        {{"COM2", 9600, 0, 0, 8, 0, "", ""}, true, "Cihaz IP sini Beliritiniz"},
        {{"COM2", 9600, 0, 0, 8, 0, "  ", "5001"}, true, "Cihaz IP sini Beliritiniz"},
        {{"COM2", 9600, 0, 0, 8, 0, "10.0.0.1", ""}, true, "Cihaz PORT unu Beliritiniz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        const int refused = Analyser(c.stored);
        const CString before = Row(refused);
        const size_t boxes = host.BoxTexts().size();
        Open(refused, [&](CDialog& d) {
            // The link is chosen before the address is typed, because the address field is
            // disabled while serial is chosen.
            TestHost::Check(d, c.tcp ? IDC_LSH_TCP : IDC_LSH_SERI, true);
            TestHost::SetText(d, IDC_LSH_IP, c.stored.ip);
            TestHost::SetText(d, IDC_LSH_TCP_PORT, c.stored.tcpPort);
            TestHost::Press(d, IDOK);
        });
        ASSERT_EQ(host.BoxTexts().size(), boxes + 1);
        EXPECT_STREQ(host.BoxTexts().back(), c.box);
        EXPECT_STREQ(Row(refused), before);
    }
}

// ">...": the file choice on the log text ("*.*" when there is none), with no
// read-only box, a folder that must exist; the chosen full path comes back.
TEST_F(ConnectionSettings, TheLogFileIsChosenInTheFileChoice) {
    const std::string folder = mexor_paths::Root().GetString() + std::string("/loglar");
    std::filesystem::create_directories(folder);
    // The temporary stream is destroyed at the end of this statement, so the file is written and
    // closed before the dialog looks for it.
    std::ofstream(folder + "/cobas.log") << "x";
    const int id = Analyser(Stored());
    // Analyser stores a log path, which is cleared here so that the first choice starts from an
    // empty text.
    Run("UPDATE CIHAZLAR SET LOG_DOSYASI = '' WHERE CIHAZ_ID = " + SqlInt(id));
    std::vector<CString> names;
    std::vector<bool> readOnlyShown;
    // each handler answers one dialog: one for each of the two choices
    auto choose = [&](CFileDialog& f) {
        CString name;
        f.GetDlgItemText(IDC_FD_NAME, name);
        names.push_back(name);
        readOnlyShown.push_back(f.GetDlgItem(IDC_FD_READONLY)->IsWindowVisible() != FALSE);
        // The name has just been added, so a size of 1 means the first choice and 2 the second.
        if (names.size() == 1) {
            TestHost::SetText(f, IDC_FD_NAME, (folder + "/yok/x.log").c_str());
            TestHost::Press(f, IDOK);  // no such folder: refused, stays
            TestHost::SetText(f, IDC_FD_NAME, (folder + "/cobas.log").c_str());
            TestHost::Press(f, IDOK);
        } else {
            TestHost::Press(f, IDCANCEL);
        }
    };
    // Both registrations capture the same vectors by reference, which is how the second run knows
    // that it is the second.
    host.OnModal<CFileDialog>(choose);
    host.OnModal<CFileDialog>(choose);
    CString first, second;
    Open(id, [&](CDialog& d) {
        TestHost::Press(d, IDC_LSH_LOG_SEC);
        d.GetDlgItemText(IDC_LSH_LOG_DOSYASI, first);
        TestHost::Press(d, IDC_LSH_LOG_SEC);  // cancelled: the text stays
        d.GetDlgItemText(IDC_LSH_LOG_DOSYASI, second);
    });
    // The second choice starts with the file name alone, although the log text already holds the
    // full path.
    EXPECT_EQ(names, (std::vector<CString>{"*.*", "cobas.log"}));
    EXPECT_EQ(readOnlyShown, (std::vector<bool>{false, false}));
    EXPECT_STREQ(first, (folder + "/cobas.log").c_str());
    EXPECT_STREQ(second, first);
    // The single box comes from the path under the folder that was not created. The accepted file
    // and the cancelled choice add none.
    EXPECT_EQ(host.BoxTexts(), Strings{"Klasör bulunamadı. Yolu denetleyip tekrar deneyiniz."});
}
}  // namespace
