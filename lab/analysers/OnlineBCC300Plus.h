#pragma once
// The BCC 300 Plus blood count (type 1005) on a serial line: it only
// listens; each message between STX and SUB is stored as its sample's
// summary (no approval guard) and sends the relay event.
#include "BCC300PlusProtocol.h"
#include "Online.h"

class COnlineBCC300Plus : public COnline {
public:
    ~COnlineBCC300Plus() override {}
    void Initialize() override;
    void OnDataReceived() override;

    CString m_strBuffer;   // its own receive buffer
    CString m_strMessage;  // the message in hand

private:
    void StoreMessage();
};
