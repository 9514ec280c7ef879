/*
 * Stores results and answers host queries as the events of a message come by. An order sets the
 * target, a sample or a control level, and the results after it build up one value text that is
 * written to the sample's items or to the quality-control table. A query looks up the pending
 * tests and fills the reply queue during the parse itself, so the reply waits there when the parse
 * returns.
 */
#include "OnlineArt.h"
#include "ArtProtocol.h"
#include "data/ExecSql.h"
#include "data/GlobalHelpers.h"
#include "data/SqlLiteral.h"

namespace {
const char kArtInserted[] = "İnsert Edildi";
const char kArtApproved[] = "Sonuç Onaylanmış.Kaydedilemez";
const char kArtNoPending[] = "İstenen Örnek Kayıtlarda bulunamadı Veya Örnek Çalışılmış";

// Replaces what the queue held, unlike the base's QueueReply, which adds behind the frames still
// waiting.
void ArtSetQueue(CStringArray& queue, const std::vector<CString>& frames) {
    queue.RemoveAll();
    for (const CString& f : frames) {
        queue.SetSize(queue.GetSize() + 1);
        queue[queue.GetUpperBound()] = f;
    }
}
}  // namespace

void COnlineArt::ParseMessage() {
    int ornekId = 0;
    CString birimKod, value, level, batch;
    bool control = false;
    for (const art::Event& e : art::ReadMessage(MessageText)) {
        switch (e.kind) {
        case art::Event::kOrder:
            // An interpretation is appended to the value, so the text of the previous order must
            // not survive into this one.
            value.Empty();
            if (e.control) {
                control = true;
                level = e.level;
                break;
            }
            control = false;
            // An unknown sample ends the whole message: the events behind it are not read, so
            // their results cannot land on an earlier sample.
            if (!ResolveSample(e.sample, ornekId, birimKod)) return;
            break;
        case art::Event::kResult: {
            if (!e.complete) break;
            if (!control) {
                // "F" sets the value and "I" extends it: "5.2" followed by "NEG" gives "5.2 -
                // NEG". The update below runs for both, so the longer text replaces the first.
                if (e.type == "F") value = e.value;
                else if (e.type == "I" && !e.value.IsEmpty()) value += " - " + e.value;
            } else {
                if (e.type == "F") value = e.value;
                batch = e.batch;
                // The assay's code is cut out of the level: level "TSH1" with code "TSH" becomes
                // "1".
                if (!e.code.IsEmpty()) level.Replace(e.code.GetString(), "");
            }
            CIntArray ids;
            CString min, max;
            int last = 0;
            for (POSITION pos = TestCodes.GetHeadPosition(); pos;) {
                const CCihazKod* kod = TestCodes.GetNext(pos);
                // An empty code is skipped, or it would match test codes stored without one.
                // Several entries may share a code; the limits kept are those of the last.
                if (e.code.IsEmpty() || kod->CIHAZ_KOD != e.code) continue;
                ids.Add(kod->HIZMET_ID);
                last = kod->HIZMET_ID;
                min = kod->MIN;
                max = kod->MAX;
            }
            // A control gives one row, under the last matching service, while a sample result goes
            // to all of them.
            if (control && last > 0) {
                if (!InsertControlResult(last, value, level, batch)) return;
                WriteLog("E", kArtInserted);
            } else if (ids.GetSize() > 0 && ornekId > 0 && !value.IsEmpty()) {
                if (SampleApproved(ornekId, birimKod)) {
                    WriteLog("Hata", kArtApproved);
                    // Leaves only this result; the loop goes on with the next event.
                    break;
                }
                // one statement for every service the assay measures
                CExecSql exec(&Query);
                exec.SetValue("BULGU", SqlText(value), TRUE);
                exec.SetValue("MINIMUM", SqlText(min), TRUE);
                exec.SetValue("MAXIMUM", SqlText(max), TRUE);
                // ISNULL lets the first result count from 0 to 1, as NULL + 1 would stay NULL.
                exec.SetValue("ISLEME_SAYISI", "ISNULL(ISLEME_SAYISI, 0) + 1", TRUE);
                exec.SetValue("RERUN", "''", TRUE);
                exec.SetValue("CIHAZ_ID", CIHAZ_ID);
                exec.SetValue("SONUC_TARIH", "GETDATE()", TRUE);
                exec.SetWhere("ORNEK_ID", ornekId);
                exec.SetWhere("BIRIM_KOD", birimKod);
                exec.AddWhere("HIZMET_ID IN (" + JoinIds(ids) + ")");
                exec.ExecuteUpdate("LAB_ORNEKLERI_ITEM");
                RecountSample(ornekId, birimKod, TRUE);
            }
            break;
        }
        case art::Event::kQuery:
            if (!ResolveSample(e.sample, ornekId, birimKod)) return;
            if (!BuildReply(e.sample, ornekId, birimKod)) return;
            break;
        }
    }
}

BOOL COnlineArt::BuildReply(const CString& sample, int ornekId, const CString& birimKod) {
    ReplyQueue.RemoveAll();
    std::vector<PendingRow> rows;
    QueryPendingTests(ornekId, birimKod, kPendingPlain, rows);
    // The rows are tested, not the return value, so a failed query is answered like a sample with
    // nothing pending.
    if (rows.empty()) {
        ArtSetQueue(ReplyQueue, art::NoOrderFrames());
        WriteLog("E", kArtNoPending);
        return FALSE;
    }
    std::vector<art::Test> tests;
    for (const PendingRow& row : rows)
        for (POSITION pos = TestCodes.GetHeadPosition(); pos;) {
            const CCihazKod* kod = TestCodes.GetNext(pos);
            if (kod->HIZMET_ID == row.HIZMET_ID && kod->CIHAZA_GONDER == "E")
                tests.push_back({kod->m_strIkinciKod, kod->CIHAZ_KOD});
        }
    const PendingRow& first = rows[0];
    ArtSetQueue(ReplyQueue, art::ReplyFrames(first.HASTA_ID, OrderName(first.SOYADI), OrderName(first.ADI), sample,
                                             tests));
    return TRUE;
}
