// Window calls from a worker thread, each carried to the user-interface
// thread and waited for: one send, and one line appended to a visible
// multi-line edit as the serial reader does (length, selection, replace, send).
#include "platform/afx/Controls.h"
#include "platform/afx/Dialog.h"
#include <benchmark/benchmark.h>
#include <atomic>
#include <thread>

namespace {
const UINT WM_VERI_GELDI = WM_APP + 100;
const int kCallsPerRun = 1000;

class CKonsol : public CDialog {
public:
    LRESULT OnVeriGeldi(WPARAM, LPARAM) { return 1; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CKonsol, CDialog)
    ON_MESSAGE(WM_VERI_GELDI, OnVeriGeldi)
END_MESSAGE_MAP()

struct Console {
    Console() {
        mexor_afx::EnsureApp();
        t.cx = 200;
        t.cy = 120;
        t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
        t.fontName = "MS Sans Serif";
        DialogControlTemplate c;
        c.kind = "EDITTEXT";
        c.className = "Edit";
        c.id = 110;
        c.x = 5;
        c.y = 5;
        c.cx = 190;
        c.cy = 110;
        c.style = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;
        t.controls.push_back(c);
        dlg.CreateIndirect(&t);
        edit.SubclassDlgItem(110, &dlg);
        dlg.ShowWindow(SW_SHOW);
    }
    DialogTemplate t;
    CKonsol dlg;
    CEdit edit;
};

// Runs work on a worker while this (the user-interface) thread serves its calls.
template <class F>
void OnWorker(F work) {
    std::atomic<bool> done{false};
    std::thread w([&] {
        work();
        done = true;
    });
    mexor_afx::WaitServingCalls([&] { return done.load(); }, 600000);
    w.join();
}

void BM_WorkerSend(benchmark::State& state) {
    static Console con;
    HWND h = con.dlg.m_hWnd;
    for (auto _ : state)
        OnWorker([h] {
            for (int i = 0; i < kCallsPerRun; ++i) benchmark::DoNotOptimize(::SendMessage(h, WM_VERI_GELDI, 0, 0));
        });
    state.SetItemsProcessed(state.iterations() * kCallsPerRun);
}
BENCHMARK(BM_WorkerSend)->Unit(benchmark::kMillisecond);

void BM_WorkerAppendsLine(benchmark::State& state) {
    static Console con;
    for (auto _ : state) {
        con.edit.SetWindowText("");
        OnWorker([] {
            for (int i = 0; i < kCallsPerRun; ++i) {
                int n = con.edit.GetWindowTextLength();
                con.edit.SetSel(n, n);
                con.edit.ReplaceSel("Sonuç 12.5 mg/dL\r\n");
                ::SendMessage(con.dlg.m_hWnd, WM_VERI_GELDI, 0, 0);
            }
        });
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerRun);
}
BENCHMARK(BM_WorkerAppendsLine)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
