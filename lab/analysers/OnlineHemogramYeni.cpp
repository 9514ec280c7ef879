/*
 * Collects text until a whole message is there, reads it into a record, finds the sample by its
 * number and writes the summary to it. OnDataReceived hands the message to ParseMessage through
 * m_strMessage and puts unused text back into ReceiveBuffer.
 */
#include "OnlineHemogramYeni.h"

namespace {
const char kYeniBadTubeNumber[] = "%s Nolu Tüp Numarası Hatalı";
const char kYeniSampleSent[] = "%s Örnek Gönderildi";
}  // namespace

// the connections end before this driver's part goes: none may reach it half destroyed
COnlineHemogramYeni::~COnlineHemogramYeni() { EndConnections(); }

void COnlineHemogramYeni::Initialize() {
    LoadSettings();
    ReceiveBuffer.Empty();
    m_strMessage.Empty();
}

void COnlineHemogramYeni::OnDataReceived() {
    for (;;) {
        CString local;
        if (!TakeReceived(ReceiveBuffer, local)) return;
        CString rest;
        if (!hemogram_yeni::TakeMessage(local, m_strMessage, rest)) {
            ReceiveBuffer = local + ReceiveBuffer;
            Busy = 0;
            // Equal means nothing came in since the text was taken, so another turn would find the
            // same partial message; otherwise the longer text is tried at once.
            if (ReceiveBuffer == local) return;
            continue;
        }
        ParseMessage();
        // a second message of the chunk waits for the next turn
        ReceiveBuffer = rest + ReceiveBuffer;
        Busy = 0;
        if (ReceiveBuffer.IsEmpty()) return;
    }
}

void COnlineHemogramYeni::ParseMessage() {
    const hemogram_yeni::Record r = hemogram_yeni::ReadMessage(m_strMessage);
    int ornekId = 0;
    CString birimKod;
    if (!FindSampleByBarcode(r.sampleText, ornekId, birimKod)) {
        CString text;
        text.Format(kYeniBadTubeNumber, r.sampleText.GetString());
        WriteLog("E", text);
        return;
    }
    // TRUE limits the summary to this analyser's items, FALSE leaves their SONUC_TARIH as it was.
    SaveSampleSummary(ornekId, birimKod, r.summary, kSummaryTwoPieces, TRUE, FALSE);
    NotifySampleChanged(ornekId, birimKod);
    CString text;
    text.Format(kYeniSampleSent, r.sampleText.GetString());
    WriteLog("R", text);
}
