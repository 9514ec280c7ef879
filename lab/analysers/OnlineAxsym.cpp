/*
 * Stores results and prepares the answer to a host query. The sample's two keys are split straight
 * from the text the analyser sends, without a barcode lookup, and the results that follow an order
 * use them. A query replaces them and fills the two reply blocks instead of the reply queue,
 * either with the patient and the tests or with the no-order answer.
 */
#include "OnlineAxsym.h"
#include "AxsymProtocol.h"
#include "data/ExecSql.h"
#include "data/GlobalHelpers.h"
#include "data/SqlLiteral.h"

namespace {
const char kAxsymNoPending[] = "İstenen Örnek Kayıtlarda bulunamadı Veya Örnek Çalışılmış";
}  // namespace

void COnlineAxsym::ParseMessage() {
    int ornekId = 0;
    CString birimKod, value;
    for (const axsym::Event& e : axsym::ReadMessage(MessageText)) {
        switch (e.kind) {
        case axsym::Event::kOrder:
            value.Empty();
            axsym::SplitSample(e.sample, ornekId, birimKod);
            break;
        case axsym::Event::kResult: {
            // The value grows over several results: "F" with "0.8" and then "I" with "NEG" stores
            // "0.8" first and "0.8 - NEG" over it.
            if (e.type == "F") value = e.value;
            else if (e.type == "I" && !e.value.IsEmpty()) value += " - " + e.value;
            const CCihazKod* kod = FindTestCode(e.code);
            // Skips only this result when the code is unknown, the order gave no usable sample or
            // there is no text, so an empty value never overwrites a stored one.
            if (!kod || kod->HIZMET_ID <= 0 || ornekId <= 0 || value.IsEmpty()) break;
            COleDateTime now;
            GetServerDate(now);
            CExecSql exec(&Query);
            exec.SetValue("BULGU", SqlText(value), TRUE);
            exec.SetValue("MINIMUM", SqlText(kod->MIN), TRUE);
            exec.SetValue("MAXIMUM", SqlText(kod->MAX), TRUE);
            exec.SetValue("ISLEME_SAYISI", "ISNULL(ISLEME_SAYISI, 0) + 1", TRUE);
            exec.SetValue("RERUN", "''", TRUE);
            exec.SetValue("SONUC_TARIH", now);
            exec.SetWhere("ORNEK_ID", ornekId);
            exec.SetWhere("HIZMET_ID", kod->HIZMET_ID);
            exec.SetWhere("BIRIM_KOD", birimKod);
            exec.ExecuteUpdate("LAB_ORNEKLERI_ITEM");
            RecountSample(ornekId, birimKod);
            break;
        }
        case axsym::Event::kQuery: {
            axsym::SplitSample(e.sample, ornekId, birimKod);
            std::vector<PendingRow> rows;
            QueryPendingTests(ornekId, birimKod, kPendingPlain, rows);
            // A failed query also leaves the rows empty and gets the no-order answer.
            if (rows.empty()) {
                WriteLog("E", kAxsymNoPending);
                axsym::NoOrderBlocks(ReplyBlock1, ReplyBlock2);
                // Ends the parse, so events behind an unanswerable query are not read.
                return;
            }
            CString tests;
            for (const PendingRow& row : rows)
                for (POSITION pos = TestCodes.GetHeadPosition(); pos;) {
                    const CCihazKod* kod = TestCodes.GetNext(pos);
                    // Only tests marked to be sent are listed: second code "12" and code "TSH" add
                    // "^^^12^TSH\", the backslash separating it from the next.
                    if (kod->HIZMET_ID == row.HIZMET_ID && kod->CIHAZA_GONDER == "E")
                        tests += "^^^" + kod->m_strIkinciKod + "^" + kod->CIHAZ_KOD + "\\";
                }
            // Cuts the separator after the last test; the list is empty when no pending test is
            // marked for sending.
            if (!tests.IsEmpty()) tests = tests.Left(tests.GetLength() - 1);
            const PendingRow& first = rows[0];
            axsym::Patient p;
            p.name = OrderName(first.ADI) + " " + OrderName(first.SOYADI);
            p.hastaId = first.HASTA_ID;
            p.sex = SexLetter(first.CINSIYET);
            p.centre = OrderName(first.SERVIS);
            axsym::ReplyBlocks(p, e.sample, tests, ReplyBlock1, ReplyBlock2);
            break;
        }
        }
    }
}
