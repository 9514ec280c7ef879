// The cobas e411's reader and reply on any message text: records are read
// only where they begin a frame, a value holds no "^", and the reply of a
// query is four well-framed records. A crash, a read past a text or a
// broken invariant fails.
#include "FuzzFrames.h"
#include "lab/analysers/CobasE411Protocol.h"

using analyser_fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CString text(std::string(reinterpret_cast<const char*>(data), size));
    size_t typed = 0;
    for (size_t from = 0, cr; (cr = text.str().find('\r', from)) != std::string::npos; from = cr + 1) {
        const std::string record = text.str().substr(from, cr - from);
        if (record.empty()) break;
        typed += record.size() > 1 && (record[1] == 'O' || record[1] == 'R' || record[1] == 'Q');
    }
    const std::vector<cobas_e411::Event> events = cobas_e411::ReadMessage(text);
    Check(events.size() == typed, "one event per order, result and query that begins a frame");
    for (const cobas_e411::Event& e : events) {
        if (e.kind == cobas_e411::Event::kResult) Check(e.value.Find('^') < 0, "a value holds no component delimiter");
        if (e.kind != cobas_e411::Event::kQuery) continue;
        cobas_e411::Order order;
        order.sample = e.sample;
        order.sequence = e.sequence;
        order.codes = {e.carrier, e.position};
        const std::vector<CString> frames = cobas_e411::ReplyFrames(order);
        Check(frames.size() == 4, "four frames");
        analyser_fuzz::CheckFrames(frames);
    }
    return 0;
}
