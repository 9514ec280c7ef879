#pragma once
// The network blood-count analyser (type 1007): it connects to the driver's
// listening socket and sends one HL7-style message per sample, ended by FS;
// nothing goes back. The summary of its 24 values goes into the sample's
// items of this analyser, whether or not the sample is approved.
#include "HemogramYeniProtocol.h"
#include "Online.h"

class COnlineHemogramYeni : public COnline {
public:
    ~COnlineHemogramYeni() override;
    void Initialize() override;
    // On a connection's thread, under the driver's lock.
    void OnDataReceived() override;
    void ParseMessage();

    CString m_strMessage;  // the message being parsed
};
