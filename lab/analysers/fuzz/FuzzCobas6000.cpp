// The Cobas 6000's reader and reply on any message text: a result's code
// holds no "/" and is never 961, a listed code's value is a number written
// with its decimals, no value holds "^", a query's sample number is
// trimmed, and the reply built for it is well-framed with right checksums
// and the order split only past 230 characters. A crash, a read past a
// text or a broken invariant fails.
#include "FuzzFrames.h"
#include "lab/analysers/Cobas6000Protocol.h"

using analyser_fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CString text(std::string(reinterpret_cast<const char*>(data), size));
    for (const cobas6000::Event& e : cobas6000::ReadMessage(text)) {
        switch (e.kind) {
        case cobas6000::Event::kResult:
            Check(e.code.Find('/') < 0 && e.code != "961", "the code as stored");
            Check(e.value.Find('^') < 0, "a value holds no component delimiter");
            if (e.code == "685") Check(e.value.Find('.') < 0, "no decimals");
            if (e.code == "734") Check(e.value.Find('.') == e.value.GetLength() - 2 || e.value.Find('n') >= 0, "one decimal");
            break;
        case cobas6000::Event::kQuery: {
            Check(CString(e.sample).Trim() == e.sample, "a trimmed sample number");
            cobas6000::Order order;
            order.sample = e.sample;
            order.sequence = e.sequence;
            order.carrier = e.carrier;
            order.position = e.position;
            order.requested = "20260309101030";
            order.codes = {e.sample, e.sequence};
            const std::vector<CString> frames = cobas6000::ReplyFrames(order);
            analyser_fuzz::CheckFrames(frames);
            const int length = cobas6000::OrderRecord(order).GetLength();
            Check(frames.size() == (length > cobas6000::kOrderFrameLength ? 6u : 5u), "split only when long");
            break;
        }
        case cobas6000::Event::kOrder:
            if (e.control) Check(CString(e.sample).Trim() == e.sample, "a trimmed control identifier");
            break;
        }
    }
    return 0;
}
