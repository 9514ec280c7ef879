#pragma once
// The application's busy cursor. The window layer installs what showing and
// removing it means; without a window system it only counts.
#include "platform/base/Types.h"
#include <functional>

namespace mexor_cursor {
// Called with true when the first busy cursor is shown, false when the last goes.
void SetHandler(std::function<void(bool busy)> h);
void BeginWait();
void EndWait();
// How many busy cursors are showing now (tests check that every way out removes it).
int WaitDepth();
}

// Shows the busy cursor for its lifetime.
class CWaitCursor {
public:
    CWaitCursor() { mexor_cursor::BeginWait(); }
    ~CWaitCursor() { mexor_cursor::EndWait(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
