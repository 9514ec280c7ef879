/*
 * Feeds received text to a framing object, sends the answer it asks for and stores a message once
 * the framing reports one complete. The framing keeps its state between receptions, so Initialize
 * resets it together with the buffer; otherwise half an old exchange would be joined to a new one.
 */
#include "OnlineBeckmanHemogram.h"

namespace {
const char kHemogramNoTubeNumber[] = "Tüp Numarasına Ulaşılamadı";
const char kHemogramBadTubeNumber[] = "%s Nolu Tüp Numarası Hatalı";
const char kHemogramApprovedSample[] = "Sonuç Onaylanmış.Kaydedilemez";
}  // namespace

void COnlineBeckmanHemogram::Initialize() {
    LoadSettings();
    m_Framing.Reset();
    ReceiveBuffer.Empty();
}

void COnlineBeckmanHemogram::OnDataReceived() {
    for (;;) {
        CString local;
        if (!TakeReceived(ReceiveBuffer, local)) return;
        const beckman_hemogram::Turn turn = m_Framing.Take(local);
        if (turn.logged) WriteLog("R", turn.logText);
        // The answer goes out before the database work, so the analyser does not wait for the
        // store.
        if (turn.answer) SendByte((BYTE)turn.answer);
        if (turn.store) StoreMessage(turn.message);
        // what came meanwhile (a message box on the way) waits behind what is kept
        ReceiveBuffer = turn.keep + ReceiveBuffer;
        Busy = 0;
        if (ReceiveBuffer.IsEmpty()) return;
        // Stops when nothing but the incomplete text is left. If more has arrived meanwhile, the
        // two differ and another round is made.
        if (turn.waiting && ReceiveBuffer == turn.keep) return;
    }
}

void COnlineBeckmanHemogram::StoreMessage(const CString& message) {
    const beckman_hemogram::Record r = beckman_hemogram::ReadMessage(message);
    if (r.status == beckman_hemogram::Record::kNoSampleNumber) {
        WriteLog("E", kHemogramNoTubeNumber);
        return;
    }
    if (r.status == beckman_hemogram::Record::kBadSampleNumber) {
        CString text;
        text.Format(kHemogramBadTubeNumber, r.sampleText.GetString());
        WriteLog("E", text);
        return;
    }
    // Checked before the save, because an approved sample must keep its values.
    if (SampleApproved(r.ornekId, r.birimKod)) {
        WriteLog("Hata", kHemogramApprovedSample);
        return;
    }
    SaveSampleSummary(r.ornekId, r.birimKod, r.summary);
    NotifySampleChanged(r.ornekId, r.birimKod);
}
