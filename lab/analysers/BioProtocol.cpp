/*
 * Translates the Bio analyser's records into events and builds the frames that answer a query.
 * ReadMessage takes records one by one off a copy of the text and skips types other than O, R and
 * Q. AnswerFrames numbers the texts itself and passes each through BioFrame, repeating the given
 * specimen text in every order.
 */
#include "BioProtocol.h"
#include "AstmFields.h"

namespace bio {
namespace {
CString BioFrame(const CString& text) {
    CString frame = CString(astm::kStx) + text + CString(astm::kCr) + CString(astm::kEtx);
    // The checksum goes on last, behind ETX, once the frame's text is complete.
    astm::AppendChecksum(frame);
    return frame;
}
}  // namespace

std::vector<Event> ReadMessage(const CString& messageText) {
    std::vector<Event> events;
    CString text = messageText, record;
    while (astm::NextRecord(text, true, record)) {
        Event e;
        switch (astm::RecordType(record, astm::kTypeFirst)) {
        case 'O':
            e.kind = Event::kOrder;
            e.sample = astm::FieldComponentOfRecord(record, 3, 1);
            break;
        case 'R':
            e.kind = Event::kResult;
            e.code = astm::FieldComponentOfRecord(record, 3, 4);
            e.value = astm::FieldComponentOfRecord(record, 4, 1);
            break;
        case 'Q':
            e.kind = Event::kQuery;
            e.sample = astm::FieldComponentOfRecord(record, 3, 1);
            // Component 0 asks for the whole field, where component 1 above gives just the sample.
            e.specimen = astm::FieldComponentOfRecord(record, 3, 0);
            break;
        default: continue;
        }
        events.push_back(e);
    }
    return events;
}

std::vector<CString> AnswerFrames(const Patient& p, const CString& specimen, const std::vector<CString>& tests) {
    if (tests.empty()) return {};
    std::vector<CString> frames = {BioFrame("1H|\\^&")};
    CString patient;
    patient.Format("%dP|1||||%s %s|||%s||||||%d^Y", 2, p.adi.GetString(), p.soyadi.GetString(), p.sex.GetString(),
                   p.age < 0 ? 0 : p.age);
    frames.push_back(BioFrame(patient));
    int number = 2;
    for (const CString& test : tests) {
        // Counting starts from the patient's 2, so five tests take 3 to 7 and a sixth takes 1.
        number = number == 7 ? 1 : number + 1;
        CString order;
        order.Format("%dO|1|%s||^^^%s|R|20090119100425|||||||||1||||||||||O", number, specimen.GetString(),
                     test.GetString());
        frames.push_back(BioFrame(order));
    }
    CString terminator;
    terminator.Format("%dL|1|N", number);
    frames.push_back(BioFrame(terminator));
    return frames;
}
}  // namespace bio
