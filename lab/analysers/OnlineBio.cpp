/*
 * Reads one complete message record by record, stores results as they come and answers queries
 * after the last record. An order record sets the current sample for the results that follow it,
 * so the sequence of the records matters. Queries are collected first and then turned into reply
 * frames from the pending tests of their samples. A sample number that cannot be resolved ends the
 * whole processing, while results already stored stay.
 */
#include "OnlineBio.h"
#include "BioProtocol.h"
#include "data/ExecSql.h"
#include "data/GlobalHelpers.h"
#include "data/SqlLiteral.h"

namespace {
const char kBioBadTubeNumber[] = "%s Nolu Tüp Numarası Hatalı";

void BioAppend(CStringArray& queue, const CString& element) {
    queue.SetSize(queue.GetSize() + 1);
    queue[queue.GetUpperBound()] = element;
}
}  // namespace

BOOL COnlineBio::ResolveById(const CString& number, int& ornekId, CString& birimKod) {
    if (FindSampleById(number, ornekId, birimKod)) return TRUE;
    LogFormatted("E", kBioBadTubeNumber, number);
    return FALSE;
}

void COnlineBio::ParseMessage() {
    int ornekId = 0;
    CString birimKod;
    std::vector<bio::Event> queries;
    for (const bio::Event& e : bio::ReadMessage(MessageText)) {
        switch (e.kind) {
        case bio::Event::kOrder:
            if (!ResolveById(e.sample, ornekId, birimKod)) return;
            break;
        case bio::Event::kResult: {
            const CCihazKod* last = nullptr;
            for (POSITION pos = TestCodes.GetHeadPosition(); pos;) {
                const CCihazKod* kod = TestCodes.GetNext(pos);
                // The loop runs to the end so that the last matching test code wins. An empty code
                // matches nothing, even if a test code is stored empty.
                if (!e.code.IsEmpty() && kod->CIHAZ_KOD == e.code) last = kod;
            }
            // A result before any order record finds ornekId still 0 and is passed over, as is an
            // empty value.
            if (!last || last->HIZMET_ID <= 0 || ornekId <= 0 || e.value.IsEmpty()) break;
            COleDateTime now;
            GetServerDate(now);
            CExecSql exec(&Query);
            exec.SetValue("BULGU", SqlText(e.value), TRUE);
            exec.SetValue("MINIMUM", SqlText(last->MIN), TRUE);
            exec.SetValue("MAXIMUM", SqlText(last->MAX), TRUE);
            exec.SetValue("ISLEME_SAYISI", "ISNULL(ISLEME_SAYISI, 0) + 1", TRUE);
            exec.SetValue("RERUN", "''", TRUE);
            exec.SetValue("SONUC_TARIH", now);
            exec.SetWhere("ORNEK_ID", ornekId);
            exec.SetWhere("HIZMET_ID", last->HIZMET_ID);
            exec.SetWhere("BIRIM_KOD", birimKod);
            exec.ExecuteUpdate("LAB_ORNEKLERI_ITEM");
            RecountSample(ornekId, birimKod, TRUE);
            break;
        }
        case bio::Event::kQuery:
            queries.push_back(e);
            // Resolves the query's sample at once, so that a bad number in any query ends the
            // message before the reply queue is touched.
            if (!ResolveById(e.sample, ornekId, birimKod)) return;
            break;
        }
    }
    if (queries.empty()) return;
    ReplyQueue.RemoveAll();
    for (const bio::Event& q : queries) {
        // Resolved again because the two variables hold just the sample handled last.
        if (!ResolveById(q.sample, ornekId, birimKod)) return;
        std::vector<PendingRow> rows;
        QueryPendingTests(ornekId, birimKod, kPendingAge, rows);
        std::vector<CString> tests;
        for (const PendingRow& row : rows)
            for (POSITION pos = TestCodes.GetHeadPosition(); pos;) {
                const CCihazKod* kod = TestCodes.GetNext(pos);
                if (kod->HIZMET_ID == row.HIZMET_ID && kod->CIHAZA_GONDER == "E") tests.push_back(kod->CIHAZ_KOD);
            }
        // Past this line there is at least one pending row, so rows[0] below exists.
        if (tests.empty()) continue;
        bio::Patient p;
        p.adi = OrderName(rows[0].ADI);
        p.soyadi = OrderName(rows[0].SOYADI);
        p.sex = SexLetter(rows[0].CINSIYET);
        p.age = rows[0].YAS;
        for (const CString& f : bio::AnswerFrames(p, q.specimen, tests)) BioAppend(ReplyQueue, f);
        // With several queries, an EOT closes each answer so that the next starts a transmission
        // of its own. A single answer gets none here.
        if (queries.size() > 1) BioAppend(ReplyQueue, CString(astm::kEot));
    }
}
