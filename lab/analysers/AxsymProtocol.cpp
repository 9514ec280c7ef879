/*
 * Reads the analyser's records into events and builds a reply as exactly two blocks. ReadMessage
 * keeps the order of the records, so a result follows the order it was sent behind. ReplyBlocks
 * puts two records into each block, and NoOrderBlocks one. The blocks are complete with checksum
 * and suit a link that answers each ACK with the next block.
 */
#include "AxsymProtocol.h"
#include "AstmFields.h"
#include "OnlineText.h"

namespace axsym {
namespace {
const char kAxsymSender[] = "1H|\\^&|||AxSYM^6.00^17991^H1P1O1R1C1Q1L1M1|||||||P|1";

CString AxsymBlock(const CString& text, char terminator) {
    CString frame = CString(astm::kStx) + text + CString(astm::kCr) + CString(terminator);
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
            if (e.sample.IsEmpty()) e.sample = astm::FieldComponentOfRecord(record, 4, 1);
            break;
        case 'R':
            e.kind = Event::kResult;
            e.code = astm::FieldComponentOfRecord(record, 3, 5);
            e.type = astm::FieldComponentOfRecord(record, 3, 8);
            e.value = astm::FieldComponentOfRecord(record, 4, 1);
            break;
        case 'Q':
            e.kind = Event::kQuery;
            e.sample = astm::FieldComponentOfRecord(record, 3, 2);
            break;
        // Other records, the header among them, leave no event.
        default: continue;
        }
        events.push_back(e);
    }
    return events;
}

void SplitSample(const CString& sample, int& ornekId, CString& birimKod) {
    CString id;
    online_text::SplitSampleAndUnit(sample, id, birimKod);
    ornekId = 0;
    // Set back to 0 so that the caller gets 0 for an unreadable number, whatever the failed read
    // left there.
    if (!online_text::ReadSampleNumber(id, ornekId)) ornekId = 0;
}

// The names, tests and sample are put in as they come, so the caller passes them ready for the
// record, with tests as the whole of field 5.
void ReplyBlocks(const Patient& p, const CString& sample, const CString& tests, CString& block1, CString& block2) {
    CString patient;
    patient.Format("P|1||3049347||%s^||%d|%s|||||  ||||||||||||%s", p.name.GetString(), p.hastaId,
                   p.sex.GetString(), p.centre.GetString());
    // Header and patient share frame 1, so the patient record has no frame number of its own. ETB
    // says that another block follows.
    block1 = AxsymBlock(CString(kAxsymSender) + "|20070817012532" + CString(astm::kCr) + patient, astm::kEtb);
    // Order and terminator share frame 2, and ETX closes the reply.
    block2 = AxsymBlock("2O|1|" + sample + "||" + tests + "|A||||||N||||||||||||||Q" + CString(astm::kCr) + "L|1|F",
                        astm::kEtx);
}

void NoOrderBlocks(CString& block1, CString& block2) {
    // The header stands alone here and its block already ends with ETX, unlike the first block of
    // a full reply.
    block1 = AxsymBlock(kAxsymSender, astm::kEtx);
    block2 = AxsymBlock("2L|1|F", astm::kEtx);
}
}  // namespace axsym
