/*
 * Splits the analyser's text into frames, reads a frame's fixed columns and keeps the sample's
 * summary to one piece per fraction. Take, ReadMessage, Piece and Merge are used in that order,
 * each working only on its arguments.
 */
#include "TalesemiKisenoProtocol.h"
#include "OnlineText.h"

namespace talesemi_kiseno {
Turn Take(const CString& text) {
    Turn t;
    int after = -1;
    if (!online_text::FindBetween(text, "<STX>", "<ETX>", t.message, after)) return t;
    t.found = true;
    t.frame = text.Left(after);
    t.rest = text.Mid(after);
    return t;
}

Record ReadMessage(const CString& message) {
    Record r;
    r.sampleText = message.Mid(0, 18).Trim();
    r.code = message.Mid(18, 10).Trim();
    r.received = message.Mid(28).Trim();
    r.value = r.received;
    const int dot = r.value.Find('.');
    // Cuts without rounding: "12.3456" has its point at 2, so Left(5) gives "12.34"; "5.1" stays
    // whole.
    if (dot >= 0) r.value = r.value.Left(dot + 3);
    return r;
}

CString Piece(const CString& code, const CString& value) {
    CString piece;
    piece.Format("#%s%%:%s:%s:%s:%s:%s:%s", code.GetString(), value.GetString(), "", "", "", "", "");
    return piece;
}

CString Merge(const CString& summary, const CString& code, const CString& piece) {
    if (summary.IsEmpty()) return piece;
    // The "%" closes the code, so "#A%" does not match "#A2%". Merging F into
    // "#F%:1.0:::::#A2%:2.5:::::" replaces the text up to the second "#" and keeps the A2 piece.
    const CString head = "#" + code + "%";
    const int at = summary.Find(head);
    if (at < 0) return summary + piece;
    const int next = summary.Find('#', at + head.GetLength());
    return summary.Left(at) + piece + (next < 0 ? CString() : summary.Mid(next));
}
}  // namespace talesemi_kiseno
