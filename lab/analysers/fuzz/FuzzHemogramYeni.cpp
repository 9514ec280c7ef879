// The network blood count's text on any bytes, cut into deliveries: every
// message ends at its FS and is taken whole, the rest waits; the summary
// always has its 24 pieces. A crash, a hang or a broken invariant fails.
#include "Deliveries.h"
#include "lab/analysers/HemogramYeniProtocol.h"

using analyser_fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CString buffer;
    analyser_fuzz::ForEachDelivery(data, size, [&](const std::string& delivery) {
        buffer += CString(delivery);
        CString message, rest;
        while (hemogram_yeni::TakeMessage(buffer, message, rest)) {
            Check(message.GetLength() + rest.GetLength() == buffer.GetLength(), "nothing lost or added");
            Check(message.str().find('\x1C') == message.str().size() - 1, "a message ends at its first FS");
            const hemogram_yeni::Record r = hemogram_yeni::ReadMessage(message);
            int pieces = 0;
            for (char c : r.summary.str()) pieces += c == '#';
            Check(pieces >= hemogram_yeni::kPieceCount, "every piece is written");
            Check(r.sampleText == CString(r.sampleText).Trim(), "the sample number is trimmed");
            buffer = rest;
        }
        Check(buffer.str().find('\x1C') == std::string::npos, "what waits holds no FS");
    });
    return 0;
}
