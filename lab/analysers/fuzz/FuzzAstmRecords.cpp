// The ASTM records and fields on any text: a field or component is part of
// its text and holds no delimiter of its level, GetFieldComponent gives a
// part of the record, records hold no CR and none is empty, a text made
// safe for a field holds no delimiter, CR or LF and keeps its length, and a
// checksum appended is the one that matches. A crash, a read past a text or
// a broken invariant fails.
#include "Deliveries.h"
#include "lab/analysers/AstmLink.h"

using analyser_fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int n = data[0] % 12, m = data[1] % 10;
    const std::string raw(reinterpret_cast<const char*>(data) + 2, size - 2);
    const CString text(raw);
    const CString fc = astm::GetFieldComponent(text, n, m);
    Check(raw.find(fc.str()) != std::string::npos, "a field's component is part of the record");
    if (n > 0 && raw.find('|') != std::string::npos) Check(fc.Find('|') < 0, "it holds no field delimiter");
    const CString field = astm::Field(text, n);
    Check(field.Find('|') < 0 && raw.find(field.str()) != std::string::npos, "a field");
    const CString component = astm::Component(field, m);
    Check(component.Find('^') < 0 && field.str().find(component.str()) != std::string::npos, "a component");

    for (bool skip : {false, true}) {
        CString rest = text, record;
        int records = 0;
        while (astm::NextRecord(rest, skip, record)) {
            Check(!record.IsEmpty() && record.Find('\r') < 0, "a record is not empty and holds no CR");
            Check(raw.find(record.str()) != std::string::npos, "a record is part of the message");
            Check(++records <= (int)raw.size(), "records end");
        }
    }
    const CString safe = astm::FieldText(text);
    Check(safe.GetLength() == text.GetLength() && safe.FindOneOf("|\\^&\r\n") < 0, "a safe field text");

    CString frame = "\x02" + text;
    astm::AppendChecksum(frame);
    const std::string& f = frame.str();
    Check(f.size() == raw.size() + 5 && f.compare(f.size() - 2, 2, "\r\n") == 0, "a checksum and CR LF");
    Check(astm::ChecksumMatches(text, CString(f.substr(raw.size() + 1, 2))), "the checksum appended matches");
    for (char r : {(char)data[0], (char)data[1]})
        if (r >= 'a' && r <= 'f') Check(!astm::ChecksumMatches(text, CString(std::string{r, r})), "lower case never matches");
    return 0;
}
