#pragma once
// The ADVIA Centaur (type 1015) on a serial line, family A: results of the
// kinds "DOSE" and "INDX" stored by device code (control results when the
// order's specimen begins with "K"), and one order message for the listed
// samples of a host query or of the console's "Tüp Gönder"; ACK after the
// reply's EOT.
#include "OnlineAstm.h"

class COnlineAdviaCentuarSP : public COnlineAstm {
public:
    COnlineAdviaCentuarSP() : COnlineAstm(1015) {}
    ~COnlineAdviaCentuarSP() override {}
    void ParseMessage() override;
    void SendOrders();

    // These three outlive a Start.
    CArray<int, int> QueryList;
    CString m_strCihazName;  // H.5 of the last header received
    CString m_strHostName;   // its H.10
};
