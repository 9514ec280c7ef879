/*
 * Reads a message into a flat list of events and builds the frames that answer a query.
 * ReadMessage takes one record after another from a copy of the text and hands the sample list of
 * a query to QueryNumbers. ReplyFrames works the other way: it numbers the records, joins the test
 * codes and has AdviaFramed frame each record separately. ETB ends the frames that have a
 * successor, ETX the last one.
 */
#include "AdviaCentaurProtocol.h"
#include "AstmLink.h"
#include "OnlineText.h"
#include <string>

namespace advia_centaur {
namespace {
CString AdviaFramed(const CString& text, char terminator) {
    CString frame = text;
    online_text::BuildFrame(frame, terminator);
    return frame;
}

// A failed read gives -1 instead of no entry, so the numbers keep the places they have in the
// query text.
int AdviaNumber(const CString& text) {
    int n = 0;
    // a number beyond an int names no sample
    return online_text::ReadSampleNumber(text, n) ? n : -1;
}
}  // namespace

std::vector<int> QueryNumbers(const CString& text) {
    std::vector<int> out;
    std::string rest = text.str();
    // "12\13\14" gives 12 and 13 in this loop and 14 after it. The last piece is pushed without a
    // condition, so even an empty text gives one entry.
    for (size_t at; rest.size() > 1 && (at = rest.find('\\', 1)) != std::string::npos; rest.erase(0, at + 1))
        out.push_back(AdviaNumber(CString(rest.substr(0, at))));
    out.push_back(AdviaNumber(CString(rest)));
    return out;
}

std::vector<Event> ReadMessage(const CString& messageText) {
    std::vector<Event> events;
    CString text = messageText, record;
    while (astm::NextRecord(text, false, record)) {
        Event e;
        switch (astm::RecordType(record, astm::kTypeHeaderSecond)) {
        case 'H':
            e.kind = Event::kHeader;
            e.analyser = astm::Field(record, 5);
            e.host = astm::Field(record, 10);
            break;
        case 'O':
            e.kind = Event::kOrder;
            e.specimen = astm::Field(record, 3);
            e.control = e.specimen[0] == 'K';
            if (e.control) e.controlName = astm::Component(e.specimen, 1);
            break;
        case 'M':
            e.kind = Event::kBatch;
            e.batch = astm::Field(record, 4);
            break;
        case 'R': {
            const CString test = astm::Field(record, 3);
            const CString aspect = astm::Component(test, 8);
            // This goes on with the next record, so a result of another aspect leaves no event at
            // all.
            if (aspect.Find("DOSE") < 0 && aspect.Find("INDX") < 0) continue;
            e.kind = Event::kResult;
            e.code = astm::Component(test, 4);
            e.value = astm::Field(record, 4).Trim();
            break;
        }
        case 'Q':
            e.kind = Event::kQuery;
            e.numbersText = astm::Component(astm::Field(record, 3), 2);
            e.numbers = QueryNumbers(e.numbersText);
            break;
        default: continue;
        }
        events.push_back(e);
    }
    return events;
}

std::vector<CString> ReplyFrames(const CString& host, const CString& analyser, const std::vector<Patient>& patients) {
    std::vector<CString> frames;
    // The host stands in field 5 and the analyser in field 10, while ReadMessage takes the
    // analyser from 5 and the host from 10.
    frames.push_back(AdviaFramed("1H|\\^&|||" + host + "|||||" + analyser + "||P|1\r", astm::kEtb));
    // The header used frame number 1. The number counts modulo 8 and each patient takes two: three
    // patients use 2 to 7, and the terminator is then "0L|3|F". The counter does not wrap.
    int frame = 2, counter = 0;
    for (const Patient& p : patients) {
        ++counter;
        CString patient, order, tests;
        patient.Format("%dP|%d||0||%s^%s\r", frame, counter, p.adi.GetString(), p.soyadi.GetString());
        frame = (frame + 1) % 8;
        // The codes "A" and "B" become "^^^A\^^^B", one repeat per test in a single field.
        for (const CString& code : p.codes) tests += (tests.IsEmpty() ? "^^^" : "\\^^^") + code;
        // "R" is field 6, and the twenty bars behind it put "O\Q" into field 26.
        order.Format("%dO|%d|%d||%s|R%sO\\Q\r", frame, counter, p.number, tests.GetString(),
                     std::string(20, '|').c_str());
        frame = (frame + 1) % 8;
        frames.push_back(AdviaFramed(patient, astm::kEtb));
        frames.push_back(AdviaFramed(order, astm::kEtb));
    }
    CString terminator;
    if (counter > 0) terminator.Format("%dL|%d|F\r", frame, counter);
    else terminator = "2L|1|I\r";
    frames.push_back(AdviaFramed(terminator, astm::kEtx));
    return frames;
}
}  // namespace advia_centaur
