// The ASTM link of both families on any bytes, cut into deliveries as a
// serial line hands them over, with the choices of the type the second byte
// picks and a reply waiting: what a turn keeps is the end of its text, a
// turn that may not run again keeps nothing, only ACK, NAK, ENQ, EOT and the
// queued elements in their order go out, a kept frame's text is the
// received one (family B: with its right checksum), and every message
// parsed is read by its driver's reader. A crash, a hang, a read past a
// text or a broken invariant fails.
#include "Deliveries.h"
#include "lab/analysers/AdamsA1CProtocol.h"
#include "lab/analysers/AdviaCentaurProtocol.h"
#include "lab/analysers/AstmLink.h"
#include "lab/analysers/Cobas6000Protocol.h"
#include "lab/analysers/CobasE411Protocol.h"
#include <vector>

using analyser_fuzz::Check;

namespace {
const int kTypes[] = {1003, 1004, 1006, 1012, 1013, 1014, 1015};

class Recorder : public astm::LinkHost {
public:
    Recorder(const astm::LinkChoices& c, astm::LinkState& s) : choices(c), state(s) {}
    void LinkSend(const CString& bytes) override {
        const std::string& b = bytes.str();
        if (b.size() == 1 && (b[0] == astm::kAck || b[0] == astm::kNak || b[0] == astm::kEnq || b[0] == astm::kEot)) {
            if (b[0] == astm::kEot && next < expected.size() && expected[next] == b) ++next;
            return;
        }
        Check(next < expected.size() && expected[next] == b, "only the queued elements, in their order");
        ++next;
    }
    void LinkLog(const char*, const CString&) override {}
    void LinkParse() override {
        switch (choices.type) {
        case 1012: cobas_e411::ReadMessage(state.MessageText); break;
        case 1013: cobas6000::ReadMessage(state.MessageText); break;
        case 1014: adams_a1c::ReadMessage(state.MessageText); break;
        case 1015: advia_centaur::ReadMessage(state.MessageText); break;
        default: {
            CString text = state.MessageText, record;
            while (astm::NextRecord(text, true, record)) Check(record.Find('\r') < 0, "a record ends at its CR");
        }
        }
    }
    const astm::LinkChoices& choices;
    astm::LinkState& state;
    std::vector<std::string> expected;
    size_t next = 0;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const astm::LinkChoices& c = *astm::LinkChoicesOf(kTypes[data[0] % 7]);
    astm::LinkState state;
    Recorder host(c, state);
    for (const char* e : {"\x02" "1O|1\r\x03" "00\r\n", "\x02" "2L|1\r\x03" "00\r\n", "\x04"}) {
        state.ReplyQueue.Add(e);
        host.expected.push_back(e);
    }
    state.ReplyBlock1 = host.expected[0].c_str();
    state.ReplyBlock2 = host.expected[1].c_str();
    CString buffer;
    analyser_fuzz::ForEachDelivery(data + 1, size - 1, [&](const std::string& delivery) {
        buffer += CString(delivery);
        const CString working = buffer;
        buffer.Empty();
        const CString before = state.MessageText;
        const astm::Turn t = astm::TakeTurn(c, state, host, working);
        const std::string& w = working.str();
        const std::string& k = t.keep.str();
        Check(k.size() <= w.size() && w.compare(w.size() - k.size(), k.size(), k) == 0, "what is kept ends the text");
        if (!t.mayRunAgain) Check(t.keep.IsEmpty(), "a used-up text keeps nothing");
        if (state.MessageText != before && state.MessageText.GetLength() > before.GetLength()) {
            const std::string added = state.MessageText.str().substr(before.str().size());
            Check(w.find(added) != std::string::npos, "a kept frame's text is the received one");
            if (c.family == astm::kFamilyB) {
                const size_t at = w.find("\x02" + added + "\x03");
                Check(at != std::string::npos, "family B keeps the text between STX and ETX");
                const std::string sum = w.substr(at + added.size() + 2, 2);
                Check(astm::ChecksumMatches(CString(added + "\x03"), CString(sum)), "family B checks the sum");
            }
        }
        buffer = t.keep;
    });
    return 0;
}
