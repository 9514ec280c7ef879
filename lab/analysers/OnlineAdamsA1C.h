#pragma once
// The Adams A1c HbA1c analyser (type 1014) on a serial line: family A's
// receive side only (it sends nothing but ACK); at each EOT the peaks of the
// message are stored as the eight haemoglobin fractions of the sample's
// sub-groups, unless an item of the sample is approved.
#include "OnlineAstm.h"

class COnlineAdamsA1C : public COnlineAstm {
public:
    COnlineAdamsA1C() : COnlineAstm(1014) {}
    ~COnlineAdamsA1C() override {}
    void ParseMessage() override;
};
