/*
 * Gathers serial text in a buffer of its own, cuts complete messages out of it and saves their
 * values as sample summaries. One loop drives this: take the buffer, let the protocol code look
 * for a message, store it, then put the unused text back in front of whatever arrived in the
 * meantime. StoreMessage reads m_strMessage, so that field must be filled before the call.
 */
#include "OnlineBCC300Plus.h"

namespace {
const char kBccBadTubeNumber[] = "%s Nolu Tüp Numarası Hatalı";
const char kBccShortMessage[] = "Eksik Mesaj: %d Karakter";
}  // namespace

void COnlineBCC300Plus::Initialize() {
    LoadSettings();
    m_strBuffer.Empty();
    m_strMessage.Empty();
}

void COnlineBCC300Plus::OnDataReceived() {
    for (;;) {
        CString local;
        if (!TakeReceived(m_strBuffer, local)) return;
        const bcc300plus::Turn turn = bcc300plus::Take(local);
        if (!turn.found) {
            m_strBuffer = local + m_strBuffer;
            Busy = 0;
            // again only for text that came meanwhile
            if (m_strBuffer == local) return;
            continue;
        }
        WriteLog("R", local);
        m_strMessage = turn.message;
        StoreMessage();
        m_strBuffer = turn.keep + m_strBuffer;
        Busy = 0;
        if (m_strBuffer.IsEmpty()) return;
    }
}

void COnlineBCC300Plus::StoreMessage() {
    const bcc300plus::Record r = bcc300plus::ReadMessage(m_strMessage);
    // The length is taken before the message is emptied, because the log line for a short message
    // needs it.
    const int length = m_strMessage.GetLength();
    m_strMessage.Empty();
    // a message too short for its fields stores nothing
    if (!r.complete) {
        CString text;
        text.Format(kBccShortMessage, length);
        WriteLog("E", text);
        return;
    }
    int ornekId = 0;
    CString birimKod;
    if (!FindSampleById(r.sampleField, ornekId, birimKod)) {
        CString text;
        text.Format(kBccBadTubeNumber, r.sampleField.GetString());
        WriteLog("E", text);
        return;
    }
    SaveSampleSummary(ornekId, birimKod, r.summary);
    NotifySampleChanged(ornekId, birimKod);
}
