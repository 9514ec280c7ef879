// The Adams A1c's reader on any message text: the sample number holds no
// "-", every fraction is "0.0" or the value of a peak whose time lies in its
// range, and HbE is always "0.0". A crash, a read past a text or a broken
// invariant fails.
#include "Deliveries.h"
#include "lab/analysers/AdamsA1CProtocol.h"

using analyser_fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CString text(std::string(reinterpret_cast<const char*>(data), size));
    const adams_a1c::Message m = adams_a1c::ReadMessage(text);
    Check(m.sampleText.Find('-') < 0, "no dash in the sample number");
    Check(m.fractions[3] == "0.0", "no peak sets HbE");
    for (int f = 0; f < adams_a1c::kFractionCount; ++f) {
        if (m.fractions[f] == "0.0") continue;
        bool set = false;
        for (const adams_a1c::Peak& p : m.peaks)
            if (p.read && p.value == m.fractions[f])
                for (int g : adams_a1c::FractionsOf(p.seconds)) set = set || g == f;
        Check(set, "a fraction is the value of a peak in its range");
    }
    for (const adams_a1c::Peak& p : m.peaks) Check(text.str().find(p.text.str()) != std::string::npos, "a peak is the text's");
    return 0;
}
