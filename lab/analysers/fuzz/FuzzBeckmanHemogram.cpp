// The Beckman hemogram's receive cycle on any bytes, cut into deliveries as
// a serial line hands them over: every turn that does not wait takes
// something (the cycle ends), and a stored message gives its sample and its
// values only as that message names them. A crash, a hang, a read past a
// text or a broken invariant fails.
#include "Deliveries.h"
#include "lab/analysers/BeckmanHemogramProtocol.h"
#include "lab/analysers/OnlineText.h"

using analyser_fuzz::Check;

namespace {
// What the message names: the sample after its first CR LF "ID1 ", each
// parameter after its first "NAME ".
void CheckRecord(const CString& message) {
    const beckman_hemogram::Record r = beckman_hemogram::ReadMessage(message);
    const std::string& m = message.str();
    const size_t key = m.find("\r\nID1 ");
    if (key == std::string::npos) {
        Check(r.status == beckman_hemogram::Record::kNoSampleNumber, "no sample number");
        return;
    }
    Check(m.compare(key + 6, r.sampleText.str().size(), r.sampleText.str()) == 0, "the sample text is the message's");
    if (r.status != beckman_hemogram::Record::kOk) return;
    Check(r.ornekId > 0, "a sample id above 0");
    Check(r.sampleText.Right(3) == r.birimKod, "the unit code is the sample text's last three");
    // the id: the leading digits of what comes before the unit code, after blanks
    const std::string id = r.sampleText.Left(r.sampleText.GetLength() - 3).str();
    size_t i = id.find_first_not_of(" \t\n\v\f\r");
    long long value = 0;
    for (; i != std::string::npos && i < id.size() && id[i] >= '0' && id[i] <= '9'; ++i)
        value = value * 10 + (id[i] - '0');
    Check(value == r.ornekId, "the sample id is the sample text's");
    std::string expected;
    for (const char* name : beckman_hemogram::kParameters) {
        expected += "#" + std::string(name) + ":";
        const size_t at = m.find(std::string(name) + " ");
        if (at == std::string::npos) continue;
        const size_t from = at + std::string(name).size() + 1;
        const size_t blank = m.find(' ', from);
        expected += m.substr(from, blank == std::string::npos ? std::string::npos : blank - from);
    }
    Check(r.summary.str() == expected, "each value is the one its message names");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    beckman_hemogram::Framing framing;
    CString buffer;
    analyser_fuzz::ForEachDelivery(data, size, [&](const std::string& delivery) {
        buffer += CString(delivery);
        for (;;) {
            if (buffer.IsEmpty()) return;
            const CString local = buffer;
            buffer.Empty();
            const beckman_hemogram::Turn t = framing.Take(local);
            if (!t.waiting) Check(t.keep.GetLength() < local.GetLength(), "a turn takes something");
            Check(local.str().find(t.keep.str()) != std::string::npos, "what is kept is the text's");
            if (t.logged) Check(local.str().find(t.logText.str()) != std::string::npos, "what is logged is the text's");
            if (t.store) CheckRecord(t.message);
            buffer = t.keep + buffer;
            if (t.waiting && buffer == t.keep) return;
        }
    });
    return 0;
}
