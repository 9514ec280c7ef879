/*
 * Reads the analyser's orders, results and queries into events and builds the frames that answer a
 * query. ReadMessage takes the records in turn and skips other types; ReplyFrames and
 * NoOrderFrames compose complete texts, each starting with its frame number and ending in CR, and
 * pass them through E411Framed.
 */
#include "CobasE411Protocol.h"
#include "AstmLink.h"
#include "OnlineText.h"

namespace cobas_e411 {
namespace {
CString E411Framed(const CString& text) {
    CString frame = text;
    online_text::BuildFrame(frame, astm::kEtx);
    return frame;
}
}  // namespace

std::vector<Event> ReadMessage(const CString& messageText) {
    std::vector<Event> events;
    CString text = messageText, record;
    while (astm::NextRecord(text, false, record)) {
        Event e;
        switch (astm::RecordType(record, astm::kTypeSecond)) {
        case 'O':
            e.kind = Event::kOrder;
            e.sample = astm::Field(record, 3);
            e.control = record.Find("CONTROL") >= 0;
            break;
        case 'R':
            e.kind = Event::kResult;
            e.code = astm::Component(astm::Field(record, 3), 4);
            e.value = astm::Field(record, 4);
            // A value holding carets is reduced to its second component; one without them is kept
            // as sent.
            if (e.value.Find('^') >= 0) e.value = astm::Component(e.value, 2);
            break;
        case 'Q': {
            e.kind = Event::kQuery;
            const CString specimen = astm::Field(record, 3);
            e.sample = astm::Component(specimen, 2);
            // Sequence, carrier and position are read in the order in which ReplyFrames joins them
            // with carets in the order record.
            e.sequence = astm::Component(specimen, 3);
            e.carrier = astm::Component(specimen, 4);
            e.position = astm::Component(specimen, 5);
            break;
        }
        default: continue;
        }
        events.push_back(e);
    }
    return events;
}

std::vector<CString> ReplyFrames(const Order& order) {
    CString tests;
    // The list is still empty only for the first code, so later ones get a backslash in front:
    // codes 10 and 20 give "^^^10^\^^^20^".
    for (const CString& code : order.codes) tests += (tests.IsEmpty() ? "^^^" : "\\^^^") + code + "^";
    CString patient;
    patient.Format("2P|1|%d|||%s^%s||%s|%s\r", order.hastaId, order.adi.GetString(), order.soyadi.GetString(),
                   order.birthDate.GetString(), order.sex.GetString());
    const CString record = "3O|1|" + order.sample + "|" + order.sequence + "^" + order.carrier + "^" +
                           order.position + "^^SAMPLE^NORMAL|" + tests +
                           "|R|20090304141050|||||N||||||||||||||O\r";
    // The frame numbers 1 to 4 can be fixed in the texts because the order goes out as one frame,
    // however many tests it holds.
    return {E411Framed("1H|\\^&\r"), E411Framed(patient), E411Framed(record), E411Framed("4L|1\r")};
}

std::vector<CString> NoOrderFrames() { return {E411Framed("1H|\\^&||||||||||P||\r"), E411Framed("2L|1\r")}; }
}  // namespace cobas_e411
