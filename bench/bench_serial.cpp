// The serial reader's throughput on a real pseudo-terminal pair: the other
// end sends as fast as the line takes it; the reader appends each chunk to the
// hidden receive edit, repaints the shown owner and sends it the notify
// message, whose handler empties the edit, as an analyser driver does. Every
// byte must arrive in order. The goal: 100 times what a 9,600-baud line
// carries, 96,000 bytes a second ("x_9600_baud" at least 100).
#include "platform/afx/Controls.h"
#include "platform/afx/Dialog.h"
#include "platform/comm/Serial.h"
#include "platform/comm/tests/SerialFixture.h"
#include <benchmark/benchmark.h>
#include <atomic>
#include <string>
#include <thread>

namespace {
const UINT WM_VERI_GELDI = WM_APP + 100;
const int IDC_GELEN = 110;
const size_t kBytes = 1 << 20;
const double kLineBytesPerSecond = 960;  // 9,600 baud, ten bits a byte

class CCihazDlg : public CDialog {
public:
    std::string received;
    LRESULT OnVeriGeldi(WPARAM, LPARAM) {
        CWnd* edit = GetDlgItem(IDC_GELEN);
        CString text;
        edit->GetWindowText(text);
        received += text.str();
        edit->SetWindowText("");
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCihazDlg, CDialog)
    ON_MESSAGE(WM_VERI_GELDI, OnVeriGeldi)
END_MESSAGE_MAP()

// Analyser records: printable text, frame characters and line ends.
std::string Traffic() {
    std::string s;
    for (int n = 0; s.size() < kBytes; ++n)
        s += "\x02" "5R|" + std::to_string(n) + "|^^^GLU^1|" + std::to_string(70 + n % 90) + "|mg/dL||N\x03" "A7\r\n";
    s.resize(kBytes);
    return s;
}

void BM_SerialReaderThroughput(benchmark::State& state) {
    mexor_afx::EnsureApp();
    mexor_test::PtyPair pty;
    mexor_test::PortRoot ports;
    if (!pty.Ok()) return state.SkipWithError("no terminal pair");
    ports.Map("COM1", pty.slavePath);
    DialogTemplate t = mexor_test::ConsoleTemplate(IDC_GELEN);
    CCihazDlg dlg;
    dlg.CreateIndirect(&t);
    dlg.ShowWindow(SW_SHOW);
    SerialPortSettings s;
    s.nPort = 0;
    s.nBaudRate = 9600;
    SerialPortInfo* info = nullptr;
    int driver = 0;
    SerialCreateInfo(dlg.m_hWnd, dlg.GetDlgItem(IDC_GELEN)->m_hWnd, &s, &info, WM_VERI_GELDI, &driver);
    if (!SerialOpen(dlg.m_hWnd, info)) {
        SerialDestroyInfo(dlg.m_hWnd, &info);
        return state.SkipWithError("the port did not open");
    }
    const std::string traffic = Traffic();
    for (auto _ : state) {
        dlg.received.clear();
        std::thread sender([&] { pty.Send(traffic); });
        mexor_afx::WaitServingCalls([&] { return dlg.received.size() >= traffic.size(); }, 120000);
        sender.join();
        if (dlg.received != traffic) {
            size_t at = 0;
            while (at < traffic.size() && at < dlg.received.size() && traffic[at] == dlg.received[at]) ++at;
            std::string why = "bytes lost or out of order: " + std::to_string(dlg.received.size()) + " of " +
                              std::to_string(traffic.size()) + " came, the first wrong one at " + std::to_string(at);
            state.SkipWithError(why.c_str());
            break;
        }
    }
    SerialDestroyInfo(dlg.m_hWnd, &info);
    dlg.DestroyWindow();
    state.SetBytesProcessed((int64_t)(state.iterations() * kBytes));
    // multiples of what a 9,600-baud line carries (960 bytes a second); the goal is 100
    state.counters["x_9600_baud"] =
        benchmark::Counter((double)state.iterations() * kBytes / kLineBytesPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SerialReaderThroughput)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
