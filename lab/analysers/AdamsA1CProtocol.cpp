/*
 * Turns the analyser's raw message into a sample text, a list of peaks and one value per fraction.
 * ReadMessage cuts the peaks out with CollectBetween, reads a time and a value from each, and lets
 * FractionsOf turn the time into the fraction slots the value fills. Nothing is kept between
 * calls, so a message is read by itself.
 */
#include "AdamsA1CProtocol.h"
#include "OnlineText.h"
#include "platform/base/Atoi.h"
#include <string>

namespace adams_a1c {
const char* const kFractions[kFractionCount] = {"HbF", "Hba1C", "HbA0", "HbE", "HbA2", "HbD", "HbS", "HbC"};

namespace {
// Inclusive ranges of whole seconds; no range sets "HbE".
const struct {
    int from, to, fraction;
} kAdamsRanges[] = {
    {12, 15, 0}, {21, 31, 1}, {69, 89, 2}, {91, 121, 4}, {140, 159, 5}, {160, 180, 6}, {180, 200, 7},
};
}  // namespace

void CollectBetween(const CString& text, const CString& start, const CString& end, CStringArray& out) {
    const std::string& s = text.str();
    // With both markers empty, find would match at the same position again and again and the loop
    // would never end.
    if (start.IsEmpty() || end.IsEmpty()) return;
    size_t from = 0;
    for (;;) {
        const size_t at = s.find(start.str(), from);
        if (at == std::string::npos) return;
        const size_t inside = at + start.str().size();
        const size_t stop = s.find(end.str(), inside);
        // A start marker without an end marker after it gives no text.
        if (stop == std::string::npos) return;
        const CString between(s.substr(inside, stop - inside));
        out.SetSize(out.GetSize() + 1);
        out[out.GetUpperBound()] = between;
        // The search goes on behind the end marker, so a start marker inside a collected text
        // opens no text of its own.
        from = stop + end.str().size();
    }
}

std::vector<int> FractionsOf(int seconds) {
    std::vector<int> out;
    for (const auto& r : kAdamsRanges)
        if (seconds >= r.from && seconds <= r.to) out.push_back(r.fraction);
    return out;
}

Message ReadMessage(const CString& messageText) {
    Message m;
    m.sampleText = online_text::TextBetween(messageText, "O|1|", "^");
    m.sampleText.Remove('-');
    for (CString& f : m.fractions) f = "0.0";
    CStringArray texts;
    CollectBetween(messageText, "^^^Peak", "|sec^count", texts);
    for (const CString& t : texts) {
        Peak p;
        p.text = t;
        // the label, then the time, a second number and the value
        const std::string& s = t.str();
        const size_t bar = s.find('|');
        if (bar != std::string::npos) {
            const CString second = online_text::GetFieldByChar(t, '|', 1);
            // True only with two carets or more: "2|25^1200^5.6" gives 25 seconds and the value
            // 5.6, which goes to "Hba1C". With fewer the peak is still listed, but unread.
            if (second.str().find('^') != second.str().rfind('^')) {
                p.read = true;
                p.seconds = SaturatingAtoi(online_text::GetFieldByChar(second, '^', 0));
                p.value = online_text::GetFieldByChar(second, '^', 2);
                // A time between the ranges, such as 40, sets nothing; a later peak in the same
                // range replaces the earlier value.
                for (int f : FractionsOf(p.seconds)) m.fractions[f] = p.value;
            }
        }
        m.peaks.push_back(p);
    }
    return m;
}
}  // namespace adams_a1c
