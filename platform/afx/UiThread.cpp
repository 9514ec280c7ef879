// Window calls made on other threads. Qt widgets belong to the thread of the
// application, so a worker (a serial reader appending to its receive edit)
// hands each call to that thread and waits for it there, as a send across
// threads does. The waiting calls have a queue of their own: the
// user-interface thread runs them before any posted message, and a window
// that goes releases the callers still waiting for it.
#include "WndImpl.h"
#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>

namespace mexor_afx {
namespace {
struct PendingCall {
    HWND target;
    const CWnd* self;
    const std::function<void()>* task;
    AFX_MODULE_STATE* state;  // the caller's: a window made or found there uses its resources
    bool done = false;
    bool ran = false;
};

std::mutex g_callLock;
std::condition_variable g_callDone;
std::condition_variable g_callQueued;
std::deque<PendingCall*> g_calls;
bool g_ending = false;  // the application is gone: nothing will run calls any more
QObject* g_waker = nullptr;

const QEvent::Type kWakeType = static_cast<QEvent::Type>(QEvent::User + 0x255);

class Waker : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != kWakeType) return QObject::event(e);
        HandleIncomingCalls();
        return true;
    }
};

void Finish(PendingCall* c, bool ran) {
    {
        std::lock_guard<std::mutex> g(g_callLock);
        c->done = true;
        c->ran = ran;
    }
    g_callDone.notify_all();
}

void DropAll() {
    std::deque<PendingCall*> dropped;
    {
        std::lock_guard<std::mutex> g(g_callLock);
        g_ending = true;
        dropped.swap(g_calls);
        for (PendingCall* c : dropped) c->done = true;
    }
    g_callDone.notify_all();
}

// The receiver of the wake-ups, living on the application's thread. Made by
// the first worker that needs it; it moves itself over before it is known.
QObject* WakerFor(QCoreApplication* app) {
    std::lock_guard<std::mutex> g(g_callLock);
    if (g_ending) return nullptr;
    if (!g_waker) {
        g_waker = new Waker;
        g_waker->moveToThread(app->thread());
        QObject::connect(app, &QObject::destroyed, [] { DropAll(); });
    }
    return g_waker;
}
}  // namespace

bool RunOnUiThread(HWND target, const CWnd* self, const std::function<void()>& task) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || IsUiThread()) {
        if (target && (!::IsWindow(target) || (self && !IsAttached(self, target)))) return false;
        task();
        return true;
    }
    if (target && !::IsWindow(target)) return false;
    QObject* waker = WakerFor(app);
    if (!waker) return false;
    PendingCall call{target, self, &task, AfxGetModuleState()};
    {
        std::lock_guard<std::mutex> g(g_callLock);
        if (g_ending) return false;
        g_calls.push_back(&call);
    }
    g_callQueued.notify_all();
    // ahead of ordinary posted events; the posted-message path also looks first
    QCoreApplication::postEvent(waker, new QEvent(kWakeType), Qt::HighEventPriority);
    std::unique_lock<std::mutex> g(g_callLock);
    g_callDone.wait(g, [&] { return call.done; });
    return call.ran;
}

void HandleIncomingCalls() {
    for (;;) {
        PendingCall* c = nullptr;
        {
            std::lock_guard<std::mutex> g(g_callLock);
            if (g_calls.empty()) return;
            c = g_calls.front();
            g_calls.pop_front();
        }
        bool live = !c->target || (::IsWindow(c->target) && (!c->self || IsAttached(c->self, c->target)));
        if (!live) {
            Finish(c, false);
            continue;
        }
        // the caller goes on even when the call throws here
        try {
            AFX_MAINTAIN_STATE state(c->state);
            (*c->task)();
        } catch (...) {
            Finish(c, true);
            throw;
        }
        Finish(c, true);
    }
}

bool WaitServingCalls(const std::function<bool()>& done, DWORD timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const bool ui = IsUiThread();
    for (;;) {
        if (ui) HandleIncomingCalls();
        if (done()) return true;
        Clock::time_point now = Clock::now();
        if (now >= until) return false;
        // woken by a new call; the condition is looked at again every few milliseconds
        std::unique_lock<std::mutex> g(g_callLock);
        g_callQueued.wait_for(g, std::min<Clock::duration>(until - now, std::chrono::milliseconds(2)),
                              [ui] { return ui && !g_calls.empty(); });
    }
}

size_t PendingCallCount() {
    std::lock_guard<std::mutex> g(g_callLock);
    return g_calls.size();
}

void DropCallsTo(HWND target) {
    if (!target) return;
    bool any = false;
    {
        std::lock_guard<std::mutex> g(g_callLock);
        for (auto it = g_calls.begin(); it != g_calls.end();) {
            if ((*it)->target == target) {
                (*it)->done = true;
                it = g_calls.erase(it);
                any = true;
            } else {
                ++it;
            }
        }
    }
    if (any) g_callDone.notify_all();
}
}  // namespace mexor_afx
