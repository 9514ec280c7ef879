#pragma once
// One request to the directorate's message server and its reply, as
// MexorDLL's SendTCPIP takes it: owned by the caller, the "in" fields read,
// the "out" fields written.
#include "platform/base/AfxBase.h"

class CMesajSocket : public CObject {
public:
    CString UnitCode;    // in: the sender's unit (the session's ServerBirimKod)
    int Command = 0;     // in: 1 awaits no reply, 7 waits 5 s, others 1,000 s
    CString Text;        // in: the payload
    CString ReplyHead;   // out: the reply's first three characters
    int ReplyCode = 0;   // out: the number after the head
    CString ReplyText;   // out: the reply after its ':'; "TAMAM" is done
    CString ErrorText;   // out: empty after a reply, else why there is none
};
