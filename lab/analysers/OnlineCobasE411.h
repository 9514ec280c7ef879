#pragma once
// The cobas e411 (type 1012) on a serial line, family A: the Cobas 6000's
// flow with records of its own (type letter after the frame number): patient
// results into their items, control results into the quality-control table,
// each host query answered with four frames.
#include "OnlineAstm.h"

class COnlineCobasE411 : public COnlineAstm {
public:
    COnlineCobasE411() : COnlineAstm(1012) {}
    ~COnlineCobasE411() override {}
    void ParseMessage() override;
    void SendOrders();

    CString m_strSampleText;
    CString m_strSequenceNo, m_strCarrierNo, m_strPositionNo;
    int ORNEK_ID = 0;
    CString BIRIM_KOD;
};
