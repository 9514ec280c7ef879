// The traffic log of a driver: one line per block sent or received, link
// event and refusal, in the analyser's log file and in the console's
// message list, control bytes by name.
#include "Online.h"
#include "data/GlobalHelpers.h"
#include "platform/afx/Controls.h"
#include <cerrno>
#include <unistd.h>

namespace {
const char kLogLogTime[] = "%d/%m/%Y %H:%M:%S";

CString LogServerTimeText() {
    COleDateTime now;
    GetServerDate(now);
    return now.Format(kLogLogTime);
}

void LogWriteAll(int fd, const CString& line) {
    const char* at = line.GetString();
    size_t left = (size_t)line.GetLength();
    while (left > 0) {
        const ssize_t n = write(fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a failed write is not reported
        at += n;
        left -= (size_t)n;
    }
}
}  // namespace

void COnline::WriteLog(LPCTSTR kind, const char* data, int length) {
    // without a log file the driver logs nothing, not even on the screen
    if (LogFile < 0) return;
    const CString display = online_text::DisplayText(data, length);
    // one question to the server serves both lines
    const CString time = LogServerTimeText();
    CString screen;
    screen.Format("<%.10s><%s><%s>%s", CIHAZ_ADI.GetString(), time.GetString(), kind, display.GetString());
    if (!m_bLogReadOnly) {
        CString line;
        line.Format("<%05d><%s><%s>%s", CIHAZ_ID, time.GetString(), kind, display.GetString());
        LogWriteAll(LogFile, line + m_strLineEnd);
    }
    if (m_pLogList) {
        const int n = m_pLogList->GetItemCount();
        m_pLogList->InsertItem(n, screen);
        m_pLogList->EnsureVisible(n, FALSE);
    }
}
