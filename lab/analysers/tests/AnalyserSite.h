#pragma once
// The analyser console and its drivers on a site made by the setup tool and
// logged in: analysers and samples written as rows, the console opened as
// the main window's template opens it, a pseudo-terminal mapped to COM3 for
// the serial links, the log files read back.
#include "lab/definitions/tests/LabSite.h"
#include "lab/analysers/LabOnlineCihazlari.h"
#include "lab/analysers/Online.h"
#include "data/MyDocManager.h"
#include "data/MyMultiDocTemplate.h"
#include "platform/afx/ModuleState.h"
#include "platform/comm/Serial.h"
#include "shell/ChildFrm.h"
#include "shell/MEXORDoc.h"
#include "shell/resource.h"
#include <atomic>
#include <fstream>
#include <thread>
#include <iterator>
#include <sstream>

namespace analyser_site {
using mexor_test::TestHost;
using Strings = std::vector<CString>;

const COleDateTime kNow(2026, 3, 9, 10, 15, 30);
const char kNowText[] = "09/03/2026 10:15:30";
// VelkorDll's window for a failed statement.
const UINT kErrorWindow = 9000;
const char kStx = 2, kEtx = 3, kAck = 6, kSyn = 22, kSub = 26;

// A driver outside a console, for the writers and the settings.
class CTestDriver : public COnline {
public:
    void Initialize() override { LoadSettings(); }
    void OnDataReceived() override {}
    using COnline::OpenLog;
};

struct Link {
    const char* port = "COM3";
    int baud = 9600;
    int bits = 8;
    int parity = 0;
    int stop = 0;
    int flow = 0;
    const char* log = "C:\\LOG\\cihaz.log";
    const char* text = "COM3 9600 8N1";
};

class AnalyserSite : public lab_site::LabSite {
protected:
    void SetUp() override {
        LabSite::SetUp();
        if (HasFatalFailure()) return;
        mexor_clock::SetClock(kNow);
        ASSERT_TRUE(pty.Ok());
        mexor_profile::WriteString(mexor_paths::Root() + "/devices.ini", "Ports", "COM3", pty.slavePath.c_str());
        TheMexorApp().m_CihazTupTable.m_bLoaded = FALSE;
        CMEXORApp& app = TheMexorApp();
        app.m_pDocManager = new CMyDocManager;
        app.AddDocTemplate(new CMyMultiDocTemplate(MexorThisModule(), IDR_ONLINECIHAZ, RUNTIME_CLASS(CMEXORDoc),
                                                   RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CLabOnlineCihazlari)));
        frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME));
        app.m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        hemogram = AddTest("H1", "HEMOGRAM", "HMG", nullptr, 21);
    }
    void TearDown() override {
        CMEXORApp& app = TheMexorApp();
        if (frame) frame->DestroyWindow();
        TestHost::Pump();
        app.m_pMainWnd = nullptr;
        delete app.m_pDocManager;
        app.m_pDocManager = nullptr;
        LabSite::TearDown();
    }

    static int AddSerialAnalyser(const char* name, int type, const Link& link = Link(), const char* state = "A") {
        const int id = AddAnalyser(name, type, "CİHAZ", state);
        CString sql;
        sql.Format("UPDATE CIHAZLAR SET COM_PORT = %s, COM_BAUD = %d, COM_DATALENGTH = %d, COM_PARITY = %d, "
                   "COM_STOPBIT = %d, COM_FLOW_CONTROL = %d, LOG_DOSYASI = %s, STR_COMPORT = %s WHERE CIHAZ_ID = %d",
                   Quoted(link.port).GetString(), link.baud, link.bits, link.parity, link.stop, link.flow,
                   Quoted(link.log).GetString(), Quoted(link.text).GetString(), id);
        Run(sql);
        return id;
    }
    // A sample with its number (ID) and one item per test.
    static void AddSample(int ornekId, const char* unit, int number, std::initializer_list<int> tests,
                          const char* approved = nullptr) {
        CString sql;
        sql.Format("SET IDENTITY_INSERT LAB_ORNEKLERI ON "
                   "INSERT INTO LAB_ORNEKLERI (ORNEK_ID, BIRIM_KOD, ID, HASTA_ID, SONUCLANAN_SAYISI, ONAY_TARIH) "
                   "VALUES (%d, %s, %d, 1012, 0, %s) "
                   "SET IDENTITY_INSERT LAB_ORNEKLERI OFF",
                   ornekId, SqlText(unit).GetString(), number, Quoted(approved).GetString());
        Run(sql);
        for (int test : tests) {
            sql.Format("INSERT INTO LAB_ORNEKLERI_ITEM (ORNEK_ID, BIRIM_KOD, HIZMET_ID, BULGU, BULGU2) VALUES (%d, %s, "
                       "%d, '', '')",
                       ornekId, SqlText(unit).GetString(), test);
            Run(sql);
        }
    }
    // A patient of unit 012 (sex and birth date may be null), and a sample's patient.
    static void AddPatientOf(int hastaId, const char* adi, const char* soyadi, const char* sex, const char* born) {
        CString sql;
        sql.Format("INSERT INTO HASTA (HASTA_ID, BIRIM_KOD, ADI, SOYADI, CINSIYET, DOGUM_TARIHI) VALUES (%d, '012', "
                   "%s, %s, %s, %s)",
                   hastaId, SqlText(adi).GetString(), SqlText(soyadi).GetString(), Quoted(sex).GetString(),
                   Quoted(born).GetString());
        Run(sql);
    }
    static void SetPatient(int ornekId, int hastaId) {
        CString sql;
        sql.Format("UPDATE LAB_ORNEKLERI SET HASTA_ID = %d WHERE ORNEK_ID = %d", hastaId, ornekId);
        Run(sql);
    }
    // BULGU + BULGU2 of each item of the sample, NULL read as empty.
    static Strings Summaries(int ornekId, const char* unit) {
        CString sql;
        sql.Format("SELECT ISNULL(BULGU, '') + ISNULL(BULGU2, '') FROM LAB_ORNEKLERI_ITEM WHERE ORNEK_ID = %d AND "
                   "BIRIM_KOD = %s ORDER BY ORNEKITEMID",
                   ornekId, SqlText(unit).GetString());
        return Values(sql);
    }
    static int Counted(int ornekId, const char* unit) {
        CString sql;
        sql.Format("SELECT SONUCLANAN_SAYISI FROM LAB_ORNEKLERI WHERE ORNEK_ID = %d AND BIRIM_KOD = %s", ornekId,
                   SqlText(unit).GetString());
        return Int(sql);
    }
    // The lines of a log file (a Windows path), each without its CR LF.
    static Strings FileLines(const char* windowsPath) {
        std::ifstream in(mexor_paths::Map(windowsPath).GetString(), std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Strings out;
        size_t from = 0;
        for (size_t at; (at = all.find("\r\n", from)) != std::string::npos; from = at + 2)
            out.push_back(CString(all.substr(from, at - from)));
        if (from < all.size()) out.push_back(CString(all.substr(from)) + "<no CR LF>");
        return out;
    }

    // A new console as "Online Cihazlar" opens it.
    CLabOnlineCihazlari* OpenConsole() {
        const size_t before = frame->MDIChildren().size();
        TheMexorApp().OpenViewByName("ONLINECIHAZ");
        TestHost::Pump();
        const std::vector<CMDIChildWnd*> children = frame->MDIChildren();
        if (children.size() != before + 1) return nullptr;
        for (CMDIChildWnd* child : children)
            if (auto* view = dynamic_cast<CLabOnlineCihazlari*>(child->GetActiveView()))
                if (std::find(consoles.begin(), consoles.end(), view) == consoles.end()) {
                    consoles.push_back(view);
                    return view;
                }
        return nullptr;
    }
    static void Select(CLabOnlineCihazlari& c, int row) {
        c.m_lstCihazlar.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        if (row >= 0) c.m_lstCihazlar.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    static void Start(CLabOnlineCihazlari& c, int row) {
        Select(c, row);
        TestHost::Press(c, IDC_LOC_START);
    }
    static Strings Messages(CLabOnlineCihazlari& c) {
        Strings out;
        for (int r = 0; r < c.m_lstMesajlar.GetItemCount(); ++r) out.push_back(c.m_lstMesajlar.GetItemText(r, 0));
        return out;
    }
    static Strings Column(CLabOnlineCihazlari& c, int column) {
        Strings out;
        for (int r = 0; r < c.m_lstCihazlar.GetItemCount(); ++r) out.push_back(c.m_lstCihazlar.GetItemText(r, column));
        return out;
    }
    // Bytes more than the line holds at once: written from a thread of their
    // own while this one serves the serial reader, which needs it to take them.
    static bool SendLong(mexor_test::PtyPair& line, const std::string& bytes) {
        std::atomic<bool> done{false};
        std::thread writer([&] {
            line.Send(bytes);
            done = true;
        });
        const bool sent = TestHost::PumpUntil([&] { return done.load(); }, 60000);
        if (!sent) line.CloseMaster();
        writer.join();
        return sent;
    }
    // Serves the serial reader and the console until the condition holds.
    static bool Settled(const std::function<bool()>& done) { return TestHost::PumpUntil(done, 60000); }

    TestHost host;
    CMDIFrameWnd* frame = nullptr;
    std::vector<CLabOnlineCihazlari*> consoles;
    int hemogram = 0;
};
}  // namespace analyser_site
