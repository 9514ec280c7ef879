#pragma once
// The Cobas 6000 series (type 1013) on a serial line, family A: results of
// patient samples into their items, of control samples into the
// quality-control table, and each host query answered with the sample's
// pending tests as an order message marked "TSDWN^REPLY".
#include "OnlineAstm.h"

class COnlineCobas6000 : public COnlineAstm {
public:
    COnlineCobas6000() : COnlineAstm(1013) {}
    ~COnlineCobas6000() override {}
    void ParseMessage() override;
    void SendOrders();

    CString m_strSampleText;  // the specimen of the last order or query record
    CString m_strSequenceNo, m_strCarrierNo, m_strPositionNo;  // of the last query record
    int ORNEK_ID = 0;
    CString BIRIM_KOD;
};
