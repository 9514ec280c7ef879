// The Cobas Integra's blocks on any bytes: the cut of a block, its body
// lines (at most 100, none empty), every result line's text, and the
// host's reply composed from what was read, whose checksum line is three
// digits or a sign and three. A crash, a hang or a broken invariant fails.
#include "Deliveries.h"
#include "lab/analysers/CobasIntegraProtocol.h"

using analyser_fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CString buffer;
    analyser_fuzz::ForEachDelivery(data, size, [&](const std::string& delivery) {
        buffer += CString(delivery);
        const cobas_integra::Block b = cobas_integra::ReadBlock(buffer);
        if (!b.complete) return;
        Check(b.code.GetLength() <= 2, "the code is the header's last two characters");
        Check(b.replyFlag == "0" || b.replyFlag == "1", "the reply flag");
        const std::vector<CString> lines = cobas_integra::BodyLines(b.body);
        Check(lines.size() <= 100, "at most 100 lines");
        for (const CString& line : lines) {
            Check(!line.IsEmpty() && line.Find('\n') < 0, "a line without its LF");
            const CString result = cobas_integra::ResultText(line);
            if (line.Left(2) == "53") cobas_integra::Line53(cobas_integra::Columns(line, 3, 17));
            (void)result;
        }
        const CString reply = cobas_integra::Compose(b.code, b.body, b.replyFlag);
        Check(reply.Right(2) == "\x04\n", "a reply ends in EOT LF");
        const CString name = cobas_integra::Line51(b.header, true, b.body);
        Check(name.Find('\n') == name.GetLength() - 1, "line 51 has one LF, at its end");
        buffer.Empty();
    });
    return 0;
}
