#pragma once
// The Art immunoassay analyser (type 1004) on a serial line, family B: final
// results with their interpretation into every item of the test code,
// control results ("||Q||" orders) into the quality-control table, a host
// query answered with the pending tests at once.
#include "OnlineAstm.h"

class COnlineArt : public COnlineAstm {
public:
    COnlineArt() : COnlineAstm(1004) {}
    ~COnlineArt() override {}
    void ParseMessage() override;

private:
    // The reply to a query of the resolved sample; FALSE when the parse ends.
    BOOL BuildReply(const CString& sample, int ornekId, const CString& birimKod);
};
