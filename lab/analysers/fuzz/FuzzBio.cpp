// The Bio's reader and answers on any message text: an answer is header,
// patient, one order per test numbered 3 to 7 and on from 1, and the
// terminator under the last order's number, every frame well-framed. A
// crash, a read past a text or a broken invariant fails.
#include "FuzzFrames.h"
#include "lab/analysers/BioProtocol.h"

using analyser_fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CString text(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<CString> tests;
    for (const bio::Event& e : bio::ReadMessage(text)) {
        if (e.kind == bio::Event::kResult) tests.push_back(e.code);
        if (e.kind != bio::Event::kQuery) continue;
        bio::Patient p;
        p.age = (int)tests.size() - 3;
        const std::vector<CString> frames = bio::AnswerFrames(p, e.specimen, tests);
        Check(tests.empty() ? frames.empty() : frames.size() == tests.size() + 3, "one frame per test and three");
        analyser_fuzz::CheckFrames(frames);
        for (size_t i = 2; i + 1 < frames.size(); ++i)
            Check(frames[i][1] == '0' + (char)((i - 2 + 2) % 7 + 1), "the order frames count on from 3, 7 then 1");
        if (!frames.empty()) Check(frames.back()[1] == frames[frames.size() - 2][1], "the terminator keeps the number");
    }
    return 0;
}
