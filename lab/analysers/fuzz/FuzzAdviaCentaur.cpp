// The ADVIA Centaur's reader and reply on any message text: results are of
// the kinds DOSE and INDX with trimmed values, a control's name holds no
// "^", query numbers are -1 or more, and the reply for any patients is
// well-framed, numbered on modulo 8 and ends with its terminator. A crash,
// a read past a text or a broken invariant fails.
#include "FuzzFrames.h"
#include "lab/analysers/AdviaCentaurProtocol.h"

using analyser_fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CString text(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<advia_centaur::Patient> patients;
    CString host, analyser;
    for (const advia_centaur::Event& e : advia_centaur::ReadMessage(text)) {
        switch (e.kind) {
        case advia_centaur::Event::kHeader:
            host = e.host;
            analyser = e.analyser;
            break;
        case advia_centaur::Event::kOrder:
            if (e.control) Check(e.controlName.Find('^') < 0 && e.specimen[0] == 'K', "a control's name");
            break;
        case advia_centaur::Event::kResult:
            Check(CString(e.value).Trim() == e.value, "a trimmed value");
            break;
        case advia_centaur::Event::kQuery:
            for (int n : e.numbers) {
                Check(n >= -1, "a number or -1");
                advia_centaur::Patient p;
                p.number = n;
                p.codes = {e.numbersText};
                patients.push_back(p);
            }
            break;
        case advia_centaur::Event::kBatch: break;
        }
    }
    const std::vector<CString> frames = advia_centaur::ReplyFrames(host, analyser, patients);
    Check(frames.size() == 2 + 2 * patients.size(), "header, two frames a patient, terminator");
    analyser_fuzz::CheckFrames(frames);
    for (size_t i = 1; i + 1 < frames.size(); ++i) Check(frames[i][1] == '0' + (int)((i + 1) % 8), "numbered on");
    return 0;
}
