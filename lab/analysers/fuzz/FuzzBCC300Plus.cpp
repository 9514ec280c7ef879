// The BCC 300 Plus receive cycle on any bytes, cut into deliveries as a
// serial line hands them over: every message found is taken (the cycle
// ends), and its sample number and values are the ones at its own
// positions. A crash, a hang, a read past a text or a broken invariant fails.
#include "Deliveries.h"
#include "lab/analysers/BCC300PlusProtocol.h"

using analyser_fuzz::Check;

namespace {
void CheckRecord(const CString& message) {
    const bcc300plus::Record r = bcc300plus::ReadMessage(message);
    Check(r.complete == (message.GetLength() >= bcc300plus::kMessageLength), "complete by its length");
    if (!r.complete) return;
    Check(r.sampleField == message.Mid(1, 8), "the sample number is the message's");
    std::string expected;
    const char* const order[] = {"WBC", "LY%", "MO%", "LY#", "MO#", "RBC", "RBC", "HGB", "HCT",
                                 "MCV", "MCV", "MCH", "MCHC", "RDW", "PLT", "MPV", "PCT", "PDW"};
    for (const char* name : order)
        for (int i = 0; i < bcc300plus::kFieldCount; ++i) {
            const bcc300plus::Field& f = bcc300plus::kFields[i];
            if (CString(f.name) != name) continue;
            const CString text = message.Mid(f.position, f.length);
            Check(r.values[i] == bcc300plus::FieldValue(f, text), "the value is its own field's");
            if (f.form == bcc300plus::Field::kFraction) Check(r.values[i].Left(2) == "0.", "a fraction");
            if (f.form == bcc300plus::Field::kPoint) {
                const std::string& v = r.values[i].str();
                Check(v.size() > (size_t)f.after && v[v.size() - f.after - 1] == '.', "a point before the last digits");
                Check(r.values[i].Right(f.after) == text.Right(f.after), "the last digits as they are");
            }
            expected += "#" + std::string(name) + ":" + r.values[i].str();
            break;
        }
    Check(r.summary.str() == expected, "the summary of its own values");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CString buffer;
    analyser_fuzz::ForEachDelivery(data, size, [&](const std::string& delivery) {
        buffer += CString(delivery);
        for (;;) {
            if (buffer.IsEmpty()) return;
            const CString local = buffer;
            buffer.Empty();
            const bcc300plus::Turn t = bcc300plus::Take(local);
            if (!t.found) {
                Check(t.keep == local, "no message keeps the text");
                buffer = local + buffer;
                return;
            }
            Check(t.keep.GetLength() < local.GetLength(), "a message is taken");
            Check(local.str().find("\x02" + t.message.str() + "\x1A") != std::string::npos, "the message is the text's");
            CheckRecord(t.message);
            buffer = t.keep + buffer;
        }
    });
    return 0;
}
