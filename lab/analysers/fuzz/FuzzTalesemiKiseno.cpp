// The HPLC frames on any bytes: each frame is taken with what follows it
// kept, its columns are read, a value keeps at most two characters after
// its ".", and a merged summary holds the fraction's piece once. A crash, a
// hang or a broken invariant fails.
#include "Deliveries.h"
#include "lab/analysers/TalesemiKisenoProtocol.h"

using analyser_fuzz::Check;
using namespace talesemi_kiseno;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CString buffer, summary;
    analyser_fuzz::ForEachDelivery(data, size, [&](const std::string& delivery) {
        buffer += CString(delivery);
        for (;;) {
            const Turn t = Take(buffer);
            if (!t.found) return;
            Check(t.frame + t.rest == buffer, "frame and rest are the text");
            const Record r = ReadMessage(t.message);
            const int dot = r.value.Find('.');
            Check(dot < 0 || r.value.GetLength() - dot <= 3, "two characters after the point");
            Check(r.received.Left(r.value.GetLength()) == r.value, "the value is the received text's head");
            if (!r.code.IsEmpty() && r.code.Find('#') < 0 && summary.GetLength() < 4096) {
                const CString piece = Piece(r.code, r.value);
                summary = Merge(summary, r.code, piece);
                Check(summary.Find(piece) >= 0, "the piece is in the summary");
            }
            buffer = t.rest;
        }
    });
    return 0;
}
