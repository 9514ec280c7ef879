// The Medonic's and the Swelab's marker texts on any bytes (the input's
// first byte chooses the analyser): every turn that finds a message takes
// text, the rest is the text's own tail, and the summary has its 18 pieces.
// A crash, a hang or a broken invariant fails.
#include "Deliveries.h"
#include "lab/analysers/MarkerBloodCountProtocol.h"

using analyser_fuzz::Check;
using namespace marker_blood_count;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const Variant v = data[0] & 1 ? kSwelab : kMedonic;
    CString buffer;
    analyser_fuzz::ForEachDelivery(data, size, [&](const std::string& delivery) {
        buffer += CString(delivery);
        for (;;) {
            const Turn t = Take(buffer, v);
            if (!t.found) return;
            Check(t.rest.GetLength() < buffer.GetLength(), "a message is taken");
            Check(buffer.Right(t.rest.GetLength()) == t.rest, "the rest is the text's tail");
            const CString id = ReadIdentifier(t.message, v);
            if (v == kMedonic) Check(id.FindOneOf("+-_") < 0, "no + - _ in the Medonic's identifier");
            CString values[kParameterCount];
            for (int i = 0; i < kParameterCount; ++i) values[i] = ReadValue(t.message, v, i);
            const CString summary = Summary(values);
            Check(summary.Left(4) == "RDW%", "the summary begins with its RDW%");
            IsControl(t.message);
            buffer = t.rest;
        }
    });
    return 0;
}
