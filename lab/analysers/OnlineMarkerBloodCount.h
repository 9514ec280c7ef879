#pragma once
// What the Medonic (1011) and the Swelab (1008) share: on a serial line
// each sends one marked text per sample and hears nothing back; a control
// measurement gives one control row per parameter, a patient sample its
// sub-parameters and its summary on this analyser's items. The two drivers
// (OnlineMedonic.h, OnlineSwelab.h) differ only in their variant.
#include "MarkerBloodCountProtocol.h"
#include "Online.h"

class COnlineMarkerBloodCount : public COnline {
public:
    explicit COnlineMarkerBloodCount(marker_blood_count::Variant variant) : m_variant(variant) {}
    void Initialize() override;
    void OnDataReceived() override;
    void ParseMessage();

    CString m_strText;     // received text not yet taken
    CString m_strMessage;  // the message being parsed

private:
    marker_blood_count::Variant m_variant;
};
