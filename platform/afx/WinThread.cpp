/*
 * Runs a worker thread that sleeps in poll until a message is posted or a watched descriptor
 * becomes ready. Posting puts the message into a locked queue and then raises an event descriptor,
 * which is the first entry of the poll set. CreateThread starts the thread, which waits while
 * suspended, then runs InitInstance, Run and ExitInstance and clears the running flag last. Join
 * waits for that flag, serving window calls meanwhile, and then joins the system thread.
 */
#include "WinThread.h"
#include "platform/afx/Messages.h"
#include "platform/afx/Wnd.h"
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <vector>

CRuntimeClass CWinThread::classCWinThread = {"CWinThread", nullptr, nullptr};

namespace {
thread_local CWinThread* t_currentThread = nullptr;

struct ThreadMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
}  // namespace

struct CWinThread::Impl {
    std::thread thread;
    std::mutex lock;
    std::condition_variable resumed;
    bool suspended = false;
    std::atomic<bool> running{false};
    std::deque<ThreadMessage> queue;
    int wake = -1;
    // the thread's own: only it adds, removes and polls them
    std::vector<std::pair<int, std::function<void()>>> watches;

    // The descriptor must not block: Run reads it until nothing is left, and a blocking read would
    // hang after the counter was emptied.
    Impl() { wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK); }
    ~Impl() {
        if (wake >= 0) close(wake);
    }
    // Adds one to the event counter, so a wake-up sent while the thread is busy is still there at
    // its next poll. A write broken off by a signal is repeated.
    void Wake() {
        const uint64_t one = 1;
        ssize_t n;
        do n = write(wake, &one, sizeof one);
        while (n < 0 && errno == EINTR);
    }
};

CWinThread::CWinThread() : m_p(std::make_unique<Impl>()) {}

CWinThread::~CWinThread() {
    if (m_p->thread.joinable()) {
        // The quit message goes in before the thread is resumed, so a thread that was still
        // suspended finds it at the first turn of its loop.
        PostThreadMessage(WM_QUIT, 0, 0);
        ResumeThread();
        Join(0xFFFFFFFFu);
        if (m_p->thread.joinable()) m_p->thread.join();
    }
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT) {
    if (m_p->thread.joinable() || m_p->wake < 0) return FALSE;
    m_p->suspended = (dwCreateFlags & CREATE_SUSPENDED) != 0;
    // Set before the thread starts: Join and IsRunning would otherwise take a thread that has not
    // got going for one that has ended.
    m_p->running = true;
    m_p->thread = std::thread([this] {
        {
            std::unique_lock<std::mutex> g(m_p->lock);
            m_p->resumed.wait(g, [this] { return !m_p->suspended; });
        }
        t_currentThread = this;
        if (InitInstance()) Run();
        ExitInstance();
        t_currentThread = nullptr;
        m_p->running = false;
    });
    return TRUE;
}

DWORD CWinThread::ResumeThread() {
    // The flag changes under the lock the waiting thread checks it with, so the notification
    // cannot fall between its check and its sleep. The result is 1 for a suspended thread,
    // otherwise 0.
    std::lock_guard<std::mutex> g(m_p->lock);
    const DWORD was = m_p->suspended ? 1 : 0;
    m_p->suspended = false;
    m_p->resumed.notify_all();
    return was;
}

BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages are accepted from CreateThread on, even while the thread is suspended; they wait in
    // the queue for the loop.
    if (!m_p->thread.joinable()) return FALSE;
    {
        std::lock_guard<std::mutex> g(m_p->lock);
        m_p->queue.push_back({message, wParam, lParam});
    }
    m_p->Wake();
    return TRUE;
}

BOOL CWinThread::Join(DWORD timeoutMs) {
    if (!m_p->thread.joinable()) return TRUE;
    // On a time-out the thread stays joinable, so Join can be called again.
    if (!mexor_afx::WaitServingCalls([this] { return !m_p->running.load(); }, timeoutMs)) return FALSE;
    m_p->thread.join();
    return TRUE;
}

BOOL CWinThread::IsRunning() const { return m_p->running.load(); }

BOOL CWinThread::InitInstance() { return TRUE; }

int CWinThread::ExitInstance() { return 0; }

int CWinThread::Run() {
    for (;;) {
        // The poll set is built anew each turn because messages and handlers may add or remove
        // watches.
        std::vector<pollfd> fds;
        fds.push_back({m_p->wake, POLLIN, 0});
        for (const auto& w : m_p->watches) fds.push_back({w.first, POLLIN, 0});
        const int n = poll(fds.data(), (nfds_t)fds.size(), -1);
        if (n < 0 && errno != EINTR) return 1;
        if (fds[0].revents) {
            uint64_t count;
            // The counter is emptied before the queue is read. A message posted after this point
            // raises it again, so its wake-up is not lost.
            while (read(m_p->wake, &count, sizeof count) > 0) {
            }
        }
        for (;;) {
            ThreadMessage m;
            {
                std::lock_guard<std::mutex> g(m_p->lock);
                if (m_p->queue.empty()) break;
                m = m_p->queue.front();
                m_p->queue.pop_front();
            }
            // The quit message ends the loop at once; messages queued behind it are not handled.
            if (m.message == WM_QUIT) return (int)m.wParam;
            OnThreadMessage(m.message, m.wParam, m.lParam);
        }
        for (size_t i = 1; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            // a handler may have removed this watch or others
            for (auto& w : m_p->watches)
                if (w.first == fds[i].fd) {
                    // The function is copied before the call, since a handler may remove its own
                    // watch and so destroy the stored one while it runs.
                    const std::function<void()> ready = w.second;
                    ready();
                    break;
                }
        }
    }
}

void CWinThread::Watch(int fd, std::function<void()> ready) {
    // A descriptor has one watch at most, so a second Watch replaces the first.
    Unwatch(fd);
    m_p->watches.emplace_back(fd, std::move(ready));
}

void CWinThread::Unwatch(int fd) {
    for (auto it = m_p->watches.begin(); it != m_p->watches.end(); ++it)
        if (it->first == fd) {
            m_p->watches.erase(it);
            return;
        }
}

CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int, UINT nStackSize, DWORD dwCreateFlags) {
    if (!pThreadClass) return nullptr;
    CWinThread* thread = dynamic_cast<CWinThread*>(pThreadClass->CreateObject());
    if (!thread) return nullptr;
    if (!thread->CreateThread(dwCreateFlags, nStackSize)) {
        delete thread;
        return nullptr;
    }
    return thread;
}

CWinThread* AfxGetThread() { return t_currentThread; }
