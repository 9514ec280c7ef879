#pragma once
// The HPLC haemoglobin analyser (type 1009) on a serial line: one frame per
// fraction of a sample; the value goes into the fraction's sub-parameter and
// its piece into the sample's summary (replacing the fraction's earlier
// piece). Nothing goes back to the analyser.
#include "Online.h"
#include "TalesemiKisenoProtocol.h"

class COnlineTalesemiKiseno : public COnline {
public:
    ~COnlineTalesemiKiseno() override {}
    void Initialize() override;
    void OnDataReceived() override;
    void ParseMessage();

    CString m_strMessage;  // between STX and ETX of the frame being parsed
};
