#pragma once
// The Beckman hemogram (type 1001) on a serial line: an exchange of
// acknowledged blocks opened and closed by SYN; at its close the sample's
// blood count is stored as its summary, unless the sample is approved.
#include "BeckmanHemogramProtocol.h"
#include "Online.h"

class COnlineBeckmanHemogram : public COnline {
public:
    ~COnlineBeckmanHemogram() override {}
    void Initialize() override;
    void OnDataReceived() override;

    // The exchange flag and the message in hand.
    beckman_hemogram::Framing m_Framing;

private:
    void StoreMessage(const CString& message);
};
