/*
 * Runs the analyser's line protocol and saves the samples of a finished transmission.
 * OnDataReceived takes one step at a time from ReceiveBuffer: frames are acknowledged and their
 * records gathered in Records, while a query only prepares PendingReply. The EOT then either sends
 * that reply or lets ProcessRecords turn the gathered records into log lines and database updates.
 */
#include "OnlineTosoh.h"
#include "TosohProtocol.h"
#include "data/ExecSql.h"
#include "data/SqlLiteral.h"
#include "lab/samples/ResultSummary.h"

namespace {
const char kTosohBadTubeNumber[] = "%s Nolu Tüp Numarası Hatalı";
const char kTosohTiming[] = "T0:%s TS:%s NumberOfRowDataSet:%s";
}  // namespace

void COnlineTosoh::Initialize() {
    LoadSettings();
    ReceiveBuffer.Empty();
    Records.RemoveAll();
}

void COnlineTosoh::OnDataReceived() {
    for (;;) {
        CString local;
        if (!TakeReceived(ReceiveBuffer, local)) return;
        CString keep = local;
        const tosoh::Step step = tosoh::TakeStep(local);
        switch (step.kind) {
        case tosoh::Step::kAck:
            WriteLog("R", local);
            SendByte(tosoh::kEot);
            keep.Empty();
            break;
        case tosoh::Step::kEot:
            WriteLog("R", local);
            keep.Empty();
            // A waiting reply takes precedence: the records gathered so far then stay in Records
            // until an EOT that finds no reply.
            if (!PendingReply.IsEmpty()) SendText(PendingReply);
            else ProcessRecords();
            PendingReply.Empty();
            break;
        case tosoh::Step::kFrame:
            WriteLog("R", local);
            // A query record is answered, not stored. The reply has to wait for the EOT; here the
            // frame gets its ACK like the others.
            if (step.record[0] == 'G') PendingReply = tosoh::QueryAnswer(step.record);
            else {
                Records.SetSize(Records.GetSize() + 1);
                Records[Records.GetUpperBound()] = step.record;
            }
            SendByte(tosoh::kAck);
            keep = step.rest;
            break;
        case tosoh::Step::kWait: break;
        }
        // What this step left goes in front of newly arrived bytes, which keeps the stream in
        // order.
        ReceiveBuffer = keep + ReceiveBuffer;
        Busy = 0;
        // one frame a notification: what came with it waits for the next
        if (ReceiveBuffer == keep) return;
    }
}

void COnlineTosoh::ProcessRecords() {
    std::vector<CString> records;
    for (INT_PTR i = 0; i < Records.GetSize(); ++i) records.push_back(Records[i]);
    // Emptied before anything is saved, so a return from the loop below cannot leave these records
    // to be read again with the next transmission.
    Records.RemoveAll();
    for (const tosoh::Event& e : tosoh::ReadRecords(records)) {
        CString line;
        if (e.kind == tosoh::Event::kTiming) {
            line.Format(kTosohTiming, e.t0.GetString(), e.ts.GetString(), e.rows.GetString());
            WriteLog("E", line);
            continue;
        }
        line.Format(kTosohBadTubeNumber, e.number.GetString());
        if (e.number.IsEmpty()) WriteLog("E", line);
        int ornekId = 0;
        CString birimKod;
        if (!FindSampleById(e.number, ornekId, birimKod)) {
            WriteLog("E", line);
            return;
        }
        // One object serves two statements, so the sample's keys are set again for the second:
        // first the sample's row with its chromatogram, then the summary with the result date.
        CExecSql exec(&Query);
        exec.SetValue("SONUCLANAN_SAYISI", 1);
        exec.SetValue("GRAFIK_VERI", SqlText(e.chromatogram), TRUE);
        exec.SetWhere("ORNEK_ID", ornekId);
        exec.SetWhere("BIRIM_KOD", birimKod);
        exec.ExecuteUpdate("LAB_ORNEKLERI");
        exec.SetValue("SONUC_TARIH", "GETDATE()", TRUE);
        exec.SetWhere("ORNEK_ID", ornekId);
        exec.SetWhere("BIRIM_KOD", birimKod);
        ExecuteSummaryUpdate(exec, e.summary, kSummaryThreePieces);
        NotifySampleChanged(ornekId, birimKod);
    }
}
