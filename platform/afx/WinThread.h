#pragma once
// A worker thread with a message loop of its own: made from its run-time
// class, running or suspended; InitInstance runs on the new thread, then the
// loop serves the thread's posted messages and the descriptors watched on it
// (the sockets attached there deliver their notices so) until WM_QUIT.
// The thread object is not deleted by its thread: its owner ends it
// (PostThreadMessage WM_QUIT), waits for it (Join) and deletes it.
#include "platform/afx/DocView.h"
#include <functional>
#include <memory>

#define CREATE_SUSPENDED 0x00000004
#define THREAD_PRIORITY_NORMAL 0

class CWinThread : public CObject {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    // Ends a thread still running and waits for it.
    ~CWinThread() override;

    // Starts the thread; with CREATE_SUSPENDED it waits for ResumeThread.
    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0);
    DWORD ResumeThread();
    // Queues a message for the thread's loop; WM_QUIT ends the loop.
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Waits for the thread's end; on the user-interface thread the window
    // calls the thread carries there are served meanwhile. FALSE on time-out.
    BOOL Join(DWORD timeoutMs);
    BOOL IsRunning() const;

    // On the thread: FALSE ends it at once (ExitInstance still runs).
    virtual BOOL InitInstance();
    // The message loop; its return is the thread's exit code.
    virtual int Run();
    // On the thread, after the loop.
    virtual int ExitInstance();
    // A posted message other than WM_QUIT.
    virtual void OnThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {}

    // Descriptor watches of the loop, for the socket layer: ready runs on the
    // thread while the descriptor is readable (or has ended). Thread only.
    void Watch(int fd, std::function<void()> ready);
    void Unwatch(int fd);

    struct Impl;

private:
    std::unique_ptr<Impl> m_p;
};

// Makes a thread object of the class and starts it (suspended with CREATE_SUSPENDED).
CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                           DWORD dwCreateFlags = 0);
// The thread object of the calling thread; null outside such a thread.
CWinThread* AfxGetThread();
