/*
 * Reads the analyser's records into events and builds the frames that answer a query. ReadMessage
 * drops the first character of each record, so the type letter comes first, and splits results
 * itself to check that they are long enough. ReplyFrames and NoOrderFrames return finished frames
 * in sending order, with the frame numbers written into their texts. A record added to or left out
 * of a reply therefore means renumbering the ones behind it.
 */
#include "ArtProtocol.h"
#include "AstmFields.h"

namespace art {
namespace {
// STX, the text, CR and the terminator, with its checksum.
CString ArtFrame(const CString& text, char terminator = astm::kEtx) {
    // The checksum comes last because it covers the CR and the terminator too.
    CString frame = CString(astm::kStx) + text + CString(astm::kCr) + CString(terminator);
    astm::AppendChecksum(frame);
    return frame;
}

// Every field of the text, empty ones included.
std::vector<std::string> ArtSplit(const std::string& text, char separator) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1)
        out.push_back(text.substr(from, at - from));
    out.push_back(text.substr(from));
    return out;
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
            // An order with nothing in field 3 is known by field 4 instead.
            if (e.sample.IsEmpty()) e.sample = astm::FieldComponentOfRecord(record, 4, 1);
            e.control = record.Find("||Q||") >= 0;
            if (e.control) e.level = astm::FieldComponentOfRecord(record, 3, 1);
            break;
        case 'R': {
            e.kind = Event::kResult;
            // GetFieldComponent may answer a missing component with an earlier one; a full split
            // lets the parts be counted first.
            const std::vector<std::string> fields = ArtSplit(record.str(), '|');
            // This break leaves only the switch, so a short result still becomes an event, with
            // complete left false.
            if (fields.size() < 4) break;
            const std::vector<std::string> id = ArtSplit(fields[2], '^');
            if (id.size() < 11) break;
            e.complete = true;
            // The split counts from 0, so index 4 is component 5.
            e.code = CString(id[4]);
            e.batch = CString(id[9]);
            e.type = CString(id[10]);
            e.value = CString(fields[3]);
            break;
        }
        case 'Q':
            e.kind = Event::kQuery;
            e.sample = astm::FieldComponentOfRecord(record, 3, 2);
            break;
        default: continue;
        }
        events.push_back(e);
    }
    return events;
}

std::vector<CString> ReplyFrames(int hastaId, const CString& soyad, const CString& adi, const CString& sample,
                                 const std::vector<Test>& tests) {
    CString list;
    for (const Test& t : tests) list += "^^^" + t.second + "^" + t.code + "\\";
    // Takes off the "\" behind the last test; without tests the list is empty and there is none to
    // remove.
    if (!list.IsEmpty()) list = list.Left(list.GetLength() - 1);
    CString patient;
    patient.Format("2P|1|%d|%d||%s^%s", hastaId, hastaId, soyad.GetString(), adi.GetString());
    std::vector<CString> frames = {ArtFrame("1H|\\^&||||||||||P|1"), ArtFrame(patient)};
    const CString order = CString(astm::kStx) + "3O|1|" + sample + "||" + list + "|||||||A||||serum||||||||||Q" +
                          CString(astm::kCr) + CString(astm::kEtx);
    // The length counts STX, CR and ETX but no checksum, which is added after the decision to
    // split.
    const int n = order.GetLength();
    // At length 201 index 200 is the ETX and at 202 the CR, so both still go whole. From 203 on
    // the order is split: the first frame takes 198 characters with its STX, and at 203 the second
    // carries the last three of the text, then CR and ETX.
    if (n > 200 && order[200] != astm::kEtx && order[200] != astm::kCr) {
        CString first = order.Left(198) + CString(astm::kEtb);
        CString second = CString(astm::kStx) + "4" + order.Mid(198);
        astm::AppendChecksum(first);
        astm::AppendChecksum(second);
        frames.push_back(first);
        frames.push_back(second);
        // The second half used frame number 4, so the terminator moves on to 5.
        frames.push_back(ArtFrame("5L|1|F"));
    } else {
        CString whole = order;
        astm::AppendChecksum(whole);
        frames.push_back(whole);
        frames.push_back(ArtFrame("4L|1|F"));
    }
    return frames;
}

std::vector<CString> NoOrderFrames() { return {ArtFrame("1H|\\^&||||||||||P|1"), ArtFrame("2L|1|F")}; }
}  // namespace art
