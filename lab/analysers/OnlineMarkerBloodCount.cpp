/*
 * Cuts marked messages out of the received text and stores each as a control or as a patient
 * sample. OnDataReceived loops until the text is used up or only a partial message is left, and
 * passes each message to ParseMessage in m_strMessage. The variant decides how a message is found
 * and read, which parameters are stored and how the log is worded.
 */
#include "OnlineMarkerBloodCount.h"

namespace {
const char kMarkerTest[] = "Test";
const char kMarkerControlSaved[] = "%s Kontrol Kaydedildi";
const char kMarkerBadNumber[] = "%d Nolu Tüp Numarası Hatalı";
const char kMarkerBadIdentifier[] = "%s Nolu Tüp Numarası Hatalı";
const char kMarkerApproved[] = "Sonuç Onaylanmış.Kaydedilemez";
const char kMarkerNumberSent[] = "%d Örnek Gönderildi";
const char kMarkerIdentifierSent[] = "%s Örnek Gönderildi";
}  // namespace

using namespace marker_blood_count;

void COnlineMarkerBloodCount::Initialize() {
    LoadSettings();
    m_strText.Empty();
    m_strMessage.Empty();
    Busy = 0;
}

void COnlineMarkerBloodCount::OnDataReceived() {
    for (;;) {
        CString local;
        if (!TakeReceived(m_strText, local)) return;
        const Turn turn = Take(local, m_variant);
        if (!turn.found) {
            m_strText = local + m_strText;
            Busy = 0;
            // Nothing was added since the take, so the partial message waits for the next notice;
            // if text did arrive, the loop tries again.
            if (m_strText == local) return;
            continue;
        }
        // an empty message goes with its markers: it must not hold up the text behind it
        if (!turn.message.IsEmpty()) {
            m_strMessage = turn.message;
            WriteLog("R", m_strMessage);
            ParseMessage();
        }
        Busy = 0;
        m_strText = turn.rest + m_strText;
        if (m_strText.IsEmpty()) return;
    }
}

void COnlineMarkerBloodCount::ParseMessage() {
    const bool medonic = m_variant == kMedonic;
    const CString identifier = ReadIdentifier(m_strMessage, m_variant);
    int number = 0;
    // The number serves only the Medonic's log lines; the sample is looked up by the identifier's
    // text.
    online_text::ReadSampleNumber(identifier, number);
    if (!medonic) WriteLog("E", kMarkerTest);
    CString values[kParameterCount];
    for (int i = 0; i < kParameterCount; ++i) values[i] = ReadValue(m_strMessage, m_variant, i);

    CString text;
    // Tested before any sample is looked up, so a control whose identifier is also a tube number
    // is not written to a patient. The identifier serves as both batch and level.
    if (IsControl(m_strMessage)) {
        for (int i = 0; i < kParameterCount; ++i)
            if (medonic || kParameters[i].swelabStores)
                SaveQcSubGroupResult(identifier, identifier, kParameters[i].subName, values[i]);
        if (medonic) {
            text.Format(kMarkerControlSaved, identifier.GetString());
            WriteLog("Kontrol", text);
        }
        return;
    }
    int ornekId = 0;
    CString birimKod;
    if (!FindSampleByBarcode(identifier, ornekId, birimKod)) {
        if (medonic) text.Format(kMarkerBadNumber, number);
        else text.Format(kMarkerBadIdentifier, identifier.GetString());
        WriteLog("E", text);
        return;
    }
    if (SampleApproved(ornekId, birimKod)) {
        WriteLog("Hata", kMarkerApproved);
        return;
    }
    for (int i = 0; i < kParameterCount; ++i)
        if (medonic || kParameters[i].swelabStores)
            SaveSubGroupResult(ornekId, birimKod, kParameters[i].subName, values[i]);
    // Built from all the values, also those a Swelab does not store singly. It must stay behind
    // the approval check, as SaveSampleSummary makes none.
    SaveSampleSummary(ornekId, birimKod, Summary(values), kSummaryTwoPieces, TRUE);
    NotifySampleChanged(ornekId, birimKod);
    if (medonic) text.Format(kMarkerNumberSent, number);
    else text.Format(kMarkerIdentifierSent, identifier.GetString());
    WriteLog("R", text);
}
