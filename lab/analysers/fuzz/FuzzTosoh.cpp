// The Tosoh's frames and records on any bytes cut into deliveries: one
// frame a step, the answer to a query with its XOR byte, and the samples of
// the records, each "8" closing one and emptying its number. A crash, a
// read past a text or a broken invariant fails.
#include "Deliveries.h"
#include "lab/analysers/TosohProtocol.h"

using analyser_fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CString buffer;
    std::vector<CString> records;
    analyser_fuzz::ForEachDelivery(data, size, [&](const std::string& delivery) {
        buffer += CString(delivery);
        const tosoh::Step s = tosoh::TakeStep(buffer);
        switch (s.kind) {
        case tosoh::Step::kFrame:
            Check(s.record.Find(tosoh::kEtx) < 0, "a record ends at its ETX");
            Check(s.rest.GetLength() < buffer.GetLength(), "the frame is taken");
            if (s.record[0] == 'G') {
                const CString answer = tosoh::QueryAnswer(s.record);
                unsigned char x = 0;
                for (size_t i = 1; i < answer.str().size(); ++i) x ^= (unsigned char)answer.str()[i];
                Check(answer[0] == tosoh::kStx && x == 0, "the answer's XOR byte");
            } else {
                records.push_back(s.record);
            }
            buffer = s.rest;
            break;
        case tosoh::Step::kAck:
        case tosoh::Step::kEot: buffer.Empty(); break;
        case tosoh::Step::kWait: break;
        }
    });
    size_t eights = 0;
    for (const CString& r : records) eights += !r.IsEmpty() && r[0] == '8';
    size_t samples = 0;
    for (const tosoh::Event& e : tosoh::ReadRecords(records))
        if (e.kind == tosoh::Event::kSample) ++samples;
    Check(samples == eights, "one sample per 8");
    return 0;
}
