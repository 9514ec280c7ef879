/*
 * Walks the events of a message in order, with the current sample or control and the batch as the
 * state a later result is stored under. Queried numbers are only collected on the way; SendOrders
 * then looks each one up, gathers its pending tests and queues one reply for them together. The
 * names taken from a header are kept in the object, so a reply can use those of an earlier
 * message.
 */
#include "OnlineAdviaCentuarSP.h"
#include "AdviaCentaurProtocol.h"

namespace {
const char kAdviaBadNumber[] = "%d Nolu Tüp Numarası Hatalı";
const char kAdviaNoTests[] = "%d Nolu Örnek İçin Çalışacak Test Bulunamadı";

void AdviaLogNumber(COnline& d, const char* kind, const char* format, int number) {
    CString line;
    line.Format(format, number);
    d.WriteLog(kind, line);
}
}  // namespace

void COnlineAdviaCentuarSP::ParseMessage() {
    // Emptied for every message, so the list afterwards holds only the numbers this message asked
    // for.
    QueryList.RemoveAll();
    int ornekId = 0;
    CString birimKod, batch;
    // a result before any order belongs to no sample and no control
    CString controlName;
    bool query = false;
    for (const advia_centaur::Event& e : advia_centaur::ReadMessage(MessageText)) {
        switch (e.kind) {
        case advia_centaur::Event::kHeader:
            m_strCihazName = e.analyser;
            m_strHostName = e.host;
            break;
        case advia_centaur::Event::kOrder:
            // Both targets are cleared before the new one is set; otherwise results after a
            // control or an unknown tube would be stored under the previous sample.
            ornekId = 0;
            controlName.Empty();
            WriteLog("ornekno", e.specimen);
            if (e.control) controlName = e.controlName;
            else if (!e.specimen.IsEmpty()) ResolveSample(e.specimen, ornekId, birimKod);
            break;
        case advia_centaur::Event::kBatch: batch = e.batch; break;
        case advia_centaur::Event::kResult:
            if (ornekId > 0) SaveResult(ornekId, birimKod, e.code, e.value);
            else if (!controlName.IsEmpty()) SaveQcResult(controlName, batch, e.code, e.value);
            break;
        case advia_centaur::Event::kQuery:
            query = true;
            WriteLog("Ornek No", e.numbersText);
            for (int n : e.numbers) QueryList.Add(n);
            break;
        }
    }
    if (query && !QueryList.IsEmpty()) SendOrders();
}

void COnlineAdviaCentuarSP::SendOrders() {
    std::vector<advia_centaur::Patient> patients;
    for (int number : QueryList) {
        int ornekId = 0;
        CString birimKod, text;
        text.Format("%d", number);
        // a number beyond an int (-1) names no sample
        if (number < 0 || !FindSampleByBarcode(text, ornekId, birimKod)) {
            // Whatever the failed lookup left is dropped, so the number skips the query below and
            // is logged twice, as bad ("E") and as without tests ("R").
            ornekId = 0;
            birimKod.Empty();
            AdviaLogNumber(*this, "E", kAdviaBadNumber, number);
        }
        std::vector<PendingRow> rows;
        if (ornekId > 0) QueryPendingTests(ornekId, birimKod, kPendingDeviceCode, rows);
        if (rows.empty()) {
            AdviaLogNumber(*this, "R", kAdviaNoTests, number);
            continue;
        }
        advia_centaur::Patient p;
        p.number = number;
        p.adi = OrderName(rows[0].ADI);
        p.soyadi = OrderName(rows[0].SOYADI);
        for (const PendingRow& row : rows) p.codes.push_back(row.CIHAZ_KOD);
        patients.push_back(p);
    }
    // Reached even when no number had a pending test; the patient list is then empty.
    QueueReply(advia_centaur::ReplyFrames(m_strHostName, m_strCihazName, patients));
}
