#include "WaitCursor.h"
#include <mutex>

namespace {
std::mutex g_lock;
std::function<void(bool)> g_handler;
int g_depth = 0;
}

namespace mexor_cursor {
void SetHandler(std::function<void(bool)> h) {
    std::lock_guard<std::mutex> g(g_lock);
    g_handler = std::move(h);
}

void BeginWait() {
    std::function<void(bool)> h;
    {
        std::lock_guard<std::mutex> g(g_lock);
        if (g_depth++ == 0) h = g_handler;
    }
    if (h) h(true);
}

void EndWait() {
    std::function<void(bool)> h;
    {
        std::lock_guard<std::mutex> g(g_lock);
        if (g_depth == 0) return;
        if (--g_depth == 0) h = g_handler;
    }
    if (h) h(false);
}

int WaitDepth() {
    std::lock_guard<std::mutex> g(g_lock);
    return g_depth;
}
}
