// The program's start-up on an embedded site made by the setup tool, in the
// program's own process: from the start of the application object to the
// login dialog on the screen, and from the login's OK (name and password
// typed) to the main window shown maximised with the libraries loaded.
// Each run ends as the program does, so the next one starts afresh; the
// process-wide first window and the session library's load fall on the first
// run only, printed apart. What a process start adds (loading the program and
// its window system) is measured by the program itself, started with an
// argument it refuses, which ends it just before the login.
#include "BenchSummary.h"
#include "shell/MEXORApp.h"
#include "shell/resource.h"
#include "shell/tests/SiteSetup.h"
#include "platform/afx/TestHost.h"
#include "platform/ado/Ado.h"
#include "platform/system/TempRoot.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

using mexor_test::TestHost;
using Clock = std::chrono::steady_clock;

namespace {
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

double g_firstToLogin = 0, g_firstToMain = 0;

void BM_StartToLoginShown(benchmark::State& state) {
    CMEXORApp& app = TheMexorApp();
    for (auto _ : state) {
        TestHost host;
        Clock::time_point shown{};
        host.OnModal(IDD_USERGIRIS, [&shown](CDialog&) {
            TestHost::Pump(1);  // its first paint
            shown = Clock::now();
            TestHost::KeyPress(VK_ESCAPE);
        });
        const Clock::time_point start = Clock::now();
        const BOOL started = app.InitInstance();
        if (started || host.ModalCount() != 1) {
            state.SkipWithError("the login did not come, or did not end the start");
            break;
        }
        const double s = Seconds(start, shown);
        if (g_firstToLogin == 0) g_firstToLogin = s;
        state.SetIterationTime(s);
        if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
        app.ExitInstance();
    }
}
BENCHMARK(BM_StartToLoginShown)->UseManualTime()->Iterations(5)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_LoginOkToMainWindow(benchmark::State& state) {
    CMEXORApp& app = TheMexorApp();
    for (auto _ : state) {
        TestHost host;
        Clock::time_point ok{};
        host.OnModal(IDD_USERGIRIS, [&ok](CDialog&) {
            TestHost::Type("ADMIN");
            TestHost::KeyPress(VK_TAB);
            TestHost::Type(shell_site::kOperatorPassword);
            ok = Clock::now();
            TestHost::KeyPress(VK_RETURN);
        });
        const BOOL started = app.InitInstance();
        CWnd* frame = app.m_pMainWnd;
        if (frame) TestHost::Pump(1);  // the main window's first paint
        const Clock::time_point shown = Clock::now();
        if (!started || !frame || !frame->IsWindowVisible() || !host.BoxTexts().empty()) {
            state.SkipWithError("the login did not open the main window");
            if (frame) frame->DestroyWindow();
            app.ExitInstance();
            break;
        }
        const double s = Seconds(ok, shown);
        if (g_firstToMain == 0) g_firstToMain = s;
        state.SetIterationTime(s);
        frame->PostMessage(WM_CLOSE);
        app.Run();
    }
}
BENCHMARK(BM_LoginOkToMainWindow)->UseManualTime()->Iterations(5)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_ProgramStartToRefusedArgument(benchmark::State& state) {
    const std::string program = std::string(mexor_paths::ProgramFolder()) + "/mexor";
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("--bilinmeyen"), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) == 0) {
            state.SkipWithError("the program did not refuse the argument");
            break;
        }
    }
}
BENCHMARK(BM_ProgramStartToRefusedArgument)->Iterations(5)->Repetitions(3)->Unit(benchmark::kMillisecond);

void PrintSeconds(const bench_summary::RatioReporter& rep, const char* what, const char* name, double first,
                  double goal) {
    const bench_summary::RatioReporter::Times* t = rep.Find(name);
    if (!t) return;
    std::printf("%-40s %7.3f s best, %7.3f s first run (goal under %.2f s)\n", what, t->real, first, goal);
}
}  // namespace

int main(int argc, char** argv) {
    mexor_test::TempRoot root("mexor-bench-startup");
    const std::string failed = shell_site::MakeSite(root.Path());
    if (!failed.empty()) {
        std::fprintf(stderr, "mexor-setup failed: %s\n", failed.c_str());
        return 1;
    }
    bench_summary::RatioReporter reporter;
    if (!bench_summary::Run(argc, argv, reporter)) return 1;
    PrintSeconds(reporter, "start to the login shown", "BM_StartToLoginShown", g_firstToLogin, 0.3);
    if (const auto* t = reporter.Find("BM_ProgramStartToRefusedArgument"))
        std::printf("%-40s %7.3f s best (the process's own start and end)\n", "program start to the argument refused",
                    t->real);
    PrintSeconds(reporter, "login's OK to the main window", "BM_LoginOkToMainWindow", g_firstToMain, 1.0);
    mexor_ado::ClearConnectionPool();
    return 0;
}
