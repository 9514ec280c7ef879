// The Art's reader and reply on any message text: a result is complete only
// with its eleven components, a control order carries its level, and the
// reply of a query is well-framed, its order split only past 200
// characters. A crash, a read past a text or a broken invariant fails.
#include "FuzzFrames.h"
#include "lab/analysers/ArtProtocol.h"

using analyser_fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CString text(std::string(reinterpret_cast<const char*>(data), size));
    for (const art::Event& e : art::ReadMessage(text)) {
        if (e.kind == art::Event::kResult && !e.complete) Check(e.code.IsEmpty() && e.value.IsEmpty(), "a short record carries nothing");
        if (e.kind == art::Event::kOrder && !e.control) Check(e.level.IsEmpty(), "a patient order has no level");
        if (e.kind != art::Event::kQuery) continue;
        const std::vector<CString> frames = art::ReplyFrames(7, e.sample, e.sample, e.sample, {{e.sample, e.sample}});
        Check(frames.size() == 4 || frames.size() == 5, "header, patient, one or two orders, terminator");
        analyser_fuzz::CheckFrames(frames);
        analyser_fuzz::CheckFrames(art::NoOrderFrames());
    }
    return 0;
}
