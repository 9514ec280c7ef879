#pragma once
// The installation's list of data sources, "C:\Windows\Velkor.xml", read as
// plain tag text (SystemDns > DNS > DnsName, DatabaseName, ServerName). Every
// reader makes the same checks of the file and walks its entries alike.
#include "platform/base/AfxBase.h"
#include <string>

class CSettingsFile {
public:
    // Where the installation keeps it.
    static const char kPath[];

    enum Status { kRead, kUnreadable, kBinary };
    // A file larger than this is not a list of data sources.
    static const size_t kMaxSize = 1 << 20;

    // The whole text of a regular file of at most kMaxSize bytes without a
    // NUL byte; otherwise why, in the user's words.
    static Status Read(const CString& path, CString& text, CString& why);
    // The text inside the first SystemDns element, XML comments left out (an
    // entry commented out is no entry).
    static CString DnsList(const CString& text);

    // Calls take(entry text) for each DNS element of the list, in order, in one
    // pass over the text, until take returns TRUE; TRUE when one did.
    template <class F>
    static BOOL ForEachDns(const CString& list, F take) {
        const std::string& text = list.str();
        size_t pos = 0;
        for (;;) {
            size_t open = text.find("<DNS", pos);
            if (open == std::string::npos) return FALSE;
            size_t start = text.find('>', open);
            if (start == std::string::npos) return FALSE;
            size_t close = text.find("</DNS>", start);
            if (close == std::string::npos) return FALSE;
            if (take(CString(text.substr(start + 1, close - start - 1)))) return TRUE;
            pos = close + 6;
        }
    }
};
