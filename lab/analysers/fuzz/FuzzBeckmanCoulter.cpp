// The Beckman Coulter's link steps and records on any bytes cut into
// deliveries: every step takes something off the text or waits for a CR
// LF, fields are trimmed, without "#" and at most 99 characters, and the
// order record built from what was read keeps its fields and check digits.
// A crash, a read past a text or a broken invariant fails.
#include "Deliveries.h"
#include "lab/analysers/BeckmanCoulterProtocol.h"

using analyser_fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CString buffer;
    analyser_fuzz::ForEachDelivery(data, size, [&](const std::string& delivery) {
        buffer += CString(delivery);
        for (;;) {
            const beckman::Step s = beckman::TakeStep(buffer);
            if (s.kind == beckman::Step::kWait) {
                Check(s.rest.Find("\r\n") < 0 && s.rest[0] == '[', "a record waits for its CR LF");
                buffer = s.rest;
                return;
            }
            Check(s.rest.GetLength() < buffer.GetLength(), "every step takes something");
            if (s.kind == beckman::Step::kRecord) {
                const beckman::Event e = beckman::ReadRecord(s.record);
                for (int n = 1; n <= beckman::RecordFieldCount(s.record) && n < 40; ++n) {
                    const CString f = beckman::RecordField(s.record, n);
                    Check(f.GetLength() <= 99 && f.Find('#') < 0 && CString(f).Trim() == f, "a field as taken");
                }
                beckman::Order o;
                o.sample = e.sample;
                o.adi = o.soyadi = o.doctor = o.service = e.code;
                o.codes = e.samples;
                const CString record = beckman::OrderRecord(o);
                const CString frame = beckman::OrderFrame(record, true);
                Check(record[0] == '[' && record[record.GetLength() - 1] == ']', "brackets");
                // a patient's text holding a delimiter shifts no field
                Check(beckman::RecordFieldCount(record) == 31 + 2 * (int)o.codes.size(), "the record's fields");
                unsigned sum = 0;
                for (unsigned char c : record.str()) sum += c;
                const unsigned digits = (unsigned)std::strtoul(frame.Mid(record.GetLength(), 2).GetString(), nullptr, 16);
                Check((sum + digits) % 256 == 0, "the check digits");
                Check(frame.Right(2) == "\r\n", "CR LF");
            }
            buffer = s.rest;
            if (buffer.IsEmpty()) return;
        }
    });
    return 0;
}
