// The AxSYM's reader and reply blocks on any message text: a sample number
// splits into an id that is never negative and a unit of at most three
// characters, and the two blocks are well-framed, ETB then ETX. A crash, a
// read past a text or a broken invariant fails.
#include "FuzzFrames.h"
#include "lab/analysers/AxsymProtocol.h"

using analyser_fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CString text(std::string(reinterpret_cast<const char*>(data), size));
    for (const axsym::Event& e : axsym::ReadMessage(text)) {
        if (e.kind == axsym::Event::kResult) continue;
        int id = 0;
        CString unit;
        axsym::SplitSample(e.sample, id, unit);
        Check(id >= 0 && unit.GetLength() <= 3, "an id and a unit code");
        if (e.sample.GetLength() <= 3) Check(id == 0, "no id without one in front of the unit");
        axsym::Patient p;
        p.name = e.sample;
        CString b1, b2;
        axsym::ReplyBlocks(p, e.sample, e.sample, b1, b2);
        analyser_fuzz::CheckFrames({b1, b2});
        Check(b1[b1.GetLength() - 5] == 23 && b2[b2.GetLength() - 5] == 3, "ETB, then ETX");
    }
    return 0;
}
